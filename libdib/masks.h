// Colour channels of 16- and 32-bit pixels, selected by masks.
#pragma once

#include <bit>
#include <cstring>

#include "libdib/dib_layout.h"

namespace korva::dib {

// The channel's bits moved up until the mask's top bit is bit 31, then bits
// 31 to 24: a 5-bit value c gives 8c, a 6-bit one 4c, an 8-bit one c. A
// zero mask gives 0.
class MaskedChannel {
 public:
  explicit MaskedChannel(DWORD mask) : mask_(mask), shift_(mask == 0 ? 0 : std::countl_zero(mask)) {}
  BYTE operator()(DWORD value) const { return BYTE(((value & mask_) << shift_) >> 24); }

 private:
  DWORD mask_;
  int shift_;
};

struct ChannelMasks {
  MaskedChannel red, green, blue;
};

// For bit fields the three masks behind the colour table; otherwise 5-5-5
// for 16 bits and 8-8-8 for 32.
inline ChannelMasks MasksOf(const LockedDib& dib, const Layout& layout) {
  const BITMAPINFOHEADER& header = dib.header();
  if (header.biCompression == BI_BITFIELDS) {
    DWORD masks[3];
    std::memcpy(masks, dib.data() + layout.bits_offset - kMaskBytes, sizeof masks);
    return {MaskedChannel(masks[0]), MaskedChannel(masks[1]), MaskedChannel(masks[2])};
  }
  if (header.biBitCount == 16) return {MaskedChannel(0x7C00), MaskedChannel(0x03E0), MaskedChannel(0x001F)};
  return {MaskedChannel(0x00FF0000), MaskedChannel(0x0000FF00), MaskedChannel(0x000000FF)};
}

}  // namespace korva::dib
