// Grey pictures: a grey colour table below 16 bits, an 8-bit grey picture
// from 16 bits and more.
#include "korva/dib.h"
#include "libdib/masks.h"
#include "libdib/source_checks.h"
#include "libdib/transform_result.h"

using namespace korva::dib;

namespace {

constexpr TransformMessages kMessages{
    "GrayDIB: Keine DIB vorhanden!", "GrayDIB: Keine Unterstützung für OS/2-Bitmaps!", nullptr,
    "GrayDIB: Keine Unterstützung für RLE-Bitmaps!", "DIB24to8: Zu wenig Speicher für DIB vorhanden!"};

// The weights add up to 256.
BYTE Grey(unsigned red, unsigned green, unsigned blue) { return BYTE((77 * red + 151 * green + 28 * blue) / 256); }

// A copy whose colour table is turned grey; its pixels stay.
HDIB GreyTable(HDIB dib) {
  // Works on a copy, so the caller's DIB keeps its colours; the checks run on the copy, and a
  // refused copy is freed.
  HDIB copy = CopyDIB(dib);
  if (copy == nullptr) return nullptr;
  const char* refusal = nullptr;
  {
    LockedDib target(copy);
    const BITMAPINFOHEADER& header = target.header();
    // Only a 40-byte header with BI_RGB passes; any other compression, bit fields included, is
    // refused.
    refusal = header.biSize != kHeaderSize       ? kMessages.os2
              : header.biCompression != BI_RGB ? kMessages.compression
                                               : nullptr;
    // Only the entries that the block really holds.
    const std::uint64_t entries =
        refusal ? 0 : std::min<std::uint64_t>(ColourCount(header), (target.size() - kHeaderSize) / 4);
    RGBQUAD* table = target.colours();
    for (std::uint64_t i = 0; i < entries; ++i) {
      const BYTE grey = Grey(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
      table[i].rgbRed = table[i].rgbGreen = table[i].rgbBlue = grey;
    }
  }
  // The refusal is reported and the copy freed only after the inner scope has unlocked it.
  if (refusal != nullptr) {
    Report(refusal);
    GlobalFree(copy);
    return nullptr;
  }
  return copy;
}

template <typename Pixel>
void GreyRows(const LockedDib& source, const Layout& layout, const LockedDib& target, const Layout& out_layout) {
  const ChannelMasks masks = MasksOf(source, layout);
  for (std::uint64_t r = 0; r < layout.rows(); ++r) {
    const BYTE* in = Row(source, layout, r);
    BYTE* out = Row(target, out_layout, r);
    for (std::uint64_t x = 0; x < layout.width; ++x, in += sizeof(Pixel)) {
      Pixel pixel;
      // memcpy reads a pixel wherever its bytes fall in the row.
      std::memcpy(&pixel, in, sizeof pixel);
      out[x] = Grey(masks.red(pixel), masks.green(pixel), masks.blue(pixel));
    }
  }
}

void GreyRows24(const LockedDib& source, const Layout& layout, const LockedDib& target, const Layout& out_layout) {
  for (std::uint64_t r = 0; r < layout.rows(); ++r) {
    const BYTE* in = Row(source, layout, r);
    BYTE* out = Row(target, out_layout, r);
    // A 24-bit pixel stores blue, green, red, hence red at in[2].
    for (std::uint64_t x = 0; x < layout.width; ++x, in += 3) out[x] = Grey(in[2], in[1], in[0]);
  }
}

}  // namespace

extern "C" HDIB GrayDIB(HDIB dib) {
  WORD bit_count;
  {
    LockedDib probe(dib);
    if (!probe.hasHeader()) {
      Report(kMessages.no_dib);
      return nullptr;
    }
    // The probe's lock ends with this scope, before GreyTable or the source lock below takes its
    // own.
    bit_count = probe.header().biBitCount;
  }
  // Below 16 bits the picture keeps its bit count and pixels; only its table turns grey.
  if (bit_count < 16) return GreyTable(dib);

  LockedDib source(dib);
  // Other bit counts are checked with Needs::Table, and none of the row loops below runs for them.
  const bool readable = bit_count == 16 || bit_count == 24 || bit_count == 32;
  const auto layout =
      CheckSource(source, kMessages, {0, Compressions::NotRle, readable ? Needs::Pixels : Needs::Table});
  if (!layout) return nullptr;
  const auto result = NewResult(layout->width, layout->height, 8, BI_RGB, 256, kMessages.memory);
  if (!result) return nullptr;
  LockedDib target(result->dib);
  RGBQUAD* table = target.colours();
  // An identity table: pixel value 128 stands for blue, green and red all 128, so each output byte
  // is its own grey level.
  for (int i = 0; i < 256; ++i) table[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  if (bit_count == 16) GreyRows<WORD>(source, *layout, target, result->layout);
  if (bit_count == 32) GreyRows<DWORD>(source, *layout, target, result->layout);
  if (bit_count == 24) GreyRows24(source, *layout, target, result->layout);
  return result->dib;
}
