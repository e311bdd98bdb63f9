#include "libdib/source_checks.h"

#include "libdib/report.h"

namespace korva::dib {

bool CompressionAccepted(DWORD compression, Compressions accepted) {
  const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
  switch (accepted) {
    case Compressions::UncompressedOnly:
      return compression == BI_RGB;
    case Compressions::NotRle:
      return !rle;
    case Compressions::RleOnly:
      return compression != BI_RGB && compression != BI_BITFIELDS;
    case Compressions::Any:
      break;
  }
  return true;
}

std::optional<Layout> CheckSource(const LockedDib& source, const TransformMessages& messages,
                                  const SourceRules& rules) {
  if (!source.hasHeader()) {
    Report(messages.no_dib);
    return std::nullopt;
  }
  const BITMAPINFOHEADER& header = source.header();
  if (header.biSize != kHeaderSize) {
    Report(messages.os2);
    return std::nullopt;
  }
  if (rules.bit_count != 0 && header.biBitCount != rules.bit_count) {
    Report(messages.bit_count);
    return std::nullopt;
  }
  if (!CompressionAccepted(header.biCompression, rules.compressions)) {
    Report(messages.compression);
    return std::nullopt;
  }
  const auto layout = LayoutOf(header);
  if (!layout || !source.holds(rules.needs == Needs::Pixels ? layout->end() : layout->bits_offset)) {
    Report(messages.memory);
    return std::nullopt;
  }
  return layout;
}

}  // namespace korva::dib
