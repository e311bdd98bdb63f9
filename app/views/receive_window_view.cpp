#include "app/views/receive_window_view.h"

#include <QMouseEvent>

#include "app/shell/command_ids.h"
#include "app/shell/korva32_app.h"
#include "app/views/korva32_doc.h"
#include "converter/process_values.h"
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
  On(cmd::kSenderStation, [this] {
    if (CKORVA32App* app = TheApp()) app->OpenSenderStation(Sender());
  });
  On(cmd::kSenderPicture, [this] {
    if (CKORVA32App* app = TheApp()) app->StoreSenderPicture(Sender(), Picture());
  });
  for (int id : {cmd::kSenderStation, cmd::kSenderPicture}) {
    OnUpdateUI(id, [this](CmdUI& cmd) { cmd.Enable(!Sender().empty()); });
  }
}

ReceiveWindowView::~ReceiveWindowView() { JoinThread(); }

int ReceiveWindowView::FrameHeightFor(int clientWidth, float scale, bool first) const {
  return first ? (3 * clientWidth) / 4 : static_cast<int>(scale * kFrameHeight);
}

// The view keeps its own metrics and paints with them; the picture has
// those of the window that measured last.
void ReceiveWindowView::Measured(int clientWidth) {
  if (CKORVA32App* app = TheApp()) app->settings.window_width = clientWidth;
  CPicture& picture = Picture();
  picture.clientWidth = clientWidth;
  picture.displayScale = displayScale.load();
  picture.displayHeight = ShownHeight();
}

bool ReceiveWindowView::ScrollRefused() const { return PictureWindow::ScrollRefused() || korva::ReceiveRunning == 1; }

void ReceiveWindowView::OnInitialUpdate() {
  Layout(true);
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

void ReceiveWindowView::OnActivateView(bool, View*, View*) { CReceiveView::OnActivateView(); }

void ReceiveWindowView::OnDestroyFrame() { OnDestroyWindow(); }

void ReceiveWindowView::paintEvent(QPaintEvent* event) {
  PictureWindow::paintEvent(event);
  OnFirstPaint();  // a no-op after the start at showing
}

void ReceiveWindowView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && !Tracker().Tracking()) {
    OnRButtonDown(ViewPoint(event->position()).y());
    return;
  }
  PictureWindow::mousePressEvent(event);
}

}  // namespace korva::ui
