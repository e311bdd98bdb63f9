#include "app/views/korva32_view.h"

#include <QMouseEvent>

#include "app/shell/command_ids.h"
#include "app/shell/korva32_app.h"
#include "app/views/korva32_doc.h"
#include "converter/process_values.h"
#include "picture/picture.h"
#include "transfer/reception.h"
#include "transfer/window_flags.h"

using korva::ui::CmdUI;

CKORVA32View::CKORVA32View() {
  On(korva::cmd::kSend, [this] { OnSend(); });
  OnUpdateUI(korva::cmd::kSend, [](CmdUI& cmd) {
    cmd.SetRadio(korva::SendChecked());
    cmd.ContinueRouting();
  });
}

CKORVA32View::~CKORVA32View() { JoinThread(); }

void CKORVA32View::OnInitialUpdate() {
  Layout(true);
  job.baseTitle = GetDocument()->GetTitle();
}

void CKORVA32View::Measured(int clientWidth) {
  if (CKORVA32App* app = TheApp()) app->settings.window_width_tx = clientWidth;
  Picture().displayScale = displayScale.load();
}

void CKORVA32View::OnActivateView(bool, korva::ui::View*, korva::ui::View*) { korva::PictureViewActivated(); }

void CKORVA32View::focusOutEvent(QFocusEvent* event) {
  korva::PictureViewLostFocus();
  PictureWindow::focusOutEvent(event);
}

void CKORVA32View::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && korva::SendOn == 0 && korva::SendRunning == 0) {
    OnSend();
    return;
  }
  PictureWindow::mouseDoubleClickEvent(event);
}
