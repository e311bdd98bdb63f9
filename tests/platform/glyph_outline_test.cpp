#include "platform/glyph_outline.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using korva::GlyphFont;
using korva::GlyphMatrix;

struct Glyph {
  DWORD size = GDI_ERROR;
  GLYPHMETRICS metrics{};
  std::vector<BYTE> bits;

  int Ink() const {
    int n = 0;
    for (BYTE b : bits) n += std::popcount(static_cast<unsigned>(b));
    return n;
  }
};

GlyphMatrix Turn(double degrees) {
  const double a = degrees * 3.14159265358979 / 180.0;
  const auto fixed = [](double v) { return static_cast<LONG>(v * 65536.0); };
  return {fixed(std::cos(a)), fixed(std::sin(a)), fixed(-std::sin(a)), fixed(std::cos(a))};
}

GlyphFont Font(const char* face, LONG height, LONG weight = 700) {
  GlyphFont font;
  font.face_name = face;
  font.height = height;
  font.weight = weight;
  return font;
}

// The two queries the text labelling makes: the size, then the bits.
Glyph Query(const GlyphFont& font, BYTE character, const GlyphMatrix& matrix = {}) {
  Glyph glyph;
  glyph.size = korva::GetGlyphOutline(font, character, matrix, &glyph.metrics, 0, nullptr);
  if (glyph.size == GDI_ERROR) return glyph;
  glyph.bits.assign(glyph.size, 0);
  EXPECT_EQ(korva::GetGlyphOutline(font, character, matrix, &glyph.metrics, glyph.size, glyph.bits.data()),
            glyph.size);
  return glyph;
}

DWORD RowBytes(const GLYPHMETRICS& m) { return (m.gmBlackBoxX + 31) / 32 * 4; }

TEST(GlyphOutline, NamedFacesLandOnTheirMetricCompatibleFaces) {
  EXPECT_NE(korva::ResolvedFontFile(Font("Times New Roman", -27)).find("LiberationSerif-Bold"), std::string::npos);
  EXPECT_NE(korva::ResolvedFontFile(Font("Arial", -36)).find("LiberationSans-Bold"), std::string::npos);
}

TEST(GlyphOutline, CapitalAUprightAndTurnedCounterClockwise) {
  const GlyphFont font = Font("Times New Roman", -27);
  const Glyph upright = Query(font, 'A');
  ASSERT_NE(upright.size, GDI_ERROR);
  const GLYPHMETRICS& m0 = upright.metrics;
  EXPECT_EQ(upright.size, RowBytes(m0) * m0.gmBlackBoxY);
  EXPECT_GT(m0.gmBlackBoxY, 15u);  // a capital of a 27-pixel em
  EXPECT_LT(m0.gmBlackBoxY, 22u);
  EXPECT_EQ(m0.gmptGlyphOrigin.y, static_cast<LONG>(m0.gmBlackBoxY));  // stands on the baseline
  EXPECT_GT(m0.gmCellIncX, 15);
  EXPECT_EQ(m0.gmCellIncY, 0);
  EXPECT_GT(upright.Ink(), 60);

  const Glyph up = Query(font, 'A', Turn(90));
  ASSERT_NE(up.size, GDI_ERROR);
  const GLYPHMETRICS& m90 = up.metrics;
  EXPECT_LE(std::abs(static_cast<int>(m90.gmBlackBoxX) - static_cast<int>(m0.gmBlackBoxY)), 1);
  EXPECT_LE(std::abs(static_cast<int>(m90.gmBlackBoxY) - static_cast<int>(m0.gmBlackBoxX)), 1);
  // Turned by 90 degrees counter-clockwise, (x, y) goes to (-y, x): the box
  // lies left of the pen and the text runs upward.
  EXPECT_LE(std::abs(m90.gmptGlyphOrigin.x + m0.gmptGlyphOrigin.y), 1);
  EXPECT_LE(std::abs(m90.gmptGlyphOrigin.y - (m0.gmptGlyphOrigin.x + static_cast<LONG>(m0.gmBlackBoxX))), 1);
  EXPECT_EQ(m90.gmCellIncX, 0);
  EXPECT_EQ(m90.gmCellIncY, m0.gmCellIncX);
  EXPECT_NEAR(up.Ink(), upright.Ink(), upright.Ink() / 5);
}

TEST(GlyphOutline, NegativeHeightIsTheEmPositiveTheCell) {
  const Glyph em = Query(Font("Times New Roman", -100, 400), 'H');
  const Glyph cell = Query(Font("Times New Roman", 100, 400), 'H');
  // The capital height of the face is 0.655 em; the cell is 1.107 em.
  EXPECT_NEAR(em.metrics.gmBlackBoxY, 66, 2);
  EXPECT_NEAR(cell.metrics.gmBlackBoxY, 59, 2);
}

TEST(GlyphOutline, CharactersAreLatin1) {
  const GlyphFont font = Font("Arial", -30);
  const Glyph a = Query(font, 'a');
  for (BYTE umlaut : {BYTE{0xE4}, BYTE{0xF6}, BYTE{0xFC}, BYTE{0xDF}, BYTE{0xC4}}) {
    const Glyph g = Query(font, umlaut);
    ASSERT_NE(g.size, GDI_ERROR) << int(umlaut);
    EXPECT_GT(g.Ink(), 20) << int(umlaut);
  }
  // The dots sit above the plain letter.
  EXPECT_GT(Query(font, 0xE4).metrics.gmptGlyphOrigin.y, a.metrics.gmptGlyphOrigin.y + 3);

  const Glyph space = Query(font, ' ');
  EXPECT_EQ(space.metrics.gmBlackBoxX, 1u);
  EXPECT_EQ(space.metrics.gmBlackBoxY, 1u);
  EXPECT_EQ(space.Ink(), 0);
  EXPECT_GT(space.metrics.gmCellIncX, 0);
}

TEST(GlyphOutline, MissingFaceFallsBackAndSmallBufferIsRefused) {
  const GlyphFont missing = Font("No Such Face At All", -27);
  EXPECT_FALSE(korva::ResolvedFontFile(missing).empty());
  const Glyph g = Query(missing, 'A');
  ASSERT_NE(g.size, GDI_ERROR);
  EXPECT_GT(g.Ink(), 40);

  std::vector<BYTE> small(g.size - 1);
  GLYPHMETRICS m{};
  EXPECT_EQ(korva::GetGlyphOutline(missing, 'A', {}, &m, static_cast<DWORD>(small.size()), small.data()), GDI_ERROR);
}

// Heights come from the profile as they stand there: one that no frame could
// show must not make a glyph of hundreds of megabytes.
TEST(GlyphOutline, AHeightFarBeyondTheFrameIsRefused) {
  const LONG heights[] = {-60000, 60000, std::numeric_limits<LONG>::min()};
  for (LONG height : heights) {
    GLYPHMETRICS m{};
    EXPECT_EQ(korva::GetGlyphOutline(Font("Arial", height), 'W', {}, &m, 0, nullptr), GDI_ERROR) << height;
  }
  EXPECT_NE(Query(Font("Arial", -1024), 'W').size, GDI_ERROR);
}

TEST(GlyphOutline, UnderlineAndStrikeOutRunAlongTheCell) {
  GlyphFont font = Font("Arial", -40, 400);
  const Glyph plain = Query(font, '.');
  font.underline = true;
  const Glyph underlined = Query(font, '.');
  EXPECT_GE(static_cast<int>(underlined.metrics.gmBlackBoxX), plain.metrics.gmCellIncX - 1);
  EXPECT_LT(underlined.metrics.gmptGlyphOrigin.y - static_cast<LONG>(underlined.metrics.gmBlackBoxY), 0);
  font.underline = false;
  font.strike_out = true;
  const Glyph struck = Query(font, '.');
  EXPECT_GT(struck.metrics.gmptGlyphOrigin.y, plain.metrics.gmptGlyphOrigin.y + 5);
  EXPECT_GT(struck.Ink(), plain.Ink());
}

}  // namespace
