// ConvertDIBtoPCX and ConvertDIBtoPCXEx: DIBs into PCX files.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "korva/dib.h"
#include "libpcx/dialogs.h"
#include "libpcx/file.h"
#include "libpcx/library.h"
#include "libpcx/pcx_format.h"
#include "libpcx/planes.h"
#include "libpcx/rle.h"
#include "platform/global_memory.h"

namespace korva::pcx {

namespace {

constexpr int kLargestSide = 65536;  // the window fields are 16 bits wide

struct DibFacts {
  DWORD size = 0;
  DWORD compression = 0;
  WORD bit_count = 0;
};

// The header fields the writer decides by; a block too small for a header
// has none.
bool dib_facts(HDIB dib, DibFacts& facts) {
  if (dib == nullptr || GlobalSize(dib) < sizeof(BITMAPINFOHEADER)) return false;
  GlobalLockGuard<BITMAPINFOHEADER> info(dib);
  facts = DibFacts{info->biSize, info->biCompression, info->biBitCount};
  return true;
}

// Brings an RLE, 16- or 32-bit DIB to one the writer takes as it is; the
// intermediate DIBs go into the two holders. Null after a message.
HDIB normalise(HDIB dib, const DibFacts& facts, GlobalHandle& unpacked, GlobalHandle& widened) {
  HDIB source = dib;
  if (facts.compression == BI_RLE8 || facts.compression == BI_RLE4) {
    unpacked.reset(RLEtoDIB(source));
    if (!unpacked) {
      Report("Fehler in RLE-Bitmap!");
      return nullptr;
    }
    source = unpacked.get();
  }
  DibFacts now;
  dib_facts(source, now);
  const bool sixteen = now.bit_count == 16;
  if (sixteen || now.bit_count == 32) {
    widened.reset(sixteen ? DIB16To24(source) : DIB32To24(source));
    if (!widened) {
      Report(sixteen ? "Fehler in 16-Bit-DIB!" : "Fehler in 32-Bit-DIB!");
      return nullptr;
    }
    source = widened.get();
  }
  return source;
}

// A locked, uncompressed DIB of 1, 4, 8 or 24 bits whose rows all lie in
// its block.
struct Picture {
  const RGBQUAD* colors = nullptr;
  DWORD color_count = 0;
  int width = 0;
  int height = 0;
  int bit_count = 0;
  std::size_t stride = 0;
  const BYTE* bits = nullptr;
  bool bottom_up = true;

  // Row 0 is the top of the picture.
  const BYTE* row(int r) const {
    return bits + static_cast<std::size_t>(bottom_up ? height - 1 - r : r) * stride;
  }
};

bool describe(const GlobalLockGuard<BYTE>& block, Picture& p) {
  const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(block.get());
  p.bit_count = info->biBitCount;
  p.width = info->biWidth;
  p.bottom_up = info->biHeight >= 0;
  const std::int64_t height = info->biHeight < 0 ? -static_cast<std::int64_t>(info->biHeight) : info->biHeight;
  if (p.bit_count != 1 && p.bit_count != 4 && p.bit_count != 8 && p.bit_count != 24) return false;
  if (info->biCompression != BI_RGB && info->biCompression != BI_BITFIELDS) return false;
  if (p.width < 1 || p.width > kLargestSide || height < 1 || height > kLargestSide) return false;
  p.height = static_cast<int>(height);
  p.stride = (static_cast<std::size_t>(p.bit_count) * p.width + 31) / 32 * 4;
  p.color_count = GetColorsInPalette(block.get());
  p.colors = reinterpret_cast<const RGBQUAD*>(block.get() + sizeof(BITMAPINFOHEADER));
  p.bits = GetDIBBits(block.get());
  // A header may claim a colour table or rows that its block does not hold.
  const std::uint64_t offset =
      reinterpret_cast<std::uintptr_t>(p.bits) - reinterpret_cast<std::uintptr_t>(block.get());
  return offset >= sizeof(BITMAPINFOHEADER) + 4ull * p.color_count &&
         offset + static_cast<std::uint64_t>(p.stride) * p.height <= block.size();
}

Header header_for(const Picture& p, const PCXStruct& options) {
  Header h;
  h.version = options.bPCXVersion;
  h.encoding = options.dwRLE != 0 ? 1 : 0;
  h.bits_per_pixel = p.bit_count < 8 ? 1 : 8;
  h.planes = static_cast<BYTE>(p.bit_count == 4 ? 4 : p.bit_count == 24 ? 3 : 1);
  h.xmax = static_cast<WORD>(p.width - 1);
  h.ymax = static_cast<WORD>(p.height - 1);
  h.hres = 640;
  h.vres = 480;
  // Always even: a multiple of 16 pixels for 1 and 4 bits, of 2 for 8 and 24.
  h.bytes_per_line = static_cast<WORD>(p.bit_count < 8 ? (p.width + 15) / 16 * 2 : (p.width + 1) / 2 * 2);
  h.palette_info = 1;
  if (p.bit_count < 8) {
    const DWORD n = std::min<DWORD>(p.color_count, 16);
    for (DWORD i = 0; i < n; ++i) {
      h.colormap[3 * i] = p.colors[i].rgbRed;
      h.colormap[3 * i + 1] = p.colors[i].rgbGreen;
      h.colormap[3 * i + 2] = p.colors[i].rgbBlue;
    }
  }
  return h;
}

bool write_all(std::FILE* file, const void* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, file) == count) return true;
  Report("Fehler beim Schreiben der PCX-Bilddaten!");
  return false;
}

// The scan lines of the picture, top first, each planes x L bytes. Only
// the picture's own lines: readers that expect the 256-colour table right
// behind the last one would take the colours from any line beyond it. Null
// after a message.
HGLOBAL gather_planes(const Picture& p, const Header& h, ProgressDialog& progress) {
  const std::size_t line = h.bytes_per_line;
  const std::size_t scan = h.planes * line;
  HGLOBAL block = GlobalAlloc(GHND, static_cast<std::size_t>(p.height) * scan);
  if (block == nullptr) {
    Report("Zu wenig Speicher für PCX-Bitmap vorhanden");
    return nullptr;
  }
  GlobalLockGuard<BYTE> buffer(block);
  const UINT share = h.isRLE() ? 50 : 100;
  for (int r = 0; r < p.height; ++r) {
    BYTE* out = buffer.get() + static_cast<std::size_t>(r) * scan;
    const BYTE* in = p.row(r);
    switch (p.bit_count) {
      case 1:
      case 8: std::memcpy(out, in, line); break;
      case 4: SplitBitPlanes(in, p.width, out, line); break;
      case 24: SplitBytePlanes(in, p.width, out, line); break;
    }
    progress.show(static_cast<UINT>(static_cast<std::uint64_t>(r) * share / p.height));
  }
  return block;
}

// Writes the gathered scan lines, RLE-encoded or as they are.
bool write_planes(std::FILE* file, HGLOBAL planes, std::size_t lines, const Header& h, ProgressDialog& progress) {
  GlobalLockGuard<BYTE> data(planes);
  const std::size_t scan = h.planes * static_cast<std::size_t>(h.bytes_per_line);
  if (!h.isRLE()) return write_all(file, data.get(), lines * scan);

  GlobalHandle encoded_block(GlobalAlloc(GHND, 2 * lines * scan));
  if (!encoded_block) {
    Report("Zu wenig Speicher für die Dekomprimierung vorhanden!");
    return false;
  }
  GlobalLockGuard<BYTE> encoded(encoded_block.get());
  std::size_t length = 0;
  for (std::size_t n = 0; n < lines; ++n) {
    length += EncodeLine(data.get() + n * scan, scan, encoded.get() + length);
    progress.show(static_cast<UINT>(50 + 50 * n / lines));
  }
  return write_all(file, encoded.get(), length);
}

bool write_trailing_colors(std::FILE* file, const Picture& p) {
  BYTE palette[kPaletteSize] = {kPaletteMark};
  const DWORD n = std::min<DWORD>(p.color_count, 256);
  for (DWORD i = 0; i < n; ++i) {
    palette[1 + 3 * i] = p.colors[i].rgbRed;
    palette[2 + 3 * i] = p.colors[i].rgbGreen;
    palette[3 + 3 * i] = p.colors[i].rgbBlue;
  }
  return write_all(file, palette, sizeof palette);
}

BOOL write_pcx(const char* path, HDIB dib, const PCXStruct& options) {
  DibFacts facts;
  if (!dib_facts(dib, facts)) {
    Report("Keine DIB vorhanden!");
    return 0;
  }
  ProgressDialog progress;
  File file(path, "wb");
  if (!file) {
    Report("PCX-Datei konnte nicht erzeugt werden!");
    return 0;
  }
  if (facts.size != sizeof(BITMAPINFOHEADER)) {
    Report("Keine Unterstützung für OS/2-Bitmap!");
    return 0;
  }
  GlobalHandle unpacked, widened;
  HDIB source = normalise(dib, facts, unpacked, widened);
  if (source == nullptr) return 0;

  GlobalLockGuard<BYTE> block(source);
  Picture picture;
  if (!describe(block, picture)) {
    Report("Unbekanntes Farbformat in DIB!");
    return 0;
  }
  const Header h = header_for(picture, options);
  BYTE header_bytes[kHeaderSize];
  SerializeHeader(h, header_bytes);
  WaitCursor wait;
  if (!write_all(file.get(), header_bytes, sizeof header_bytes)) return 0;

  GlobalHandle planes(gather_planes(picture, h, progress));
  if (!planes || !write_planes(file.get(), planes.get(), picture.height, h, progress)) return 0;
  if (picture.bit_count == 8 && !write_trailing_colors(file.get(), picture)) return 0;
  // Written bytes may still sit in the stream's buffer: a full disk shows
  // only now.
  if (!file.close()) {
    Report("Fehler beim Schreiben der PCX-Bilddaten!");
    return 0;
  }
  return 1;
}

}  // namespace

}  // namespace korva::pcx

extern "C" BOOL ConvertDIBtoPCXEx(const char* path, HDIB dib, const PCXStruct* options) {
  using namespace korva::pcx;
  return write_pcx(path, dib, options != nullptr ? *options : ModuleOptions());
}

extern "C" BOOL ConvertDIBtoPCX(const char* path, HDIB dib) {
  using namespace korva::pcx;
  DibFacts facts;
  if (!dib_facts(dib, facts)) {
    Report("Keine DIB vorhanden!");
    return 0;
  }
  PCXStruct& options = ModuleOptions();
  options.wVersion = PCX_LIBRARY_VERSION;
  options.bPCXVersion = PCX_FILE_VERSION;
  options.dwBitCount = facts.bit_count;
  if (RunOptionsDialog() == 0) return 0;
  return ConvertDIBtoPCXEx(path, dib, &options);
}
