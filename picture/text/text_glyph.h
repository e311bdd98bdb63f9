// CTextGlyph: one typed character of pending text, turned by its angle, as
// it is previewed over the picture and finally written into the frame.
//
// The glyph's bitmap depends only on its character, font and angle, which
// never change; it is asked for once and kept with the preview pixels made
// from it, so a repaint only places them anew.
#pragma once

#include <cstdint>
#include <vector>

#include "converter/settings.h"
#include "picture/text/client_rect.h"
#include "platform/glyph_outline.h"

namespace korva {

// A glyph's preview as the view paints it: `width` x `height` pixels, rows
// top down, 0xAARRGGBB; ink is opaque in the glyph's colour, everything else
// fully transparent. Stretched with nearest neighbour onto `target` (client
// coordinates) it shows what committing writes into the frame.
struct GlyphPreview {
  ClientRect target;
  int width = 0;
  int height = 0;
  const std::uint32_t* pixels = nullptr;
};

class CTextGlyph {
 public:
  CTextGlyph(BYTE character, float scale, int penX, int penY, int angle, COLORREF colour, const LogicalFont& font);

  // Places the glyph for display scale `scale`; the first call asks for its
  // bitmap. False when the glyph cannot be had (nothing is shown then).
  bool Render(float scale);
  // What Render made; valid after it returned true.
  GlyphPreview Preview() const;
  // Writes the ink in the glyph's colour into a frame (340 x 256, bottom row
  // first) where it lies inside, on the picture pixels its preview covers.
  void Commit(BYTE* framePixels) const;

  // The client rectangle to repaint when the glyph goes.
  ClientRect InvalidateArea() const;
  const ClientRect& DisplayRect() const { return display_; }
  const GLYPHMETRICS& Metrics() const { return metrics_; }
  BYTE Character() const { return character_; }
  int Angle() const { return angle_; }

  // Picture coordinates of the glyph's reference point, the start of its
  // baseline.
  int penX;
  int penY;

 private:
  // Picture coordinates of the black box's top-left corner.
  int BoxLeft() const { return penX + metrics_.gmptGlyphOrigin.x; }
  int BoxTop() const { return penY - metrics_.gmptGlyphOrigin.y; }
  bool Ink(int column, int row) const;

  COLORREF colour_;
  LogicalFont font_;
  GlyphMatrix matrix_;
  GLYPHMETRICS metrics_{};
  DWORD outlineSize_ = 0;
  DWORD outlineResult_ = GDI_ERROR;
  BYTE character_;
  float scale_;
  std::vector<BYTE> bits_;               // 1 bit per pixel, rows top down, padded to 4 bytes
  std::vector<std::uint32_t> preview_;  // made with the bits
  int angle_;
  ClientRect display_;
};

// The glyph layer's font for a logical-font record.
GlyphFont GlyphFontOf(const LogicalFont& font);
// The turn of `angle` degrees as 16.16 values, as the glyphs use it.
GlyphMatrix RotationMatrix(int angle);

}  // namespace korva
