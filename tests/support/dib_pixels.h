// A DIB's pixels as ImageMagick prints them with "rgb:-": rows top down,
// red, green, blue, no padding. Handles 8-bit (colour table) and 24-bit DIBs.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/global_memory.h"
#include "platform/types.h"

namespace korva::test {

inline std::vector<unsigned char> DibToRgb(HDIB dib) {
  korva::GlobalLockGuard<BYTE> block(dib);
  BITMAPINFOHEADER h;
  std::memcpy(&h, block.get(), sizeof h);
  const int width = h.biWidth, height = std::abs(h.biHeight);
  const std::size_t stride = ((static_cast<std::size_t>(width) * h.biBitCount + 31) / 32) * 4;
  const std::size_t colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) : 0;
  const BYTE* table = block.get() + sizeof h;
  const BYTE* bits = table + colours * 4;
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const BYTE* row = bits + (h.biHeight > 0 ? height - 1 - y : y) * stride;
    for (int x = 0; x < width; ++x) {
      const BYTE* bgr = h.biBitCount == 8 ? table + row[x] * 4 : row + x * 3;
      rgb.insert(rgb.end(), {bgr[2], bgr[1], bgr[0]});
    }
  }
  return rgb;
}

// Largest difference of one channel value; -1 when the sizes differ.
inline int MaxDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  if (a.size() != b.size()) return -1;
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

}  // namespace korva::test
