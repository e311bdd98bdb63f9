// KORVA_TIF: reads the first image of a TIFF file into a DIB (1, 4, 8 or 24
// bits; uncompressed, LZW or PackBits strips, either byte order) and writes a
// DIB as a little-endian baseline TIFF file (uncompressed, LZW or PackBits).
//
// Every HDIB returned here is new and belongs to the caller; a DIB handed in
// is never changed or freed. Failures are reported in a message box
// (caption "KORVA_TIF.DLL") before the function returns 0 or a null handle;
// ConvertIsTIFFile never shows one.
//
// Ordinals (the other deliverables import by them; 3, 5, 7, 9, 11, 13 and 15
// are unassigned):
//    1 WEP                  8 ConvertIsTIFFile
//    2 ConvertTIFtoDIB     10 ConvertTIFGetVersion
//    4 ConvertDIBtoTIF     12 ConvertTIFShowDialog
//    6 ConvertDIBtoTIFEx   14 DlgTIF
//                          16 DlgConversion
#pragma once

#include "platform/types.h"

#ifndef KORVA_EXPORT
#define KORVA_EXPORT __attribute__((visibility("default")))
#endif

// The TIFF options, 16 bytes as the callers lay them out.
struct TIFStruct {
  WORD wVersion;        // 0x0200
  WORD wReserved;       // copied along with the version
  DWORD dwBitCount;     // bit count of the picture written
  DWORD dwCompression;  // 1 none, 2 CCITT (refused), 5 LZW, 32773 PackBits
  DWORD dwStripSize;    // strip size in kilobytes (1024 bytes)
};
static_assert(sizeof(TIFStruct) == 16);
using LPTIFSTRUCT = TIFStruct*;

inline constexpr DWORD TIF_COMPRESSION_NONE = 1;
inline constexpr DWORD TIF_COMPRESSION_CCITT = 2;
inline constexpr DWORD TIF_COMPRESSION_LZW = 5;
inline constexpr DWORD TIF_COMPRESSION_PACKBITS = 32773;

extern "C" {

// 1: the old module exit entry; always 1.
KORVA_EXPORT int WEP(int unused);

// 2: the first image of a TIFF file as a new DIB, or null.
KORVA_EXPORT HDIB ConvertTIFtoDIB(const char* path);

// 4: asks for the options in the options dialog (defaults: PackBits, 10 KB
// strips) and writes the file. 0 when the dialog is cancelled or writing
// fails. Without a dialog provider the defaults are used.
KORVA_EXPORT BOOL ConvertDIBtoTIF(const char* path, HDIB dib);

// 6: writes the file with the given options; sets options->dwBitCount to the
// bit count written (4 for a coloured 1-bit DIB, 24 for 16 and 32 bits).
KORVA_EXPORT BOOL ConvertDIBtoTIFEx(const char* path, HDIB dib, TIFStruct* options);

// 8: 1 when the file starts with a TIFF header ("II" or "MM" and 42), else 0.
KORVA_EXPORT BOOL ConvertIsTIFFile(const char* path);

// 10: 0x0200 (version 2.0, major version in the high byte).
KORVA_EXPORT WORD ConvertTIFGetVersion(void);

// 12: runs the options dialog and, unless it returns 0, fills *options.
// Returns the dialog's result (-1 when it cannot be shown).
KORVA_EXPORT INT_PTR ConvertTIFShowDialog(TIFStruct* options);

// 14: procedure of the options dialog (template 100).
KORVA_EXPORT INT_PTR DlgTIF(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// 16: procedure of the progress dialog (template 200): on WM_INITDIALOG it
// shows "2.0" in control 101 and 0 in control 201.
KORVA_EXPORT INT_PTR DlgConversion(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

}  // extern "C"
