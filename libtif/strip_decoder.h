// Turns the strips of a TIFF image into the rows of a bottom-up DIB.
#pragma once

#include <cstddef>
#include <cstdint>

#include "libtif/file_image.h"
#include "libtif/tif_directory.h"

namespace korva::tif {

// Decodes every strip into `dib_bits` (rows of `stride` bytes, bottom row
// first). Shows its own messages; false when the picture cannot be decoded.
// An invalid LZW code is only a warning: the rest of that strip stays 0.
bool DecodeStrips(const FileImage& file, const TagValues& tags, unsigned bit_count, std::uint8_t* dib_bits,
                  std::size_t stride);

}  // namespace korva::tif
