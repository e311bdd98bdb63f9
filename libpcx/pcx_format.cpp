#include "libpcx/pcx_format.h"

namespace korva::pcx {

namespace {

WORD word_at(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

void put_word(BYTE* p, WORD value) {
  p[0] = static_cast<BYTE>(value & 0xFF);
  p[1] = static_cast<BYTE>(value >> 8);
}

}  // namespace

// As a DIB's colour table holds them: blue, green, red.
const RGBQUAD kBuiltInColors[16] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {128, 128, 128, 0},
    {192, 192, 192, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

Header ParseHeader(const BYTE (&b)[kHeaderSize]) {
  Header h;
  h.manufacturer = b[0];
  h.version = b[1];
  h.encoding = b[2];
  h.bits_per_pixel = b[3];
  h.xmin = word_at(b + 4);
  h.ymin = word_at(b + 6);
  h.xmax = word_at(b + 8);
  h.ymax = word_at(b + 10);
  h.hres = word_at(b + 12);
  h.vres = word_at(b + 14);
  for (std::size_t i = 0; i < h.colormap.size(); ++i) h.colormap[i] = b[16 + i];
  h.planes = b[65];
  h.bytes_per_line = word_at(b + 66);
  h.palette_info = word_at(b + 68);
  return h;
}

void SerializeHeader(const Header& h, BYTE (&b)[kHeaderSize]) {
  for (BYTE& byte : b) byte = 0;
  b[0] = h.manufacturer;
  b[1] = h.version;
  b[2] = h.encoding;
  b[3] = h.bits_per_pixel;
  put_word(b + 4, h.xmin);
  put_word(b + 6, h.ymin);
  put_word(b + 8, h.xmax);
  put_word(b + 10, h.ymax);
  put_word(b + 12, h.hres);
  put_word(b + 14, h.vres);
  for (std::size_t i = 0; i < h.colormap.size(); ++i) b[16 + i] = h.colormap[i];
  b[65] = h.planes;
  put_word(b + 66, h.bytes_per_line);
  put_word(b + 68, h.palette_info);
}

}  // namespace korva::pcx
