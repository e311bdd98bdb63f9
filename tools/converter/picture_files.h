// Pictures on disk for the software converter: read like the program opens
// them, written as 340 x 256 BMP files through the DIB library.
#pragma once

#include <string>

#include "tools/converter/frame.h"

namespace korva::sim {

// Reads any picture file the program can open, fitted into the frame. On
// failure `error` says why (the program's own message comes first).
bool ReadPicture(const std::string& path, Frame& frame, std::string& error);

// Writes the frame as a 24-bit BMP file.
bool WritePicture(const std::string& path, const Frame& frame);

}  // namespace korva::sim
