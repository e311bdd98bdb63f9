// The DIB that the writer writes: the caller's DIB brought to 1, 4, 8 or
// 24 bits (RLE unpacked, 16 and 32 bits widened to 24, a coloured 1-bit
// picture widened to 4 bits), with the rows read from the top down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/global_memory.h"
#include "platform/types.h"

namespace korva::tif {

inline constexpr std::uint16_t kWhiteIsZero = 0;
inline constexpr std::uint16_t kBlackIsZero = 1;
inline constexpr std::uint16_t kRgb = 2;
inline constexpr std::uint16_t kPalette = 3;

class DibSource {
 public:
  DibSource() = default;
  ~DibSource();
  DibSource(const DibSource&) = delete;
  DibSource& operator=(const DibSource&) = delete;

  // Shows the message of each step that fails; false then. The caller's
  // DIB is never changed.
  bool open(HDIB dib);

  unsigned bitCount() const { return bit_count_; }
  std::uint16_t photometric() const { return photometric_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  // Bytes of one TIFF row: no padding.
  std::size_t rowBytes() const { return row_bytes_; }
  // Picture row g, counted from the top.
  const std::uint8_t* row(std::uint32_t g) const {
    return bits_ + (top_down_ ? g : height_ - 1 - g) * stride_;
  }
  const RGBQUAD* colors() const { return colors_; }
  unsigned colorCount() const { return color_count_; }
  LONG xPelsPerMeter() const { return header_->biXPelsPerMeter; }
  LONG yPelsPerMeter() const { return header_->biYPelsPerMeter; }

 private:
  // Locks `dib` as the current picture and checks that its block holds
  // what its header announces.
  bool adopt(HDIB dib);
  // Replaces the current picture by a conversion of it; `converted` is null
  // after the conversion's own message, and then `message` follows.
  bool replace(HDIB converted, const char* message);
  void release();

  HDIB current_ = nullptr;
  GlobalHandle converted_;  // the latest intermediate picture, if any
  const BITMAPINFOHEADER* header_ = nullptr;
  const RGBQUAD* colors_ = nullptr;
  unsigned color_count_ = 0;
  const std::uint8_t* bits_ = nullptr;
  std::size_t stride_ = 0;
  std::size_t row_bytes_ = 0;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  bool top_down_ = false;
  unsigned bit_count_ = 0;
  std::uint16_t photometric_ = kPalette;
};

}  // namespace korva::tif
