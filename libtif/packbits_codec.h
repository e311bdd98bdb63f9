// PackBits run-length coding: a header byte n, then n + 1 literal bytes for
// n below 128, or one byte repeated 257 - n times for n above 128; 128 is
// a no-op.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva::tif {

// Decodes a whole strip as one stream; returns the bytes written. Stops at
// the end of either buffer.
std::size_t PackBitsDecode(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size);

// Room enough for the encoding of one row of `size` bytes.
std::size_t PackBitsEncodedBound(std::size_t size);

// Encodes one row (runs never cross rows); returns the bytes written.
std::size_t PackBitsEncodeRow(const std::uint8_t* row, std::size_t size, std::uint8_t* out);

}  // namespace korva::tif
