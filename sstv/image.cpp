#include "sstv/image.h"

#include <algorithm>
#include <cmath>

#include "picture/frame.h"

namespace korva::sstv {

namespace {

struct Tap {
  int index;
  float weight;
};

// The source pixels behind target pixel i of `to` along an axis of `from`,
// with weights that add up to one; the edges repeat the outermost pixel.
std::vector<Tap> TapsOf(int from, int to, int i) {
  const double scale = static_cast<double>(from) / to;
  const double radius = std::max(1.0, scale);
  const double centre = (i + 0.5) * scale - 0.5;
  std::vector<Tap> taps;
  double sum = 0;
  for (int k = static_cast<int>(std::floor(centre - radius)) + 1; k < centre + radius; ++k) {
    const double weight = 1 - std::abs(k - centre) / radius;
    if (weight <= 0) continue;
    taps.push_back({std::clamp(k, 0, from - 1), static_cast<float>(weight)});
    sum += weight;
  }
  for (Tap& tap : taps) tap.weight = static_cast<float>(tap.weight / sum);
  return taps;
}

}  // namespace

PixelView PixelView::Of(const Image& image) {
  return {image.bgr.data(), image.width, image.height, static_cast<std::ptrdiff_t>(image.width) * 3};
}

PixelView PixelView::OfFrame(std::span<const std::uint8_t> frame) {
  return {frame.data() + static_cast<std::ptrdiff_t>(kFrameHeight - 1) * kFrameRowBytes, kFrameWidth, kFrameHeight,
          -kFrameRowBytes};
}

void ScaleRows(const PixelView& source, int width, int height, int first, int count, std::uint8_t* out) {
  std::vector<std::vector<Tap>> columns;
  columns.reserve(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns.push_back(TapsOf(source.width(), width, x));
  std::vector<float> sums(static_cast<std::size_t>(width) * 3);
  for (int y = first; y < first + count; ++y) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (const Tap& row : TapsOf(source.height(), height, y)) {
      const std::uint8_t* in = source.Row(row.index);
      for (int x = 0; x < width; ++x) {
        float* sum = &sums[static_cast<std::size_t>(x) * 3];
        for (const Tap& column : columns[static_cast<std::size_t>(x)]) {
          const std::uint8_t* pixel = in + static_cast<std::ptrdiff_t>(column.index) * 3;
          const float w = row.weight * column.weight;
          sum[0] += w * pixel[0];
          sum[1] += w * pixel[1];
          sum[2] += w * pixel[2];
        }
      }
    }
    for (float s : sums) *out++ = static_cast<std::uint8_t>(std::clamp(std::lround(s), 0L, 255L));
  }
}

Image Scaled(const PixelView& source, int width, int height) {
  Image image(width, height);
  ScaleRows(source, width, height, 0, height, image.bgr.data());
  return image;
}

void ScaleIntoFrame(const PixelView& source, std::span<std::uint8_t> frame) {
  const Image scaled = Scaled(source, kFrameWidth, kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    std::copy_n(scaled.Row(y), kFrameRowBytes,
                frame.begin() + static_cast<std::ptrdiff_t>(kFrameHeight - 1 - y) * kFrameRowBytes);
  }
}

int LastSourceRow(int source_height, int height, int row) {
  int last = 0;
  for (const Tap& tap : TapsOf(source_height, height, row)) last = std::max(last, tap.index);
  return last;
}

}  // namespace korva::sstv
