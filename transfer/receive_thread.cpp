#include "transfer/receive_thread.h"

#include <chrono>
#include <ctime>
#include <span>
#include <thread>
#include <vector>

#include "converter/process_values.h"
#include "converter/receive_handover.h"
#include "picture/picture.h"
#include "transfer/receive_assembler.h"
#include "transfer/received_pictures.h"
#include "transfer/title_stamps.h"

namespace korva {

namespace {

constexpr int kFailedReadPauseMs = 50;  // a port that fails at once must not make the thread spin

// Stores each assembled line into the job's picture and tells its view.
class PictureSink final : public ReceiveAssembler::Sink {
 public:
  explicit PictureSink(TransferJob& job) : job_(job) {}

  void StoreLine(int line, const BYTE* lineBuffer) override {
    if (line == kRaiseAtLine && RaiseReceiveWindow == 1) {
      if (CChildFrame* frame = ReceivingFrame) job_.view->ActivateFrame(frame, ShowCommand::Plain);
    }
    job_.picture->StoreLine(line, lineBuffer);
    job_.view->LineStored(line);
  }
  void MinLinesReached() override { stamp = std::time(nullptr); }

  std::time_t stamp = std::time(nullptr);

 private:
  TransferJob& job_;
};

}  // namespace

unsigned ReceiveThread(TransferJob* job) {
  ReceiveRunning = 1;
  CPicture& picture = *job->picture;
  PictureSink sink(*job);
  ReceiveAssembler assembler(sink);
  picture.CreateRollingFrame();
  RxLine = 0;
  picture.busy = 1;

  // True when the picture is complete.
  const auto take = [&](std::span<const BYTE> bytes) {
    const auto start = assembler.Take(bytes);
    if (start) LeaveReceiveHandover(bytes.subspan(*start));
    return start.has_value();
  };
  // The start that completed the previous picture may have come in one read
  // with the first bytes of this one: they are taken first, so that this
  // picture loses nothing.
  const std::vector<BYTE> handover = TakeReceiveHandover();
  bool complete = take(handover);
  BYTE block[kReceiveBlockBytes];
  while (!complete && ReceiveOn == 1) {
    DWORD got = 0;
    if (!ComPort.ReadFile(block, kReceiveBlockBytes, &got)) {
      got = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(kFailedReadPauseMs));
    }
    if (ReceiveOn == 0) break;
    complete = take({block, got});
  }

  picture.DiscardRollingFrame();
  job->view->SetDocumentTitle(ReceiveTitle(job->baseTitle, sink.stamp));
  if (RxLine > MinLines) PictureReceived(picture, sink.stamp);
  picture.busy = 0;
  ReceiveRunning = 0;
  return 0;
}

}  // namespace korva
