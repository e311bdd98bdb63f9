// Which picture an FSK ID names the sender of: the newest picture that
// reached its minimum lines, while it is received or for a little while
// after (the ID follows the picture at once), and only when it has no
// sender yet. An ID heard later, or without a picture, names no picture.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace korva {

class TransferView;

using SenderClock = std::chrono::steady_clock;
// From the picture's end to hearing the whole ID after it, with room for a
// slow sound card and a busy machine.
inline constexpr std::chrono::seconds kSenderAfterPicture{20};

// The receive thread: picture `number` of `view` has its minimum lines; it
// has ended (kept, or its thread ends).
void SenderPictureBegun(TransferView* view, std::uint64_t number);
void SenderPictureEnded(std::uint64_t number, SenderClock::time_point at = SenderClock::now());

// An FSK ID of `call` was heard: the picture it names takes it (its view's
// title shows it). Returns that picture's number, 0 when it names none.
// Called on the user-interface thread, which is also the one that destroys
// views.
std::uint64_t GiveSender(const std::string& call, SenderClock::time_point now = SenderClock::now());

// A view that goes is no longer told.
void ForgetSenderView(const TransferView* view);

}  // namespace korva
