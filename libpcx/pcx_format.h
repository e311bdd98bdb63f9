// The PCX file header and the facts of the format that reader and writer
// share.
#pragma once

#include <array>
#include <cstddef>

#include "platform/types.h"

namespace korva::pcx {

inline constexpr std::size_t kHeaderSize = 128;
inline constexpr BYTE kManufacturerPCX = 10;
inline constexpr BYTE kManufacturerSCR = 205;
// The 256-colour table at the end of 8-bit files: this byte, then 256 x RGB.
inline constexpr BYTE kPaletteMark = 12;
inline constexpr std::size_t kPaletteSize = 1 + 256 * 3;

struct Header {
  BYTE manufacturer = kManufacturerPCX;
  BYTE version = 0;
  BYTE encoding = 0;
  BYTE bits_per_pixel = 0;
  WORD xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  WORD hres = 0, vres = 0;
  std::array<BYTE, 48> colormap{};  // 16 x red, green, blue
  BYTE planes = 0;
  WORD bytes_per_line = 0;
  WORD palette_info = 0;

  int bitCount() const { return bits_per_pixel * planes; }
  bool isSCR() const { return manufacturer == kManufacturerSCR; }
  bool isRLE() const { return encoding != 0; }
  // Zero or negative for a window that holds no pixels.
  int width() const { return static_cast<int>(xmax) - static_cast<int>(xmin) + 1; }
  int height() const { return static_cast<int>(ymax) - static_cast<int>(ymin) + 1; }
};

Header ParseHeader(const BYTE (&bytes)[kHeaderSize]);
void SerializeHeader(const Header& header, BYTE (&bytes)[kHeaderSize]);

// The colours that version 3 files stand for, whatever their header holds.
extern const RGBQUAD kBuiltInColors[16];

// Bytes that one plane line of a picture row needs, without padding.
inline std::size_t PlaneLineBytes(int bits_per_pixel, int width) {
  return (static_cast<std::size_t>(bits_per_pixel) * static_cast<std::size_t>(width) + 7) / 8;
}

}  // namespace korva::pcx
