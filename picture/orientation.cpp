#include "picture/orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "picture/dib24.h"
#include "picture/import.h"
#include "platform/global_memory.h"

namespace korva {

namespace {

// Which stored pixel (x, y) shows at (u, v) of the upright picture, all
// counted from the top left: x = ax u + bx v + cx, y = ay u + by v + cy,
// where c stands for the stored width or height less one, or 0.
struct Mapping {
  int ax, bx, ay, by;
  bool xFromRight, yFromBottom;
};

constexpr Mapping kMappings[9] = {
    {1, 0, 0, 1, false, false},   // (unused)
    {1, 0, 0, 1, false, false},   // 1
    {-1, 0, 0, 1, true, false},   // 2
    {-1, 0, 0, -1, true, true},   // 3
    {1, 0, 0, -1, false, true},   // 4
    {0, 1, 1, 0, false, false},   // 5
    {0, 1, -1, 0, false, true},   // 6
    {0, -1, -1, 0, true, true},   // 7
    {0, -1, 1, 0, true, false},   // 8
};

// Tiles keep both the rows read and the rows written in the cache when rows
// and columns trade places.
constexpr long long kTile = 64;

}  // namespace

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

HDIB TurnUpright(HDIB dib, int orientation) {
  if (orientation < 2 || orientation > 8 || dib == nullptr) return dib;
  GlobalHandle source(WidenDIBTo24(dib));
  GlobalLockGuard<BYTE> in(source.get());
  if (!in) return nullptr;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(in.get());
  const long long width = header->biWidth;
  const bool topDown = header->biHeight < 0;
  const long long height = topDown ? -static_cast<long long>(header->biHeight) : header->biHeight;
  const std::size_t offset = sizeof(BITMAPINFOHEADER) + 4ull * header->biClrUsed;
  const auto stride = static_cast<std::ptrdiff_t>(DIB24RowBytes(width));
  if (width <= 0 || height <= 0 || offset > in.size() ||
      static_cast<unsigned long long>(height) > (in.size() - offset) / static_cast<std::size_t>(stride)) {
    return nullptr;
  }
  const bool swaps = SwapsSides(orientation);
  const long long outWidth = swaps ? height : width;
  const long long outHeight = swaps ? width : height;
  GlobalHandle turned(NewDIB24(static_cast<int>(outWidth), static_cast<int>(outHeight)));
  GlobalLockGuard<BYTE> out(turned.get());
  if (!out) return nullptr;
  auto* outHeader = reinterpret_cast<BITMAPINFOHEADER*>(out.get());
  outHeader->biXPelsPerMeter = swaps ? header->biYPelsPerMeter : header->biXPelsPerMeter;
  outHeader->biYPelsPerMeter = swaps ? header->biXPelsPerMeter : header->biYPelsPerMeter;

  // Stored pixel (x, y) from the top left lies at top + x * 3 + y * down.
  const BYTE* pixels = in.get() + offset;
  const std::ptrdiff_t down = topDown ? stride : -stride;
  const BYTE* top = topDown ? pixels : pixels + (height - 1) * stride;
  const Mapping& m = kMappings[orientation];
  const BYTE* origin = top + (m.xFromRight ? (width - 1) * 3 : 0) + (m.yFromBottom ? (height - 1) * down : 0);
  const std::ptrdiff_t stepU = m.ax * 3 + m.ay * down;
  const std::ptrdiff_t stepV = m.bx * 3 + m.by * down;
  const auto outStride = static_cast<std::ptrdiff_t>(DIB24RowBytes(outWidth));
  BYTE* outTop = out.get() + sizeof(BITMAPINFOHEADER) + (outHeight - 1) * outStride;

  for (long long v0 = 0; v0 < outHeight; v0 += kTile) {
    for (long long u0 = 0; u0 < outWidth; u0 += kTile) {
      const long long uEnd = std::min(u0 + kTile, outWidth);
      for (long long v = v0; v < std::min(v0 + kTile, outHeight); ++v) {
        const BYTE* from = origin + u0 * stepU + v * stepV;
        BYTE* to = outTop - v * outStride + u0 * 3;
        for (long long u = u0; u < uEnd; ++u, from += stepU, to += 3) std::memcpy(to, from, 3);
      }
    }
  }
  return turned.release();
}

}  // namespace korva
