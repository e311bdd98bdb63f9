// Logical palettes for DIBs.
#include <cstddef>

#include "korva/dib.h"
#include "libdib/dib_layout.h"
#include "libdib/report.h"

using korva::dib::LockedDib;
using korva::dib::Report;

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr DWORD kMaxPaletteEntries = 0xFFFF;
constexpr const char* kNoMemory = "CreateDIBPalette: Zu wenig Speicher vorhanden!";

// Builds a palette from entries that `entry(i)` gives, through a temporary block.
template <typename Entry>
HPALETTE MakePalette(DWORD count, Entry entry) {
  HGLOBAL block = GlobalAlloc(GHND, offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY));
  if (block == nullptr) {
    Report(kNoMemory);
    return nullptr;
  }
  auto* palette = static_cast<LOGPALETTE*>(GlobalLock(block));
  palette->palVersion = kPaletteVersion;
  palette->palNumEntries = WORD(count);
  for (DWORD i = 0; i < count; ++i) palette->palPalEntry[i] = entry(i);
  HPALETTE result = CreatePalette(palette);
  GlobalUnlock(block);
  GlobalFree(block);
  return result;
}

}  // namespace

extern "C" HPALETTE CreateDIBPalette(HDIB dib) {
  LockedDib locked(dib);
  if (!locked.hasHeader()) {
    Report("CreateDIBPalette: Keine DIB vorhanden!");
    return nullptr;
  }
  const BITMAPINFOHEADER& header = locked.header();
  if (header.biSize != korva::dib::kHeaderSize) {
    Report("CreateDIBPalette: Keine Unterstützung von OS/2 DIBs!");
    return nullptr;
  }
  const DWORD count = korva::dib::ColourCount(header);
  if (count != 0) {
    // A table that its block does not hold, or that no palette can take,
    // asks for memory that cannot be had.
    if (count > kMaxPaletteEntries || !locked.holds(korva::dib::kHeaderSize + 4 * std::uint64_t(count))) {
      Report(kNoMemory);
      return nullptr;
    }
    const RGBQUAD* table = locked.colours();
    return MakePalette(count, [table](DWORD i) {
      return PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    });
  }
  if (header.biBitCount < 16) return nullptr;
  // Red varies fastest over 8 steps, then green over 8, then blue over 4.
  return MakePalette(256, [](DWORD i) {
    return PALETTEENTRY{BYTE(32 * (i % 8)), BYTE(32 * ((i / 8) % 8)), BYTE(64 * (i / 64)), 0};
  });
}
