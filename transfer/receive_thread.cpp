#include "transfer/receive_thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <span>
#include <thread>
#include <vector>

#include "converter/converter_link.h"
#include "converter/picture_feed.h"
#include "converter/process_values.h"
#include "converter/receive_handover.h"
#include "picture/frame.h"
#include "platform/message_box.h"
#include "picture/picture.h"
#include "transfer/fed_picture.h"
#include "transfer/receive_assembler.h"
#include "transfer/received_pictures.h"
#include "transfer/sender_picture.h"

namespace korva {

namespace {

constexpr int kFailedReadPauseMs = 50;  // a port that fails at once must not make the thread spin

std::atomic<std::uint64_t> g_pictures{0};

// The picture coming through the converter's status channel. One receive
// thread at a time uses it; it outlives a thread that ends in its middle
// (a new receive window on command) and goes when the feed is dropped.
FedPicture g_fed;
unsigned g_fed_drops = 0;

// Stores each assembled line into the job's picture and tells its view;
// keeps the picture as soon as its last line is in.
class PictureSink final : public ReceiveAssembler::Sink {
 public:
  explicit PictureSink(TransferJob& job) : job_(job) { Note(); }

  void StoreLine(int line, const BYTE* lineBuffer) override {
    if (line == kRaiseAtLine && RaiseReceiveWindow == 1) {
      if (CChildFrame* frame = ReceivingFrame) job_.view->ActivateFrame(frame, ShowCommand::Plain);
    }
    job_.picture->StoreLine(line, lineBuffer);
    job_.view->LineStored(line);
    Note();
    changed_ = true;
  }
  void MinLinesReached() override {
    facts_.stamp = std::time(nullptr);
    SenderPictureBegun(job_.view, number_);
  }
  void LastLineStored() override { Keep(); }
  void PictureStarted() override { g_fed.Reset(); }
  // A picture from the status channel has begun: its window says its mode
  // at once.
  void RowPictureStarted() {
    Note();
    job_.view->SetDocumentTitle(ArrivingTitle(job_.baseTitle, facts_));
  }

  // At the thread's end: a picture not kept yet counts with more than
  // MinLines lines; one kept is kept again if lines came since.
  void Finish() {
    if (kept_ ? changed_ : RxLine > MinLines) Keep();
    SenderPictureEnded(number_);
  }

  const PictureFacts& facts() const { return facts_; }

 private:
  // The mode: the status channel's picture's, or the one selected.
  void Note() {
    facts_.mode = g_fed.active() ? g_fed.mode() : SelectedMode.load();
    facts_.mode_told = g_fed.active() || PictureFeedOpen;
  }
  void Keep() {
    PictureReceived(*job_.picture, facts_, number_, g_fed.active() ? &g_fed.Picture() : nullptr);
    SenderPictureEnded(number_);
    kept_ = true;
    changed_ = false;
  }

  TransferJob& job_;
  const std::uint64_t number_ = ++g_pictures;
  PictureFacts facts_{std::time(nullptr)};
  bool kept_ = false;
  bool changed_ = false;
};

// What the status channel brought since the last look. True when a picture
// start among it completes this picture: that start and what follows it
// are left for the next receive thread.
bool TakeFedParts(PictureSink& sink, ReceiveAssembler& assembler) {
  std::deque<FedPart> parts = TakePictureFeed();
  for (; !parts.empty(); parts.pop_front()) {
    const FedPart& part = parts.front();
    if (!part.start) {
      g_fed.Put(part.first, part.count, part.width, part.bgr);
      BYTE row[kFrameRowBytes];
      while (g_fed.NextFrameRow(row)) assembler.TakeRow(row);
      continue;
    }
    if (!FedPicture::Fits(part.mode, part.width, part.height)) continue;
    if (!assembler.StartPicture()) {
      LeavePictureFeed(std::move(parts));
      return true;
    }
    g_fed.Start(part.mode, part.width, part.height);
    sink.RowPictureStarted();
  }
  return false;
}

}  // namespace

unsigned ReceiveThread(TransferJob* job) {
  ReceiveRunning = 1;
  CPicture& picture = *job->picture;
  PictureSink sink(*job);
  ReceiveAssembler assembler(sink);
  picture.CreateRollingFrame();
  RxLine = 0;
  picture.busy = 1;
  if (const unsigned drops = PictureFeedDrops(); drops != g_fed_drops) {
    g_fed.Reset();
    g_fed_drops = drops;
  }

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
    if ((complete = TakeFedParts(sink, assembler))) break;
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
  job->view->ShowReceiveTitle(sink.facts());
  sink.Finish();
  picture.busy = 0;
  ReceiveRunning = 0;
  return 0;
}

}  // namespace korva
