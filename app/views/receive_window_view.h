// The receive window's view: a CReceiveView on the screen. Reception into it
// starts as soon as it is shown; received lines appear as they arrive; the right
// button turns the picture, QRM repairs it, TX sends it after asking. It
// offers the editing of every picture window.
#pragma once

#include "app/views/picture_window.h"
#include "transfer/receive_view.h"

namespace korva::ui {

class ReceiveWindowView : public PictureWindow, public CReceiveView {
  Q_OBJECT

 public:
  ReceiveWindowView();
  ~ReceiveWindowView() override;

  void OnInitialUpdate() override;
  void OnActivateView(bool activate, View* activated, View* deactivated) override;
  void OnDestroyFrame() override;

  // The window side of the transfer threads.
  CPicture& Picture() override { return PictureOf(); }
  CKORVA32Doc* Document() override { return GetPictureDocument(); }
  CChildFrame* Frame() override { return GetParentFrame(); }
  void SetDocumentTitle(const std::string& title) override { PostTitle(title); }
  void LineStored(int line) override { PostLineStored(line); }
  void ProgressMark(int line) override { PostProgressMark(line); }
  void ActivateFrame(CChildFrame* frame, korva::ShowCommand show) override { PostActivateFrame(frame, show); }
  void ScrollToOrigin() override { ScrollToTop(); }
  void UpdateAllViews() override { UpdatePictureViews(); }
  void InvalidateWindow() override { update(); }
  void EndTextEntry() override { Labelling().EndTextEntry(); }
  void StampCallSign() override { StampCallSignForTransmission(); }

 protected:
  korva::TransferView& Transfer() override { return *this; }
  const korva::TransferView& Transfer() const override { return *this; }
  // 3/4 of the width when first shown, the scale's 256 lines after a resize.
  int FrameHeightFor(int clientWidth, float scale, bool first) const override;
  void Measured(int clientWidth) override;
  // Nor while a reception runs.
  bool ScrollRefused() const override;
  // The whole received picture is offered to be moved.
  Qt::DropActions WholePictureDragActions() const override { return Qt::MoveAction; }
  bool TrackerCursorInTextMode() const override { return true; }
  // Backspace leaves the picture stamped.
  bool BackspaceUnstamps() const override { return false; }
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace korva::ui
