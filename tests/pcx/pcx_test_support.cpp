/*
 * Builds PCX files and 256-colour palettes byte by byte, parses a written header back, creates and
 * fills DIBs in global memory, and reads DIBs, PNM files and command output back as top-down RGB
 * pixels. Dib keeps its block locked for its whole lifetime and writes through Row, SetIndex and
 * SetPixel. DibView locks a handle only while the view lives and reads the same bottom-up layout.
 * Rgb is the common form into which pictures from each source are brought.
 */
#include "pcx_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/global_memory.h"

namespace pcx_test {

namespace {

// Words are stored little-endian, low byte first.
void put_word(Bytes& b, std::size_t at, int value) {
  b[at] = static_cast<BYTE>(value & 0xFF);
  b[at + 1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

int word_at(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

const BITMAPINFOHEADER& info_of(const BYTE* dib) { return *reinterpret_cast<const BITMAPINFOHEADER*>(dib); }

int color_count(const BITMAPINFOHEADER& info) {
  if (info.biClrUsed != 0) return static_cast<int>(info.biClrUsed);
  // Without biClrUsed there are 2^bit count entries below 16 bits (8 bits gives 256) and none at
  // 16 or more.
  return info.biBitCount < 16 ? 1 << info.biBitCount : 0;
}

std::size_t stride_of(const BITMAPINFOHEADER& info) {
  // Rows are padded to 32 bits: width 10 at 24 bits gives (240 + 31) / 32 × 4 = 32 bytes.
  return (static_cast<std::size_t>(info.biBitCount) * info.biWidth + 31) / 32 * 4;
}

// Row y (from the top) of a bottom-up DIB and its colour table.
struct DibView {
  // Locks the block for the view's lifetime; `info` refers into the block, so it is valid only
  // while the view exists.
  explicit DibView(HDIB dib) : dib_(dib), bytes(static_cast<const BYTE*>(GlobalLock(dib))), info(info_of(bytes)) {}
  ~DibView() { GlobalUnlock(dib_); }
  const RGBQUAD* colors() const { return reinterpret_cast<const RGBQUAD*>(bytes + 40); }
  const BYTE* row(int y) const {
    // Skips a fixed 40-byte header and the colour table, then counts rows from the bottom.
    return bytes + 40 + 4 * color_count(info) + (info.biHeight - 1 - y) * stride_of(info);
  }
  int index(int x, int y) const {
    const BYTE* r = row(y);
    switch (info.biBitCount) {
      // Pixels are packed from the most significant bit; at 4 bits an even x takes the high
      // nibble.
      case 1: return (r[x / 8] >> (7 - x % 8)) & 1;
      case 4: return x % 2 == 0 ? r[x / 2] >> 4 : r[x / 2] & 0x0F;
      default: return r[x];
    }
  }

  HDIB dib_;
  const BYTE* bytes;
  const BITMAPINFOHEADER& info;
};

}  // namespace

Bytes PcxFile::bytes() const {
  Bytes b(128, 0);
  b[0] = manufacturer;
  b[1] = version;
  b[2] = encoding;
  b[3] = bits_per_pixel;
  put_word(b, 4, xmin);
  // Stores the last column and row rather than the size: xmin 0 and width 4 give xmax 3. ymin
  // stays zero.
  put_word(b, 8, xmin + width - 1);
  put_word(b, 10, height - 1);
  put_word(b, 12, 72);
  put_word(b, 14, 72);
  std::copy(colormap.begin(), colormap.end(), b.begin() + 16);
  b[65] = planes;
  put_word(b, 66, bytes_per_line);
  put_word(b, 68, 1);
  // The pixel data, then any trailing bytes, follow the 128-byte header.
  b.insert(b.end(), data.begin(), data.end());
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

Bytes Palette256(const std::vector<std::array<BYTE, 3>>& first) {
  // Writes marker byte 12, then 256 RGB triples, 769 bytes in all. Entries past `first` get (i,
  // 255 − i, i / 2), so their reds all differ.
  Bytes b{12};
  for (int i = 0; i < 256; ++i) {
    std::array<BYTE, 3> rgb{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2)};
    if (static_cast<std::size_t>(i) < first.size()) rgb = first[i];
    b.insert(b.end(), rgb.begin(), rgb.end());
  }
  return b;
}

Header ParseHeader(const Bytes& f) {
  // Reads from the first 70 bytes of the file, which must be present.
  Header h{};
  h.manufacturer = f[0];
  h.version = f[1];
  h.encoding = f[2];
  h.bits_per_pixel = f[3];
  h.xmin = word_at(f, 4);
  h.ymin = word_at(f, 6);
  h.xmax = word_at(f, 8);
  h.ymax = word_at(f, 10);
  h.hres = word_at(f, 12);
  h.vres = word_at(f, 14);
  std::copy(f.begin() + 16, f.begin() + 64, h.colormap.begin());
  h.planes = f[65];
  h.bytes_per_line = word_at(f, 66);
  h.palette_info = word_at(f, 68);
  return h;
}

Dib::Dib(int width, int height, int bit_count, std::vector<RGBQUAD> colors) {
  const std::size_t stride = (static_cast<std::size_t>(bit_count) * width + 31) / 32 * 4;
  // The colour table is sized by `colors`, which also becomes biClrUsed, so Row finds the pixels
  // after exactly that many entries.
  const std::size_t size = 40 + 4 * colors.size() + stride * height;
  handle_ = GlobalAlloc(GHND, size);
  // The block stays locked until the destructor unlocks and frees it.
  bytes_ = static_cast<BYTE*>(GlobalLock(handle_));
  auto& info = *reinterpret_cast<BITMAPINFOHEADER*>(bytes_);
  info = BITMAPINFOHEADER{40,   width, height, 1, static_cast<WORD>(bit_count), BI_RGB, static_cast<DWORD>(stride * height),
                          2953, 2953,  static_cast<DWORD>(colors.size()), 0};
  if (!colors.empty()) std::memcpy(bytes_ + 40, colors.data(), 4 * colors.size());
}

Dib::~Dib() {
  GlobalUnlock(handle_);
  GlobalFree(handle_);
}

BYTE* Dib::Row(int y) {
  const auto& info = info_of(bytes_);
  return bytes_ + 40 + 4 * info.biClrUsed + (info.biHeight - 1 - y) * stride_of(info);
}

void Dib::SetIndex(int x, int y, int index) {
  BYTE* r = Row(y);
  switch (info_of(bytes_).biBitCount) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      // Sets or clears the bit for x and leaves its neighbours as they are.
      r[x / 8] = static_cast<BYTE>(index ? r[x / 8] | bit : r[x / 8] & ~bit);
      break;
    }
    case 4:
      // Replaces only x's nibble; `index` must fit in four bits.
      r[x / 2] = static_cast<BYTE>(x % 2 == 0 ? (r[x / 2] & 0x0F) | (index << 4) : (r[x / 2] & 0xF0) | index);
      break;
    default: r[x] = static_cast<BYTE>(index);
  }
}

void Dib::SetPixel(int x, int y, BYTE r, BYTE g, BYTE b) {
  BYTE* p = Row(y) + 3 * x;
  // DIB pixels are stored blue, green, red.
  p[0] = b;
  p[1] = g;
  p[2] = r;
}

Rgb DibPixels(HDIB dib) {
  DibView v(dib);
  Rgb out{v.info.biWidth, v.info.biHeight, {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // 24-bit rows hold their colours directly; every other depth is read through the colour
      // table.
      if (v.info.biBitCount == 24) {
        const BYTE* p = v.row(y) + 3 * x;
        out.pixels.insert(out.pixels.end(), {p[2], p[1], p[0]});
      } else {
        const RGBQUAD& c = v.colors()[v.index(x, y)];
        out.pixels.insert(out.pixels.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
      }
    }
  }
  return out;
}

void PrintTo(const Rgb& picture, std::ostream* out) {
  *out << picture.width << "x" << picture.height << " {";
  // Prints at most 24 bytes, eight pixels, so a failing comparison stays short.
  for (std::size_t i = 0; i < picture.pixels.size() && i < 24; ++i) *out << (i ? " " : "") << int{picture.pixels[i]};
  *out << (picture.pixels.size() > 24 ? " ...}" : "}");
}

int DibIndex(HDIB dib, int x, int y) { return DibView(dib).index(x, y); }

std::vector<RGBQUAD> DibColors(HDIB dib) {
  DibView v(dib);
  return std::vector<RGBQUAD>(v.colors(), v.colors() + color_count(v.info));
}

Rgb PnmPixels(const Bytes& file) {
  std::size_t pos = 0;
  auto token = [&]() {
    // Skips whitespace and # comments up to the end of their line.
    while (pos < file.size() && (std::isspace(file[pos]) || file[pos] == '#')) {
      if (file[pos] == '#') {
        while (pos < file.size() && file[pos] != '\n') ++pos;
      } else {
        ++pos;
      }
    }
    std::string t;
    while (pos < file.size() && !std::isspace(file[pos])) t += static_cast<char>(file[pos++]);
    return t;
  };
  Rgb out;
  const std::string magic = token();
  out.width = std::stoi(token());
  out.height = std::stoi(token());
  // Only P6 carries a maxval; P4 goes straight on to its raster.
  if (magic == "P6" && token() != "255") ADD_FAILURE() << "PPM with a maxval other than 255";
  ++pos;  // the single blank before the raster
  const std::size_t count = static_cast<std::size_t>(out.width) * out.height;
  if (magic == "P6") {
    if (file.size() < pos + 3 * count) {
      ADD_FAILURE() << "short PPM";
      return out;
    }
    out.pixels.assign(file.begin() + pos, file.begin() + pos + 3 * count);
  } else if (magic == "P4") {
    const std::size_t row = (out.width + 7) / 8;
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        // P4 rows are padded to whole bytes (width 10 gives 2 bytes), and a set bit is black.
        const bool black = (file[pos + y * row + x / 8] >> (7 - x % 8)) & 1;
        const BYTE v = black ? 0 : 255;
        out.pixels.insert(out.pixels.end(), {v, v, v});
      }
    }
  } else {
    ADD_FAILURE() << "unexpected PNM type " << magic;
  }
  return out;
}

Bytes PpmBytes(const Rgb& picture) {
  const std::string head = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  Bytes out(head.begin(), head.end());
  out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
  return out;
}

Bytes RunCommand(const std::string& command, bool* ok) {
  Bytes out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (ok) *ok = false;
    return out;
  }
  BYTE buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + n);
  const int status = pclose(pipe);
  // `ok` may be null; a failing command also gives empty output.
  if (ok) *ok = status == 0;
  if (status != 0) out.clear();
  return out;
}

bool HaveProgram(const std::string& name) {
  // Asks the shell whether `name` resolves, printing nothing.
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace pcx_test
