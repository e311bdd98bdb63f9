// New 24-bit DIBs, the form in which the program hands pictures out.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace korva {

// Bytes of one 24-bit row of `width` pixels, padded to 4.
std::size_t DIB24RowBytes(long long width);

// A zero-filled bottom-up 24-bit DIB of width x height pixels with its
// 40-byte header filled in (biSizeImage set, no colour table); the pixels
// follow the header. Null for sizes of 0 or less or when memory runs out.
HDIB NewDIB24(int width, int height);

}  // namespace korva
