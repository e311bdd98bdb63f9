// ConvertIsTIFFile and ConvertTIFtoDIB: the first image of a TIFF file as a
// new DIB of 1, 4, 8 or 24 bits.
#include <sys/mman.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "korva/tif.h"
#include "libtif/file_image.h"
#include "libtif/messages.h"
#include "libtif/strip_decoder.h"
#include "libtif/tif_directory.h"
#include "platform/cursor.h"
#include "platform/global_memory.h"

namespace korva::tif {

namespace {

constexpr double kInchesPerMetre = 39.370078740157474;
constexpr LONG kDefaultPelsPerMetre = 2953;

enum class ColorTable { None, Grey, Palette };

struct PictureFormat {
  unsigned bit_count = 0;
  ColorTable table = ColorTable::None;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The whole file in memory. A file on disk is mapped, so that its bytes are
// neither copied nor zeroed first (the pages come from the system's cache
// as they are read); other files (pipes, empty ones, or when mapping fails)
// are read into one block. Null after a message.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() {
    if (mapped_) munmap(const_cast<std::uint8_t*>(bytes_), size_);
    if (block_ != nullptr) {
      GlobalUnlock(block_);
      GlobalFree(block_);
    }
  }

  bool Load(const char* path) {
    File file(path ? std::fopen(path, "rb") : nullptr);
    struct stat status {};
    // A directory opens here but is no file to read.
    if (file && (fstat(fileno(file.get()), &status) != 0 || S_ISDIR(status.st_mode))) file.reset();
    if (!file) {
      ShowMessage(text::kNotReadable);
      return false;
    }
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
      size_ = static_cast<std::size_t>(status.st_size);
      void* at = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fileno(file.get()), 0);
      if (at != MAP_FAILED) {
        bytes_ = static_cast<const std::uint8_t*>(at);
        mapped_ = true;
        return true;
      }
    }
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0) {
      ShowMessage(text::kReadError);
      return false;
    }
    size_ = static_cast<std::size_t>(size);
    block_ = GlobalAlloc(GHND, size_);
    if (block_ == nullptr) {
      ShowMessage(text::kNoMemoryForFile);
      return false;
    }
    auto* into = static_cast<std::uint8_t*>(GlobalLock(block_));
    bytes_ = into;
    std::rewind(file.get());
    if (std::fread(into, 1, size_, file.get()) < size_) {
      ShowMessage(text::kReadError);
      return false;
    }
    return true;
  }

  FileImage Image() const { return FileImage(bytes_, size_); }

 private:
  const std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  HGLOBAL block_ = nullptr;  // locked while this lives
};

// Shows the message of every property the reader does not support.
bool Supported(const TagValues& t) {
  bool ok = true;
  auto refuse = [&ok](bool condition, const char* message) {
    if (condition) {
      ShowMessage(message);
      ok = false;
    }
  };
  refuse(t.compression == 3, text::kGroup3);
  refuse(t.compression == 4, text::kGroup4);
  refuse(t.compression == 6, text::kJpeg);
  refuse(t.fill_order != 1, text::kFillOrder);
  refuse(t.planar_configuration != 1, text::kPlanar);
  refuse(t.extra_samples != 0, text::kExtraSamples);
  refuse(t.predictor != 1 && t.bits_per_sample != 8, text::kPredictor);
  refuse(t.tile_width != 0 || t.tile_length != 0 || t.strip_offsets.count == 0, text::kTiled);
  return ok;
}

bool ChooseFormat(const FileImage& file, const TagValues& t, PictureFormat& format) {
  const unsigned bits = t.bits_per_sample;
  const char* refusal = text::kWrongColorFormat;
  switch (t.photometric) {
    case 0:
    case 1:
      if (t.samples_per_pixel == 1 && (bits == 1 || bits == 4 || bits == 8)) format = {bits, ColorTable::Grey};
      break;
    case 2:
      if (t.samples_per_pixel == 3 && bits == 8) format = {24, ColorTable::None};
      break;
    case 3:
      if (t.samples_per_pixel == 1 && (bits == 4 || bits == 8)) format = {bits, ColorTable::Palette};
      break;
    case 4: refusal = text::kMask; break;
    case 5: refusal = text::kCmyk; break;
    case 6: refusal = text::kYCbCr; break;
    case 8: refusal = text::kLab; break;
    default: break;
  }
  if (format.bit_count == 0) {
    ShowMessage(refusal);
    return false;
  }
  if (format.table == ColorTable::Palette &&
      (t.color_map == 0 || !file.contains(t.color_map, 6ull << format.bit_count))) {
    ShowMessage(text::kNoColorMap);
    return false;
  }
  if (t.width == 0 || t.length == 0 || t.width > INT32_MAX || t.length > INT32_MAX) {
    ShowMessage(text::kWrongPictureSize);
    return false;
  }
  return true;
}

LONG PelsPerMetre(double value) {
  value = std::trunc(value);
  return value < static_cast<double>(std::numeric_limits<LONG>::max()) ? static_cast<LONG>(value)
                                                                        : std::numeric_limits<LONG>::max();
}

void SetResolution(BITMAPINFOHEADER& h, const TagValues& t) {
  switch (t.resolution_unit) {
    case 2:
      h.biXPelsPerMeter = PelsPerMetre(t.x_resolution * kInchesPerMetre);
      h.biYPelsPerMeter = PelsPerMetre(t.y_resolution * kInchesPerMetre);
      break;
    case 3:
      h.biXPelsPerMeter = PelsPerMetre(t.x_resolution * 100);
      h.biYPelsPerMeter = PelsPerMetre(t.y_resolution * 100);
      break;
    default:
      h.biXPelsPerMeter = t.x_resolution != 0 ? PelsPerMetre(t.x_resolution * kInchesPerMetre) : kDefaultPelsPerMetre;
      h.biYPelsPerMeter = t.y_resolution != 0 ? PelsPerMetre(t.y_resolution * kInchesPerMetre) : kDefaultPelsPerMetre;
      break;
  }
}

void FillColorTable(RGBQUAD* table, unsigned colors, const FileImage& file, const TagValues& t, ColorTable kind) {
  if (kind == ColorTable::Grey) {
    const unsigned step = colors == 256 ? 1 : colors == 16 ? 17 : 255;
    const bool white_is_zero = t.photometric == 0;
    for (unsigned i = 0; i < colors; ++i) {
      const auto grey = static_cast<BYTE>((white_is_zero ? colors - 1 - i : i) * step);
      table[i] = {grey, grey, grey, 0};
    }
  } else if (kind == ColorTable::Palette) {
    const std::uint64_t reds = t.color_map;
    const std::uint64_t greens = reds + 2ull * colors;
    const std::uint64_t blues = greens + 2ull * colors;
    for (unsigned i = 0; i < colors; ++i) {
      table[i].rgbRed = static_cast<BYTE>(file.u16(reds + 2 * i) >> 8);
      table[i].rgbGreen = static_cast<BYTE>(file.u16(greens + 2 * i) >> 8);
      table[i].rgbBlue = static_cast<BYTE>(file.u16(blues + 2 * i) >> 8);
      table[i].rgbReserved = 0;
    }
  }
}

// Builds the DIB from a loaded file; every message but the last decoding
// one is shown here.
HDIB ReadImage(const FileImage& image, bool& decode_failed) {
  if (!(image.u16(0) == 0x4949 || image.u16(0) == 0x4D4D)) {
    ShowMessage(text::kWrongByteOrder);
    return nullptr;
  }
  FileImage file = image;
  file.setBigEndian(image.u16(0) == 0x4D4D);
  if (file.u16(2) != 42) {
    ShowMessage(text::kWrongIdentifier);
    return nullptr;
  }
  const std::uint32_t ifd = file.u32(4);
  if (ifd == 0) {
    ShowMessage(text::kNoIfd);
    return nullptr;
  }
  if (!file.contains(ifd, 2)) {
    ShowMessage(text::kIfdOutsideFile);
    return nullptr;
  }
  const TagValues tags = ReadDirectory(file, ifd);
  if (!tags.strip_offsets.present || !tags.strip_byte_counts.present) {
    ShowMessage(text::kNoDataArea);
    return nullptr;
  }
  PictureFormat format;
  if (!Supported(tags) || !ChooseFormat(file, tags, format)) return nullptr;

  const unsigned colors = format.bit_count < 24 ? 1u << format.bit_count : 0;
  const std::uint64_t stride = (std::uint64_t{format.bit_count} * tags.width + 31) / 32 * 4;
  const std::uint64_t image_size = stride * tags.length;
  HDIB dib = image_size <= std::numeric_limits<DWORD>::max()
                 ? GlobalAlloc(GHND, static_cast<std::size_t>(sizeof(BITMAPINFOHEADER) + 4 * colors + image_size))
                 : nullptr;
  if (dib == nullptr) {
    ShowMessage(text::kNoMemoryForDib);
    return nullptr;
  }
  ShowWaitCursor();
  auto* base = static_cast<std::uint8_t*>(GlobalLock(dib));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = static_cast<LONG>(tags.width);
  header.biHeight = static_cast<LONG>(tags.length);
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(format.bit_count);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(image_size);
  header.biClrUsed = colors;
  SetResolution(header, tags);
  std::memcpy(base, &header, sizeof header);
  auto* table = reinterpret_cast<RGBQUAD*>(base + sizeof header);
  FillColorTable(table, colors, file, tags, format.table);

  decode_failed = !DecodeStrips(file, tags, format.bit_count, base + sizeof header + 4 * colors,
                                static_cast<std::size_t>(stride));
  GlobalUnlock(dib);
  return dib;
}

}  // namespace

}  // namespace korva::tif

using namespace korva::tif;

extern "C" BOOL ConvertIsTIFFile(const char* path) {
  File file(path ? std::fopen(path, "rb") : nullptr);
  std::uint8_t header[8];
  if (!file || std::fread(header, 1, sizeof header, file.get()) < sizeof header) return FALSE;
  FileImage image(header, sizeof header);
  const std::uint16_t order = image.u16(0);
  if (order != 0x4949 && order != 0x4D4D) return FALSE;
  image.setBigEndian(order == 0x4D4D);
  return image.u16(2) == 42 ? TRUE : FALSE;
}

extern "C" HDIB ConvertTIFtoDIB(const char* path) {
  bool decode_failed = false;
  HDIB dib;
  {
    FileBytes file;
    if (!file.Load(path)) return nullptr;
    dib = ReadImage(file.Image(), decode_failed);
  }
  if (dib == nullptr) return nullptr;
  korva::ShowArrowCursor();
  if (decode_failed) {
    ShowMessage(text::kDecodeError);
    GlobalFree(dib);
    return nullptr;
  }
  return dib;
}
