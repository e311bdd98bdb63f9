#include "transfer/receive_thread.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "converter/process_values.h"
#include "picture/picture.h"
#include "transfer/receive_assembler.h"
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

  BYTE block[kReceiveBlockBytes];
  while (ReceiveOn == 1) {
    DWORD got = 0;
    if (!ComPort.ReadFile(block, kReceiveBlockBytes, &got)) {
      got = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(kFailedReadPauseMs));
    }
    if (ReceiveOn == 0) break;
    if (assembler.Take({block, got})) break;
  }

  picture.DiscardRollingFrame();
  job->view->SetDocumentTitle(ReceiveTitle(job->baseTitle, sink.stamp));
  picture.busy = 0;
  ReceiveRunning = 0;
  return 0;
}

}  // namespace korva
