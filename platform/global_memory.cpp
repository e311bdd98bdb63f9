#include "platform/global_memory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

struct KorvaGlobalBlock {
  unsigned char* data = nullptr;
  std::size_t size = 0;
  int locks = 0;
};

namespace {

std::atomic<std::size_t> g_limit{std::size_t{1} << 30};
std::atomic<std::size_t> g_live{0};

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// calloc(0) may return null; a zero-sized block still needs storage to lock.
// Pictures of many megabytes are asked to come in huge pages: filling them
// then takes a few hundred page faults instead of thousands, which costs
// more than decoding some pictures.
unsigned char* allocate_zeroed(std::size_t bytes) {
  auto* data = static_cast<unsigned char*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
  if (data != nullptr && bytes >= 4 * kHugePage) {
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
  return data;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT /*flags*/, std::size_t bytes) {
  if (bytes > g_limit.load()) return nullptr;
  auto* block = new (std::nothrow) KorvaGlobalBlock;
  if (block == nullptr) return nullptr;
  block->data = allocate_zeroed(bytes);
  if (block->data == nullptr) {
    delete block;
    return nullptr;
  }
  block->size = bytes;
  ++g_live;
  return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT /*flags*/) {
  if (block == nullptr || bytes > g_limit.load()) return nullptr;
  if (bytes == block->size) return block;
  auto* data = static_cast<unsigned char*>(std::realloc(block->data, bytes == 0 ? 1 : bytes));
  if (data == nullptr) return nullptr;
  if (bytes > block->size) std::memset(data + block->size, 0, bytes - block->size);
  block->data = data;
  block->size = bytes;
  return block;
}

void* GlobalLock(HGLOBAL block) {
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (block == nullptr || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL block) { return block == nullptr ? 0 : block->size; }

HGLOBAL GlobalFree(HGLOBAL block) {
  if (block == nullptr) return nullptr;
  std::free(block->data);
  delete block;
  --g_live;
  return nullptr;
}

namespace korva {

void SetGlobalAllocLimit(std::size_t bytes) { g_limit = bytes; }
std::size_t GlobalAllocLimit() { return g_limit.load(); }
std::size_t LiveGlobalBlocks() { return g_live.load(); }

}  // namespace korva
