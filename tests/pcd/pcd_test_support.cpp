/*
 * Builds the smallest image pack the reader accepts from sample functions, predicts the RGB the
 * reader should make of them, and copies a returned DIB into a Picture while freeing its block.
 * The picture is laid out as 128 groups of 1152 bytes, one group per row pair.
 */
#include "tests/pcd/pcd_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/global_memory.h"

namespace pcd_test {

std::vector<BYTE> MakeImagePack(const Samples& samples, BYTE orientation) {
  std::vector<BYTE> file(kShortestPack, 0);
  std::memcpy(&file[kSignatureAt], "PCD_IPI", 7);
  BYTE* group = &file[kPictureAt];
  // Each group holds the luminance of rows 2k and 2k+1 (384 bytes each), then 192 c1 and 192 c2
  // bytes shared by both rows.
  for (int k = 0; k < 128; ++k, group += 1152) {
    for (int j = 0; j < 384; ++j) {
      group[j] = samples.y(2 * k, j);
      group[384 + j] = samples.y(2 * k + 1, j);
    }
    for (int c = 0; c < 192; ++c) {
      group[768 + c] = samples.c1(k, c);
      group[960 + c] = samples.c2(k, c);
    }
  }
  file[kOrientationAt] = orientation;
  return file;
}

Rgb YccToRgb(int y, int c1, int c2) {
  const auto level = [](double value) { return std::clamp(static_cast<int>(value), 0, 255); };
  const double luma = 1.3584 * y;
  return {level(luma + 1.8215 * (c2 - 137)), level(luma - 0.4302726 * (c1 - 156) - 0.9271435 * (c2 - 137)),
          level(luma + 2.2179 * (c1 - 156))};
}

Rgb Picture::at(int x, int y) const {
  const std::size_t stride = (static_cast<std::size_t>(width()) * 3 + 3) / 4 * 4;
  // Rows are stored bottom-up, each padded to four bytes and holding blue, green, red.
  const BYTE* p = &bits[(height() - 1 - y) * stride + x * 3];
  return {p[2], p[1], p[0]};
}

Picture TakeDib(HDIB dib) {
  // Owns the handle from here on, so the block is freed when TakeDib returns.
  korva::GlobalHandle owner(dib);
  Picture picture;
  if (!owner) return picture;
  korva::GlobalLockGuard<BYTE> block(dib);
  picture.block_size = block.size();
  std::memcpy(&picture.header, block.get(), sizeof picture.header);
  picture.bits.assign(block.get() + sizeof picture.header, block.get() + block.size());
  return picture;
}

}  // namespace pcd_test
