// Fixtures for the PCX tests: PCX files put together byte by byte, DIBs
// made by hand, and the pixels of both as plain RGB.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tests/support/scratch_dir.h"

namespace pcx_test {

using Bytes = std::vector<BYTE>;

// A PCX (or SCR) file: the 128-byte header from these fields, then data,
// then tail (the 256-colour table of 8-bit files, say).
struct PcxFile {
  BYTE manufacturer = 10;
  BYTE version = 5;
  BYTE encoding = 0;
  BYTE bits_per_pixel = 8;
  BYTE planes = 1;
  int xmin = 0;  // the window is xmin .. xmin + width - 1
  int width = 1;
  int height = 1;
  WORD bytes_per_line = 0;
  std::array<BYTE, 48> colormap{};
  Bytes data;
  Bytes tail;

  Bytes bytes() const;
};

// 0x0C and 256 entries; entry i is (i, 255 - i, i / 2) unless given.
Bytes Palette256(const std::vector<std::array<BYTE, 3>>& first = {});

// The header fields of a written file.
struct Header {
  int manufacturer, version, encoding, bits_per_pixel, planes;
  int xmin, ymin, xmax, ymax, hres, vres, bytes_per_line, palette_info;
  std::array<BYTE, 48> colormap;
};
Header ParseHeader(const Bytes& file);

// A DIB made by hand: 40-byte header, colour table, rows bottom up. Pixel
// (x, y) with y = 0 at the top is set by SetIndex / SetPixel.
class Dib {
 public:
  Dib(int width, int height, int bit_count, std::vector<RGBQUAD> colors = {});
  ~Dib();
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;

  HDIB handle() const { return handle_; }
  void SetIndex(int x, int y, int index);
  void SetPixel(int x, int y, BYTE r, BYTE g, BYTE b);  // 24 bits
  BYTE* Row(int y);                                     // from the top

 private:
  HDIB handle_;
  BYTE* bytes_;
};

// The picture of a DIB (1, 4, 8 or 24 bits, uncompressed) or of a PPM or
// PBM file as RGB triples, rows from the top.
struct Rgb {
  int width = 0;
  int height = 0;
  Bytes pixels;
  bool operator==(const Rgb&) const = default;
};
// Size and the first few pixels, for failure messages.
void PrintTo(const Rgb& picture, std::ostream* out);
Rgb DibPixels(HDIB dib);
Rgb PnmPixels(const Bytes& file);  // P4 or P6 with maxval 255
Bytes PpmBytes(const Rgb& picture);  // P6

// Palette index of pixel (x, y from the top) of a 1-, 4- or 8-bit DIB.
int DibIndex(HDIB dib, int x, int y);
std::vector<RGBQUAD> DibColors(HDIB dib);

using korva::test::ReadBytes;
using korva::test::WriteBytes;
using TempDir = korva::test::ScratchDir;

// Runs a shell command; its standard output, or an empty vector and a false
// ok when it failed.
Bytes RunCommand(const std::string& command, bool* ok = nullptr);
bool HaveProgram(const std::string& name);

}  // namespace pcx_test
