// Luminance and colour differences as Robot and PD send them: ITU BT.601
// scaled to 0..255, Y from 16 (black) to 235 (white), R-Y and B-Y around
// 128 from 16 to 240.
#pragma once

#include <array>

namespace korva::sstv {

struct LumaChroma {
  double y, red_diff, blue_diff;
};

inline constexpr LumaChroma LumaChromaOf(double r, double g, double b) {
  return {16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256,
          128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256,
          128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256};
}

// The inverse, unclipped: red, green, blue.
std::array<double, 3> RgbOf(const LumaChroma& value);

}  // namespace korva::sstv
