// The call signs an FSK ID carries (the ID itself: sstv/fsk_id.h); the
// program and the converter check them alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korva::sstv {

// Sent: a call sign with its suffix ("DL1ABC/MM"). Taken: as many as
// other programs send.
inline constexpr std::size_t kFskIdMaxSent = 10;
inline constexpr std::size_t kFskIdMaxTaken = 16;

// A call sign as the FSK ID carries it: upper case, without the spaces
// around it and without a leading "#" (which only keeps the call sign off
// the pictures). Empty when there is none ("*****", the profile's "not
// set") or it cannot be sent: more than kFskIdMaxSent characters, or one
// the ID has no code for (beyond ASCII 0x5F after upper-casing, or "!",
// whose code is the end mark).
std::string FskIdCallSign(std::string_view call);

}  // namespace korva::sstv
