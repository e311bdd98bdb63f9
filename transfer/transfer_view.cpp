#include "transfer/transfer_view.h"

#include "converter/converter_link.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "converter/picture_feed.h"
#include "converter/receive_handover.h"
#include "picture/picture.h"
#include "transfer/sender_picture.h"
#include "transfer/transmit_thread.h"

namespace korva {

namespace {
constexpr int kStopPurges = 3;
}  // namespace

TransferView::~TransferView() {
  JoinThread();
  ForgetSenderView(this);
}

void TransferView::ShowReceiveTitle(const PictureFacts& facts) {
  std::lock_guard lock(title_mutex_);
  title_facts_ = facts;
  SetDocumentTitle(ReceivedTitle(job.baseTitle, facts, sender_));
}

void TransferView::SetSender(const std::string& call) {
  std::lock_guard lock(title_mutex_);
  sender_ = call;
  if (title_facts_.stamp != 0) SetDocumentTitle(ReceivedTitle(job.baseTitle, title_facts_, sender_));
}

std::string TransferView::Sender() const {
  std::lock_guard lock(title_mutex_);
  return sender_;
}

void TransferView::JoinThread() {
  if (thread_.joinable()) thread_.join();
}

void TransferView::BeginThread(unsigned (*body)(TransferJob* job), ThreadPriority priority) {
  JoinThread();
  thread_ = korva::BeginThread([body, job = &job] { body(job); }, priority);
}

void TransferView::StampCallSignOnce() {
  if (callSignStamped) return;
  if (CallSign.empty() || CallSign[0] != '#') StampCallSign();
  callSignStamped = 1;
}

void TransferView::BeginTransmit() {
  JoinThread();
  CPicture& picture = Picture();
  picture.busy = 1;
  job.picture = &picture;
  job.document = Document();
  job.view = this;
  job.pixels = picture.Pixels();
  BeginThread(TransmitThread, ThreadPriority::TimeCritical);
}

bool TransferView::ToggleSend() {
  RaiseReceiveWindow = 1;
  EndTextEntry();
  ScrollToOrigin();
  SendOn = SendOn ? 0 : 1;
  if (SendOn == 1) return SendRunning == 0;
  if (SendRunning == 1) {
    ComPort.PurgeComm(kPurgeAll);
    for (int i = 1; i < kStopPurges && SendRunning == 1; ++i) ComPort.PurgeComm(kPurgeAll);
  }
  return false;
}

void TransferView::OnSend() {
  if (!ToggleSend()) return;
  Picture().busy = 1;
  StampCallSignOnce();
  UpdateAllViews();
  SavedReceiveOn = ReceiveOn.load();
  ReceiveOn = 0;
  WriteToConverter(kReceiveStopBlock);  // no message when it fails
  WaitUntilClear(ReceiveRunning, kPurgeReceive);
  DropReceiveHandover();
  DropPictureFeed();
  BeginTransmit();
}

}  // namespace korva
