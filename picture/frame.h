// The SSTV frame that every picture document holds: 340 x 256 pixels of
// blue, green, red, bottom row first. The pixel block is a little larger
// than the frame; the fitter may run a few pixels past the top row and the
// transmit conversion reads a little past it, so that slack must exist.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace korva {

inline constexpr int kFrameWidth = 340;
inline constexpr int kFrameHeight = 256;
inline constexpr int kFrameRowBytes = kFrameWidth * 3;                   // 1020
inline constexpr DWORD kFrameBytes = kFrameRowBytes * kFrameHeight;      // 261120
inline constexpr std::size_t kPixelBlockBytes = 263000;                  // frame + 1880 bytes slack
inline constexpr BYTE kFrameFill = 0x30;                                 // dark grey of a new picture

// The frame as a BMP file: file header, information header, pixels.
inline constexpr DWORD kFrameFileBytes = kFrameBytes + 54;               // 261174

}  // namespace korva
