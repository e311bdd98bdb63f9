// CReceiveView: the receive window's view as reception needs it. The window
// class derives from it and adds sizing and painting; the command line
// derives from it too.
#pragma once

#include "transfer/transfer_view.h"

class CReceiveView : public korva::TransferView {
 public:
  CReceiveView() = default;
  // A view that goes while it is still ReceivingView stops being it.
  ~CReceiveView() override;

  // Starts a receive thread into this view (the first paint, or the main
  // frame's timer taking up an incomplete picture again). The window of the
  // previous picture comes to the front first if the operator lets it; it
  // stays there until the new picture has 15 lines.
  void StartReceive();

  // The first paint starts reception into this view, once. Only the first
  // view of a receive document does this: a further view of the same
  // document (the window makes it with firstPaint set) starts nothing.
  void OnFirstPaint();
  int firstPaint = 0;

  // Command 32771 in a receive window: asks " Wollen Sie das empfangene Bild
  // senden?" first; No leaves transmission off and reception going.
  void OnSend() override;

  // Command 32789 (QRM): the rolling frame's lines in arrival order over the
  // picture, reception going on after the newest. False (nothing done) when
  // no reception runs for this picture.
  bool OnQrm();
  bool QrmEnabled();
  // Right button at client y: the picture line under the pointer becomes the
  // bottom line, RxLine moving with the picture.
  void OnRButtonDown(int y);

  // Activation and deactivation notices alike.
  void OnActivateView();
  // Before the window goes: reception must not write into it any more.
  void OnDestroyWindow();

  // Invalidates the window (with erasing) after the picture changed as a
  // whole; the window side.
  virtual void InvalidateWindow() {}
};
