// Hand-made TIFF files, DIBs made and taken apart, and scratch directories
// for the TIFF library's tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tests/support/scratch_dir.h"

namespace tif_test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kAscii = 2;
inline constexpr std::uint16_t kShort = 3;
inline constexpr std::uint16_t kLong = 4;
inline constexpr std::uint16_t kRational = 5;

using TempDir = korva::test::ScratchDir;
using korva::test::ReadBytes;
using korva::test::WriteBytes;

// What a shell command wrote to standard output, as text; a command that
// fails is a test failure.
std::string CommandOutput(const std::string& command);

// Builds a TIFF file: data blocks first, then one directory with the entries
// in the order given.
class TiffBuilder {
 public:
  explicit TiffBuilder(bool big_endian = false);

  // Appends bytes on an even offset and returns that offset.
  std::uint32_t append(const Bytes& bytes);
  std::uint32_t appendShorts(const std::vector<std::uint16_t>& values);
  std::uint32_t appendLongs(const std::vector<std::uint32_t>& values);
  std::uint32_t appendRational(std::uint32_t numerator, std::uint32_t denominator);

  // A SHORT with count 1 stands in the first two bytes of the value field.
  TiffBuilder& entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value);
  TiffBuilder& shortEntry(std::uint16_t tag, std::uint16_t value) { return entry(tag, kShort, 1, value); }
  TiffBuilder& longEntry(std::uint16_t tag, std::uint32_t value) { return entry(tag, kLong, 1, value); }
  // Appends the strips and adds StripOffsets and StripByteCounts for them.
  TiffBuilder& strips(const std::vector<Bytes>& strips, std::uint16_t type = kLong);

  Bytes build() const;
  void save(const std::string& path) const { WriteBytes(path, build()); }

 private:
  void put16(Bytes& out, std::size_t at, std::uint32_t v) const;
  void put32(Bytes& out, std::size_t at, std::uint32_t v) const;

  bool big_endian_;
  Bytes data_;
  Bytes entries_;
  std::uint16_t entry_count_ = 0;
};

// The tags of a plain strip picture: size, BitsPerSample (three SHORTs for
// three samples), photometric, samples per pixel, and the strips. Rows per
// strip is added when not 0.
TiffBuilder PlainTiff(std::uint32_t width, std::uint32_t height, std::uint16_t bits, std::uint16_t samples,
                      std::uint16_t photometric, const std::vector<Bytes>& strips, std::uint32_t rows_per_strip = 0,
                      bool big_endian = false);

// An LZW stream of single-byte codes only, with the widths and Clear codes
// a TIFF decoder expects; written without the library's encoder.
Bytes LiteralLzw(const Bytes& bytes);

// Codes of 9 bits each, most significant bit first.
Bytes NineBitCodes(const std::vector<unsigned>& codes);

// A DIB taken apart; rows counted from the top of the picture.
struct DibView {
  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> colors;
  Bytes bits;  // as stored: bottom-up, padded to 4 bytes
  std::size_t block_size = 0;

  std::size_t stride() const { return (header.biBitCount * static_cast<std::size_t>(header.biWidth) + 31) / 32 * 4; }
  // The row's unpadded bytes.
  Bytes row(int y) const;
};

// Copies the block out and frees it.
DibView TakeDib(HDIB dib);

// A DIB from its rows top-down (each the unpadded bytes of one row).
HDIB MakeDib(int width, const std::vector<Bytes>& rows_top_down, WORD bit_count,
             const std::vector<RGBQUAD>& colors = {}, LONG pels_per_meter = 2953);

// Deterministic filler bytes.
Bytes PseudoRandom(std::size_t size, std::uint32_t seed);

// The two colours of a bilevel palette.
inline constexpr RGBQUAD kBlack{0, 0, 0, 0};
inline constexpr RGBQUAD kWhite{255, 255, 255, 0};

}  // namespace tif_test
