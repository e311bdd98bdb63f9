// Whoever wants every picture the receive thread keeps (the archive of
// received pictures): a picture is kept as soon as its last line is in, or
// at the thread's end with more than MinLines lines (cut short by RX off, or
// ended by the next picture's start). Lines that still come into a picture
// already kept (the converter goes on sending) make it kept once more, under
// the same number, at the thread's end. The hook runs on the receive thread
// with the frame locked: it must copy what it needs and return at once.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "platform/types.h"

class CPicture;

namespace korva {

struct ReceivedPicture {
  const BYTE* frame;     // kFrameBytes, bottom row first; valid during the call only
  std::time_t stamp;     // when it had its minimum lines, as its title says
  int mode;              // the mode selected when its last line was stored
  std::uint64_t number;  // the same each time one picture is kept: the later copy replaces the earlier
};

using ReceivedPictureHook = std::function<void(const ReceivedPicture&)>;

// Installs the hook (an empty one removes it); safe while a thread runs:
// once it returns, the old hook is not running and will not run again.
void SetReceivedPictureHook(ReceivedPictureHook hook);

// The receive thread keeps a picture.
void PictureReceived(const CPicture& picture, std::time_t stamp, int mode, std::uint64_t number);

}  // namespace korva
