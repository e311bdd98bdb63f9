// The picture as copy and drag hand it out: packed DIBs in global memory.
#include <algorithm>
#include <cstring>

#include "picture/dib24.h"
#include "picture/picture.h"
#include "platform/global_memory.h"

HDIB CPicture::CreateDataSource() const {
  if (!header_) return nullptr;
  korva::GlobalHandle block(GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + korva::kFrameBytes));
  korva::GlobalLockGuard<BYTE> bytes(block.get());
  if (!bytes) return nullptr;
  std::memcpy(bytes.get(), header_.get(), sizeof(BITMAPINFOHEADER));
  const auto lock = LockFrame();  // reception may be writing a row
  std::memcpy(bytes.get() + sizeof(BITMAPINFOHEADER), pixels_.get(), korva::kFrameBytes);
  return block.release();
}

HDIB CPicture::CreateRectDataSource(int left, int top, int right, int bottom) const {
  if (!header_) return nullptr;
  // DIB row k reads frame row 255 - bottom + k, up to row 254 - top.
  left = std::max(left, 0);
  right = std::min(right, korva::kFrameWidth);
  top = std::max(top, -1);
  bottom = std::min(bottom, korva::kFrameHeight - 1);
  const int width = right - left;
  const int height = bottom - top;
  if (width <= 0 || height <= 0) return nullptr;
  const std::size_t rowBytes = korva::DIB24RowBytes(width);
  korva::GlobalHandle block(korva::NewDIB24(width, height));
  korva::GlobalLockGuard<BYTE> bytes(block.get());
  if (!bytes) return nullptr;
  BYTE* rows = bytes.get() + sizeof(BITMAPINFOHEADER);
  const auto lock = LockFrame();
  for (int k = 0; k < height; ++k) {
    const int frameRow = korva::kFrameHeight - 1 - bottom + k;
    std::memcpy(rows + static_cast<std::size_t>(k) * rowBytes,
                pixels_.get() + frameRow * korva::kFrameRowBytes + left * 3, static_cast<std::size_t>(width) * 3);
  }
  return block.release();
}
