// The transmit thread: sends the job's picture to the converter in the
// selected mode, line by line as the converter asks for them, then ends the
// transmission and lets reception resume if it was on.
#pragma once

#include "transfer/transfer_view.h"

namespace korva {

inline constexpr DWORD kTxBeepHz = 1000;
inline constexpr DWORD kTxBeepMs = 100;
inline constexpr int kTqEndWaitMs = 750;     // a TQ converter sends no end reply
inline constexpr int kTxEndPauseMs = 500;    // between the beep and the end block

// The worker thread's function; returns 0. SendRunning is 1 while it runs.
unsigned TransmitThread(TransferJob* job);

}  // namespace korva
