#include "libpcd/base4_decoder.h"

#include <array>

#include "libpcd/image_pack.h"
#include "libpcd/pcd_message.h"

namespace korva::pcd {

namespace {

using LumaRow = std::array<BYTE, kSourceWidth>;
// One spare sample repeats the last, so the right-most odd column has a
// neighbour to average with.
using ChromaRow = std::array<BYTE, kChromaWidth + 1>;
using FullChromaRow = std::array<BYTE, kSourceWidth>;

struct RowPair {
  LumaRow luma[2];
  ChromaRow c1, c2;            // this pair's chrominance
  ChromaRow c1_next, c2_next;  // the next pair's (the last pair reuses its own)
};

bool Seek(std::FILE* file, long offset) { return std::fseek(file, offset, SEEK_SET) == 0; }

template <std::size_t N>
bool Read(std::FILE* file, std::array<BYTE, N>& row, std::size_t count = N) {
  return std::fread(row.data(), 1, count, file) == count;
}

bool ReadRowPair(std::FILE* file, int k, RowPair& pair) {
  const long group = kImageOffset + kGroupBytes * k;
  const long next_group = k + 1 < kGroupCount ? group + kGroupBytes : group;
  if (!Seek(file, group) || !Read(file, pair.luma[0]) || !Read(file, pair.luma[1]) ||
      !Read(file, pair.c1, kChromaWidth) || !Read(file, pair.c2, kChromaWidth) ||
      !Seek(file, next_group + kChromaOffsetInGroup) || !Read(file, pair.c1_next, kChromaWidth) ||
      !Read(file, pair.c2_next, kChromaWidth)) {
    return false;
  }
  for (ChromaRow* row : {&pair.c1, &pair.c2, &pair.c1_next, &pair.c2_next}) {
    (*row)[kChromaWidth] = (*row)[kChromaWidth - 1];
  }
  return true;
}

// Full-width chrominance for the upper and the lower row of a pair: samples
// sit on the upper row's even columns; everything else averages its
// neighbours, truncating.
void Interpolate(const ChromaRow& cur, const ChromaRow& next, FullChromaRow& upper, FullChromaRow& lower) {
  for (int c = 0; c < kChromaWidth; ++c) {
    const int a = cur[c], b = cur[c + 1], n = next[c], m = next[c + 1];
    upper[2 * c] = static_cast<BYTE>(a);
    upper[2 * c + 1] = static_cast<BYTE>((a + b) >> 1);
    lower[2 * c] = static_cast<BYTE>((a + n) >> 1);
    lower[2 * c + 1] = static_cast<BYTE>((a + b + n + m) >> 2);
  }
}

BYTE TruncateAndClamp(double value) {
  const int truncated = static_cast<int>(value);
  return static_cast<BYTE>(truncated >= 255 ? 255 : truncated <= 0 ? 0 : truncated);
}

// PhotoYCC to RGB, stored blue, green, red.
void StorePixel(int y, int c1, int c2, BYTE* pixel) {
  const double luma = 1.3584 * y;
  pixel[0] = TruncateAndClamp(luma + 2.2179 * (c1 - 156));
  pixel[1] = TruncateAndClamp(luma - 0.4302726 * (c1 - 156) - 0.9271435 * (c2 - 137));
  pixel[2] = TruncateAndClamp(luma + 1.8215 * (c2 - 137));
}

// Where source pixel (row r, column j) lands in the bottom-up DIB rows.
class Placement {
 public:
  Placement(int code, BYTE* bits) : code_(code), bits_(bits), stride_(DibStride(code)) {}

  BYTE* At(int r, int j) const {
    switch (code_) {
      case 0: return Pixel(kSourceHeight - 1 - r, j);  // as scanned
      case 2: return Pixel(r, j);                      // upside down, not mirrored
      case 1: return Pixel(j, r);                      // a quarter turn counter-clockwise
      default: return Pixel(kSourceWidth - 1 - j, r);  // mirrored about the diagonal
    }
  }

 private:
  BYTE* Pixel(int dib_row, int column) const { return bits_ + dib_row * stride_ + column * 3; }

  int code_;
  BYTE* bits_;
  int stride_;
};

}  // namespace

bool DecodeBase4(std::FILE* file, int orientation_code, BYTE* bits) {
  const Placement placement(orientation_code & kOrientationMask, bits);
  RowPair pair;
  FullChromaRow c1[2], c2[2];  // [0] upper row, [1] lower row
  for (int k = 0; k < kGroupCount; ++k) {
    if (!ReadRowPair(file, k, pair)) {
      ShowMessage("Fehler beim Lesen der PCD-Datei!");
      return false;
    }
    Interpolate(pair.c1, pair.c1_next, c1[0], c1[1]);
    Interpolate(pair.c2, pair.c2_next, c2[0], c2[1]);
    for (int half = 0; half < 2; ++half) {
      const int r = 2 * k + half;
      for (int j = 0; j < kSourceWidth; ++j) {
        StorePixel(pair.luma[half][j], c1[half][j], c2[half][j], placement.At(r, j));
      }
    }
  }
  return true;
}

}  // namespace korva::pcd
