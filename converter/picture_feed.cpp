#include "converter/picture_feed.h"

#include <mutex>
#include <utility>

#include "converter/converter_link.h"
#include "converter/process_values.h"

namespace korva {

std::atomic<bool> PictureFeedOpen{false};

namespace {

// A few of the largest pictures; a thread that takes nothing for that long
// is not coming.
constexpr std::size_t kMaxQueuedBytes = 8u << 20;

std::mutex g_mutex;
std::deque<FedPart> g_parts;
std::size_t g_bytes = 0;
std::atomic<unsigned> g_drops{0};

}  // namespace

void FeedPicturePart(FedPart part) {
  {
    std::lock_guard lock(g_mutex);
    if (g_bytes + part.bgr.size() > kMaxQueuedBytes) return;
    g_bytes += part.bgr.size();
    g_parts.push_back(std::move(part));
  }
  // Every time: a wake that comes just before the thread starts its read is
  // not seen by that read.
  if (ReceiveOn == 1) ComPort.PurgeComm(kAbortReceive);
}

std::deque<FedPart> TakePictureFeed() {
  std::lock_guard lock(g_mutex);
  g_bytes = 0;
  return std::exchange(g_parts, {});
}

void LeavePictureFeed(std::deque<FedPart> parts) {
  std::lock_guard lock(g_mutex);
  for (FedPart& part : g_parts) parts.push_back(std::move(part));
  g_parts = std::move(parts);
  g_bytes = 0;
  for (const FedPart& part : g_parts) g_bytes += part.bgr.size();
}

void DropPictureFeed() {
  std::lock_guard lock(g_mutex);
  g_parts.clear();
  g_bytes = 0;
  g_drops.fetch_add(1);
}

unsigned PictureFeedDrops() { return g_drops.load(); }

}  // namespace korva
