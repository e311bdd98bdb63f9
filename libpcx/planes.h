// Between the plane lines of a PCX scan line and the packed pixels of a DIB
// row.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace korva::pcx {

// Four 1-bit plane lines (each ceil(width / 8) bytes, plane k at
// planes + k * plane_stride) into 4-bit indices, two to a byte, the first
// pixel in the high nibble; plane 0 gives the lowest index bit.
void CombineBitPlanes(const BYTE* planes, std::size_t plane_stride, int width, BYTE* row);

// Red, green and blue plane lines (width bytes each) into blue, green, red
// pixels.
void InterleaveBytePlanes(const BYTE* planes, std::size_t plane_stride, int width, BYTE* row);

// The reverse of CombineBitPlanes: bit k of each index into plane line k.
// The plane lines must be zero beforehand: only the set bits are written,
// ceil(width / 8) bytes each, so bits past the width stay 0.
void SplitBitPlanes(const BYTE* row, int width, BYTE* planes, std::size_t plane_stride);

// The reverse of InterleaveBytePlanes: width bytes into each plane line.
void SplitBytePlanes(const BYTE* row, int width, BYTE* planes, std::size_t plane_stride);

}  // namespace korva::pcx
