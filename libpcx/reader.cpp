// ConvertIsPCXFile and ConvertPCXtoDIB: PCX and SCR files into DIBs.
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "libpcx/file.h"
#include "libpcx/library.h"
#include "libpcx/pcx_format.h"
#include "libpcx/planes.h"
#include "libpcx/rle.h"
#include "platform/global_memory.h"

namespace korva::pcx {

namespace {

constexpr LONG kPelsPerMeter = 2953;  // 75 dots per inch; PCX resolutions are not used

bool is_known_format(const Header& h) {
  switch (h.bitCount()) {
    case 4:
      if (h.bits_per_pixel == 1 && h.planes == 4) return true;
      Report("Unbekanntes 4-Bit-Format der PCX-Datei");
      return false;
    case 8:
      if (h.bits_per_pixel == 8 && h.planes == 1) return true;
      Report("Unbekanntes 8-Bit-Format der PCX-Datei");
      return false;
    case 24:
      if (h.bits_per_pixel == 8 && h.planes == 3) return true;
      Report("Unbekanntes 24-Bit-Format der PCX-Datei");
      return false;
    default:
      return true;
  }
}

// Scan lines from the top of the picture into DIB rows from the bottom.
// False after the format's own message, if any.
bool decode(const Header& h, const BYTE* data, std::size_t size, BYTE* bits, std::size_t dib_stride) {
  if (!is_known_format(h)) return false;
  const std::size_t used = PlaneLineBytes(h.bits_per_pixel, h.width());
  // SCR files have no padding; a PCX line shorter than its pixels need
  // cannot be placed, whatever a reader made of it.
  const std::size_t line = h.isSCR() ? used : h.bytes_per_line;
  if (line < used) return false;

  const std::size_t planes = h.planes;
  GlobalHandle scratch_block(GlobalAlloc(GHND, planes * used));
  if (!scratch_block) {
    Report("Zu wenig Speicher für die Dekomprimierung vorhanden!");
    return false;
  }
  GlobalLockGuard<BYTE> scratch(scratch_block.get());

  LineSource source(data, size, h.isRLE());
  const int width = h.width();
  const int height = h.height();
  const bool direct = planes == 1;  // 1 and 8 bits: the plane line is the row
  for (int r = 0; r < height; ++r) {
    BYTE* row = bits + static_cast<std::size_t>(height - 1 - r) * dib_stride;
    for (std::size_t k = 0; k < planes; ++k) {
      source.read(direct ? row : scratch.get() + k * used, used);
      source.skip(line - used);
    }
    if (h.bitCount() == 4) CombineBitPlanes(scratch.get(), used, width, row);
    if (h.bitCount() == 24) InterleaveBytePlanes(scratch.get(), used, width, row);
  }
  return true;
}

// The colour table of 1- and 4-bit pictures: from the header, a useless
// two-colour table made black and white, the built-in table for 16-colour
// pictures of version 3. (The built-in table is an EGA palette: its first
// two entries, black and dark blue, would make a monochrome picture wrong.)
void header_colors(const Header& h, int count, RGBQUAD* table) {
  for (int i = 0; i < count; ++i) {
    table[i] = RGBQUAD{h.colormap[3 * i + 2], h.colormap[3 * i + 1], h.colormap[3 * i], 0};
  }
  if (count == 2 && std::memcmp(&table[0], &table[1], sizeof(RGBQUAD)) == 0) {
    table[0] = RGBQUAD{0, 0, 0, 0};
    table[1] = RGBQUAD{255, 255, 255, 0};
  }
  if (h.version == 3 && count == 16) {
    for (int i = 0; i < count; ++i) table[i] = kBuiltInColors[i];
  }
}

// The 256-colour table at the end of the file; false after its message.
bool trailing_colors(std::FILE* file, off_t file_size, RGBQUAD* table) {
  BYTE palette[kPaletteSize];
  if (fseeko(file, file_size - static_cast<off_t>(kPaletteSize), SEEK_SET) != 0 ||
      std::fread(palette, 1, 1, file) != 1) {
    Report("Fehler beim Lesen der PCX-Datei!");
    return false;
  }
  if (palette[0] != kPaletteMark) {
    Report("Kennung der Farbpalette ist fehlerhaft!");
    return false;
  }
  if (std::fread(palette + 1, 1, kPaletteSize - 1, file) != kPaletteSize - 1) {
    Report("Fehler beim Lesen der PCX-Datei!");
    return false;
  }
  for (int i = 0; i < 256; ++i) {
    const BYTE* rgb = palette + 1 + 3 * i;
    table[i] = RGBQUAD{rgb[2], rgb[1], rgb[0], 0};
  }
  return true;
}

HDIB read_pcx(const char* path) {
  File file(path, "rb");
  if (!file) {
    Report("PCX-Datei nicht lesbar!");
    return nullptr;
  }
  BYTE header_bytes[kHeaderSize];
  if (std::fread(header_bytes, 1, kHeaderSize, file.get()) != kHeaderSize) {
    Report("Fehler beim Lesen der PCX-Datei!");
    return nullptr;
  }
  const Header h = ParseHeader(header_bytes);
  if (h.manufacturer != kManufacturerPCX && h.manufacturer != kManufacturerSCR) {
    Report("Keine PCX- oder SCR-Datei!");
    return nullptr;
  }

  // The data area runs from the header to the end of the file, or to the
  // colour table of an 8-bit picture.
  const int bit_count = h.bitCount();
  const off_t tail = bit_count == 8 ? static_cast<off_t>(kPaletteSize) : 0;
  const off_t file_size = fseeko(file.get(), 0, SEEK_END) == 0 ? ftello(file.get()) : -1;
  if (file_size < static_cast<off_t>(kHeaderSize) + tail) {
    Report("Fehler beim Lesen der PCX-Datei!");
    return nullptr;
  }
  const auto data_size = static_cast<std::size_t>(file_size - static_cast<off_t>(kHeaderSize) - tail);
  GlobalHandle data_block(GlobalAlloc(GHND, data_size));
  if (!data_block) {
    Report("Zu wenig Speicher für Bitmap vorhanden!");
    return nullptr;
  }
  GlobalLockGuard<BYTE> data(data_block.get());
  if (fseeko(file.get(), static_cast<off_t>(kHeaderSize), SEEK_SET) != 0 ||
      std::fread(data.get(), 1, data_size, file.get()) != data_size) {
    Report("Fehler beim Lesen der PCX-Datei!");
    return nullptr;
  }

  if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24) {
    Report("Falsches Farbformat in der PCX-Datei!");
    return nullptr;
  }
  const int width = h.width();
  const int height = h.height();
  if (width <= 0 || height <= 0) {
    Report("Fehler beim Dekodieren der PCX-Datei!");
    return nullptr;
  }

  const int colors = bit_count == 24 ? 0 : 1 << bit_count;
  const std::uint64_t stride = (static_cast<std::uint64_t>(bit_count) * width + 31) / 32 * 4;
  const std::uint64_t image_size = stride * static_cast<std::uint64_t>(height);
  const std::uint64_t dib_size = sizeof(BITMAPINFOHEADER) + 4 * colors + image_size;
  GlobalHandle dib_block(image_size <= UINT32_MAX ? GlobalAlloc(GHND, dib_size) : nullptr);
  if (!dib_block) {
    Report("Zu wenig Speicher für DIB vorhanden!");
    return nullptr;
  }
  bool decoded = false;
  {
    WaitCursor wait;
    GlobalLockGuard<BYTE> dib(dib_block.get());
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(dib.get());
    *info = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                             width,
                             height,
                             1,
                             static_cast<WORD>(bit_count),
                             BI_RGB,
                             static_cast<DWORD>(image_size),
                             kPelsPerMeter,
                             kPelsPerMeter,
                             static_cast<DWORD>(colors),
                             bit_count == 8 ? 256u : 0u};
    auto* table = reinterpret_cast<RGBQUAD*>(dib.get() + sizeof(BITMAPINFOHEADER));
    if (bit_count == 8) {
      if (!trailing_colors(file.get(), file_size, table)) return nullptr;
    } else if (colors != 0) {
      header_colors(h, colors, table);
    }
    BYTE* bits = dib.get() + sizeof(BITMAPINFOHEADER) + 4 * colors;
    decoded = decode(h, data.get(), data_size, bits, stride);
  }
  if (!decoded) {
    Report("Fehler beim Dekodieren der PCX-Datei!");
    return nullptr;
  }
  return dib_block.release();
}

}  // namespace

}  // namespace korva::pcx

extern "C" HDIB ConvertPCXtoDIB(const char* path) { return korva::pcx::read_pcx(path); }

extern "C" BOOL ConvertIsPCXFile(const char* path) {
  using namespace korva::pcx;
  File file(path, "rb");
  BYTE header[kHeaderSize];
  if (!file || std::fread(header, 1, kHeaderSize, file.get()) != kHeaderSize) return 0;
  return header[0] == kManufacturerPCX || header[0] == kManufacturerSCR ? 1 : 0;
}
