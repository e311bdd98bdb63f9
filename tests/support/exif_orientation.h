// A JPEG file with an EXIF block recording an orientation, as cameras write
// it: an APP1 marker right after the start of the image, holding a small
// TIFF structure whose first directory has the Orientation entry.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

namespace korva::test {

inline std::vector<unsigned char> WithExifOrientation(const std::vector<unsigned char>& jpeg, int orientation,
                                                      bool bigEndian) {
  const auto order = static_cast<unsigned char>(bigEndian ? 'M' : 'I');
  std::vector<unsigned char> tiff{order, order};
  auto put16 = [&](unsigned v) {
    const auto hi = static_cast<unsigned char>(v >> 8), lo = static_cast<unsigned char>(v & 0xFF);
    tiff.push_back(bigEndian ? hi : lo);
    tiff.push_back(bigEndian ? lo : hi);
  };
  auto put32 = [&](std::uint32_t v) {
    put16(bigEndian ? v >> 16 : v & 0xFFFF);
    put16(bigEndian ? v & 0xFFFF : v >> 16);
  };
  put16(42);
  put32(8);  // the first directory
  put16(2);  // two entries: an image width before the orientation
  for (const unsigned tag : {0x0100u, 0x0112u}) {
    put16(tag);
    put16(3);  // SHORT
    put32(1);
    put16(tag == 0x0112u ? static_cast<unsigned>(orientation) : 1u);
    put16(0);
  }
  put32(0);  // no next directory

  std::vector<unsigned char> app1{'E', 'x', 'i', 'f', 0, 0};
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  const std::size_t length = app1.size() + 2;
  const unsigned char marker[] = {0xFF, 0xE1, static_cast<unsigned char>(length >> 8),
                                  static_cast<unsigned char>(length & 0xFF)};
  std::vector<unsigned char> out;
  out.reserve(jpeg.size() + sizeof marker + app1.size());
  out.insert(out.end(), jpeg.begin(), jpeg.begin() + 2);  // start of image
  out.insert(out.end(), std::begin(marker), std::end(marker));
  out.insert(out.end(), app1.begin(), app1.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

}  // namespace korva::test
