// Widening of colour-index pictures: 1 to 4 bits, 4 to 8 bits, 8 to 24 bits.
#include <array>

#include "korva/dib.h"
#include "libdib/widen.h"

using namespace korva::dib;

namespace {

// Each 1-bit source byte as four 4-bit output bytes, high pixel first.
constexpr std::array<std::array<BYTE, 4>, 256> kOneToFour = [] {
  std::array<std::array<BYTE, 4>, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 4; ++k)
      table[b][k] = BYTE((((b >> (7 - 2 * k)) & 1) << 4) | ((b >> (6 - 2 * k)) & 1));
  return table;
}();

void OneToFourRow(const BYTE* in, BYTE* out, std::uint64_t width) {
  for (std::uint64_t k = 0; k < (width + 7) / 8; ++k, out += 4) std::memcpy(out, kOneToFour[in[k]].data(), 4);
}

void FourToEightRow(const BYTE* in, BYTE* out, std::uint64_t width) {
  for (std::uint64_t k = 0; k < (width + 1) / 2; ++k) {
    *out++ = in[k] >> 4;
    *out++ = in[k] & 0x0F;
  }
}

// A 4- or 8-bit result keeps as many source colours as its table holds.
HDIB WidenIndices(HDIB dib, const TransformMessages& messages, WORD from_bits, Compressions compressions,
                  WORD to_bits, void (*widen_row)(const BYTE*, BYTE*, std::uint64_t)) {
  const DWORD colours = DWORD{1} << to_bits;
  return Widen(dib, messages, {from_bits, compressions, Needs::Pixels}, to_bits, colours,
               [&](const LockedDib& source, const Layout& layout, const LockedDib& target) {
                 const std::uint64_t kept = std::min<std::uint64_t>(layout.colours, colours);
                 CopyColourTable(source, target, kept);
                 target.header().biClrImportant = DWORD(kept);
                 return widen_row;
               });
}

}  // namespace

extern "C" {

HDIB DIB1To4(HDIB dib) {
  static constexpr TransformMessages kMessages{
      "DIB1To4: Keine DIB vorhanden!", "DIB1To4: Keine Unterstützung für OS/2-Bitmaps!",
      "DIB1To4: Es liegt keine 1-Bit-DIB vor!", nullptr, "DIB1To4: Zu wenig Speicher für DIB vorhanden!"};
  return WidenIndices(dib, kMessages, 1, Compressions::Any, 4, OneToFourRow);
}

HDIB DIB4To8(HDIB dib) {
  static constexpr TransformMessages kMessages{
      "DIB4To8: Keine DIB vorhanden!", "DIB4To8: Keine Unterstützung für OS/2-Bitmaps!",
      "DIB4To8: Es liegt keine 4-Bit-DIB vor!", "DIB4to8: Es liegt eine RLE-DIB vor!",
      "DIB4To8: Zu wenig Speicher für DIB vorhanden!"};
  return WidenIndices(dib, kMessages, 4, Compressions::UncompressedOnly, 8, FourToEightRow);
}

HDIB DIB8To24(HDIB dib) {
  static constexpr TransformMessages kMessages{
      "DIB8To24: Keine DIB vorhanden!", "DIB8To24: Keine Unterstützung für OS/2-Bitmaps!",
      "DIB8To24: Es liegt keine 8-Bit-DIB vor!", "DIB8To24: Es liegt eine RLE-DIB vor!",
      "DIB8To24: Zu wenig Speicher für DIB vorhanden!"};
  // Indices past the table give black rather than whatever follows it.
  std::array<RGBQUAD, 256> table{};
  return Widen(dib, kMessages, {8, Compressions::UncompressedOnly, Needs::Pixels}, 24, 0,
               [&table](const LockedDib& source, const Layout& layout, const LockedDib&) {
                 std::memcpy(table.data(), source.colours(), 4 * std::min<std::uint64_t>(layout.colours, 256));
                 return [&table](const BYTE* in, BYTE* out, std::uint64_t width) {
                   for (std::uint64_t x = 0; x < width; ++x, out += 3) {
                     const RGBQUAD& c = table[in[x]];
                     out[0] = c.rgbBlue;
                     out[1] = c.rgbGreen;
                     out[2] = c.rgbRed;
                   }
                 };
               });
}

}  // extern "C"
