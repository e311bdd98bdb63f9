/*
 * Emulates GDI palettes, device contexts and device-dependent bitmaps. A bitmap is stored as
 * top-down rows of 32-bit 0x00RRGGBB values. CreateDIBitmap decodes a DIB of any supported depth
 * into those values. GetDIBits encodes them back, taking the colour table for indexed depths from
 * the palette selected into the device context and mapping each pixel to its nearest table entry.
 * A device context holds only its selected palette and starts with the shared stock palette.
 * g_live counts non-stock objects so leaks can be checked.
 */
#include "platform/gdi.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/global_memory.h"

struct KorvaGdiObject {
  enum class Kind { Palette, Bitmap };
  explicit KorvaGdiObject(Kind k) : kind(k) {}
  Kind kind;
  // Stock objects are shared and never freed: DeleteObject returns TRUE without touching them.
  bool stock = false;
  std::vector<PALETTEENTRY> entries;  // palette
  LONG width = 0;                     // bitmap, rows top down
  LONG height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
};

struct KorvaDeviceContext {
  HPALETTE palette;
};

namespace {

// Raised when CreatePalette or CreateDIBitmap succeeds and lowered by DeleteObject. The stock
// palette and device contexts are not counted.
std::atomic<std::size_t> g_live{0};

// 16 VGA colours, a 6 x 6 x 6 colour cube and a grey ramp.
std::vector<PALETTEENTRY> DefaultPaletteEntries() {
  // 16 + 6 * 6 * 6 + 24 = 256 entries; the grey ramp runs 8, 18, ... 238 in steps of 10.
  static constexpr BYTE kVga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                       {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  std::vector<PALETTEENTRY> entries;
  for (const auto& c : kVga) entries.push_back({c[0], c[1], c[2], 0});
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        entries.push_back({BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
  for (int i = 0; i < 24; ++i) entries.push_back({BYTE(8 + 10 * i), BYTE(8 + 10 * i), BYTE(8 + 10 * i), 0});
  return entries;
}

KorvaGdiObject* DefaultPalette() {
  // Built once on first use and never freed.
  static KorvaGdiObject* const palette = [] {
    auto* p = new KorvaGdiObject(KorvaGdiObject::Kind::Palette);
    p->stock = true;
    p->entries = DefaultPaletteEntries();
    return p;
  }();
  return palette;
}

bool IsBitmap(HGDIOBJ object) { return object != nullptr && object->kind == KorvaGdiObject::Kind::Bitmap; }
bool IsPalette(HGDIOBJ object) { return object != nullptr && object->kind == KorvaGdiObject::Kind::Palette; }

// Rows are padded to whole 32-bit words. Example: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12
// bytes; 10 pixels at 1 bit give 4 bytes.
std::uint64_t Stride(std::uint64_t width, unsigned bits) { return (width * bits + 31) / 32 * 4; }

// RLE and other compressions are refused, so only uncompressed or bitfield DIBs are decoded or
// encoded.
bool SupportedFormat(WORD bits, DWORD compression) {
  switch (compression) {
    case BI_RGB:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_BITFIELDS:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

// A device scales every channel to the full 0..255 range.
BYTE ScaledChannel(DWORD value, DWORD mask) {
  // Example: mask 0x7C00 gives low 10 and top 31, so a field of 16 scales to 16 * 255 / 31 = 131.
  // A field 8 bits wide (top 255) passes unchanged, and wider fields keep their top 8 bits.
  if (mask == 0) return 0;
  const int low = std::countr_zero(mask);
  const DWORD top = mask >> low;
  const DWORD v = (value & mask) >> low;
  return top >= 255 ? BYTE(v >> (std::bit_width(top) - 8)) : BYTE(v * 255 / top);
}

std::uint32_t Rgb32(BYTE r, BYTE g, BYTE b) { return (DWORD(r) << 16) | (DWORD(g) << 8) | b; }

std::uint32_t DecodePixel(const BYTE* row, LONG x, WORD bits, const DWORD masks[3], const RGBQUAD* table,
                          DWORD table_size) {
  DWORD index = 0;
  switch (bits) {
    case 1:
      // One-bit and four-bit pixels take the most significant bits of a byte first.
      index = (row[x / 8] >> (7 - x % 8)) & 1;
      break;
    case 4:
      index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
      break;
    case 8:
      index = row[x];
      break;
    case 16: {
      const DWORD v = row[2 * x] | (row[2 * x + 1] << 8);
      return Rgb32(ScaledChannel(v, masks[0]), ScaledChannel(v, masks[1]), ScaledChannel(v, masks[2]));
    }
    case 24:
      // 24-bit DIB pixels are stored blue, green, red.
      return Rgb32(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    // Only 32 bits reach here, since SupportedFormat has already filtered the depth.
    default: {
      DWORD v;
      std::memcpy(&v, row + 4 * x, 4);
      return Rgb32(ScaledChannel(v, masks[0]), ScaledChannel(v, masks[1]), ScaledChannel(v, masks[2]));
    }
  }
  // An index past the colour table decodes as black.
  if (index >= table_size) return 0;
  return Rgb32(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue);
}

void DefaultMasks(WORD bits, DWORD masks[3]) {
  if (bits == 16) {
    // Without BI_BITFIELDS, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8.
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
}

// Turns device pixels back into colour-table indices.
class NearestColour {
 public:
  // Holds a reference, so the table must outlive this object; the cache lives only as long as one
  // GetDIBits call.
  explicit NearestColour(const std::vector<RGBQUAD>& table) : table_(table) {}
  BYTE operator()(std::uint32_t rgb) {
    auto found = cache_.find(rgb);
    if (found != cache_.end()) return found->second;
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int best = 0;
    long best_distance = -1;
    for (std::size_t i = 0; i < table_.size(); ++i) {
      const int dr = r - table_[i].rgbRed, dg = g - table_[i].rgbGreen, db = b - table_[i].rgbBlue;
      const long distance = long(dr) * dr + long(dg) * dg + long(db) * db;
      // Squared RGB distance; the strict comparison lets the lowest index win a tie, and an empty
      // table yields index 0.
      if (best_distance < 0 || distance < best_distance) best = int(i), best_distance = distance;
    }
    cache_.emplace(rgb, BYTE(best));
    return BYTE(best);
  }

 private:
  const std::vector<RGBQUAD>& table_;
  std::unordered_map<std::uint32_t, BYTE> cache_;
};

std::vector<RGBQUAD> ColourTable(WORD bits, HPALETTE palette) {
  // One-bit bitmaps are always black and white, whatever palette is selected.
  if (bits == 1) return {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::vector<RGBQUAD> table(std::size_t{1} << bits, RGBQUAD{0, 0, 0, 0});
  const auto& entries = palette->entries;
  // Palette entries past 2^bits are dropped and missing ones stay black; the channels are
  // reordered into RGBQUAD's blue-first layout.
  for (std::size_t i = 0; i < table.size() && i < entries.size(); ++i)
    table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  return table;
}

void EncodeRow(const std::uint32_t* pixels, LONG width, WORD bits, DWORD compression, NearestColour& nearest,
               BYTE* out) {
  for (LONG x = 0; x < width; ++x) {
    const std::uint32_t p = pixels[x];
    const BYTE r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    switch (bits) {
      case 1:
      case 4:
      case 8: {
        const BYTE index = nearest(p);
        const int per_byte = 8 / bits;
        // Example: 4 bits per pixel, x 1 gives per_byte 2 and shift 8 - 4 * 2 = 0, the low nibble;
        // x 0 gives shift 4. Because the bits are ORed in, out must be zeroed first.
        const int shift = 8 - bits * (1 + x % per_byte);
        out[x / per_byte] |= BYTE(index << shift);
        break;
      }
      case 16: {
        // BI_BITFIELDS writes 5-6-5, matching the masks GetDIBits emits; plain BI_RGB writes
        // 5-5-5, matching DefaultMasks.
        const WORD v = compression == BI_BITFIELDS ? WORD(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
                                                   : WORD(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        out[2 * x] = BYTE(v & 0xFF);
        out[2 * x + 1] = BYTE(v >> 8);
        break;
      }
      case 24:
        out[3 * x] = b, out[3 * x + 1] = g, out[3 * x + 2] = r;
        break;
      default:
        // Copies the device value in host byte order.
        std::memcpy(out + 4 * x, &p, 4);
        break;
    }
  }
}

}  // namespace

// DEFAULT_PALETTE is the only stock object; any other index yields null.
HGDIOBJ GetStockObject(int index) { return index == DEFAULT_PALETTE ? DefaultPalette() : nullptr; }

BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return FALSE;
  if (object->stock) return TRUE;
  delete object;
  --g_live;
  return TRUE;
}

int GetObject(HGDIOBJ object, int buffer_size, void* buffer) {
  if (object == nullptr || buffer == nullptr) return 0;
  if (IsPalette(object)) {
    // For a palette only the entry count is reported, as a WORD.
    if (buffer_size < int(sizeof(WORD))) return 0;
    const WORD count = WORD(object->entries.size());
    std::memcpy(buffer, &count, sizeof count);
    return sizeof count;
  }
  if (buffer_size < int(sizeof(BITMAP))) return 0;
  // Every bitmap reports 32 bits per pixel, a stride of width * 4 and no bits pointer.
  BITMAP bm{0, object->width, object->height, object->width * 4, 1, 32, nullptr};
  std::memcpy(buffer, &bm, sizeof bm);
  return sizeof bm;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palNumEntries == 0) return nullptr;
  auto* object = new (std::nothrow) KorvaGdiObject(KorvaGdiObject::Kind::Palette);
  if (object == nullptr) return nullptr;
  object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  ++g_live;
  return object;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!IsPalette(palette)) return 0;
  const std::size_t size = palette->entries.size();
  // A null buffer asks for the palette's size. Otherwise copying starts at start and stops at
  // count or the palette's end.
  if (entries == nullptr) return UINT(size);
  UINT copied = 0;
  for (std::size_t i = start; i < size && copied < count; ++i) entries[copied++] = palette->entries[i];
  return copied;
}

// Every call allocates a new context with the stock palette; ReleaseDC frees it, but not the
// palette it holds.
HDC GetDC(HWND) { return new KorvaDeviceContext{DefaultPalette()}; }

int ReleaseDC(HWND, HDC dc) {
  if (dc == nullptr) return 0;
  delete dc;
  return 1;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  // A non-palette argument leaves the selection unchanged and returns null.
  if (dc == nullptr || !IsPalette(palette)) return nullptr;
  HPALETTE previous = dc->palette;
  dc->palette = palette;
  return previous;
}

UINT RealizePalette(HDC dc) { return dc == nullptr ? 0 : UINT(dc->palette->entries.size()); }

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  // The most negative LONG height is refused because it cannot be negated.
  if (dc == nullptr || header == nullptr || header->biWidth < 0 || header->biHeight == LONG(0x80000000) ||
      usage != DIB_RGB_COLORS)
    return nullptr;
  const std::uint64_t width = std::uint64_t(header->biWidth);
  const std::uint64_t height = header->biHeight < 0 ? std::uint64_t(-std::int64_t(header->biHeight))
                                                    : std::uint64_t(header->biHeight);
  // The 4-byte-per-pixel device copy has to fit under the global allocation limit.
  if (width * height * 4 > korva::GlobalAllocLimit()) return nullptr;
  const bool fill = (init & CBM_INIT) != 0;
  if (fill && (bits == nullptr || info == nullptr ||
               !SupportedFormat(info->bmiHeader.biBitCount, info->bmiHeader.biCompression)))
    return nullptr;

  auto* bitmap = new (std::nothrow) KorvaGdiObject(KorvaGdiObject::Kind::Bitmap);
  if (bitmap == nullptr) return nullptr;
  try {
    bitmap->pixels.assign(width * height, 0);
  } catch (const std::bad_alloc&) {
    delete bitmap;
    return nullptr;
  }
  bitmap->width = LONG(width);
  bitmap->height = LONG(height);
  ++g_live;
  // Without CBM_INIT the pixels stay 0, that is, black.
  if (!fill || width == 0) return bitmap;

  const BITMAPINFOHEADER& h = info->bmiHeader;
  // The colour table, or for BI_BITFIELDS the three channel masks, follows the header directly.
  const auto* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + sizeof h);
  DWORD masks[3];
  if (h.biCompression == BI_BITFIELDS)
    std::memcpy(masks, colours, sizeof masks);
  else
    DefaultMasks(h.biBitCount, masks);
  // Example: an 8-bit DIB with biClrUsed 0 has a 256-entry table; direct-colour depths have none.
  const DWORD table_size = h.biBitCount > 8 ? 0 : (h.biClrUsed != 0 ? h.biClrUsed : 1u << h.biBitCount);
  const std::uint64_t stride = Stride(width, h.biBitCount);
  for (std::uint64_t r = 0; r < height; ++r) {
    const BYTE* row = static_cast<const BYTE*>(bits) + r * stride;
    // A positive height means the DIB's rows run bottom-up. With height 2, source row 0 lands on
    // device row 1.
    const std::uint64_t device_row = h.biHeight > 0 ? height - 1 - r : r;
    std::uint32_t* out = bitmap->pixels.data() + device_row * width;
    for (std::uint64_t x = 0; x < width; ++x)
      out[x] = DecodePixel(row, LONG(x), h.biBitCount, masks, colours, table_size);
  }
  return bitmap;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  if (dc == nullptr || !IsBitmap(bitmap) || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // Query mode: with no bits and biBitCount 0 the caller gets a 32-bit BI_RGB header with a
  // positive height.
  if (bits == nullptr && h.biBitCount == 0) {
    h = {sizeof(BITMAPINFOHEADER), bitmap->width, bitmap->height, 1, 32, BI_RGB,
         DWORD(bitmap->width) * 4 * DWORD(bitmap->height), 0, 0, 0, 0};
    return 1;
  }
  const bool compressed = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
  // RLE output is never produced: with bits null, 8- or 4-bit RLE only reports success, and with
  // bits set SupportedFormat refuses it.
  if (bits == nullptr && compressed) return h.biBitCount == 8 || h.biBitCount == 4 ? 1 : 0;
  if (!SupportedFormat(h.biBitCount, h.biCompression)) return 0;

  const WORD bit_count = h.biBitCount;
  const std::uint64_t stride = Stride(std::uint64_t(bitmap->width), bit_count);
  h.biSizeImage = DWORD(stride * std::uint64_t(bitmap->height));
  auto* behind_header = reinterpret_cast<BYTE*>(info) + sizeof h;
  std::vector<RGBQUAD> table;
  if (bit_count <= 8) {
    table = ColourTable(bit_count, dc->palette);
    // The table or masks are written behind the header even when bits is null, so info needs room
    // for up to 256 RGBQUADs.
    std::memcpy(behind_header, table.data(), table.size() * sizeof(RGBQUAD));
  } else if (h.biCompression == BI_BITFIELDS) {
    const DWORD masks[3] = {bit_count == 16 ? 0xF800u : 0xFF0000u, bit_count == 16 ? 0x07E0u : 0xFF00u,
                            bit_count == 16 ? 0x001Fu : 0xFFu};
    std::memcpy(behind_header, masks, sizeof masks);
  }
  if (bits == nullptr) return 1;

  // The requested size must match the bitmap; the sign of biHeight only chooses the row order.
  if (h.biWidth != bitmap->width || (h.biHeight != bitmap->height && h.biHeight != -bitmap->height)) return 0;
  const UINT height = UINT(bitmap->height);
  if (start >= height) return 0;
  if (lines > height - start) lines = height - start;
  // A zero-width bitmap reports the lines without writing anything.
  if (stride == 0) return int(lines);
  NearestColour nearest(table);
  for (UINT i = 0; i < lines; ++i) {
    const UINT r = start + i;  // counted from the bottom for a positive height
    // With a positive height, output row i is row start + i counted from the bottom of the
    // picture.
    const UINT device_row = h.biHeight > 0 ? height - 1 - r : r;
    BYTE* out = static_cast<BYTE*>(bits) + std::uint64_t(i) * stride;
    std::memset(out, 0, stride);
    EncodeRow(bitmap->pixels.data() + std::uint64_t(device_row) * std::uint64_t(bitmap->width), bitmap->width,
              bit_count, h.biCompression, nearest, out);
  }
  return int(lines);
}

namespace korva {

// Non-zero after all objects have been deleted means a palette or bitmap leaked.
std::size_t LiveGdiObjects() { return g_live.load(); }

}  // namespace korva
