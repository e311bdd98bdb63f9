// Conversions between DIBs and screen bitmaps.
#include <cstring>

#include "korva/dib.h"
#include "libdib/dib_layout.h"
#include "libdib/report.h"

using korva::dib::kHeaderSize;
using korva::dib::kMaskBytes;
using korva::dib::Report;

namespace {

// The device reads bit-field masks right behind the header, where a DIB of
// this library keeps its colour table (if any) first.
struct BitFieldInfo {
  BITMAPINFOHEADER header;
  // Filled from just before the pixels, so the device finds the three masks straight after the
  // header even when the block keeps a colour table between them.
  DWORD masks[3];
};

// A context of the screen with a palette selected and realised; the old one
// comes back at the end.
class ScreenContext {
 public:
  // A null palette leaves previous_ null; otherwise the palette is selected as a foreground
  // palette and realised at once.
  explicit ScreenContext(HPALETTE palette) : dc_(GetDC(nullptr)) {
    if (palette != nullptr) {
      previous_ = SelectPalette(dc_, palette, FALSE);
      RealizePalette(dc_);
    }
  }
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;
  // Only a palette this object selected is swapped back, and that happens before the context is
  // released.
  ~ScreenContext() {
    if (previous_ != nullptr) SelectPalette(dc_, previous_, FALSE);
    ReleaseDC(nullptr, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HPALETTE previous_ = nullptr;
};

}  // namespace

extern "C" {

HBITMAP DIBtoDDB(HDIB dib, HPALETTE palette) {
  korva::dib::LockedDib locked(dib);
  if (!locked.hasHeader()) {
    Report("DIBtoDDB: Keine DIB vorhanden!");
    return nullptr;
  }
  const BITMAPINFOHEADER& header = locked.header();
  const auto layout = korva::dib::LayoutOf(header);
  // The device takes uncompressed pixels only, and the block must hold all of them.
  if (!layout || (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) ||
      !locked.holds(layout->end()))
    return nullptr;

  // A copy of the header with zero masks; the device gets it only for bit fields.
  BitFieldInfo bit_fields{header, {}};
  const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(locked.data());
  if (header.biCompression == BI_BITFIELDS) {
    // For 16 bits with bit fields and biClrUsed 0 there is no table, so bits_offset is 40 + 12 =
    // 52 and the masks come from byte 40.
    std::memcpy(bit_fields.masks, locked.data() + layout->bits_offset - kMaskBytes, kMaskBytes);
    info = reinterpret_cast<const BITMAPINFO*>(&bit_fields);
  }
  // The context lives until the return finishes, so the palette stays selected for the whole
  // CreateDIBitmap call.
  ScreenContext screen(palette);
  return CreateDIBitmap(screen.get(), &header, CBM_INIT, locked.data() + layout->bits_offset, info,
                        DIB_RGB_COLORS);
}

HDIB DDBtoDIB(HBITMAP bitmap, HPALETTE palette, WORD bit_count, DWORD compression) {
  BITMAP description;
  if (bitmap == nullptr || GetObject(bitmap, sizeof description, &description) != sizeof description) {
    Report("DDBtoDIB: Keine DDB vorhanden!");
    return nullptr;
  }
  if (palette == nullptr) palette = GetStockObject(DEFAULT_PALETTE);
  // Zero asks for the bitmap's own depth, planes times bits per pixel.
  if (bit_count == 0) bit_count = WORD(description.bmPlanes * description.bmBitsPixel);

  BITMAPINFOHEADER header{DWORD(kHeaderSize), description.bmWidth, description.bmHeight, 1, bit_count,
                          compression, 0, korva::dib::kDefaultPelsPerMeter, korva::dib::kDefaultPelsPerMeter, 0,
                          0};
  // A full table for the bit count: 8 bits get 256 entries, 16 bits and more none.
  header.biClrUsed = korva::dib::ColourCount(header);
  // Bit fields need room for their masks, which the device writes behind the table.
  const std::uint64_t masks = compression == BI_BITFIELDS ? kMaskBytes : 0;
  const std::uint64_t bits_offset = kHeaderSize + 4 * std::uint64_t(header.biClrUsed) + masks;
  HDIB dib = GlobalAlloc(GHND, bits_offset);
  if (dib == nullptr) {
    Report("DDBtoDIB: Zu wenig Speicher für DIB vorhanden!");
    return nullptr;
  }
  std::memcpy(GlobalLock(dib), &header, sizeof header);
  GlobalUnlock(dib);

  ScreenContext screen(palette);
  const UINT lines = UINT(description.bmHeight);
  auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
  // With a null bits pointer GetDIBits copies no pixels and only fills in the info block,
  // biSizeImage among it.
  GetDIBits(screen.get(), bitmap, 0, lines, nullptr, info, DIB_RGB_COLORS);
  std::uint64_t image_bytes = info->bmiHeader.biSizeImage;
  GlobalUnlock(dib);
  // Only uncompressed rows can be sized here: 100 pixels of 24 bits give (2400 + 31) / 32 × 4 =
  // 300 bytes a row, 15000 for 50 rows.
  if (image_bytes == 0) {
    if (compression != BI_RGB) {
      GlobalFree(dib);
      Report("DDBtoDIB: Fehler in GetDIBits bei RLE-DIBs!");
      return nullptr;
    }
    image_bytes = korva::dib::Stride(std::uint64_t(description.bmWidth), bit_count) *
                  std::uint64_t(description.bmHeight);
  }
  // The size must fit biSizeImage, a DWORD.
  if (image_bytes > 0xFFFFFFFFu || GlobalReAlloc(dib, bits_offset + image_bytes, GHND) == nullptr) {
    GlobalFree(dib);
    Report("DDBtoDIB: Zu wenig Speicher für DIB vorhanden!");
    return nullptr;
  }
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  // The header records the size the block was grown by before the second call writes table and
  // pixels into it.
  reinterpret_cast<BITMAPINFOHEADER*>(bytes)->biSizeImage = DWORD(image_bytes);
  const int copied =
      GetDIBits(screen.get(), bitmap, 0, lines, bytes + bits_offset, reinterpret_cast<BITMAPINFO*>(bytes),
                DIB_RGB_COLORS);
  GlobalUnlock(dib);
  // No copied lines counts as failure, and the block is freed rather than returned half filled.
  if (copied == 0) {
    GlobalFree(dib);
    Report("DDBtoDIB: Fehler in GetDIBits bei Datenübertragung!");
    return nullptr;
  }
  return dib;
}

}  // extern "C"
