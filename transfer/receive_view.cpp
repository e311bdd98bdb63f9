#include "transfer/receive_view.h"

#include "converter/converter_link.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "converter/picture_feed.h"
#include "converter/receive_handover.h"
#include "picture/picture.h"
#include "platform/message_box.h"
#include "platform/translation.h"
#include "transfer/picture_repair.h"
#include "transfer/receive_thread.h"
#include "transfer/window_flags.h"

using namespace korva;

CReceiveView::~CReceiveView() {
  CReceiveView* self = this;
  ReceivingView.compare_exchange_strong(self, nullptr);
}

void CReceiveView::StartReceive() {
  JoinThread();
  job.picture = &Picture();
  job.document = Document();
  job.view = this;
  if (RaiseReceiveWindow == 1) {
    if (CChildFrame* previous = ReceivingFrame) ActivateFrame(previous, ShowCommand::Default);
  }
  ReceivingFrame = Frame();
  ReceivingView = this;
  BeginThread(ReceiveThread, ThreadPriority::AboveNormal);
}

void CReceiveView::OnFirstPaint() {
  if (firstPaint) return;
  firstPaint = 1;
  CPicture& picture = Picture();
  if (picture.busy) return;
  picture.busy = 1;
  StartReceive();
}

void CReceiveView::OnSend() {
  if (!ToggleSend()) return;
  if (MessageBox(nullptr, KORVA_TR_NOOP("Message", " Wollen Sie das empfangene Bild senden?"), kAppCaption, MB_YESNO) !=
      IDYES) {
    SendOn = 0;
    return;
  }
  SavedReceiveOn = ReceiveOn.load();
  ReceiveOn = 0;
  CPicture& picture = Picture();
  picture.busy = 1;
  StampCallSignOnce();
  UpdateAllViews();
  WriteToConverter(kReceiveStopBlock);  // no message when it fails
  ComPort.PurgeComm(kPurgeReceive);
  WaitUntilClear(ReceiveRunning, kPurgeReceive);
  DropReceiveHandover();
  DropPictureFeed();
  // The receive thread may have been writing into this very picture and
  // cleared its busy flag on the way out.
  picture.busy = 1;
  ComPort.PurgeComm(kPurgeReceive);
  BeginTransmit();
}

bool CReceiveView::QrmEnabled() { return Picture().busy == 1 && ReceiveRunning == 1; }

bool CReceiveView::OnQrm() {
  if (!RepairFromRollingFrame(Picture())) return false;
  InvalidateWindow();
  return true;
}

void CReceiveView::OnRButtonDown(int y) {
  CPicture& picture = Picture();
  RotatePicture(picture, PictureLineAt(y, picture.displayScale));
  InvalidateWindow();
}

void CReceiveView::OnActivateView() { ReceiveViewActivated(); }

void CReceiveView::OnDestroyWindow() {
  CChildFrame* frame = Frame();
  if (frame != nullptr && ReceivingFrame == frame) {
    ReceivingFrame = nullptr;
    ReceivingView = nullptr;
  }
  CReceiveView* self = this;
  ReceivingView.compare_exchange_strong(self, nullptr);
}
