// Palettes and device bitmaps: the least model of the graphics device
// interface that the DIB library's palette and device-bitmap functions need.
//
// The screen has 32 bits per pixel, so a device bitmap holds one 0x00RRGGBB
// value per pixel, rows top down; palettes only matter when pixels are turned
// back into colour-table indices. The stock default palette has 256 entries.
// Objects are plain heap objects; every one made here must be deleted with
// DeleteObject (stock objects may be, with no effect).
#pragma once

#include "platform/types.h"

struct KorvaGdiObject;
struct KorvaDeviceContext;
using HGDIOBJ = KorvaGdiObject*;
using HPALETTE = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HDC = KorvaDeviceContext*;

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];  // palNumEntries entries in all
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr DWORD CBM_INIT = 0x04;
inline constexpr UINT DIB_RGB_COLORS = 0;

// The stock default palette, or null for any other index.
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
// A bitmap fills a BITMAP and returns its size; a palette stores its entry
// count as a WORD and returns 2. 0 when the buffer is too small or the
// handle is null.
int GetObject(HGDIOBJ object, int buffer_size, void* buffer);

// Null for a null record or no entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// With entries null: the palette's entry count. Otherwise copies up to count
// entries from start and returns how many it copied.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

// A context of the screen (the window is ignored); each one starts with the
// default palette selected and must be released.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// Returns the palette that was selected before, null on a null argument.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
// The number of entries of the selected palette.
UINT RealizePalette(HDC dc);

// A screen bitmap of biWidth x |biHeight|. With CBM_INIT the pixels come from
// bits as described by info (1, 4, 8, 16, 24 or 32 bits; uncompressed or bit
// fields; rows bottom up for a positive height); info and bits must hold
// everything that the header describes. Null for anything else, for sizes
// above the global allocation limit and when memory runs out.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

// Copies scan lines of a bitmap into the DIB format of info.
// - bits null, biBitCount 0: fills the header with the bitmap's own format
//   (32 bits, no colour table).
// - bits null: completes biSizeImage for uncompressed and bit-field requests
//   (compressed ones keep 0), and fills the colour table (<= 8 bits) or the
//   three masks (bit fields) behind the header.
// - bits given: additionally writes `lines` scan lines from `start` (counted
//   from the bottom for a positive height) to the start of bits and returns
//   how many it wrote (no more than the bitmap has).
// The colour table of 1 bit is black and white; of 4 and 8 bits the first 16
// or 256 entries of the context's palette; each pixel becomes the nearest of
// them. 16 bits are 5-5-5 (bit fields: 5-6-5), 32 bits 8-8-8. Returns 0 for
// a null argument, other bit counts, compression and bit fields with other
// than 16 or 32 bits.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

namespace korva {

// Number of palettes and bitmaps made and not yet deleted, for leak checks.
std::size_t LiveGdiObjects();

}  // namespace korva
