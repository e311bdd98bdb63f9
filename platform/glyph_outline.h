// Glyph outlines: the monochrome bitmap of one character of a scalable font,
// turned by a 2 x 2 matrix, as the text labelling draws it.
//
// Faces are found through fontconfig, so a face name that is not installed
// lands on a similar face ("Times New Roman" and "Arial" on their
// metric-compatible faces) and never on nothing. FreeType draws the outline.
#pragma once

#include <string>

#include "platform/types.h"

// The answer for a character that cannot be drawn.
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

struct POINT {
  LONG x;
  LONG y;
};

// Sizes and placement of a glyph's black box, in pixels. The origin is the
// box's top-left corner relative to the pen on the baseline (x to the right,
// y upward); the cell increments are how far the pen moves (y upward).
struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  short gmCellIncX;
  short gmCellIncY;
};

namespace korva {

// A font as the text settings describe it.
struct GlyphFont {
  LONG height = 0;  // negative: em height in pixels; positive: cell height; 0: a default size
  LONG weight = 0;  // 100 to 900, 0 for normal
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::string face_name;
};

// A 2 x 2 matrix of 16.16 fixed-point values (high 16 bits the integer
// part). (eM11, eM12, eM21, eM22) = (cos a, sin a, -sin a, cos a) turns a
// glyph by a counter-clockwise.
struct GlyphMatrix {
  LONG eM11 = 0x10000;
  LONG eM12 = 0;
  LONG eM21 = 0;
  LONG eM22 = 0x10000;
};

// Draws `character` (codes 0 to 255, taken as Latin-1) into `buffer`: 1 bit
// per pixel, most significant bit first, rows top down, each row padded to a
// multiple of 4 bytes. With buffer null only the size is answered and the
// metrics filled. Returns the bitmap's size in bytes, or GDI_ERROR when no
// face can be had or `buffer_size` is too small. A character without ink
// (a space) has a 1 x 1 box with no ink in it. Underline and strike-out are
// drawn into the box as the font's lines along the cell increment.
DWORD GetGlyphOutline(const GlyphFont& font, BYTE character, const GlyphMatrix& matrix, GLYPHMETRICS* metrics,
                      DWORD buffer_size, void* buffer);

// The file of the face that `font` resolves to (empty when none); tests and
// the font choice use it to see where a name lands.
std::string ResolvedFontFile(const GlyphFont& font);

}  // namespace korva
