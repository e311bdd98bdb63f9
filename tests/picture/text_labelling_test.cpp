/*
 * Exercises TextLabelling, the text tool that turns typed characters into pending glyphs over a
 * picture, through a FakeTextHost that records caret, tracker and invalidation calls and can paint
 * its client area. Each test builds a host and a TextLabelling over the fixture's settings,
 * switches text mode on, types, and then checks glyph pens and angles, the caret, or the pixels
 * the host's picture holds after a commit. Glyph angles live in the globals korva::TextAngle,
 * GlyphAngle and AngleStep, and the call sign in korva::CallSign, so SetUp resets them before each
 * test. The tests change the settings after the TextLabelling is built, and glyphs typed
 * afterwards follow those changes.
 */
#include "picture/text/text_labelling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "converter/process_values.h"
#include "fake_text_host.h"
#include "picture/frame.h"

namespace {

using korva::ClientRect;
using korva::CTextGlyph;
using korva::TextLabelling;
using korva::test::FakeTextHost;

// Both fonts are bold at proof quality. The text height -27 comes back as the caret height at
// scale 1, and as -54 at scale 2 in the click test.
korva::Settings StartSettings() {
  korva::Settings s;
  s.text_font.height = -27;
  s.text_font.weight = 700;
  s.text_font.quality = korva::kProofQuality;
  s.text_font.face_name = "Times New Roman";
  s.call_font.height = 30;
  s.call_font.weight = 700;
  s.call_font.quality = korva::kProofQuality;
  s.call_font.face_name = "Arial";
  return s;
}

class TextLabellingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These globals outlive a test, so each test starts with no angle and a known call sign; the
    // stamp tests expect that sign twice.
    korva::TextAngle = korva::GlyphAngle = korva::AngleStep = 0;
    korva::CallSign = "DL1ABC";
  }

  // Each character must be accepted by OnChar, which holds only while text mode is on.
  void Type(TextLabelling& text, const std::string& chars) {
    for (char c : chars) EXPECT_TRUE(text.OnChar(static_cast<BYTE>(c)));
  }

  // Picture point (x, y), y downward from the top, as a colour value.
  static COLORREF At(const CPicture& picture, int x, int y) {
    // Frame rows are stored bottom-up at three bytes per pixel in blue, green, red order, so row y
    // from the top is memory row kFrameHeight - 1 - y, and the bytes are swapped back into an RGB
    // value.
    const BYTE* p = picture.Pixels() + (korva::kFrameHeight - 1 - y) * korva::kFrameRowBytes + x * 3;
    return RGB(p[2], p[1], p[0]);
  }

  // Gives the pending glyphs as one string, so a stamp can be checked in a single comparison.
  static std::string PendingChars(const TextLabelling& text) {
    std::string chars;
    for (const auto& g : text.PendingGlyphs()) chars.push_back(static_cast<char>(g->Character()));
    return chars;
  }

  korva::Settings settings = StartSettings();
};

TEST_F(TextLabellingTest, SwitchingOnResetsTheAnglesAndThePenFollowsTheTextAngle) {
  FakeTextHost host;
  TextLabelling text(host, settings);
  // Returning false while text mode is off leaves the key to the caller.
  EXPECT_FALSE(text.OnChar('A'));  // not the text's while text mode is off

  korva::TextAngle = 45;
  korva::AngleStep = 5;
  text.ToggleTextMode();
  EXPECT_TRUE(text.TextMode());
  EXPECT_EQ(korva::TextAngle, 0);
  EXPECT_EQ(korva::AngleStep, 0);
  EXPECT_EQ(host.caretHeight, -27);
  EXPECT_EQ(host.caretX, TextLabelling::kStartX);
  EXPECT_EQ(host.caretY, TextLabelling::kStartY);

  // Angle 0 turning by 10 per glyph: the glyphs turn upward, yet the pen
  // steps down, since the direction follows the text's angle.
  korva::AngleStep = 10;
  // Each glyph takes the running GlyphAngle, which then advances by AngleStep: the four glyphs get
  // 0, 10, 20 and 30, and GlyphAngle ends at 40.
  Type(text, "HHHH");
  ASSERT_EQ(text.PendingGlyphs().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(text.PendingGlyphs()[i]->Angle(), 10 * i);
  // The advance after the upright first glyph is level, so only from the third glyph on does penY
  // grow.
  EXPECT_EQ(text.PendingGlyphs()[1]->penY, text.PendingGlyphs()[0]->penY);  // the first is upright
  for (int i = 2; i < 4; ++i) EXPECT_GT(text.PendingGlyphs()[i]->penY, text.PendingGlyphs()[i - 1]->penY);
  EXPECT_EQ(korva::GlyphAngle, 40);

  // At a positive text angle the pen climbs.
  text.ToggleTextMode();
  text.ToggleTextMode();
  // Set after switching on again, because switching on zeroes the angles.
  korva::TextAngle = korva::GlyphAngle = 30;
  Type(text, "HHH");
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(text.PendingGlyphs()[i]->Angle(), 30);
    EXPECT_LT(text.PendingGlyphs()[i]->penY, text.PendingGlyphs()[i - 1]->penY);
  }
}

TEST_F(TextLabellingTest, BackspaceTakesTheLastGlyphBack) {
  FakeTextHost host;
  TextLabelling text(host, settings);
  text.ToggleTextMode();
  // Backspace with nothing pending is still taken as the text's key, and the pen stays at the
  // start.
  EXPECT_TRUE(text.OnChar(8));  // nothing pending: nothing happens
  EXPECT_EQ(text.PenX(), TextLabelling::kStartX);

  korva::AngleStep = 10;
  Type(text, "abc");
  // The pen and the invalidate area are read before the glyph is removed, since the reference is
  // gone after backspace.
  const CTextGlyph& third = *text.PendingGlyphs()[2];
  const int x = third.penX, y = third.penY;
  const ClientRect area = third.InvalidateArea();
  host.invalidated.clear();
  // The pen and the caret go back to where the removed glyph was placed, and only that glyph's
  // area is invalidated.
  EXPECT_TRUE(text.OnChar(8));
  EXPECT_EQ(PendingChars(text), "ab");
  EXPECT_EQ(text.PenX(), x);
  EXPECT_EQ(text.PenY(), y);
  EXPECT_EQ(host.caretX, x);
  EXPECT_EQ(host.caretY, y);
  ASSERT_EQ(host.invalidated.size(), 1u);
  EXPECT_EQ(host.invalidated[0], area);
  // The glyph angle is not rewound: three glyphs at 0, 10 and 20 left it at 30, and it stays
  // there.
  EXPECT_EQ(korva::GlyphAngle, 30);  // the angle goes on from where it was
}

TEST_F(TextLabellingTest, TheShadowPassBeginsBesideTheStartEvenAfterRepaints) {
  FakeTextHost host(2.0f);
  TextLabelling text(host, settings);
  text.ToggleTextMode();
  Type(text, "AB");
  text.StartShadowPass();
  // The caret is given in client pixels, so at scale 2 the shadow pen kStartX + 3 shows at twice
  // that.
  EXPECT_EQ(host.caretX, 2 * (TextLabelling::kStartX + 3));
  // Two repaints must not shift the shadow start again.
  host.Paint(text);
  host.Paint(text);
  Type(text, "A");
  // The third pending glyph is the first one of the shadow pass.
  const CTextGlyph& shadow = *text.PendingGlyphs()[2];
  EXPECT_EQ(shadow.penX, TextLabelling::kStartX + 3);
  EXPECT_EQ(shadow.penY, TextLabelling::kStartY + 2);
}

TEST_F(TextLabellingTest, DraggingTheTrackerMovesThePendingTextOnce) {
  FakeTextHost host(2.0f);
  TextLabelling text(host, settings);
  text.ToggleTextMode();
  Type(text, "AB");
  const ClientRect tracker = host.tracker;
  const CTextGlyph& first = *text.PendingGlyphs()[0];
  // The tracker frames the first glyph with a margin of 5 client pixels.
  EXPECT_EQ(tracker, first.DisplayRect().Inflated(5));
  const int firstX = first.penX, secondX = text.PendingGlyphs()[1]->penX, penX = text.PenX();

  // A 17-pixel drag at scale 2 moves the text by 8 picture pixels (17 / 2 truncated). The tracker
  // then snaps to 8 * 2 = 16.
  host.tracker.left += 17;
  host.tracker.right += 17;
  // The drag is picked up at paint time, and the glyphs, the start and the pen all move together.
  host.Paint(text);
  EXPECT_EQ(text.PendingGlyphs()[0]->penX, firstX + 8);
  EXPECT_EQ(text.PendingGlyphs()[1]->penX, secondX + 8);
  EXPECT_EQ(text.StartX(), firstX + 8);
  EXPECT_EQ(text.PenX(), penX + 8);
  EXPECT_EQ(host.tracker.left, tracker.left + 16);  // snapped to the text

  // A second paint with the tracker unmoved must not move the text again.
  host.Paint(text);
  EXPECT_EQ(text.PendingGlyphs()[0]->penX, firstX + 8);
}

TEST_F(TextLabellingTest, PreviewAndCommitInkTheSamePixels) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    FakeTextHost host(scale);
    TextLabelling text(host, settings);
    text.ToggleTextMode();
    korva::TextAngle = korva::GlyphAngle = 30;
    korva::AngleStep = -10;
    settings.font_color = RGB(255, 0, 0);
    // The first pass is red, and the shadow pass typed after the colour change is blue, at a
    // running angle that falls by 10 per glyph.
    Type(text, "W\xE4g");
    settings.font_color = RGB(0, 0, 255);
    text.StartShadowPass();
    Type(text, "W\xE4g");
    // The preview is painted before the commit, so it can be compared with what Enter writes into
    // the frame.
    const std::vector<std::uint32_t> client = host.Paint(text);
    text.OnChar(13);  // Enter commits and ends text mode
    EXPECT_FALSE(text.TextMode());
    EXPECT_FALSE(text.HasPendingText());

    int ink = 0;
    for (int v = 0; v < host.clientHeight; ++v) {
      for (int u = 0; u < host.clientWidth; ++u) {
        const std::uint32_t shown = client[static_cast<std::size_t>(v) * host.clientWidth + u];
        // Each client pixel maps back to frame pixel (u / scale, v / scale), truncated.
        const COLORREF frame = At(host.picture, static_cast<int>(u / scale), static_cast<int>(v / scale));
        // A client value of 0 means no preview ink there, and the frame must still hold RGB(0x30,
        // 0x30, 0x30). Other client values are packed as 0xRRGGBB.
        const COLORREF expected =
            shown == 0 ? RGB(0x30, 0x30, 0x30) : RGB((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF);
        ASSERT_EQ(frame, expected) << "client " << u << ", " << v;
        ink += shown != 0;
      }
    }
    // Guards against both sides being blank; the ink threshold grows with the square of the scale.
    EXPECT_GT(ink, 300 * scale * scale);
  }
}

TEST_F(TextLabellingTest, GlyphsPartlyOutsideTheFrameAreClipped) {
  FakeTextHost host;
  TextLabelling text(host, settings);
  // Changed after construction to show that a large glyph in an unknown face still inks.
  settings.text_font.height = -80;
  settings.text_font.face_name = "No Such Face";  // lands on a fallback, never on nothing
  // The snapshot covers the whole pixel block, including the bytes past the frame, so writes
  // beyond the frame would show.
  const std::vector<BYTE> before(host.picture.Pixels(), host.picture.Pixels() + korva::kPixelBlockBytes);
  text.ToggleTextMode();
  int expected = 0;
  // One click near the lower right edge, one left of the frame and one near the top. Each click
  // commits the previous glyph and starts new text there.
  for (auto [x, y] : {std::pair{320, 290}, std::pair{-20, 40}, std::pair{100, 30}}) {
    text.OnClick(x, y);
    Type(text, "W");
    ASSERT_TRUE(text.HasPendingText());
    const korva::GlyphPreview p = text.PendingGlyphs()[0]->Preview();
    for (int r = 0; r < p.height; ++r) {
      for (int c = 0; c < p.width; ++c) {
        const int px = p.target.left + c, py = p.target.top + r;
        // Counts only the preview's inked pixels that fall inside the 340 x 256 frame; these are
        // the pixels the commit may change.
        expected += p.pixels[r * p.width + c] != 0 && px >= 0 && px < 340 && py >= 0 && py < 256;
      }
    }
  }
  text.ToggleTextMode();
  text.ToggleTextMode();  // commits the last one
  int changed = 0;
  // Steps through the blue byte of every pixel, counting a pixel as changed when that byte
  // differs.
  for (std::size_t i = 0; i < korva::kFrameBytes; i += 3) changed += host.picture.Pixels()[i] != before[i];
  EXPECT_EQ(changed, expected);
  EXPECT_GT(expected, 200);
  // Clipping must leave every byte after the frame untouched.
  EXPECT_EQ(std::memcmp(host.picture.Pixels() + korva::kFrameBytes, before.data() + korva::kFrameBytes,
                        korva::kPixelBlockBytes - korva::kFrameBytes),
            0);
}

TEST_F(TextLabellingTest, ClickCommitsAndStartsNewTextThere) {
  FakeTextHost host(2.0f);
  TextLabelling text(host, settings);
  text.ToggleTextMode();
  Type(text, "A");
  // The click is in client pixels; at scale 2 it gives the start (50, 25) through truncated
  // halving of 101 and 51.
  text.OnClick(101, 51);
  EXPECT_FALSE(text.HasPendingText());
  EXPECT_TRUE(text.TextMode());
  EXPECT_EQ(text.StartX(), 50);
  EXPECT_EQ(text.StartY(), 25);
  EXPECT_TRUE(host.tracker.IsEmpty());
  EXPECT_EQ(host.caretX, 101);
  EXPECT_EQ(host.caretY, 51);
  // The caret height is the text height times the scale: -27 * 2.
  EXPECT_EQ(host.caretHeight, -54);
  EXPECT_TRUE(host.caretShown);
  Type(text, "B");
  EXPECT_EQ(text.PendingGlyphs()[0]->penX, 50);
}

// The stamp as the transmit command makes it: stamp, then end text entry.
// The frame must hold the call sign's glyphs in the shadow colour with the
// pen at ("CallPosX", "CallPosY") and in the call-sign colour 2 pixels right
// and down, the second pass over the first.
TEST_F(TextLabellingTest, CallSignStampInTwoColoursAtItsPosition) {
  settings.call_pos_x = 20;
  settings.call_pos_y = 200;
  const korva::LogicalFont textFont = settings.text_font;
  FakeTextHost host;
  TextLabelling text(host, settings);
  // Stamping turns text mode on and lays the call sign down twice: the shadow pass first, then the
  // coloured pass.
  text.StampCallSign();
  EXPECT_TRUE(text.TextMode());
  EXPECT_EQ(PendingChars(text), "DL1ABCDL1ABC");
  text.EndTextEntry();
  EXPECT_FALSE(text.TextMode());

  // The model, drawn straight from the glyph layer.
  CPicture model;
  korva::GlyphFont font{-36, 700, false, false, false, "Arial"};
  for (auto [pass, colour] : {std::pair{0, settings.call_shadow}, std::pair{2, settings.call_colour}}) {
    int penX = 20 + pass;
    for (char c : std::string("DL1ABC")) {
      GLYPHMETRICS m{};
      // The first call asks for the bitmap size only; the second fills a buffer of that size.
      const DWORD size = korva::GetGlyphOutline(font, static_cast<BYTE>(c), {}, &m, 0, nullptr);
      std::vector<BYTE> bits(size);
      korva::GetGlyphOutline(font, static_cast<BYTE>(c), {}, &m, size, bits.data());
      // Glyph bitmap rows are padded to 32 bits: a black box 10 pixels wide takes (10 + 31) / 32 *
      // 4 = 4 bytes per row.
      const unsigned rowBytes = (m.gmBlackBoxX + 31) / 32 * 4;
      for (unsigned r = 0; r < m.gmBlackBoxY; ++r) {
        for (unsigned col = 0; col < m.gmBlackBoxX; ++col) {
          // Bits run from the most significant bit, leftmost pixel first.
          if (!(bits[r * rowBytes + col / 8] & (0x80 >> (col % 8)))) continue;
          const int x = penX + m.gmptGlyphOrigin.x + static_cast<int>(col);
          // The glyph origin's y is measured upward from the baseline at 200 + pass, so rows go
          // down from 200 + pass - origin.y.
          const int y = 200 + pass - m.gmptGlyphOrigin.y + static_cast<int>(r);
          // The model frame is bottom-up like the real one: row y from the top is row 255 - y.
          BYTE* p = model.Pixels() + (255 - y) * korva::kFrameRowBytes + x * 3;
          p[0] = GetBValue(colour);
          p[1] = GetGValue(colour);
          p[2] = GetRValue(colour);
        }
      }
      penX += m.gmCellIncX;
    }
  }
  // The stamped frame must match the model byte for byte.
  EXPECT_EQ(std::memcmp(host.picture.Pixels(), model.Pixels(), korva::kFrameBytes), 0);
  int yellow = 0, red = 0;
  for (int y = 150; y < 256; ++y) {
    for (int x = 0; x < 200; ++x) {
      // The shadow and call-sign colours from the settings come out as yellow and red.
      yellow += At(host.picture, x, y) == RGB(255, 255, 0);
      red += At(host.picture, x, y) == RGB(255, 0, 0);
    }
  }
  EXPECT_GT(yellow, 50);
  EXPECT_GT(red, 300);
  // The text settings are as they were; the call sign's font did not stay.
  EXPECT_EQ(settings.text_font.height, textFont.height);
  EXPECT_EQ(settings.text_font.face_name, textFont.face_name);
  EXPECT_EQ(settings.font_color, 0u);
}

TEST_F(TextLabellingTest, CallSignCharacters) {
  const struct {
    const char* callSign;
    const char* stamped;
  } cases[] = {{"#DL1ABC", "DL1ABCDL1ABC"}, {"*****", "**********"}, {"D\xC3\xA4X", "D\xE4XD\xE4X"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callSign);
    korva::CallSign = c.callSign;
    FakeTextHost host;
    TextLabelling text(host, settings);
    text.StampCallSign();
    EXPECT_EQ(PendingChars(text), c.stamped);
  }
}

TEST_F(TextLabellingTest, StampingWhileTextIsPendingCommitsItAndStillStamps) {
  FakeTextHost host;
  TextLabelling text(host, settings);
  text.ToggleTextMode();
  settings.font_color = RGB(0, 0, 255);
  // The blue "Hallo" is committed by the stamp, so blue ink and the red call sign both reach the
  // frame.
  Type(text, "Hallo");
  text.StampCallSign();
  EXPECT_TRUE(text.TextMode());
  EXPECT_EQ(PendingChars(text), "DL1ABCDL1ABC");
  text.EndTextEntry();
  int blue = 0, red = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 340; ++x) {
      blue += At(host.picture, x, y) == RGB(0, 0, 255);
      red += At(host.picture, x, y) == RGB(255, 0, 0);
    }
  }
  EXPECT_GT(blue, 100);
  EXPECT_GT(red, 300);
}

}  // namespace
