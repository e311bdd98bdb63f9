#include "app/views/receive_window_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/shell/command_ids.h"
#include "app/shell/korva32_app.h"
#include "app/views/korva32_doc.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "transfer/reception.h"

namespace korva::ui {

ReceiveWindowView::ReceiveWindowView() {
  On(cmd::kSend, [this] { OnSend(); });
  OnUpdateUI(cmd::kSend, [](CmdUI& cmd) {
    cmd.SetRadio(korva::SendChecked());
    cmd.ContinueRouting();
  });
  On(cmd::kQrm, [this] { OnQrm(); });
  OnUpdateUI(cmd::kQrm, [this](CmdUI& cmd) { cmd.Enable(QrmEnabled()); });
  RegisterPrinting();
}

ReceiveWindowView::~ReceiveWindowView() { JoinThread(); }

// The view keeps its own metrics and paints with them; the picture has
// those of the window that measured last.
void ReceiveWindowView::Measure(int displayHeight) {
  CPicture& picture = Picture();
  displayScale = static_cast<float>(width()) * kScalePerPixel;
  SetShownSize(width(), displayHeight);
  picture.clientWidth = width();
  picture.displayScale = displayScale.load();
  picture.displayHeight = displayHeight;
}

void ReceiveWindowView::OnInitialUpdate() {
  Measure((3 * width()) / 4);
  job.baseTitle = GetDocument()->GetTitle();
  // Only the first window of a receive document receives; a further one
  // ("Neues Fenster") shows the same picture and starts nothing, so at most
  // one receive thread runs and the picture's reception is not begun again.
  if (GetDocument()->Views().size() > 1) {
    firstPaint = 1;
    return;
  }
  // The window is on the screen now. Starting here rather than at the first
  // paint means that a reception decided for this window always begins:
  // a window that is never painted (the main window minimized) would
  // otherwise hold ReceiveRunning for ever, and everything that waits for
  // the receive thread (closing, the RX and port commands) would hang.
  OnFirstPaint();
}

void ReceiveWindowView::resizeEvent(QResizeEvent* event) {
  if (CKORVA32App* app = TheApp()) app->settings.window_width = width();
  PictureWindow::resizeEvent(event);
  if (GetDocument() == nullptr) return;
  Measure(static_cast<int>(static_cast<float>(width()) * kScalePerPixel * kFrameHeight));
}

void ReceiveWindowView::OnActivateView(bool, View*, View*) { CReceiveView::OnActivateView(); }

void ReceiveWindowView::OnDestroyFrame() { OnDestroyWindow(); }

void ReceiveWindowView::UpdateAllViews() {
  if (korva::ui::Document* document = GetDocument()) document->UpdateAllViews(nullptr);
}

void ReceiveWindowView::paintEvent(QPaintEvent*) {
  {
    QPainter painter(this);
    PaintPicture(painter);
  }
  OnFirstPaint();  // a no-op after the start at showing
}

void ReceiveWindowView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    OnRButtonDown(static_cast<int>(event->position().y()));
    return;
  }
  PictureWindow::mousePressEvent(event);
}

}  // namespace korva::ui
