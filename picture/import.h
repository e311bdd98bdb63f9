// Opening a picture file into a picture document: the library is chosen by
// the file's extension, other files go through Qt's image plugins; the
// picture is turned upright by the orientation its file records, widened to
// 24 bits and fitted into the frame by the load mode. Every refusal is told
// to the operator; the frame then stays as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

class CPicture;

namespace korva {

enum class PictureFormat { None, BMP, JPG, TIF, PCD, PCX };

// Decides by the upper-cased full path, testing ".BMP", ".JPG", ".TIF",
// ".PCD", ".PCX" in this order (see file_names.h).
PictureFormat FormatOfPath(const std::string& fullPath);
const char* FormatName(PictureFormat format);

// What reads the pictures the libraries do not: Qt's image plugins, which
// programs with Qt install at start (InstallImagePlugins, image_plugins.h).
// Without them such files are of an unknown format and TIFFs are shown as
// stored.
struct ImagePluginReader {
  std::vector<std::string> (*extensions)();  // lower case
  HDIB (*read)(const std::string& path);     // turned upright, 24 bits; null when it cannot
  int (*orientation)(const std::string& path, const char* format);  // 1 to 8
};
void InstallImagePluginReader(const ImagePluginReader* reader);

// Lower-case extensions of every picture file the program reads: the
// libraries' and the image plugins'.
std::vector<std::string> ReadableExtensions();
// Whether the file's name ends in one of them, or names a library's format
// as FormatOfPath decides.
bool NamesReadablePicture(const std::string& path);

// Reads the file, turned upright, with the program's messages ("Not a BMP
// File!", "Not a JPG File!", "No TIF File", "No PCD File", "No PCX File").
// A file whose name names none of the libraries' formats is read as a JPEG
// when it starts like one, else through the image plugins; when they cannot
// read it either: "Falsches Fileformat". A conversion that fails after the
// file test passed returns null without a message of its own. The file is
// opened by the path as given; only the extension test is upper-cased. The
// DIB has the library's bit count, or 24 bits when it was turned or came
// through the plugins.
HDIB ReadPictureFile(const std::string& fullPath);

// As ReadPictureFile, for fitting into the frame by `loadMode`: a JPEG is
// decoded at the smallest scale that still gives each frame pixel a picture
// pixel of its own.
HDIB ReadPictureForFrame(const std::string& fullPath, int loadMode);

// Widens the DIB to 24 bits, unpacking RLE first. Takes the DIB; returns the
// 24-bit DIB (the same one when it was 24 bits already), or null for bit
// counts other than 1, 4, 8, 16, 24 and 32 and a widening that fails.
HDIB WidenDIBTo24(HDIB dib);

// Widens the DIB to 24 bits and fits it into the frame by the load mode.
// Takes the DIB: it and its widened copy are freed before returning. Bit
// counts other than 1, 4, 8, 16, 24 and 32, and a widening that fails,
// leave the frame unchanged. 1 when the frame was drawn.
int ImportDIB(CPicture& picture, HDIB dib);

// ReadPictureForFrame by the load mode, then ImportDIB. 1 when the frame
// was drawn.
int ImportPictureFile(CPicture& picture, const std::string& fullPath);

}  // namespace korva
