// KORVA_DIB: the device-independent bitmap (DIB) that every picture of the
// system travels in, BMP files, palettes, device bitmaps and pixel transforms.
//
// A DIB is a global memory block (HDIB) holding a 40-byte BITMAPINFOHEADER,
// the colour table, the three colour masks when biCompression is
// BI_BITFIELDS, and the rows bottom up, each padded to 4 bytes. Every HDIB
// returned here is new and belongs to the caller, who frees it with
// GlobalFree; a DIB handed in is never changed (except by the two setters).
//
// Every failure is reported in a message box (caption "KORVA_DIB.DLL")
// before the function returns 0 or a null handle. GetColorsInPalette,
// GetDIBBits, IsBMPFile, DIBGetVersion and DlgConversion never show one.
//
// Ordinals (the other deliverables import by them; the gaps are unassigned):
//    1 WEP                   17 CropDIB               30 DIB8To24
//    2 GetDIBWidth           18 RLEtoDIB              37 GetDIBBits
//    3 GetDIBHeight          19 GrayDIB               38 GetDIBXPelsPerMeter
//    4 GetDIBBitPerPixel     22 DIBGetVersion         39 GetDIBYPelsPerMeter
//    5 GetColorsInPalette    24 SmallSizeDIB          40 SetDIBXPelsPerMeter
//    6 CreateDIBPalette      25 DIB1To4               41 SetDIBYPelsPerMeter
//   11 IsBMPFile             26 DIB1To8               42 DIB16To24
//   12 ReadDIB               27 DIB1To24              43 DIB32To24
//   13 WriteDIB              28 DIB4To8               91 DlgConversion
//   14 DIBtoDDB              29 DIB4To24
//   15 DDBtoDIB
//   16 CopyDIB
#pragma once

#include "platform/gdi.h"
#include "platform/global_memory.h"
#include "platform/types.h"

#ifndef KORVA_EXPORT
#define KORVA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// 1: the old module exit entry; always 1.
KORVA_EXPORT int WEP(int unused);

// 2, 3, 4: header fields; 0 after a message on a null handle. The height is
// always positive.
KORVA_EXPORT LONG GetDIBWidth(HDIB dib);
KORVA_EXPORT LONG GetDIBHeight(HDIB dib);
KORVA_EXPORT UINT GetDIBBitPerPixel(HDIB dib);

// 5: colour-table entries of a locked DIB: biClrUsed, or 2^biBitCount below
// 16 bits, else 0. 0 for a null pointer.
KORVA_EXPORT DWORD GetColorsInPalette(const void* header);

// 6: a logical palette of the DIB's colour table, or a fixed 256-colour one
// for 16 bits and more without a table. Delete it with DeleteObject.
KORVA_EXPORT HPALETTE CreateDIBPalette(HDIB dib);

// 11: 1 when the file starts like a BMP file (54 bytes at least), else 0.
KORVA_EXPORT BOOL IsBMPFile(const char* path);

// 12: reads a BMP file (40- or 12-byte header). RLE files stay compressed.
KORVA_EXPORT HDIB ReadDIB(const char* path);

// 13: writes the whole block behind a 14-byte file header. 1 on success.
KORVA_EXPORT BOOL WriteDIB(const char* path, HDIB dib);

// 14: a screen bitmap of the DIB, realising the palette if one is given.
// Null without a message when it cannot be made.
KORVA_EXPORT HBITMAP DIBtoDDB(HDIB dib, HPALETTE palette);

// 15: a DIB of a screen bitmap; bit count 0 keeps the bitmap's own, a null
// palette means the default one.
KORVA_EXPORT HDIB DDBtoDIB(HBITMAP bitmap, HPALETTE palette, WORD bit_count, DWORD compression);

// 16: a byte-identical copy of the whole block.
KORVA_EXPORT HDIB CopyDIB(HDIB dib);

// 17: the rectangle of `height` stored rows from row y (the first stored row
// is 0) and `width` pixels from column x. Parts outside the picture are 0.
KORVA_EXPORT HDIB CropDIB(HDIB dib, UINT x, UINT y, UINT width, UINT height);

// 18: unpacks an RLE8 (8 bits) or RLE4 (other bit counts) DIB.
KORVA_EXPORT HDIB RLEtoDIB(HDIB dib);

// 19: below 16 bits the same pixels with a grey colour table; from 16 bits
// an 8-bit DIB with the 256 greys.
KORVA_EXPORT HDIB GrayDIB(HDIB dib);

// 22: 0x0200 (version 2.0, major version in the high byte).
KORVA_EXPORT WORD DIBGetVersion(void);

// 24: every second pixel of every second row.
KORVA_EXPORT HDIB SmallSizeDIB(HDIB dib);

// 25 to 30, 42, 43: widening conversions; the chained ones free their
// intermediate DIBs. 16- and 32-bit channels keep their top bits (a 5-bit
// value c becomes 8c).
KORVA_EXPORT HDIB DIB1To4(HDIB dib);
KORVA_EXPORT HDIB DIB1To8(HDIB dib);
KORVA_EXPORT HDIB DIB1To24(HDIB dib);
KORVA_EXPORT HDIB DIB4To8(HDIB dib);
KORVA_EXPORT HDIB DIB4To24(HDIB dib);
KORVA_EXPORT HDIB DIB8To24(HDIB dib);
KORVA_EXPORT HDIB DIB16To24(HDIB dib);
KORVA_EXPORT HDIB DIB32To24(HDIB dib);

// 37: the pixel data of a locked DIB: 40 + 4 x colours (+ 12 for bit fields)
// bytes behind the header. Null for a null pointer.
KORVA_EXPORT BYTE* GetDIBBits(void* header);

// 38 to 41: resolutions in pixels per metre; 0 after a message on a null
// handle. The setters return 1.
KORVA_EXPORT LONG GetDIBXPelsPerMeter(HDIB dib);
KORVA_EXPORT LONG GetDIBYPelsPerMeter(HDIB dib);
KORVA_EXPORT BOOL SetDIBXPelsPerMeter(HDIB dib, LONG value);
KORVA_EXPORT BOOL SetDIBYPelsPerMeter(HDIB dib, LONG value);

// 91: procedure of a version dialog that the caller supplies: on
// WM_INITDIALOG it shows "2.0" in control 101 and 0 in control 102.
KORVA_EXPORT INT_PTR DlgConversion(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

}  // extern "C"
