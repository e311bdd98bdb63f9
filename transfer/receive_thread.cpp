#include "transfer/receive_thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <span>
#include <thread>
#include <vector>

#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "converter/receive_handover.h"
#include "platform/message_box.h"
#include "picture/picture.h"
#include "transfer/receive_assembler.h"
#include "transfer/received_pictures.h"
#include "transfer/title_stamps.h"

namespace korva {

namespace {

constexpr int kFailedReadPauseMs = 50;  // a port that fails at once must not make the thread spin

std::atomic<std::uint64_t> g_pictures{0};

// Stores each assembled line into the job's picture and tells its view;
// keeps the picture as soon as its last line is in.
class PictureSink final : public ReceiveAssembler::Sink {
 public:
  explicit PictureSink(TransferJob& job) : job_(job) {}

  void StoreLine(int line, const BYTE* lineBuffer) override {
    if (line == kRaiseAtLine && RaiseReceiveWindow == 1) {
      if (CChildFrame* frame = ReceivingFrame) job_.view->ActivateFrame(frame, ShowCommand::Plain);
    }
    job_.picture->StoreLine(line, lineBuffer);
    job_.view->LineStored(line);
    mode_ = SelectedMode;
    changed_ = true;
  }
  void MinLinesReached() override { stamp = std::time(nullptr); }
  void LastLineStored() override { Keep(); }

  // At the thread's end: a picture not kept yet counts with more than
  // MinLines lines; one kept is kept again if lines came since.
  void Finish() {
    if (kept_ ? changed_ : RxLine > MinLines) Keep();
  }

  std::time_t stamp = std::time(nullptr);

 private:
  void Keep() {
    PictureReceived(*job_.picture, stamp, mode_, number_);
    kept_ = true;
    changed_ = false;
  }

  TransferJob& job_;
  const std::uint64_t number_ = ++g_pictures;
  int mode_ = SelectedMode;
  bool kept_ = false;
  bool changed_ = false;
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
  bool failing = false;  // said once, until the port answers again
  while (!complete && ReceiveOn == 1) {
    DWORD got = 0;
    if (!ComPort.ReadFile(block, kReceiveBlockBytes, &got)) {
      got = 0;
      if (!failing && ReceiveOn == 1 && !OwnConverterLink()) MessageBox(nullptr, "COM Read ERROR", kAppCaption, MB_OK);
      failing = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(kFailedReadPauseMs));
    } else {
      failing = false;
    }
    if (ReceiveOn == 0) break;
    complete = take({block, got});
  }

  picture.DiscardRollingFrame();
  job->view->SetDocumentTitle(ReceiveTitle(job->baseTitle, sink.stamp));
  sink.Finish();
  picture.busy = 0;
  ReceiveRunning = 0;
  return 0;
}

}  // namespace korva
