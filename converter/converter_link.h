// Writing to the converter over ComPort, and the purge kinds the program uses.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "platform/serial_port.h"

namespace korva {

// Abort pending writes and reads, clear both queues.
inline constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
// Abort pending reads, clear the input queue.
inline constexpr DWORD kPurgeReceive = PURGE_RXABORT | PURGE_RXCLEAR;
// Abort pending reads only.
inline constexpr DWORD kAbortReceive = PURGE_RXABORT;
// Before a command block: abort pending writes and reads, clear the output
// queue; what has been received stays.
inline constexpr DWORD kPurgeForCommand = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR;

inline constexpr const char* kAppCaption = "KORVA32";

// Writes a whole block to ComPort and waits until it has gone to the device.
// False when it could not; reporting that is the caller's business.
bool WriteToConverter(std::span<const std::uint8_t> block);

// Writes a command block; a failure shows "COM Write ERROR".
void WriteCommandBlock(std::span<const std::uint8_t> block);

// While the program's own converter is down there is no port to write to:
// command blocks are dropped without a message, and the converter is told
// reception and mode when it is back.
void HoldCommands(bool hold);
// Whether the port leads to the program's own converter, or waits for it
// (commands held): a port that fails is then the converter gone, which the
// program tells by itself.
bool OwnConverterLink();

// The closing bytes FF and 0F, each out of band, 100 ms apart.
void SendClosingBytes();

// Waits until `flag` is 0, purging the port with `purge` each time round
// when that is nonzero.
void WaitUntilClear(const std::atomic<int>& flag, DWORD purge = 0);

}  // namespace korva
