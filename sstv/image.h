// Pictures at the size a mode sends them (Robot 36: 320 x 240, PD 120:
// 640 x 496, ...) and smooth scaling between any two sizes, the program's
// 340 x 256 frame among them. Every SSTV mode shows a picture of about 4:3,
// so a picture goes into the frame and back stretched, as the box's own
// modes fill the frame with their 320 pixels a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korva::sstv {

// Blue, green, red, as the frame holds a pixel, but rows top-down.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;

  Image() = default;
  Image(int w, int h) : width(w), height(h), bgr(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {}
  std::uint8_t* Row(int y) { return bgr.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3; }
  const std::uint8_t* Row(int y) const {
    return bgr.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
  }
};

// Rows of blue-green-red pixels wherever they are: an Image, or the
// program's frame, whose rows run bottom-up.
class PixelView {
 public:
  static PixelView Of(const Image& image);
  static PixelView OfFrame(std::span<const std::uint8_t> frame);

  int width() const { return width_; }
  int height() const { return height_; }
  // Row y, 0 the top one.
  const std::uint8_t* Row(int y) const { return top_ + static_cast<std::ptrdiff_t>(y) * stride_; }

 private:
  PixelView(const std::uint8_t* top, int width, int height, std::ptrdiff_t stride)
      : top_(top), width_(width), height_(height), stride_(stride) {}
  const std::uint8_t* top_;
  int width_, height_;
  std::ptrdiff_t stride_;
};

// Rows first .. first + count - 1 of `source` scaled to width x height,
// one after the other into `out` (count * width * 3 bytes). A tent filter
// as wide as a target pixel, or as a source pixel where that is wider:
// linear interpolation when enlarging, an average when reducing.
void ScaleRows(const PixelView& source, int width, int height, int first, int count, std::uint8_t* out);
Image Scaled(const PixelView& source, int width, int height);

// The picture stretched smoothly into the program's frame.
void ScaleIntoFrame(const PixelView& source, std::span<std::uint8_t> frame);

// The last source row that row `row` of the scaled picture reads: what must
// have arrived of a picture before that row can be made.
int LastSourceRow(int source_height, int height, int row);

}  // namespace korva::sstv
