#include "picture/text/text_glyph.h"

#include <cmath>

#include "picture/frame.h"

namespace korva {

namespace {

constexpr double kRadiansPerDegree = 0.017453292;

LONG Fixed(double v) { return static_cast<LONG>(v * 65536.0); }

}  // namespace

GlyphFont GlyphFontOf(const LogicalFont& font) {
  GlyphFont g;
  g.height = font.height;
  g.weight = font.weight;
  g.italic = font.italic != 0;
  g.underline = font.underline != 0;
  g.strike_out = font.strike_out != 0;
  g.face_name = font.face_name;
  return g;
}

GlyphMatrix RotationMatrix(int angle) {
  const double a = angle * kRadiansPerDegree;
  const double single = static_cast<float>(a);  // the sine is taken of the angle in single precision
  return {Fixed(std::cos(a)), Fixed(std::sin(single)), Fixed(-std::sin(single)), Fixed(std::cos(a))};
}

CTextGlyph::CTextGlyph(BYTE character, float scale, int penX, int penY, int angle, COLORREF colour,
                       const LogicalFont& font)
    : penX(penX),
      penY(penY),
      colour_(colour),
      font_(font),
      matrix_(RotationMatrix(angle)),
      character_(character),
      scale_(scale),
      angle_(angle) {}

bool CTextGlyph::Render(float scale) {
  scale_ = scale;
  if (outlineResult_ == GDI_ERROR) {
    const GlyphFont font = GlyphFontOf(font_);
    outlineSize_ = GetGlyphOutline(font, character_, matrix_, &metrics_, 0, nullptr);
    if (outlineSize_ == GDI_ERROR) return false;
    bits_.assign(outlineSize_, 0);
    outlineResult_ = GetGlyphOutline(font, character_, matrix_, &metrics_, outlineSize_, bits_.data());
    if (outlineResult_ == GDI_ERROR) return false;
    const std::uint32_t ink = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour_)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(colour_)) << 8) | GetBValue(colour_);
    const int w = static_cast<int>(metrics_.gmBlackBoxX), h = static_cast<int>(metrics_.gmBlackBoxY);
    preview_.assign(static_cast<std::size_t>(w) * h, 0);
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        if (Ink(c, r)) preview_[static_cast<std::size_t>(r) * w + c] = ink;
      }
    }
  }
  display_.left = ClientPixels(BoxLeft(), scale_);
  display_.top = ClientPixels(BoxTop(), scale_);
  display_.right = display_.left + ClientPixels(static_cast<int>(metrics_.gmBlackBoxX), scale_);
  display_.bottom = display_.top + ClientPixels(static_cast<int>(metrics_.gmBlackBoxY), scale_);
  return true;
}

bool CTextGlyph::Ink(int column, int row) const {
  const std::size_t rowBytes = (metrics_.gmBlackBoxX + 31) / 32 * 4;
  return (bits_[row * rowBytes + column / 8] & (0x80 >> (column % 8))) != 0;
}

GlyphPreview CTextGlyph::Preview() const {
  return {display_, static_cast<int>(metrics_.gmBlackBoxX), static_cast<int>(metrics_.gmBlackBoxY),
          preview_.data()};
}

void CTextGlyph::Commit(BYTE* framePixels) const {
  if (outlineResult_ == GDI_ERROR) return;
  const int w = static_cast<int>(metrics_.gmBlackBoxX), h = static_cast<int>(metrics_.gmBlackBoxY);
  for (int r = 0; r < h; ++r) {
    const int y = BoxTop() + r;
    if (y < 0 || y >= kFrameHeight) continue;
    BYTE* row = framePixels + static_cast<std::size_t>(kFrameHeight - 1 - y) * kFrameRowBytes;
    for (int c = 0; c < w; ++c) {
      const int x = BoxLeft() + c;
      if (x < 0 || x >= kFrameWidth || !Ink(c, r)) continue;
      row[x * 3] = GetBValue(colour_);
      row[x * 3 + 1] = GetGValue(colour_);
      row[x * 3 + 2] = GetRValue(colour_);
    }
  }
}

ClientRect CTextGlyph::InvalidateArea() const {
  const int w = static_cast<int>(metrics_.gmBlackBoxX), h = static_cast<int>(metrics_.gmBlackBoxY);
  return {ClientPixels(BoxLeft(), scale_), ClientPixels(BoxTop(), scale_), ClientPixels(BoxLeft() + w, scale_),
          ClientPixels(BoxTop() + h, scale_)};
}

}  // namespace korva
