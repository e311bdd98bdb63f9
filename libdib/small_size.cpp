// Halving a picture: every second pixel of every second row, not averaged.
#include <array>

#include "korva/dib.h"
#include "libdib/source_checks.h"
#include "libdib/transform_result.h"

using namespace korva::dib;

namespace {

// Bits 7, 5, 3 and 1 of a byte as one nibble: the even pixels of 1-bit data.
constexpr std::array<BYTE, 256> kEvenBits = [] {
  std::array<BYTE, 256> table{};
  for (int b = 0; b < 256; ++b)
    table[b] = BYTE((((b >> 7) & 1) << 3) | (((b >> 5) & 1) << 2) | (((b >> 3) & 1) << 1) | ((b >> 1) & 1));
  return table;
}();

void HalveRow(const BYTE* in, BYTE* out, std::uint64_t width, WORD bit_count) {
  switch (bit_count) {
    case 1: {
      // Two source bytes give one output byte; the bits of a last partial
      // byte beyond the width stay 0.
      const std::uint64_t bytes = (width + 7) / 8;
      for (std::uint64_t k = 0; k < bytes; ++k) out[k] = BYTE((kEvenBits[in[2 * k]] << 4) | kEvenBits[in[2 * k + 1]]);
      if (width % 8 != 0) out[bytes - 1] &= BYTE(0xFF << (8 - width % 8));
      break;
    }
    case 4:
      for (std::uint64_t k = 0; k < width / 2; ++k) out[k] = BYTE((in[2 * k] & 0xF0) | (in[2 * k + 1] >> 4));
      if (width % 2 != 0) out[width / 2] = in[width - 1] & 0xF0;
      break;
    case 8:
    case 16:
    case 24:
    case 32: {
      const std::uint64_t size = bit_count / 8;
      for (std::uint64_t k = 0; k < width; ++k) std::memcpy(out + k * size, in + 2 * k * size, size);
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" HDIB SmallSizeDIB(HDIB dib) {
  static constexpr TransformMessages kMessages{
      "SmallSizeDIB: Keine DIB vorhanden!", "SmallSizeDIB: Keine Unterstützung für OS/2-Bitmaps!", nullptr,
      "SmallSizeDIB: Es liegt eine RLE-DIB vor!", "SmallSizeDIB: Zu wenig Speicher für DIB vorhanden!"};
  LockedDib source(dib);
  const auto layout = CheckSource(source, kMessages, {0, Compressions::NotRle, Needs::Pixels});
  if (!layout) return nullptr;
  const BITMAPINFOHEADER& header = source.header();
  const bool bit_fields = header.biCompression == BI_BITFIELDS;
  const auto result = NewResult(layout->width / 2, layout->height / 2, header.biBitCount,
                                bit_fields ? BI_BITFIELDS : BI_RGB, layout->colours, kMessages.memory);
  if (!result) return nullptr;
  LockedDib target(result->dib);
  CopyColourTable(source, target, layout->colours);
  CopyResolutions(source, target);
  target.header().biClrImportant = DWORD(layout->colours);
  if (bit_fields) CopyMasks(source, *layout, target, result->layout);
  for (std::uint64_t r = 0; r < result->layout.rows(); ++r)
    HalveRow(Row(source, *layout, 2 * r), Row(target, result->layout, r), result->layout.width, header.biBitCount);
  return result->dib;
}
