// Where each frame pixel should come from, worked out per frame pixel from
// the geometry of the three load modes (whole picture in 4:3 with bars,
// cropped to 4:3, stretched), in exact integer arithmetic wherever the
// fitter's single-precision constants make no difference.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>

namespace korva::test {

// Source column and row (row 0 at the top) of frame pixel (column, row),
// the frame row counted from the bottom as stored; none for a grey pixel.
using SourcePixel = std::optional<std::pair<long long, long long>>;

inline long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
inline long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

inline SourcePixel ModelSource(long long W, long long H, int mode, int column, int row) {
  // A 4:3 picture cropped steps onto the row just above its top in the
  // last frame row; the fitter takes the top row there.
  auto at = [&](long long x, long long bottomRow) -> SourcePixel {
    return std::make_pair(x, H - 1 - std::min(bottomRow, H - 1));
  };
  const bool wide = 3 * W > 4 * H;  // an exact 4:3 picture counts as tall
  switch (mode) {
    case 3:
      return at(FloorDiv(column * W, 340), FloorDiv(row * H, 256));
    case 2:
      if (!wide) return at(FloorDiv(column * W, 340), FloorDiv(8 * row * W + 340 * (4 * H - 3 * W), 2720));
      // The left cut stays just below half the overhang.
      return at(CeilDiv(3 * W - 4 * H, 6) - 1 + FloorDiv(column * H, 256), FloorDiv(row * H, 256));
    case 1:
      if (!wide) {
        // Each row's run: n pixels from column x0, one source step of H/256.
        const long long x0 = FloorDiv(128 * ((4 * H) / 3 - W), H);
        const long long n = CeilDiv(256 * W, H);
        if (column >= x0 && column < x0 + n) return at(FloorDiv((column - x0) * H, 256), FloorDiv(row * H, 256));
        // The previous row's run goes on at the start of this row.
        if (row > 0 && column < x0 + n - 340) {
          return at(FloorDiv((340 - x0 + column) * H, 256), FloorDiv((row - 1) * H, 256));
        }
        return std::nullopt;
      } else {
        // A band of source rows W/340 apart (that step held in single
        // precision), centred by a truncated offset.
        const double step = static_cast<float>(W * static_cast<double>(0.0029411765f));
        const long long first = static_cast<long long>(static_cast<float>((((3 * W) / 4 - H) / step) * 0.5));
        const long long k = row - first;
        if (k < 0 || !(k * step < H)) return std::nullopt;
        return at(static_cast<long long>(column * step), static_cast<long long>(k * step));
      }
  }
  return std::nullopt;
}

// The scale, in eighths, at which a JPEG of W x H is decoded for the frame:
// the smallest at which its sides, rounded up, still give each frame pixel a
// picture pixel of its own where the mode fills the frame. A whole picture
// needs its width when it is wide, its height when tall; a cropped one the
// other side; a stretched one both.
inline int ModelEighths(long long W, long long H, int mode) {
  for (int n = 1; n < 8; ++n) {
    const long long w = CeilDiv(W * n, 8), h = CeilDiv(H * n, 8);
    const bool wide = 3 * w > 4 * h;
    const bool enough = mode == 3 ? w >= 340 && h >= 256 : ((mode == 1) == wide ? w >= 340 : h >= 256);
    if (enough) return n;
  }
  return 8;
}

}  // namespace korva::test
