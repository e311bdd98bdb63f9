// KORVA_JPG (libkorva_jpg.so): JPEG files to DIBs, on libjpeg-turbo.
//
// Exports, with their ordinals:
//   1  ConvertJPGSetup
//   2  ConvertIsJPGFile
//   3  ConvertJPGtoDIB
//   4  ConvertJPGInfo
//   5  ConvertJPGtoDIBScaled
//
// Failures are shown in a message box captioned "KORVA_JPG.DLL"; the
// function then returns null. A returned HDIB belongs to the caller.
#pragma once

#include "platform/types.h"

#ifndef KORVA_EXPORT
#define KORVA_EXPORT __attribute__((visibility("default")))
#endif

// Options of ConvertJPGSetup.
inline constexpr int JPG_GREY_AS_24_BIT = 0x0001;  // grey files as 24-bit DIBs, not 8-bit with a grey table

// What ConvertJPGInfo reads from a file's header.
struct JPGInfo {
  DWORD width;        // as stored
  DWORD height;
  int orientation;    // the EXIF orientation, 1 to 8 (1: as stored, 6: turn 90 degrees clockwise to view)
};

extern "C" {

// 1: sets the options for the following conversions (0: the defaults) and
// returns the previous ones.
KORVA_EXPORT int ConvertJPGSetup(int options);

// 2: 1 if the file starts with a JPEG start-of-image marker, else 0. Never
// shows a message.
KORVA_EXPORT BOOL ConvertIsJPGFile(const char* path);

// 3: decodes the file (baseline, progressive or arithmetic; grey, colour,
// CMYK or YCCK) into a new bottom-up DIB: 24 bits, or 8 bits with 256 greys
// for a grey file. A damaged file whose decoding could be finished is
// reported and still returned; null when nothing could be decoded.
KORVA_EXPORT HDIB ConvertJPGtoDIB(const char* path);

// 4: the stored size and the EXIF orientation of a JPEG file, read from its
// markers without decoding; orientation 1 when the file has none or an
// unknown value. FALSE, with no message, when the header cannot be read.
KORVA_EXPORT BOOL ConvertJPGInfo(const char* path, JPGInfo* info);

// 5: as ConvertJPGtoDIB, but decoded at eighths/8 of the stored size (1 to 8,
// through the inverse DCT at that size, each side rounded up): a picture
// that is shown small is decoded small, at a fraction of the work.
KORVA_EXPORT HDIB ConvertJPGtoDIBScaled(const char* path, int eighths);

}  // extern "C"
