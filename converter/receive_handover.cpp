#include "converter/receive_handover.h"

#include <mutex>
#include <utility>

namespace korva {

namespace {
std::mutex g_mutex;
std::vector<BYTE> g_bytes;
}  // namespace

void LeaveReceiveHandover(std::span<const BYTE> bytes) {
  std::lock_guard lock(g_mutex);
  g_bytes.assign(bytes.begin(), bytes.end());
}

std::vector<BYTE> TakeReceiveHandover() {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_bytes, {});
}

void DropReceiveHandover() {
  std::lock_guard lock(g_mutex);
  g_bytes.clear();
}

}  // namespace korva
