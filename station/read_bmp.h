// The station form's picture previews read BMP files in two pieces: the
// header block (information header and colour table, everything between
// the 14-byte file header and the bit offset) and the bits behind it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace korva {

struct BmpPicture {
  std::vector<std::uint8_t> header;  // information header and colour table
  std::vector<std::uint8_t> bits;

  bool Empty() const { return header.empty(); }
  void Clear() {
    header.clear();
    bits.clear();
  }
};

inline constexpr const char* kBmpShortHeader = "read error 1";
inline constexpr const char* kBmpNotABitmap = "Invalid bitmap file";
inline constexpr const char* kBmpReadError = "Read error 1";

// Reads a BMP file from its start. Returns null when `picture` holds the
// picture, else the message to show (`picture` is then empty):
//  - "read error 1": fewer than 14 bytes;
//  - "Invalid bitmap file": no "BM", a bit offset that leaves no room for
//    an information header, a header too short for its own size field,
//    dimensions or a bit count no bitmap has;
//  - "Read error 1": the header block or the bits reach beyond the end of
//    the file. The bits are the image size of the header, or for 0 the
//    rows the dimensions need.
const char* ReadBmp(std::FILE* file, BmpPicture& picture);

}  // namespace korva
