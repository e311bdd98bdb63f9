#include "transfer/received_pictures.h"

#include <mutex>
#include <utility>

#include "picture/picture.h"

namespace korva {
namespace {

std::mutex g_hookMutex;
ReceivedPictureHook g_hook;

}  // namespace

void SetReceivedPictureHook(ReceivedPictureHook hook) {
  std::lock_guard lock(g_hookMutex);
  g_hook = std::move(hook);
}

void PictureReceived(const CPicture& picture, const PictureFacts& facts, std::uint64_t number,
                     const sstv::Image* native) {
  // Held through the call, so that whoever removes the hook can go once
  // SetReceivedPictureHook has returned.
  std::lock_guard lock(g_hookMutex);
  if (!g_hook) return;
  // A QRM repair or rotation on the user-interface thread must not tear it.
  const auto frame = picture.LockFrame();
  ReceivedPicture received;
  static_cast<PictureFacts&>(received) = facts;
  received.frame = picture.Pixels();
  received.number = number;
  received.native = native;
  g_hook(received);
}

}  // namespace korva
