/*
 * Computes where the parts of a packed DIB lie, locks a DIB for one scope, and allocates new
 * zero-filled DIBs. LayoutOf derives width, height, colour count, pixel offset and row stride from
 * a header, all in 64 bits. LockedDib locks in its constructor and unlocks in its destructor only
 * when the lock gave a pointer. NewDib checks each size against the header field that must hold it
 * before it allocates and writes the header.
 */
#include "libdib/dib_layout.h"

#include <cstring>
#include <limits>

namespace korva::dib {

namespace {

constexpr std::uint64_t kMaxLong = std::numeric_limits<LONG>::max();
constexpr std::uint64_t kMaxDword = std::numeric_limits<DWORD>::max();

}  // namespace

DWORD ColourCount(const BITMAPINFOHEADER& header) {
  if (header.biClrUsed != 0) return header.biClrUsed;
  // For example 4 bits give 16 entries, 8 bits 256, and 16 bits or more none.
  return header.biBitCount < 16 ? DWORD{1} << header.biBitCount : 0;
}

std::optional<Layout> LayoutOf(const BITMAPINFOHEADER& header) {
  // The most negative height is refused because negating it below would overflow.
  if (header.biWidth < 0 || header.biHeight == std::numeric_limits<LONG>::min()) return std::nullopt;
  Layout layout;
  layout.width = std::uint64_t(header.biWidth);
  layout.height = std::uint64_t(header.biHeight < 0 ? -header.biHeight : header.biHeight);
  layout.colours = ColourCount(header);
  layout.bits_offset =
      kHeaderSize + 4 * layout.colours + (header.biCompression == BI_BITFIELDS ? kMaskBytes : 0);
  layout.stride = Stride(layout.width, header.biBitCount);
  layout.image_bytes = layout.stride * layout.height;
  return layout;
}

// The size is read even when the lock fails; hasHeader looks at the pointer first.
LockedDib::LockedDib(HDIB dib) : dib_(dib), data_(static_cast<BYTE*>(GlobalLock(dib))), size_(GlobalSize(dib)) {}

LockedDib::~LockedDib() {
  if (data_ != nullptr) GlobalUnlock(dib_);
}

HDIB NewDib(std::uint64_t width, std::uint64_t height, WORD bit_count, DWORD compression, std::uint64_t colours,
            std::uint64_t slack) {
  if (width > kMaxLong || height > kMaxLong || colours > kMaxDword) return nullptr;
  const std::uint64_t image_bytes = Stride(width, bit_count) * height;
  // 70000 pixels of 24 bits make a 210000-byte stride; 30000 rows of it exceed a DWORD, so the
  // call yields null.
  if (image_bytes > kMaxDword) return nullptr;
  const std::uint64_t bits_offset = kHeaderSize + 4 * colours + (compression == BI_BITFIELDS ? kMaskBytes : 0);
  const std::uint64_t total = bits_offset + image_bytes + slack;
  // GHND gives zeroed memory, so table, masks and pixels start as 0.
  HDIB dib = GlobalAlloc(GHND, std::size_t(total));
  if (dib == nullptr) return nullptr;
  const BITMAPINFOHEADER header{DWORD(kHeaderSize), LONG(width), LONG(height), 1, bit_count, compression,
                                DWORD(image_bytes), kDefaultPelsPerMeter, kDefaultPelsPerMeter, DWORD(colours), 0};
  std::memcpy(GlobalLock(dib), &header, sizeof header);
  GlobalUnlock(dib);
  return dib;
}

}  // namespace korva::dib
