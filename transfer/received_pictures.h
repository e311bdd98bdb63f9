// Whoever wants every picture the receive thread finishes with more than
// MinLines lines, complete or cut short by RX off (the archive of received
// pictures). The hook runs on the receive thread at its end, with the
// frame locked: it must copy what it needs and return at once.
#pragma once

#include <ctime>
#include <functional>

#include "platform/types.h"

class CPicture;

namespace korva {

struct ReceivedPicture {
  const BYTE* frame;   // kFrameBytes, bottom row first; valid during the call only
  std::time_t stamp;   // when it had its minimum lines, as its title says
};

using ReceivedPictureHook = std::function<void(const ReceivedPicture&)>;

// Installs the hook (an empty one removes it); safe while a thread runs:
// once it returns, the old hook is not running and will not run again.
void SetReceivedPictureHook(ReceivedPictureHook hook);

// The receive thread's last step for a picture that counts.
void PictureReceived(const CPicture& picture, std::time_t stamp);

}  // namespace korva
