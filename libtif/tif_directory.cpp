#include "libtif/tif_directory.h"

namespace korva::tif {

namespace {

enum Tag : std::uint16_t {
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometricInterpretation = 262,
  kFillOrder = 266,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kXResolution = 282,
  kYResolution = 283,
  kPlanarConfiguration = 284,
  kResolutionUnit = 296,
  kPredictor = 317,
  kColorMap = 320,
  kTileWidth = 322,
  kTileLength = 323,
  kExtraSamples = 338,
};

constexpr std::uint64_t kEntrySize = 12;

// A rational whose denominator is 0 reads as 0, as if it were absent.
double Rational(const FileImage& file, std::uint32_t offset) {
  const std::uint32_t denominator = file.u32(std::uint64_t{offset} + 4);
  if (!file.contains(offset, 8) || denominator == 0) return 0;
  return static_cast<double>(file.u32(offset)) / denominator;
}

}  // namespace

TagValues ReadDirectory(const FileImage& file, std::uint32_t offset) {
  TagValues v;
  const std::uint16_t entries = file.u16(offset);
  for (std::uint64_t e = std::uint64_t{offset} + 2, i = 0; i < entries; ++i, e += kEntrySize) {
    if (!file.contains(e, kEntrySize)) break;
    const std::uint16_t tag = file.u16(e);
    const std::uint16_t type = file.u16(e + 2);
    const std::uint32_t count = file.u32(e + 4);
    const std::uint64_t field = e + 8;
    const std::uint16_t value16 = file.u16(field);
    const std::uint32_t value32 = file.u32(field);
    const std::uint32_t short_or_long = type == kTypeShort ? value16 : value32;
    auto strip_table = [&](StripTable& t) {
      t.present = true;
      t.count = count;
      t.type = type;
      t.position = count == 1 ? static_cast<std::uint32_t>(field) : value32;
    };

    switch (tag) {
      case kImageWidth: v.width = short_or_long; break;
      case kImageLength: v.length = short_or_long; break;
      case kBitsPerSample:
        if (count == 1) {
          v.bits_per_sample = value16;
        } else {
          const bool all_eight = file.contains(value32, 6) && file.u16(value32) == 8 &&
                                 file.u16(std::uint64_t{value32} + 2) == 8 && file.u16(std::uint64_t{value32} + 4) == 8;
          v.bits_per_sample = all_eight ? 8 : 0;
        }
        break;
      case kCompression: v.compression = value16; break;
      case kPhotometricInterpretation: v.photometric = value16; break;
      case kFillOrder: v.fill_order = value16; break;
      case kStripOffsets: strip_table(v.strip_offsets); break;
      case kSamplesPerPixel: v.samples_per_pixel = value16; break;
      case kRowsPerStrip:
        v.has_rows_per_strip = true;
        v.rows_per_strip = short_or_long;
        break;
      case kStripByteCounts: strip_table(v.strip_byte_counts); break;
      case kXResolution: v.x_resolution = Rational(file, value32); break;
      case kYResolution: v.y_resolution = Rational(file, value32); break;
      case kPlanarConfiguration: v.planar_configuration = value16; break;
      case kResolutionUnit: v.resolution_unit = value16; break;
      case kPredictor: v.predictor = value16; break;
      case kColorMap: v.color_map = value32; break;
      case kTileWidth: v.tile_width = short_or_long; break;
      case kTileLength: v.tile_length = short_or_long; break;
      case kExtraSamples: v.extra_samples = value16; break;
      default: break;
    }
  }
  return v;
}

}  // namespace korva::tif
