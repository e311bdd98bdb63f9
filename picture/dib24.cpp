#include "picture/dib24.h"

#include <cstring>

#include "platform/global_memory.h"

namespace korva {

std::size_t DIB24RowBytes(long long width) { return static_cast<std::size_t>(((width * 24 + 31) / 32) * 4); }

HDIB NewDIB24(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::size_t image = DIB24RowBytes(width) * static_cast<std::size_t>(height);
  GlobalHandle block(GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + image));
  GlobalLockGuard<BITMAPINFOHEADER> header(block.get());
  if (!header) return nullptr;
  *header.get() = BITMAPINFOHEADER{.biSize = sizeof(BITMAPINFOHEADER),
                                   .biWidth = width,
                                   .biHeight = height,
                                   .biPlanes = 1,
                                   .biBitCount = 24,
                                   .biCompression = BI_RGB,
                                   .biSizeImage = static_cast<DWORD>(image),
                                   .biXPelsPerMeter = 0,
                                   .biYPelsPerMeter = 0,
                                   .biClrUsed = 0,
                                   .biClrImportant = 0};
  return block.release();
}

}  // namespace korva
