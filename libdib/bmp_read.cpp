// Reading BMP files: the 40-byte Windows header and the 12-byte OS/2 core
// header, uncompressed, bit-field and RLE pictures.
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "korva/dib.h"
#include "libdib/dib_layout.h"
#include "libdib/file.h"
#include "libdib/report.h"

using korva::dib::File;
using korva::dib::kHeaderSize;
using korva::dib::kMaskBytes;
using korva::dib::Report;

namespace {

constexpr WORD kBmpType = 0x4D42;  // "BM"
constexpr DWORD kCoreHeaderSize = sizeof(BITMAPCOREHEADER);

struct HeaderBlock {
  HDIB block;                 // header, colour table and masks
  std::uint64_t pixel_bytes;  // what the file is to supply behind them
  bool top_down;              // rows stored top row first in the file
};

BITMAPINFOHEADER FromCoreHeader(const BYTE* bytes) {
  BITMAPCOREHEADER core;
  std::memcpy(&core, bytes, sizeof core);
  return {DWORD(kHeaderSize), LONG(core.bcWidth), LONG(core.bcHeight), core.bcPlanes, core.bcBitCount, BI_RGB, 0,
          korva::dib::kDefaultPelsPerMeter, korva::dib::kDefaultPelsPerMeter, 0, 0};
}

// An OS/2 table has 3-byte entries (blue, green, red); widened from the
// last entry down so that the move never overwrites an unread one.
void WidenCoreTable(BYTE* table, DWORD count) {
  for (DWORD i = count; i-- > 0;) {
    std::memmove(table + 4 * std::uint64_t(i), table + 3 * std::uint64_t(i), 3);
    table[4 * std::uint64_t(i) + 3] = 0;
  }
}

// The information header, a core header turned into a Windows one; the
// file is left right behind the header as it stands in the file.
std::optional<BITMAPINFOHEADER> ReadInformationHeader(File& file, bool& core) {
  BYTE raw[sizeof(BITMAPINFOHEADER)];
  if (file.read(raw, sizeof raw) != sizeof raw) {
    Report("ReadDIBInfo: Fehler beim Lesen des DIB-Informationsblocks!");
    return std::nullopt;
  }
  BITMAPINFOHEADER header;
  std::memcpy(&header, raw, sizeof header);
  core = header.biSize == kCoreHeaderSize;
  if (core) {
    header = FromCoreHeader(raw);
    file.seekBy(-std::int64_t(sizeof raw - kCoreHeaderSize));
  }
  // Beyond the header size, a negative width and top-down rows of anything
  // but plain or bit-field pixels describe no picture this library can hold.
  const bool uncompressed = header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS;
  if (header.biSize != kHeaderSize || !korva::dib::LayoutOf(header) || (header.biHeight < 0 && !uncompressed)) {
    Report("ReadDIBInfo: Unbekanntes DIB-Format!");
    return std::nullopt;
  }
  return header;
}

// A block of the header, the colour table and the masks, read from the file.
HDIB ReadHeaderBlock(File& file, const BITMAPINFOHEADER& header, const korva::dib::Layout& layout, bool core) {
  const std::uint64_t masks = header.biCompression == BI_BITFIELDS ? kMaskBytes : 0;
  const std::uint64_t table_in_file = (core ? 3 : 4) * layout.colours;
  if (table_in_file + masks > file.remaining()) {
    Report("ReadDIBInfo: Fehler beim Lesen des DIB-Informationsblocks!");
    return nullptr;
  }
  HDIB block = GlobalAlloc(GHND, std::size_t(layout.bits_offset));
  if (block == nullptr) {
    Report("ReadDIBInfo: Zu wenig Speicher für DIB vorhanden!");
    return nullptr;
  }
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  std::memcpy(bytes, &header, sizeof header);
  const bool complete = file.read(bytes + kHeaderSize, table_in_file) == table_in_file &&
                        file.read(bytes + kHeaderSize + 4 * layout.colours, masks) == masks;
  if (complete && core) WidenCoreTable(bytes + kHeaderSize, DWORD(layout.colours));
  GlobalUnlock(block);
  if (!complete) {
    GlobalFree(block);
    Report("ReadDIBInfo: Fehler beim Lesen des DIB-Informationsblocks!");
    return nullptr;
  }
  return block;
}

// Reads the file header, the information header, the colour table and the
// masks, and leaves the file at the first byte of the pixel data.
std::optional<HeaderBlock> ReadDIBInfo(File& file) {
  if (!file.isOpen()) {
    Report("ReadDIBInfo: Keine Gültige Dateihandle vorhanden!");
    return std::nullopt;
  }
  BITMAPFILEHEADER file_header;
  if (file.read(&file_header, sizeof file_header) != sizeof file_header) {
    Report("ReadDIBInfo: Fehler beim Lesen des BMP-Dateikopfs!");
    return std::nullopt;
  }
  if (file_header.bfType != kBmpType) {
    Report("ReadDIBInfo: Keine gültige BMP-Datei!");
    return std::nullopt;
  }
  bool core = false;
  auto header = ReadInformationHeader(file, core);
  if (!header) return std::nullopt;

  const auto layout = *korva::dib::LayoutOf(*header);
  const bool top_down = header->biHeight < 0;
  header->biHeight = LONG(layout.height);
  // The header's own image size is trusted only for compressed data.
  const bool uncompressed = header->biCompression == BI_RGB || header->biCompression == BI_BITFIELDS;
  if (header->biSizeImage == 0 || uncompressed) header->biSizeImage = DWORD(layout.image_bytes);
  if (header->biClrUsed == 0) header->biClrUsed = DWORD(layout.colours);
  HDIB block = ReadHeaderBlock(file, *header, layout, core);
  if (block == nullptr) return std::nullopt;

  if (file_header.bfOffBits != 0) file.seekTo(file_header.bfOffBits);
  std::uint64_t pixel_bytes = uncompressed ? layout.image_bytes : header->biSizeImage;
  if (!uncompressed && pixel_bytes > file.remaining()) {
    // A compressed stream is only as long as the file that carries it.
    pixel_bytes = file.remaining();
    static_cast<BITMAPINFOHEADER*>(GlobalLock(block))->biSizeImage = DWORD(pixel_bytes);
    GlobalUnlock(block);
  }
  return HeaderBlock{block, pixel_bytes, top_down};
}

void FlipRows(BYTE* rows, std::uint64_t stride, std::uint64_t height) {
  if (stride == 0) return;
  std::vector<BYTE> spare(stride);
  for (std::uint64_t top = 0, bottom = height; top + 1 < bottom; ++top) {
    --bottom;
    std::memcpy(spare.data(), rows + top * stride, stride);
    std::memcpy(rows + top * stride, rows + bottom * stride, stride);
    std::memcpy(rows + bottom * stride, spare.data(), stride);
  }
}

}  // namespace

extern "C" {

BOOL IsBMPFile(const char* path) {
  File file(path, File::Mode::Read);
  if (!file.isOpen()) return FALSE;
  BITMAPFILEHEADER file_header;
  if (file.read(&file_header, sizeof file_header) != sizeof file_header || file_header.bfType != kBmpType)
    return FALSE;
  BITMAPINFOHEADER header;
  if (file.read(&header, sizeof header) != sizeof header) return FALSE;
  return header.biSize == kHeaderSize || header.biSize == kCoreHeaderSize ? TRUE : FALSE;
}

HDIB ReadDIB(const char* path) {
  if (path == nullptr) {
    Report("ReadDIB: Keine Dateiname vorhanden!");
    return nullptr;
  }
  File file(path, File::Mode::Read);
  if (!file.isOpen()) {
    Report("ReadDIB: Fehler beim Öffnen der Datei!");
    return nullptr;
  }
  const auto info = ReadDIBInfo(file);
  if (!info) {
    Report("ReadDIB: Fehler beim Lesen der BMP-Datei!");
    return nullptr;
  }
  const std::uint64_t bits_offset = GlobalSize(info->block);
  if (info->pixel_bytes > std::numeric_limits<DWORD>::max() ||
      GlobalReAlloc(info->block, std::size_t(bits_offset + info->pixel_bytes), GHND) == nullptr) {
    GlobalFree(info->block);
    Report("ReadDIB: Zu wenig Speicher für DIB vorhanden!");
    return nullptr;
  }
  auto* bytes = static_cast<BYTE*>(GlobalLock(info->block));
  {
    // A short file leaves the rest of the pixels zero.
    korva::dib::WaitCursor wait;
    file.read(bytes + bits_offset, info->pixel_bytes);
  }
  if (info->top_down) {
    const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    FlipRows(bytes + bits_offset, korva::dib::Stride(std::uint64_t(header.biWidth), header.biBitCount),
             std::uint64_t(header.biHeight));
  }
  GlobalUnlock(info->block);
  return info->block;
}

}  // extern "C"
