// The station program's side of the picture streams, written out plainly
// from how the program handles them, to check the software converter
// against: the line encoder of a transmission and the line decoder of
// reception.
#pragma once

#include <cstdint>
#include <vector>

#include "converter/modes.h"
#include "tools/converter/frame.h"

namespace korva::test {

using Bytes = std::vector<std::uint8_t>;

// A transmitted sample: even, at least 3.
inline std::uint8_t TxSample(int v) {
  v &= ~1;
  return static_cast<std::uint8_t>(v < 3 ? 3 : v);
}

// Transmitted line `line` (0 = top): the mark 01, the samples, filler up to LineBytes.
Bytes EncodeLine(const sim::Frame& frame, int line, const ModeParameters& mode);

// Decodes a receive stream into picture lines as the receiving side does;
// `stored[l]` tells whether line l was written.
struct Received {
  sim::Frame frame;
  std::vector<bool> stored = std::vector<bool>(sim::kFrameHeight, false);
  int picture_starts = 0;
  std::vector<int> line_pixels;  // pixel count at each line mark
};
Received DecodeStream(const Bytes& stream, const ModeParameters& mode);

}  // namespace korva::test
