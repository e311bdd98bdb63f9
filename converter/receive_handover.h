// The bytes that came in one read with the start that completed a picture:
// they begin the next picture and wait here for the receive thread that
// continues the reception. Whatever interrupts the reception (RX off, a
// transmission, the port opened again, a new receive window on command)
// drops them: the next thread then starts on what the converter sends next.
#pragma once

#include <span>
#include <vector>

#include "platform/types.h"

namespace korva {

// Left by the receive thread that completed a picture.
void LeaveReceiveHandover(std::span<const BYTE> bytes);
// Taken (and emptied) by the next receive thread as it starts.
std::vector<BYTE> TakeReceiveHandover();
// Called once no receive thread runs any more.
void DropReceiveHandover();

}  // namespace korva
