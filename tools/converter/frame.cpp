#include "tools/converter/frame.h"

namespace korva::sim {

Frame TestCard() {
  // White, yellow, cyan, green, magenta, red, blue, black (blue, green, red).
  static const std::uint8_t kBars[8][3] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0},
                                           {255, 0, 255},   {0, 0, 255},   {255, 0, 0},   {0, 0, 0}};
  Frame f;
  for (int line = 0; line < kFrameHeight; ++line) {
    for (int x = 0; x < kFrameWidth; ++x) {
      std::uint8_t px[3];
      if (line < 4 || line >= kFrameHeight - 4 || x < 4 || x >= kFrameWidth - 4) {
        px[0] = px[1] = px[2] = 255;
      } else if (line < 160) {
        const auto* bar = kBars[x * 8 / kFrameWidth];
        px[0] = bar[0];
        px[1] = bar[1];
        px[2] = bar[2];
      } else {
        px[0] = px[1] = px[2] = static_cast<std::uint8_t>(x * 255 / (kFrameWidth - 1));
      }
      for (int c = 0; c < 3; ++c) f.at(x, line, c) = px[c];
    }
  }
  return f;
}

}  // namespace korva::sim
