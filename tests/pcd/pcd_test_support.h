// Crafted Photo CD image packs, the colours the reader must make of their
// samples, and a plain view of the DIBs read from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tests/support/scratch_dir.h"

namespace pcd_test {

inline constexpr std::size_t kSignatureAt = 2048;
inline constexpr std::size_t kPictureAt = 47104;
inline constexpr std::size_t kOrientationAt = 194635;
inline constexpr std::size_t kShortestPack = kOrientationAt + 1;

// Sample values of the 384 x 256 picture: luminance by source row and
// column, chrominance by row pair k (0..127) and half column c (0..191).
struct Samples {
  std::function<BYTE(int row, int column)> y;
  std::function<BYTE(int k, int c)> c1;
  std::function<BYTE(int k, int c)> c2;
};

// The shortest file the reader takes: signature, picture, orientation byte.
std::vector<BYTE> MakeImagePack(const Samples& samples, BYTE orientation);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// PhotoYCC to RGB as the reader converts: in floating point, each channel
// truncated and then clamped to 0..255.
Rgb YccToRgb(int y, int c1, int c2);

// A decoded DIB seen from the top-left corner.
struct Picture {
  BITMAPINFOHEADER header{};
  std::size_t block_size = 0;
  std::vector<BYTE> bits;  // the pixel rows as stored, bottom-up

  int width() const { return header.biWidth; }
  int height() const { return header.biHeight; }
  Rgb at(int x, int y) const;
};

// Copies the block out and frees it.
Picture TakeDib(HDIB dib);

using TempDir = korva::test::ScratchDir;

}  // namespace pcd_test
