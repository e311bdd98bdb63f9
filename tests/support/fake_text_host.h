// A view for the text labelling without a window: it keeps the picture, the
// tracker and the caret, notes what was invalidated, and paints previews
// into a client-sized image as a window paints them (nearest neighbour).
#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture.h"
#include "picture/text/text_labelling.h"

namespace korva::test {

class FakeTextHost : public TextHost {
 public:
  explicit FakeTextHost(float scale = 1.0f) : scale(scale) {}

  float DisplayScale() const override { return scale; }
  CPicture& TextPicture() override { return picture; }
  void CreateCaret(int height) override {
    caretHeight = height;
    ++caretsCreated;
  }
  void SetCaretPos(int x, int y) override {
    caretX = x;
    caretY = y;
  }
  void ShowCaret() override { caretShown = true; }
  void HideCaret() override { caretShown = false; }
  void Invalidate(const ClientRect& area) override { invalidated.push_back(area); }
  void InvalidateAll() override { ++allInvalidated; }
  ClientRect TrackerRect() const override { return tracker; }
  void SetTrackerRect(const ClientRect& rect) override { tracker = rect; }

  // A client area of the frame's size at the scale, 0 where nothing is
  // painted, then every pending glyph's preview over it.
  std::vector<std::uint32_t> Paint(TextLabelling& text) {
    clientWidth = static_cast<int>(340 * scale);
    clientHeight = static_cast<int>(256 * scale);
    std::vector<std::uint32_t> client(static_cast<std::size_t>(clientWidth) * clientHeight, 0);
    text.PaintPendingText([&](const GlyphPreview& p) {
      const int w = p.target.right - p.target.left, h = p.target.bottom - p.target.top;
      for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
          const int u = p.target.left + i, v = p.target.top + j;
          if (u < 0 || v < 0 || u >= clientWidth || v >= clientHeight) continue;
          const std::uint32_t pixel = p.pixels[static_cast<std::size_t>(j * p.height / h) * p.width + i * p.width / w];
          if (pixel != 0) client[static_cast<std::size_t>(v) * clientWidth + u] = pixel;
        }
      }
    });
    return client;
  }

  float scale;
  CPicture picture;
  ClientRect tracker;
  std::vector<ClientRect> invalidated;
  int allInvalidated = 0;
  int caretHeight = 0;
  int caretsCreated = 0;
  int caretX = 0;
  int caretY = 0;
  bool caretShown = false;
  int clientWidth = 0;
  int clientHeight = 0;
};

}  // namespace korva::test
