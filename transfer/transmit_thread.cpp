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

constexpr int kFailedReadPauseMs = 50;  // a port that fails at once must not make the thread spin
constexpr BYTE kInitialReply = 1;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// One reply byte under the port's time-outs; false when none came.
bool ReadReply(BYTE& reply) {
  BYTE byte = 0;
  DWORD got = 0;
  if (!ComPort.ReadFile(&byte, 1, &got)) {
    Pause(kFailedReadPauseMs);
    return false;
  }
  if (got != 1) return false;
  reply = byte;
  return true;
}

// Reads single bytes until `wanted` has come; false when SendOn went to 0 first.
bool AwaitReply(BYTE wanted, BYTE& reply) {
  for (;;) {
    if (ReadReply(reply) && reply == wanted) return true;
    if (SendOn == 0) return false;
  }
}

// Start block, first reply, then the lines, each after the converter's 01
// for the one before; the two-line modes send lines 0, 1, 3, ... 255.
void SendLines(const TransferJob& job, const ModeParameters& mode, const BYTE* stream, BYTE& reply) {
  ComPort.PurgeComm(kPurgeReceive);
  if (!WriteToConverter(TransmitStartBlock(EPromSet))) {
    MessageBox(nullptr, "Tx Error !!", kAppCaption, MB_OK);
    return;
  }
  ReadReply(reply);  // any byte, or none after the time-out: sending begins anyway
  const auto line = [&](int n) {
    return std::span(stream + static_cast<std::size_t>(n) * kStreamLineBytes, static_cast<std::size_t>(mode.LineBytes));
  };
  if (SendOn == 0) return;
  WriteToConverter(line(0));
  const int step = (mode.ModeFlags & kLineTwoLines) ? 2 : 1;
  for (int n = 1; n < kStreamLines; n += step) {
    if (SendOn == 0) return;
    TxLine = n;
    job.view->ProgressMark(n);
    WriteToConverter(line(n));
    if (SendOn == 0) return;
    if (!AwaitReply(kLineMark, reply)) return;
  }
  if (ConverterType == 0) {
    Pause(kTqEndWaitMs);
  } else if (reply != kPictureStart) {
    AwaitReply(kPictureStart, reply);
  }
}

}  // namespace

unsigned TransmitThread(TransferJob* job) {
  SendRunning = 1;
  BYTE reply = kInitialReply;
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
    SendLines(*job, mode, stream.get(), reply);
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
  job->view->SetDocumentTitle(TransmitTitle(job->baseTitle, std::time(nullptr)));
  job->picture->busy = 0;
  SendRunning = 0;
  return 0;
}

}  // namespace korva
