// The image file directory of a written TIFF file and the values that
// follow it.
#pragma once

#include <cstdint>

#include "libtif/output_file.h"
#include "platform/types.h"

namespace korva::tif {

struct DirectoryValues {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  unsigned bit_count = 0;
  std::uint16_t compression = 1;
  std::uint16_t photometric = 0;
  std::uint32_t rows_per_strip = 0;
  std::uint32_t strips = 0;
  // Little-endian arrays of `strips` LONGs.
  const std::uint8_t* strip_offsets = nullptr;
  const std::uint8_t* strip_byte_counts = nullptr;
  LONG x_pels_per_meter = 0;
  LONG y_pels_per_meter = 0;
  // The DIB's colour table (4 and 8 bits).
  const RGBQUAD* colors = nullptr;
  unsigned color_count = 0;
  // "YYYY:MM:DD HH:MM:SS"
  char date_time[20] = {};
};

// Writes the directory at the file's current position, which must be even,
// and its values right behind it.
bool WriteDirectory(OutputFile& file, const DirectoryValues& v);

// Local time in the form the DateTime tag wants.
void FormatDateTime(char (&out)[20]);

}  // namespace korva::tif
