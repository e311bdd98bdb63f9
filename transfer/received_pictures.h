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
#include "sstv/image.h"
#include "transfer/picture_facts.h"

class CPicture;

namespace korva {

// Its facts: when it had its minimum lines, as its title says, and the mode
// it came in (through the byte stream: the mode selected when its last line
// was stored).
struct ReceivedPicture : PictureFacts {
  const BYTE* frame = nullptr;  // kFrameBytes, bottom row first; valid during the call only
  std::uint64_t number = 0;     // the same each time one picture is kept: the later copy replaces the earlier
  // A picture that came through the converter's status channel at a size
  // of its own: that picture, valid during the call only; null otherwise.
  const sstv::Image* native = nullptr;
};

using ReceivedPictureHook = std::function<void(const ReceivedPicture&)>;

// Installs the hook (an empty one removes it); safe while a thread runs:
// once it returns, the old hook is not running and will not run again.
void SetReceivedPictureHook(ReceivedPictureHook hook);

// The receive thread keeps a picture.
void PictureReceived(const CPicture& picture, const PictureFacts& facts, std::uint64_t number,
                     const sstv::Image* native = nullptr);

}  // namespace korva
