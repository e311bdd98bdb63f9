// A picture in the SSTV frame: 340 x 256 pixels, blue-green-red, rows
// bottom-up, 1020 bytes a row, as the station program holds it.
#pragma once

#include <cstdint>
#include <vector>

namespace korva::sim {

inline constexpr int kFrameWidth = 340;
inline constexpr int kFrameHeight = 256;
inline constexpr int kFrameRowBytes = kFrameWidth * 3;

struct Frame {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kFrameRowBytes * kFrameHeight, 0x30);

  // Component c (0 blue, 1 green, 2 red) of pixel x on picture line `line`
  // (line 0 is the top line).
  std::uint8_t& at(int x, int line, int c) {
    return bytes[static_cast<std::size_t>((kFrameHeight - 1 - line) * kFrameRowBytes + x * 3 + c)];
  }
  std::uint8_t at(int x, int line, int c) const { return const_cast<Frame*>(this)->at(x, line, c); }
};

// Colour bars over a grey ramp inside a white border: every mode's colour
// order and resolution show on it at a glance.
Frame TestCard();

}  // namespace korva::sim
