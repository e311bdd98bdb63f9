// KORVA_JPG (libkorva_jpg.so): JPEG files to DIBs, on libjpeg-turbo.
//
// Exports, with their ordinals:
//   1  ConvertJPGSetup
//   2  ConvertIsJPGFile
//   3  ConvertJPGtoDIB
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

}  // extern "C"
