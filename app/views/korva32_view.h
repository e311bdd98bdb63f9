// CKORVA32View: the window in which a picture is prepared and sent. It shows
// the frame scaled to its width, offers the editing of every picture window
// and sends the picture on TX (or a right double-click).
#pragma once

#include "app/views/picture_window.h"
#include "transfer/transfer_view.h"

class CKORVA32View : public korva::ui::PictureWindow, public korva::TransferView {
  Q_OBJECT

 public:
  CKORVA32View();
  ~CKORVA32View() override;

  void OnInitialUpdate() override;
  void OnActivateView(bool activate, korva::ui::View* activated, korva::ui::View* deactivated) override;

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
  void EndTextEntry() override { Labelling().EndTextEntry(); }
  void StampCallSign() override { StampCallSignForTransmission(); }

 protected:
  korva::TransferView& Transfer() override { return *this; }
  const korva::TransferView& Transfer() const override { return *this; }
  int FrameHeightFor(int clientWidth, float, bool) const override { return (clientWidth * 3) / 4; }
  void Measured(int clientWidth) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
