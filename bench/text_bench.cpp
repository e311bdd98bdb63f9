// Text labelling: a repaint of a view with 60 pending glyphs, with the glyph
// bitmaps kept (as the program does) against asking for every glyph anew on
// every paint; and stamping the call sign into a picture. One screen refresh
// is 16 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <string>

#include "converter/process_values.h"
#include "picture/text/text_labelling.h"
#include "tests/support/fake_text_host.h"

namespace {

constexpr float kScale = 2.0f;  // a picture window 680 pixels wide

korva::Settings BenchSettings() {
  korva::Settings s;
  s.text_font = {-27, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, korva::kProofQuality, 0, "Times New Roman"};
  s.call_font = {30, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, korva::kProofQuality, 0, "Arial"};
  return s;
}

// 60 glyphs, turning by 6 degrees from one to the next: a ring of text.
void TypeSixty(korva::TextLabelling& text) {
  text.ToggleTextMode();
  text.OnClick(300, 40);
  korva::AngleStep = 6;
  const std::string line = "Gruesse aus KORVA32 ";
  for (int round = 0; round < 3; ++round) {
    for (char c : line) text.OnChar(static_cast<BYTE>(c));
  }
}

// Draws previews as the window does: nearest neighbour over the client area.
struct Screen {
  QImage client{340 * static_cast<int>(kScale), 256 * static_cast<int>(kScale), QImage::Format_RGB32};
  QPainter painter{&client};

  void Draw(const korva::GlyphPreview& p) {
    const QImage glyph(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4,
                       QImage::Format_ARGB32_Premultiplied);
    painter.drawImage(QRect(p.target.left, p.target.top, p.target.right - p.target.left,
                            p.target.bottom - p.target.top),
                      glyph);
  }
};

// A view with 60 glyphs pending, and its screen.
struct PendingSixty {
  korva::Settings settings = BenchSettings();
  korva::test::FakeTextHost host{kScale};
  korva::TextLabelling text{host, settings};
  Screen screen;

  PendingSixty() { TypeSixty(text); }
};

void BM_Repaint60PendingGlyphs(benchmark::State& state) {
  PendingSixty view;
  for (auto _ : state) {
    view.text.PaintPendingText([&](const korva::GlyphPreview& p) { view.screen.Draw(p); });
  }
  state.counters["glyphs"] = static_cast<double>(view.text.PendingGlyphs().size());
}
BENCHMARK(BM_Repaint60PendingGlyphs)->Unit(benchmark::kMicrosecond);

// The peer: every glyph asked for and made anew on every paint.
void BM_Repaint60PendingGlyphsRenderedAnew(benchmark::State& state) {
  PendingSixty view;
  for (auto _ : state) {
    for (const auto& g : view.text.PendingGlyphs()) {
      korva::CTextGlyph fresh(g->Character(), kScale, g->penX, g->penY, g->Angle(), view.settings.font_color,
                              view.settings.text_font);
      fresh.Render(kScale);
      view.screen.Draw(fresh.Preview());
    }
  }
}
BENCHMARK(BM_Repaint60PendingGlyphsRenderedAnew)->Unit(benchmark::kMicrosecond);

// What the TX command does before sending: stamp, then commit.
void BM_StampCallSign(benchmark::State& state) {
  korva::Settings settings = BenchSettings();
  korva::CallSign = "DL1ABC";
  korva::test::FakeTextHost host(kScale);
  korva::TextLabelling text(host, settings);
  for (auto _ : state) {
    text.StampCallSign();
    text.EndTextEntry();
  }
}
BENCHMARK(BM_StampCallSign)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
