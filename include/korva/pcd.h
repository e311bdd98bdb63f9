// KORVA_PCD: reads the 384 x 256 picture of a Photo CD image pack into a new
// 24-bit DIB. Photo CD files cannot be written; the writing entries only say so.
//
// Every failure is reported in a message box (caption "KORVA_PCD.DLL") before
// the function returns 0 or a null handle. A DIB handle returned here belongs
// to the caller, who frees it with GlobalFree.
//
// Ordinals (the program imports by them; 3, 5, 7, 9 and 11 are unassigned):
//    1 WEP                     8 ConvertIsPCDFile
//    2 ReadPCD                10 ConvertPCDGetVersion
//    4 ConvertDIBtoPCD        12 ConvertPCDShowDialog
//    6 ConvertDIBtoPCDEx      13 ConvertPCDtoDIBShowDlg
#pragma once

#include "platform/types.h"

#ifndef KORVA_EXPORT
#define KORVA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// The caller's options record. The library only ever writes its version.
struct PCDStruct {
  WORD wVersion;  // 0x0200: major version in the high byte
};

// 1: the old module exit entry; always 1.
KORVA_EXPORT int WEP(int unused);

// 2: decodes the file's 384 x 256 picture, turned by the orientation code the
// file holds (landscape 384 x 256 or portrait 256 x 384). Null on failure.
KORVA_EXPORT HDIB ReadPCD(const char* path);

// 4, 6: not supported; always 0 after a message.
KORVA_EXPORT BOOL ConvertDIBtoPCD(const char* path, HDIB dib);
KORVA_EXPORT BOOL ConvertDIBtoPCDEx(const char* path, HDIB dib, PCDStruct* lpPCDStruct);

// 8: 1 when the file carries the image pack signature, else 0; never a message.
KORVA_EXPORT BOOL ConvertIsPCDFile(const char* path);

// 10: 0x0200 (version 2.0).
KORVA_EXPORT WORD ConvertPCDGetVersion(void);

// 12: writes the version into the record and returns 1; there is no dialog.
KORVA_EXPORT BOOL ConvertPCDShowDialog(PCDStruct* lpPCDStruct);

// 13: stores the show-dialog flag, which nothing reads, and returns it.
KORVA_EXPORT int ConvertPCDtoDIBShowDlg(int show);

}  // extern "C"
