#include "transfer/transmit_thread.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>

#include "converter/converter_link.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "picture/picture.h"
#include "platform/beep.h"
#include "platform/message_box.h"
#include "transfer/title_stamps.h"
#include "transfer/transmit_conversion.h"

namespace korva {

namespace {

constexpr BYTE kInitialReply = 1;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

enum class Outcome { Sent, Stopped, Failed };

// A step that failed while SendOn was cleared was cut short by the operator.
Outcome Broken() { return SendOn == 0 ? Outcome::Stopped : Outcome::Failed; }

// Reads single bytes until `wanted` has come. A port that fails ends the
// transmission; so does the end mark (FF) where a line request is due: a
// converter that cannot go on with the picture (a transmitter that will not
// key, a sound card gone) ends it so.
Outcome AwaitReply(BYTE wanted, BYTE& reply) {
  for (;;) {
    BYTE byte = 0;
    DWORD got = 0;
    if (!ComPort.ReadFile(&byte, 1, &got)) return Broken();
    if (got == 1) {
      reply = byte;
      if (byte == wanted) return Outcome::Sent;
      if (byte == kPictureStart) return Outcome::Failed;
    }
    if (SendOn == 0) return Outcome::Stopped;
  }
}

// Start block, first reply, then the lines, each after the converter's 01
// for the one before; the two-line modes send lines 0, 1, 3, ... 255.
Outcome SendLines(const TransferJob& job, const ModeParameters& mode, const BYTE* stream, BYTE& reply) {
  ComPort.PurgeComm(kPurgeReceive);
  if (!WriteToConverter(TransmitStartBlock(EPromSet))) return Outcome::Failed;
  // Any byte, or none after the time-out: sending begins anyway.
  BYTE first = 0;
  DWORD got = 0;
  if (ComPort.ReadFile(&first, 1, &got) && got == 1) reply = first;
  const auto line = [&](int n) {
    return std::span(stream + static_cast<std::size_t>(n) * kStreamLineBytes, static_cast<std::size_t>(mode.LineBytes));
  };
  if (SendOn == 0) return Outcome::Stopped;
  if (!WriteToConverter(line(0))) return Broken();
  const int step = (mode.ModeFlags & kLineTwoLines) ? 2 : 1;
  for (int n = 1; n < kStreamLines; n += step) {
    if (SendOn == 0) return Outcome::Stopped;
    TxLine = n;
    job.view->ProgressMark(n);
    if (!WriteToConverter(line(n))) return Broken();
    if (SendOn == 0) return Outcome::Stopped;
    if (const Outcome o = AwaitReply(kLineMark, reply); o != Outcome::Sent) return o;
  }
  if (ConverterType == 0) {
    Pause(kTqEndWaitMs);
    return Outcome::Sent;
  }
  if (reply == kPictureStart) return Outcome::Sent;
  const Outcome o = AwaitReply(kPictureStart, reply);
  return o == Outcome::Failed ? o : Outcome::Sent;
}

}  // namespace

unsigned TransmitThread(TransferJob* job) {
  SendRunning = 1;
  BYTE reply = kInitialReply;
  Outcome outcome = Outcome::Failed;
  const ModeParameters mode = CurrentModeParameters();  // the mode commands wait while SendRunning is 1
  {
    // The picture may change on screen while it is being sent.
    auto copy = std::make_unique<BYTE[]>(kFrameCopyBytes);  // zeroed behind what is taken
    {
      const auto lock = job->picture->LockFrame();
      std::memcpy(copy.get(), job->pixels, kFrameCopyTaken);
    }
    auto stream = std::make_unique<BYTE[]>(static_cast<std::size_t>(kStreamLines) * kStreamLineBytes);
    ConvertFrame(copy.get(), mode, stream.get());
    copy.reset();
    outcome = SendLines(*job, mode, stream.get(), reply);
  }
  TxLine = 0;
  SendOn = 0;
  Beep(kTxBeepHz, kTxBeepMs);
  Pause(kTxEndPauseMs);
  ReceiveOn = SavedReceiveOn.load();
  if (ReceiveOn) {
    WriteToConverter(kTransmitEndResumeBlock);
  } else {
    WriteToConverter(kTransmitEndStopBlock);
  }
  // A transmission that failed is said so, once the converter is back as
  // before, and its window is not stamped as sent.
  if (outcome == Outcome::Failed) {
    MessageBox(nullptr, "Tx Error !!", kAppCaption, MB_OK);
  } else {
    job->view->SetDocumentTitle(TransmitTitle(job->baseTitle, std::time(nullptr)));
  }
  job->picture->busy = 0;
  SendRunning = 0;
  return 0;
}

}  // namespace korva
