#include "sstv/colour_difference.h"

namespace korva::sstv {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// The forward matrix without its offsets, taken from LumaChromaOf itself.
Matrix Forward() {
  Matrix m{};
  for (int c = 0; c < 3; ++c) {
    const double unit[3] = {c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0};
    const LumaChroma zero = LumaChromaOf(0, 0, 0);
    const LumaChroma one = LumaChromaOf(unit[0], unit[1], unit[2]);
    m[0][c] = one.y - zero.y;
    m[1][c] = one.red_diff - zero.red_diff;
    m[2][c] = one.blue_diff - zero.blue_diff;
  }
  return m;
}

Matrix Inverse(const Matrix& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix inv{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The cofactor of (c, r), by the cyclic rule.
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      inv[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  }
  return inv;
}

}  // namespace

std::array<double, 3> RgbOf(const LumaChroma& value) {
  static const Matrix kInverse = Inverse(Forward());
  const LumaChroma zero = LumaChromaOf(0, 0, 0);
  const double v[3] = {value.y - zero.y, value.red_diff - zero.red_diff, value.blue_diff - zero.blue_diff};
  std::array<double, 3> rgb{};
  for (std::size_t r = 0; r < 3; ++r) rgb[r] = kInverse[r][0] * v[0] + kInverse[r][1] * v[1] + kInverse[r][2] * v[2];
  return rgb;
}

}  // namespace korva::sstv
