// Pictures on disk for the software converter: 340 x 256 BMP files, read
// and written through the DIB library.
#pragma once

#include <string>

#include "tools/converter/frame.h"

namespace korva::sim {

// Reads a 340 x 256 BMP file (lower bit depths are widened to 24 bits). On
// failure `error` says why.
bool ReadPicture(const std::string& path, Frame& frame, std::string& error);

// Writes the frame as a 24-bit BMP file.
bool WritePicture(const std::string& path, const Frame& frame);

}  // namespace korva::sim
