// Cutting a rectangle out of a picture.
//
// A rectangle reaching beyond the picture keeps its size; what lies outside
// the picture stays 0. Nothing is read outside the source rows.
#include "korva/dib.h"
#include "libdib/source_checks.h"
#include "libdib/transform_result.h"

using namespace korva::dib;

namespace {

// The cut is the same for every row: where it starts, how many pixels lie inside the picture, and
// how far a source row may be read.
struct RowCut {
  std::uint64_t x;       // first pixel
  std::uint64_t pixels;  // inside the picture
  std::uint64_t stride;  // of the source
  WORD bit_count;
};

void CutRow(const BYTE* in, BYTE* out, const RowCut& cut) {
  // Source bytes at or past the stride read as 0, so the cases that look one byte ahead never
  // leave the row.
  const auto at = [&](std::uint64_t i) -> unsigned { return i < cut.stride ? in[i] : 0; };
  switch (cut.bit_count) {
    case 1: {
      const std::uint64_t first = cut.x / 8;
      const unsigned shift = cut.x % 8;
      for (std::uint64_t k = 0; k < (cut.pixels + 7) / 8; ++k)
        out[k] = BYTE((((at(first + k) << 8) | at(first + k + 1)) << shift) >> 8);
      break;
    }
    case 4: {
      const std::uint64_t first = cut.x / 2;
      const std::uint64_t bytes = (cut.pixels + 1) / 2;
      if (cut.x % 2 == 0) {
        std::memcpy(out, in + first, bytes);
      } else {
        // An odd start joins the low nibble of one byte with the high nibble of the next; for x =
        // 5, out[0] holds pixels 5 and 6 from in[2] and in[3].
        for (std::uint64_t k = 0; k < bytes; ++k) out[k] = BYTE((at(first + k) << 4) | (at(first + k + 1) >> 4));
      }
      break;
    }
    case 8:
    case 16:
    case 24:
    case 32: {
      const std::uint64_t size = cut.bit_count / 8;
      std::memcpy(out, in + cut.x * size, cut.pixels * size);
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" HDIB CropDIB(HDIB dib, UINT x, UINT y, UINT width, UINT height) {
  static constexpr TransformMessages kMessages{
      "CropDIB: Keine DIB vorhanden!", "CropDIB: Keine Unterstützung für OS/2-Bitmaps!", nullptr,
      "CropDIB: Keine Unterstützung für RLE-Bitmaps!", "CropDIB: Zu wenig Speicher für DIB vorhanden!"};
  LockedDib source(dib);
  const auto layout = CheckSource(source, kMessages, {0, Compressions::NotRle, Needs::Pixels});
  if (!layout) return nullptr;
  const BITMAPINFOHEADER& header = source.header();
  const bool bit_fields = header.biCompression == BI_BITFIELDS;
  const auto result = NewResult(width, height, header.biBitCount, bit_fields ? BI_BITFIELDS : BI_RGB,
                                layout->colours, kMessages.memory);
  if (!result) return nullptr;
  LockedDib target(result->dib);
  CopyColourTable(source, target, layout->colours);
  if (bit_fields) CopyMasks(source, *layout, target, result->layout);

  // Only the part inside the picture is copied: width 100, x = 90 and a requested width of 20 give
  // 10 pixels; x at or beyond the width gives none.
  const RowCut cut{x, x < layout->width ? std::min<std::uint64_t>(width, layout->width - x) : 0, layout->stride,
                   header.biBitCount};
  // Rows end at the target's last row or the source's last row, whichever comes first.
  for (std::uint64_t r = 0; r < result->layout.rows() && y + r < layout->rows(); ++r)
    CutRow(Row(source, *layout, y + r), Row(target, result->layout, r), cut);
  return result->dib;
}
