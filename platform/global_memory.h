// Movable global memory blocks, the carrier of every DIB handle.
//
// All libraries and the program share this one implementation, so a block
// made by one of them is freed by another. The handle stays the same when
// its block is reallocated; a pointer from GlobalLock is valid until the
// next reallocation or free.
#pragma once

#include <cstddef>

#include "platform/types.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Blocks are always zero-filled, whatever the flags say: nothing in the
// system may ever read bytes that nobody wrote. Returns null for a size above
// the allocation limit or when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);

// Grows or shrinks the block, keeping the handle and the leading bytes; new
// bytes are zero. Returns the same handle, or null with the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);

// Null for a null handle.
void* GlobalLock(HGLOBAL block);
// TRUE while the block is still locked by someone else.
BOOL GlobalUnlock(HGLOBAL block);
// The size as allocated (0 for a null handle).
std::size_t GlobalSize(HGLOBAL block);
// Returns null on success, like the original.
HGLOBAL GlobalFree(HGLOBAL block);

namespace korva {

// Requests above this many bytes fail as "no memory". The default is 1 GiB;
// fuzz targets lower it so that absurd sizes fail fast.
void SetGlobalAllocLimit(std::size_t bytes);
std::size_t GlobalAllocLimit();

// Number of blocks allocated and not yet freed, for leak checks in tests.
std::size_t LiveGlobalBlocks();

// Owns a block for the length of a scope (tests and the program's core).
class GlobalHandle {
 public:
  GlobalHandle() = default;
  explicit GlobalHandle(HGLOBAL h) : handle_(h) {}
  GlobalHandle(const GlobalHandle&) = delete;
  GlobalHandle& operator=(const GlobalHandle&) = delete;
  GlobalHandle(GlobalHandle&& other) noexcept : handle_(other.release()) {}
  GlobalHandle& operator=(GlobalHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~GlobalHandle() { reset(); }

  HGLOBAL get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  HGLOBAL release() {
    HGLOBAL h = handle_;
    handle_ = nullptr;
    return h;
  }
  void reset(HGLOBAL h = nullptr) {
    if (handle_ != nullptr && handle_ != h) GlobalFree(handle_);
    handle_ = h;
  }

 private:
  HGLOBAL handle_ = nullptr;
};

// Locks a block for the length of a scope.
template <typename T = BYTE>
class GlobalLockGuard {
 public:
  explicit GlobalLockGuard(HGLOBAL h) : handle_(h), data_(static_cast<T*>(GlobalLock(h))) {}
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
  ~GlobalLockGuard() {
    if (data_ != nullptr) GlobalUnlock(handle_);
  }
  T* get() const { return data_; }
  T* operator->() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }
  std::size_t size() const { return GlobalSize(handle_); }

 private:
  HGLOBAL handle_;
  T* data_;
};

}  // namespace korva
