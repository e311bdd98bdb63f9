// The tags of a TIFF file's first image directory that the reader uses,
// each with its default when the tag is absent.
#pragma once

#include <cstdint>

#include "libtif/file_image.h"

namespace korva::tif {

inline constexpr std::uint16_t kTypeShort = 3;
inline constexpr std::uint16_t kTypeLong = 4;

// StripOffsets or StripByteCounts: an array of SHORTs or LONGs at a position
// of the file (for a single value, the entry's own value field).
struct StripTable {
  bool present = false;
  std::uint32_t position = 0;
  std::uint32_t count = 0;
  std::uint16_t type = kTypeLong;

  unsigned elementSize() const { return type == kTypeShort ? 2 : 4; }
  // True when the table has `elements` entries and they lie inside the file.
  bool holds(const FileImage& file, std::uint64_t elements) const {
    return count >= elements && file.contains(position, elements * elementSize());
  }
  std::uint32_t operator()(const FileImage& file, std::uint64_t i) const {
    return type == kTypeShort ? file.u16(position + 2 * i) : file.u32(position + 4 * i);
  }
};

struct TagValues {
  std::uint32_t width = 0;
  std::uint32_t length = 0;
  std::uint16_t bits_per_sample = 1;
  std::uint16_t compression = 1;
  std::uint16_t photometric = 0;
  std::uint16_t fill_order = 1;
  StripTable strip_offsets;
  std::uint16_t samples_per_pixel = 1;
  bool has_rows_per_strip = false;
  std::uint32_t rows_per_strip = 0;
  StripTable strip_byte_counts;
  double x_resolution = 0;
  double y_resolution = 0;
  std::uint16_t planar_configuration = 1;
  std::uint16_t resolution_unit = 2;
  std::uint16_t predictor = 1;
  std::uint32_t color_map = 0;
  std::uint32_t tile_width = 0;
  std::uint32_t tile_length = 0;
  std::uint16_t extra_samples = 0;
};

// Reads the directory whose entry count stands at `offset` (which must lie
// inside the file). Entries that run past the end of the file are left out.
TagValues ReadDirectory(const FileImage& file, std::uint32_t offset);

}  // namespace korva::tif
