// Audible signals (end of a transmission). Silent unless a hook is installed.
#pragma once

#include <functional>

#include "platform/types.h"

// Frequency in hertz, duration in milliseconds, as the original Beep call.
BOOL Beep(DWORD frequency, DWORD duration_ms);

namespace korva {

using BeepHook = std::function<void(DWORD frequency, DWORD duration_ms)>;
BeepHook SetBeepHook(BeepHook hook);

}  // namespace korva
