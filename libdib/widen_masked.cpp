// Widening of 16- and 32-bit pictures to 24 bits through their masks.
#include "korva/dib.h"
#include "libdib/masks.h"
#include "libdib/widen.h"

using namespace korva::dib;

namespace {

template <typename Pixel>
HDIB WidenMasked(HDIB dib, const TransformMessages& messages) {
  constexpr WORD kBits = 8 * sizeof(Pixel);
  return Widen(dib, messages, {kBits, Compressions::NotRle, Needs::Pixels}, 24, 0,
               [](const LockedDib& source, const Layout& layout, const LockedDib&) {
                 return [masks = MasksOf(source, layout)](const BYTE* in, BYTE* out, std::uint64_t width) {
                   for (std::uint64_t x = 0; x < width; ++x, in += sizeof(Pixel), out += 3) {
                     Pixel pixel;
                     std::memcpy(&pixel, in, sizeof pixel);
                     out[0] = masks.blue(pixel);
                     out[1] = masks.green(pixel);
                     out[2] = masks.red(pixel);
                   }
                 };
               });
}

}  // namespace

extern "C" {

HDIB DIB16To24(HDIB dib) {
  static constexpr TransformMessages kMessages{
      "DIB16To24: Keine DIB vorhanden!", "DIB16To24: Keine Unterstützung für OS/2-Bitmaps!",
      "DIB16To24: Es liegt keine 16-Bit-DIB vor!", "DIB16To24: Es liegt eine RLE-DIB vor!",
      "DIB16To24: Zu wenig Speicher für DIB vorhanden!"};
  return WidenMasked<WORD>(dib, kMessages);
}

HDIB DIB32To24(HDIB dib) {
  static constexpr TransformMessages kMessages{
      "DIB32To24: Keine DIB vorhanden!", "DIB32To24: Keine Unterstützung für OS/2-Bitmaps!",
      "DIB32To24: Es liegt keine 32-Bit-DIB vor!", "DIB32To24: Es liegt eine RLE-DIB vor!",
      "DIB32To24: Zu wenig Speicher für DIB vorhanden!"};
  return WidenMasked<DWORD>(dib, kMessages);
}

}  // extern "C"
