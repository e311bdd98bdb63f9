#include "station/read_bmp.h"

#include <cstdlib>

namespace korva {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the old OS/2 header: 16-bit dimensions
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int64_t kMaxDimension = 65535;
constexpr std::uint32_t kRle8 = 1, kRle4 = 2;

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Layout {
  std::int64_t width = 0, height = 0;
  std::uint32_t bitCount = 0, compression = 0, imageSize = 0;
};

bool ReadLayout(const std::vector<std::uint8_t>& header, Layout& layout) {
  if (header.size() < 4) return false;
  const std::uint32_t size = Le32(header.data());
  if (size > header.size()) return false;
  if (size == kCoreHeaderSize) {
    layout.width = Le16(&header[4]);
    layout.height = Le16(&header[6]);
    layout.bitCount = Le16(&header[10]);
  } else if (size >= kInfoHeaderSize) {
    layout.width = static_cast<std::int32_t>(Le32(&header[4]));
    layout.height = std::llabs(static_cast<std::int32_t>(Le32(&header[8])));  // negative: rows top down
    layout.bitCount = Le16(&header[14]);
    layout.compression = Le32(&header[16]);
    layout.imageSize = Le32(&header[20]);
  } else {
    return false;
  }
  const bool knownDepth = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8 ||
                          layout.bitCount == 16 || layout.bitCount == 24 || layout.bitCount == 32;
  return knownDepth && layout.width > 0 && layout.width <= kMaxDimension && layout.height > 0 &&
         layout.height <= kMaxDimension;
}

// The bytes of the bits: the header's image size, or for 0 the rows the
// dimensions need. Uncompressed rows are never taken shorter than the
// dimensions need, so that whoever draws them stays inside the buffer.
std::uint64_t BitsLength(const Layout& layout) {
  const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(layout.height) * rowBytes;
  if (layout.imageSize == 0) return rows;
  const bool compressed = layout.compression == kRle8 || layout.compression == kRle4;
  return compressed || layout.imageSize >= rows ? layout.imageSize : rows;
}

bool ReadExactly(std::FILE* file, std::vector<std::uint8_t>& buffer, std::uint64_t length) {
  buffer.resize(static_cast<std::size_t>(length));
  return length == 0 || std::fread(buffer.data(), 1, buffer.size(), file) == buffer.size();
}

const char* Refuse(BmpPicture& picture, const char* message) {
  picture.Clear();
  return message;
}

}  // namespace

const char* ReadBmp(std::FILE* file, BmpPicture& picture) {
  picture.Clear();
  if (std::fseek(file, 0, SEEK_END) != 0) return Refuse(picture, kBmpReadError);
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return Refuse(picture, kBmpReadError);
  const auto fileSize = static_cast<std::uint64_t>(end);

  std::uint8_t fileHeader[kFileHeaderSize];
  if (std::fread(fileHeader, 1, sizeof fileHeader, file) != sizeof fileHeader) {
    return Refuse(picture, kBmpShortHeader);
  }
  if (Le16(fileHeader) != 0x4D42) return Refuse(picture, kBmpNotABitmap);  // "BM"

  const std::uint32_t bitOffset = Le32(&fileHeader[10]);
  if (bitOffset < kFileHeaderSize + kCoreHeaderSize) return Refuse(picture, kBmpNotABitmap);
  const std::uint64_t headerLength = bitOffset - kFileHeaderSize;
  if (headerLength > fileSize - kFileHeaderSize || !ReadExactly(file, picture.header, headerLength)) {
    return Refuse(picture, kBmpReadError);
  }
  Layout layout;
  if (!ReadLayout(picture.header, layout)) return Refuse(picture, kBmpNotABitmap);

  const std::uint64_t bitsLength = BitsLength(layout);
  if (bitsLength > fileSize - bitOffset || !ReadExactly(file, picture.bits, bitsLength)) {
    return Refuse(picture, kBmpReadError);
  }
  return nullptr;
}

}  // namespace korva
