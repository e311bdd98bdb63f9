#include "transfer/sender_picture.h"

#include <mutex>

#include "transfer/transfer_view.h"

namespace korva {
namespace {

struct Newest {
  TransferView* view = nullptr;
  std::uint64_t number = 0;  // 0: none yet
  bool receiving = false;
  SenderClock::time_point ended;
  bool named = false;
};

std::mutex g_mutex;
Newest g_newest;

}  // namespace

void SenderPictureBegun(TransferView* view, std::uint64_t number) {
  std::lock_guard lock(g_mutex);
  g_newest = {view, number, true, {}, false};
}

void SenderPictureEnded(std::uint64_t number, SenderClock::time_point at) {
  std::lock_guard lock(g_mutex);
  if (number != g_newest.number) return;
  g_newest.receiving = false;
  g_newest.ended = at;
}

std::uint64_t GiveSender(const std::string& call, SenderClock::time_point now) {
  std::lock_guard lock(g_mutex);
  Newest& picture = g_newest;
  if (call.empty() || picture.number == 0 || picture.named) return 0;
  if (!picture.receiving && now - picture.ended > kSenderAfterPicture) return 0;
  picture.named = true;
  if (picture.view != nullptr) picture.view->SetSender(call);
  return picture.number;
}

void ForgetSenderView(const TransferView* view) {
  std::lock_guard lock(g_mutex);
  if (g_newest.view == view) g_newest.view = nullptr;
}

}  // namespace korva
