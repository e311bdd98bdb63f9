// A picture that every mode carries without loss: 2 x 2 blocks on even
// coordinates (the half-resolution modes take every second pixel or line)
// with values that are multiples of 4 from 4 to 248 (even, as samples are
// sent, and grey values that the black-and-white weighting keeps).
#pragma once

#include <cstdint>

#include "tools/converter/frame.h"

namespace korva::test {

inline sim::Frame BlockPicture(bool grey) {
  sim::Frame frame;
  for (int line = 0; line < sim::kFrameHeight; ++line) {
    for (int x = 0; x < sim::kFrameWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int k = grey ? 0 : c;
        frame.at(x, line, c) = static_cast<std::uint8_t>(4 + 4 * (((x / 2) * 7 + (line / 2) * 13 + k * 29) % 62));
      }
    }
  }
  return frame;
}

inline bool SameFrame(const sim::Frame& a, const sim::Frame& b) { return a.bytes == b.bytes; }

}  // namespace korva::test
