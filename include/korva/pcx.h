// KORVA_PCX (libkorva_pcx.so.2): PCX and SCR pictures to DIBs and back.
//
// Exports, with the ordinals by which the other deliverables import them
// (3, 5 and 7 are unused):
//
//   1  WEP
//   2  ConvertPCXtoDIB
//   4  ConvertDIBtoPCX
//   6  ConvertDIBtoPCXEx
//   8  ConvertIsPCXFile
//
// Failures are shown in a message box captioned "KORVA_PCX.DLL"; the
// function then returns null or 0. A returned HDIB belongs to the caller; the
// writer never changes or frees the DIB it is given. One conversion at a
// time per process, on the user-interface thread (the dialogs need it).
#pragma once

#include "platform/types.h"

#ifndef KORVA_EXPORT
#define KORVA_EXPORT __attribute__((visibility("default")))
#endif

// The library's own version, 2.0.
inline constexpr WORD PCX_LIBRARY_VERSION = 0x0200;
// The PCX version the writer puts into its files.
inline constexpr BYTE PCX_FILE_VERSION = 5;

#pragma pack(push, 1)
// Options of ConvertDIBtoPCXEx; ConvertDIBtoPCX fills one through its
// options dialog.
struct PCXStruct {
  WORD wVersion;      // library version, PCX_LIBRARY_VERSION
  BYTE bPCXVersion;   // version byte of the file written, PCX_FILE_VERSION
  BYTE bUnused;
  DWORD dwBitCount;   // bit count of the DIB, shown by the options dialog
  DWORD dwRLE;        // non-zero: write RLE-compressed data
};
#pragma pack(pop)
static_assert(sizeof(PCXStruct) == 12);

extern "C" {

// 1: always 1.
KORVA_EXPORT int WEP(int unused);

// 2: reads a PCX or SCR file of 1, 4 (1 bit x 4 planes), 8 or 24 (8 bits x
// 3 planes) bits per pixel into a new DIB of the same bit count; null on
// failure.
KORVA_EXPORT HDIB ConvertPCXtoDIB(const char* path);

// 4: asks for the options (RLE or not) in the options dialog, then writes
// as ConvertDIBtoPCXEx. 0 when the dialog is cancelled. When the dialog
// cannot be shown, the options stand as the last dialog left them
// (uncompressed before any dialog).
KORVA_EXPORT BOOL ConvertDIBtoPCX(const char* path, HDIB dib);

// 6: writes the DIB as a PCX file: 1-, 4-, 8- and 24-bit DIBs as they are,
// 16-bit, 32-bit and RLE DIBs after conversion. Non-zero on success. A null
// options pointer writes with the options of the last ConvertDIBtoPCX.
KORVA_EXPORT BOOL ConvertDIBtoPCXEx(const char* path, HDIB dib, const PCXStruct* options);

// 8: 1 if the file has a 128-byte header starting with 10 (PCX) or 205
// (SCR), else 0. Never shows a message.
KORVA_EXPORT BOOL ConvertIsPCXFile(const char* path);

}  // extern "C"
