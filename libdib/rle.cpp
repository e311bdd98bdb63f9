// Unpacking RLE8 and RLE4 pictures.
//
// The stream is cut at the end of its block or of biSizeImage, whichever
// comes first; a stream without an end-of-picture code simply ends there.
// Runs and deltas that leave a row lose the pixels beyond it (they never
// wrap into the next row), and nothing is written once the rows are used up.
#include "korva/dib.h"
#include "libdib/source_checks.h"
#include "libdib/transform_result.h"

using namespace korva::dib;

namespace {

class RleDecoder {
 public:
  RleDecoder(const BYTE* stream, std::uint64_t length, const LockedDib& target, const Layout& layout, bool rle8)
      : in_(stream),
        length_(length),
        target_(target),
        layout_(layout),
        rle8_(rle8),
        row_pixels_(std::min(layout.width, layout.stride * (rle8 ? 1 : 2))) {}

  void run() {
    while (row_ < layout_.height && pos_ + 2 <= length_) {
      const BYTE first = in_[pos_], second = in_[pos_ + 1];
      pos_ += 2;
      if (first != 0) {
        encoded(first, second);
        continue;
      }
      switch (second) {
        case 0:  // end of line
          x_ = 0;
          ++row_;
          break;
        case 1:  // end of picture
          return;
        case 2:  // delta
          if (pos_ + 2 > length_) return;
          x_ += in_[pos_];
          row_ += in_[pos_ + 1];
          pos_ += 2;
          break;
        default:
          absolute(second);
          break;
      }
    }
  }

 private:
  void put(std::uint64_t x, BYTE value) {
    if (x >= row_pixels_) return;
    BYTE* row = Row(target_, layout_, row_);
    if (rle8_) {
      row[x] = value;
    } else if (x % 2 == 0) {
      row[x / 2] = BYTE((row[x / 2] & 0x0F) | (value << 4));
    } else {
      row[x / 2] = BYTE((row[x / 2] & 0xF0) | (value & 0x0F));
    }
  }

  void encoded(unsigned count, BYTE value) {
    for (unsigned i = 0; i < count && x_ + i < row_pixels_; ++i)
      put(x_ + i, rle8_ ? value : BYTE(i % 2 == 0 ? value >> 4 : value & 0x0F));
    x_ += count;
  }

  // n pixels from the stream, which then goes on at the next 16-bit boundary.
  void absolute(unsigned count) {
    const std::uint64_t bytes = rle8_ ? count : (count + 1) / 2;
    const std::uint64_t available = std::min(bytes, length_ - pos_);
    for (unsigned i = 0; i < count; ++i) {
      const std::uint64_t at = rle8_ ? i : i / 2;
      if (at >= available || x_ + i >= row_pixels_) break;
      const BYTE b = in_[pos_ + at];
      put(x_ + i, rle8_ ? b : BYTE(i % 2 == 0 ? b >> 4 : b & 0x0F));
    }
    x_ += count;
    pos_ += (bytes + 1) / 2 * 2;
  }

  const BYTE* in_;
  std::uint64_t length_;
  const LockedDib& target_;
  const Layout& layout_;
  bool rle8_;
  std::uint64_t row_pixels_;  // pixels that fit a row of the result
  std::uint64_t pos_ = 0;
  std::uint64_t x_ = 0;
  std::uint64_t row_ = 0;
};

}  // namespace

extern "C" HDIB RLEtoDIB(HDIB dib) {
  static constexpr TransformMessages kMessages{
      "RLEtoDIB: Keine DIB vorhanden!", "RLEtoDIB: Keine Unterstützung für OS/2-Bitmaps!", nullptr,
      "RLEtoDIB: Es liegt keine RLE-Bitmap vor!", "RLEtoDIB: Zu wenig Speicher für DIB vorhanden!"};
  LockedDib source(dib);
  const auto layout = CheckSource(source, kMessages, {0, Compressions::RleOnly, Needs::Table});
  if (!layout) return nullptr;
  const BITMAPINFOHEADER& header = source.header();
  // Room for a full table is kept behind the pixels even when fewer colours are used.
  const std::uint64_t full_table = header.biBitCount <= 8 ? std::uint64_t{1} << header.biBitCount : 0;
  const std::uint64_t slack = full_table > layout->colours ? 4 * (full_table - layout->colours) : 0;
  const auto result =
      NewResult(layout->width, layout->height, header.biBitCount, BI_RGB, layout->colours, kMessages.memory, slack);
  if (!result) return nullptr;
  LockedDib target(result->dib);
  CopyColourTable(source, target, layout->colours);
  const std::uint64_t length = std::min<std::uint64_t>(header.biSizeImage, source.size() - layout->bits_offset);
  RleDecoder(source.data() + layout->bits_offset, length, target, result->layout, header.biBitCount == 8).run();
  return result->dib;
}
