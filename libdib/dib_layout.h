// The shape of a packed DIB in its memory block: header, colour table,
// masks and rows, with every size computed in 64 bits so that no header,
// however absurd, can make an offset wrap.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/global_memory.h"
#include "platform/types.h"

namespace korva::dib {

inline constexpr std::uint64_t kHeaderSize = sizeof(BITMAPINFOHEADER);
inline constexpr std::uint64_t kMaskBytes = 12;
inline constexpr LONG kDefaultPelsPerMeter = 2953;  // 75 dots per inch

// biClrUsed, or 2 to the power of the bit count below 16 bits, else 0.
DWORD ColourCount(const BITMAPINFOHEADER& header);

constexpr std::uint64_t Stride(std::uint64_t width, std::uint64_t bit_count) {
  return (width * bit_count + 31) / 32 * 4;
}

struct Layout {
  std::uint64_t width = 0;
  std::uint64_t height = 0;  // absolute value of biHeight
  std::uint64_t colours = 0;
  std::uint64_t bits_offset = 0;  // header, colour table and masks
  std::uint64_t stride = 0;
  std::uint64_t image_bytes = 0;  // stride x height

  std::uint64_t end() const { return bits_offset + image_bytes; }
  // Rows that hold any bytes: none when a row has none, however many the
  // header counts, so that no loop runs through billions of empty rows.
  std::uint64_t rows() const { return stride == 0 ? 0 : height; }
};

// Nothing for a negative width or a height whose absolute value does not fit
// a LONG: no DIB of this system has them.
std::optional<Layout> LayoutOf(const BITMAPINFOHEADER& header);

// A DIB locked for the length of one call. A block too small for a header
// counts as no DIB at all.
class LockedDib {
 public:
  explicit LockedDib(HDIB dib);
  LockedDib(const LockedDib&) = delete;
  LockedDib& operator=(const LockedDib&) = delete;
  ~LockedDib();

  bool hasHeader() const { return data_ != nullptr && size_ >= kHeaderSize; }
  BITMAPINFOHEADER& header() const { return *reinterpret_cast<BITMAPINFOHEADER*>(data_); }
  BYTE* data() const { return data_; }
  std::uint64_t size() const { return size_; }
  bool holds(std::uint64_t end) const { return end <= size_; }
  RGBQUAD* colours() const { return reinterpret_cast<RGBQUAD*>(data_ + kHeaderSize); }

 private:
  HDIB dib_;
  BYTE* data_;
  std::uint64_t size_;
};

// A new zero-filled DIB of 40 + 4 x colours (+ 12 for bit fields) + stride x
// height + slack bytes, with biSize 40, one plane, the given format,
// biSizeImage = stride x height, resolutions 2953 and biClrUsed = colours.
// Null when a size does not fit its header field or memory runs out.
HDIB NewDib(std::uint64_t width, std::uint64_t height, WORD bit_count, DWORD compression, std::uint64_t colours,
            std::uint64_t slack = 0);

}  // namespace korva::dib
