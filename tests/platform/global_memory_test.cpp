/*
 * Tests the model of the global memory calls. GHND blocks are zero-filled, and GlobalReAlloc keeps
 * the handle and zeroes a grown tail. Locks are counted, null handles are handled, and an
 * adjustable size limit is checked. The GlobalHandle and GlobalLockGuard wrappers are tested
 * against the live block count.
 */
#include "platform/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, BlocksAreZeroFilledAndKeepTheirSize) {
  HGLOBAL h = GlobalAlloc(GHND, 1000);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 1000u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
  GlobalUnlock(h);
  // A successful GlobalFree returns null.
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, ReallocationKeepsHandleAndContentsAndZeroesTheTail) {
  HGLOBAL h = GlobalAlloc(GHND, 4);
  std::memcpy(GlobalLock(h), "abcd", 4);
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 100000, GHND), h);
  EXPECT_EQ(GlobalSize(h), 100000u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  for (int i = 4; i < 100000; ++i) ASSERT_EQ(p[i], 0) << i;
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 2, GHND), h);
  EXPECT_EQ(GlobalSize(h), 2u);
  GlobalFree(h);
}

TEST(GlobalMemory, LockCountsAndNullHandles) {
  HGLOBAL h = GlobalAlloc(GHND, 8);
  GlobalLock(h);
  GlobalLock(h);
  // After two locks, the first unlock leaves one lock and returns TRUE; releasing the last lock,
  // and any unlock after it, returns FALSE.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  GlobalFree(h);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
  EXPECT_EQ(GlobalSize(nullptr), 0u);
  EXPECT_EQ(GlobalReAlloc(nullptr, 10, GHND), nullptr);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(GlobalMemory, SizesAboveTheLimitFailWithoutTouchingTheBlock) {
  const std::size_t old_limit = korva::GlobalAllocLimit();
  // The old limit is saved and put back at the end, so later tests allocate under the usual limit.
  korva::SetGlobalAllocLimit(1 << 20);
  EXPECT_EQ(GlobalAlloc(GHND, (1 << 20) + 1), nullptr);
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_NE(h, nullptr);
  // A failed reallocation returns null and leaves the block at its 16 bytes.
  EXPECT_EQ(GlobalReAlloc(h, std::size_t{1} << 40, GHND), nullptr);
  EXPECT_EQ(GlobalSize(h), 16u);
  GlobalFree(h);
  korva::SetGlobalAllocLimit(old_limit);
}

TEST(GlobalMemory, ZeroSizedBlocksCanBeLocked) {
  // Even a zero-byte block has a non-null handle and can be locked.
  korva::GlobalHandle h(GlobalAlloc(GHND, 0));
  ASSERT_TRUE(h);
  EXPECT_EQ(GlobalSize(h.get()), 0u);
  korva::GlobalLockGuard<> lock(h.get());
  EXPECT_TRUE(lock);
}

TEST(GlobalMemory, LiveCountFollowsAllocAndFree) {
  const std::size_t before = korva::LiveGlobalBlocks();
  {
    // Each GlobalHandle frees its block when it leaves scope, which brings the count back.
    korva::GlobalHandle a(GlobalAlloc(GHND, 1));
    korva::GlobalHandle b(GlobalAlloc(GHND, 1));
    EXPECT_EQ(korva::LiveGlobalBlocks(), before + 2);
  }
  EXPECT_EQ(korva::LiveGlobalBlocks(), before);
}

}  // namespace
