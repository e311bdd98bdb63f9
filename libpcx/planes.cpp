#include "libpcx/planes.h"

namespace korva::pcx {

void CombineBitPlanes(const BYTE* planes, std::size_t plane_stride, int width, BYTE* row) {
  for (int x = 0; x < width; ++x) {
    const std::size_t j = static_cast<std::size_t>(x) / 8;
    const int shift = 7 - x % 8;
    BYTE index = 0;
    for (int k = 0; k < 4; ++k) index |= static_cast<BYTE>(((planes[k * plane_stride + j] >> shift) & 1) << k);
    BYTE& out = row[x / 2];
    out = (x % 2 == 0) ? static_cast<BYTE>(index << 4) : static_cast<BYTE>(out | index);
  }
}

void InterleaveBytePlanes(const BYTE* planes, std::size_t plane_stride, int width, BYTE* row) {
  const BYTE* red = planes;
  const BYTE* green = planes + plane_stride;
  const BYTE* blue = planes + 2 * plane_stride;
  for (int x = 0; x < width; ++x) {
    *row++ = blue[x];
    *row++ = green[x];
    *row++ = red[x];
  }
}

void SplitBitPlanes(const BYTE* row, int width, BYTE* planes, std::size_t plane_stride) {
  for (int x = 0; x < width; ++x) {
    const BYTE index = (x % 2 == 0) ? static_cast<BYTE>(row[x / 2] >> 4) : static_cast<BYTE>(row[x / 2] & 0x0F);
    const std::size_t j = static_cast<std::size_t>(x) / 8;
    const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
    for (int k = 0; k < 4; ++k) {
      if (index & (1 << k)) planes[k * plane_stride + j] |= bit;
    }
  }
}

void SplitBytePlanes(const BYTE* row, int width, BYTE* planes, std::size_t plane_stride) {
  BYTE* red = planes;
  BYTE* green = planes + plane_stride;
  BYTE* blue = planes + 2 * plane_stride;
  for (int x = 0; x < width; ++x) {
    blue[x] = *row++;
    green[x] = *row++;
    red[x] = *row++;
  }
}

}  // namespace korva::pcx
