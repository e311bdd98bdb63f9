// The receive thread: reads the converter's stream while reception is on and
// writes it line by line into the picture of the receive view that started
// it, until reception is switched off or a new picture starts after more
// than MinLines lines.
#pragma once

#include "transfer/transfer_view.h"

namespace korva {

inline constexpr DWORD kReceiveBlockBytes = 500;  // one read
inline constexpr int kRaiseAtLine = 15;           // the receive window comes to the front here

// The worker thread's function; returns 0. ReceiveRunning is 1 while it runs.
unsigned ReceiveThread(TransferJob* job);

}  // namespace korva
