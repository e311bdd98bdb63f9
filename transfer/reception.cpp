#include "transfer/reception.h"

#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "converter/receive_handover.h"
#include "transfer/receive_view.h"

namespace korva {

void RestartReception(const OpenReceiveWindow& open) {
  if (ReceiveOn != 1 || ReceiveRunning != 0 || RestartAllowed != 1) return;
  ReceiveRunning = 1;
  CReceiveView* view = ReceivingView;
  if (RxLine < MinLines && view != nullptr) {
    view->StartReceive();
  } else {
    open();
  }
}

void OnNewReceiveWindow(const OpenReceiveWindow& open) {
  ReceiveOn = 0;
  // Aborting reads (never the received data) until the thread has seen the
  // switch; one abort can miss a read that is just starting.
  WaitUntilClear(ReceiveRunning, kAbortReceive);
  DropReceiveHandover();
  ReceiveOn = 1;
  ReceiveRunning = 1;
  open();
}

bool NewReceiveWindowEnabled() { return ReceiveOn == 1; }

void OnRxCursorUp() { RxLine = 0; }

bool RxCursorUpEnabled() { return ReceiveOn == 1; }

void OnShowReceiveWindow() {
  if (ReceiveRunning != 1) return;
  CChildFrame* frame = ReceivingFrame;
  CReceiveView* view = ReceivingView;
  if (frame != nullptr && view != nullptr) view->ActivateFrame(frame, ShowCommand::Plain);
}

bool ShowReceiveWindowEnabled() { return ReceiveRunning == 1; }

bool SendChecked() { return SendOn == 1; }

}  // namespace korva
