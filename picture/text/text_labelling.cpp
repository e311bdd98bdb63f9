#include "picture/text/text_labelling.h"

#include <cstdlib>

#include "converter/process_values.h"
#include "picture/picture.h"

namespace korva {

namespace {

constexpr BYTE kEnter = 13;
constexpr BYTE kBackspace = 8;
constexpr int kTrackerMargin = 5;
constexpr int kShadowDx = 3;
constexpr int kShadowDy = 2;
constexpr int kCallSignOffset = 2;  // of the second pass over the shadow

}  // namespace

std::string Latin1FromUtf8(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    unsigned code = lead;
    std::size_t length = 1;
    if (lead >= 0xC0 && lead < 0xE0 && i + 1 < text.size()) {
      code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      length = 2;
    } else if (lead >= 0x80) {
      code = 0x100;  // a longer sequence, or a stray byte: not Latin-1
      while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
    }
    if (code <= 0xFF) out.push_back(static_cast<char>(code));
    i += length;
  }
  return out;
}

TextLabelling::TextLabelling(TextHost& host, Settings& settings) : host_(host), settings_(settings) {}

TextLabelling::~TextLabelling() = default;

void TextLabelling::BeginText() {
  pending_.clear();
  TextAngle = 0;
  AngleStep = 0;
  ClearTracker();
  const float s = host_.DisplayScale();
  host_.CreateCaret(ClientPixels(settings_.text_font.height, s));
  host_.SetCaretPos(ClientPixels(startX_, s), ClientPixels(startY_, s));
  host_.ShowCaret();
}

void TextLabelling::ClearTracker() {
  const ClientRect old = host_.TrackerRect();
  if (old.IsEmpty()) return;
  host_.SetTrackerRect({});
  host_.InvalidateAll();
}

void TextLabelling::ToggleTextMode() {
  textMode_ = !textMode_;
  if (textMode_) {
    BeginText();
    return;
  }
  CommitText();
  host_.SetTrackerRect({});
  host_.InvalidateAll();
}

void TextLabelling::EndTextEntry() {
  if (textMode_) ToggleTextMode();
}

void TextLabelling::AdvancePen(const CTextGlyph& glyph) {
  // Text set at a positive angle climbs, any other descends: the direction
  // follows the text's angle, not the glyph's own.
  const int step = std::abs(static_cast<int>(glyph.Metrics().gmCellIncY));
  penX_ = glyph.penX + glyph.Metrics().gmCellIncX;
  penY_ = glyph.penY + (TextAngle > 0 ? -step : step);
}

void TextLabelling::MoveCaretToPen() {
  const float s = host_.DisplayScale();
  host_.SetCaretPos(ClientPixels(penX_, s), ClientPixels(penY_, s));
}

bool TextLabelling::OnChar(BYTE character) {
  if (!textMode_) return false;
  if (character == kEnter) {
    ToggleTextMode();
    return true;
  }
  if (character == kBackspace) {
    if (pending_.empty()) return true;
    const CTextGlyph& last = *pending_.back();
    penX_ = last.penX;
    penY_ = last.penY;
    host_.Invalidate(last.InvalidateArea());
    MoveCaretToPen();
    pending_.pop_back();
    return true;
  }
  if (pending_.empty()) {
    penX_ = startX_;
    penY_ = startY_;
    GlyphAngle = TextAngle;
  }
  const float s = host_.DisplayScale();
  auto glyph = std::make_unique<CTextGlyph>(character, s, penX_, penY_, GlyphAngle, settings_.font_color,
                                            settings_.text_font);
  host_.HideCaret();
  if (glyph->Render(s)) {
    host_.Invalidate(glyph->DisplayRect());
    AdvancePen(*glyph);
    GlyphAngle += AngleStep;
    MoveCaretToPen();
    if (pending_.empty()) {
      const ClientRect tracker = glyph->DisplayRect().Inflated(kTrackerMargin);
      anchorLeft_ = tracker.left;
      anchorTop_ = tracker.top;
      host_.SetTrackerRect(tracker);
      host_.Invalidate(tracker);
    }
    pending_.push_back(std::move(glyph));
  }
  host_.ShowCaret();
  return true;
}

void TextLabelling::OnClick(int x, int y) {
  CommitText();
  const float s = host_.DisplayScale();
  if (s > 0.0f) {
    startX_ = penX_ = static_cast<int>(static_cast<float>(x) / s);
    startY_ = penY_ = static_cast<int>(static_cast<float>(y) / s);
  }
  host_.SetTrackerRect({});
  host_.InvalidateAll();
  host_.CreateCaret(ClientPixels(settings_.text_font.height, s));
  host_.SetCaretPos(x, y);
  host_.ShowCaret();
}

void TextLabelling::PaintPendingText(const PreviewPainter& paint) {
  const ClientRect tracker = host_.TrackerRect();
  const float s = host_.DisplayScale();
  int dx = 0, dy = 0;
  // A tracker that has gone (a paste took it over) does not drag the text.
  if (!tracker.IsEmpty() && s > 0.0f) {
    dx = static_cast<int>(static_cast<float>(tracker.left - anchorLeft_) / s);
    dy = static_cast<int>(static_cast<float>(tracker.top - anchorTop_) / s);
  }
  LayoutPendingText(dx, dy, paint);
}

void TextLabelling::LayoutPendingText(int dx, int dy, const PreviewPainter& paint) {
  if (pending_.empty()) return;
  const float s = host_.DisplayScale();
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    CTextGlyph& glyph = *pending_[i];
    glyph.penX += dx;
    glyph.penY += dy;
    glyph.Render(s);
    paint(glyph.Preview());
    if (i == 0) {
      startX_ = glyph.penX;
      startY_ = glyph.penY;
      const ClientRect tracker = glyph.DisplayRect().Inflated(kTrackerMargin);
      anchorLeft_ = tracker.left;
      anchorTop_ = tracker.top;
      host_.SetTrackerRect(tracker);
    }
  }
  // Text that stays where it is keeps the pen where typing, Backspace or the
  // shadow pass put it: a window repaints for every blink of the caret.
  if (dx != 0 || dy != 0) AdvancePen(*pending_.back());
  MoveCaretToPen();
}

void TextLabelling::CommitText() {
  host_.HideCaret();
  if (pending_.empty()) return;
  CPicture& picture = host_.TextPicture();
  {
    const auto lock = picture.LockFrame();
    for (const auto& glyph : pending_) glyph->Commit(picture.Pixels());
  }
  pending_.clear();
}

void TextLabelling::StartShadowPass() {
  penX_ = startX_ + kShadowDx;
  penY_ = startY_ + kShadowDy;
  MoveCaretToPen();
}

void TextLabelling::TypeCallSign() {
  const std::string sign = Latin1FromUtf8(CallSign);
  const std::size_t from = !sign.empty() && sign[0] == '#' ? 1 : 0;
  for (std::size_t i = from; i < sign.size(); ++i) OnChar(static_cast<BYTE>(sign[i]));
}

void TextLabelling::StampCallSign() {
  const int savedStartX = startX_, savedStartY = startY_;
  const COLORREF savedColour = settings_.font_color;
  const LogicalFont savedFont = settings_.text_font;

  settings_.font_color = settings_.call_shadow;
  settings_.text_font = settings_.call_font;
  settings_.text_font.height = -settings_.call_height;
  // Whatever was typed before goes into the picture; the call sign is
  // always drawn, text mode on or off.
  if (textMode_) {
    CommitText();
    BeginText();
    host_.InvalidateAll();
  } else {
    ToggleTextMode();
  }
  startX_ = settings_.call_pos_x;
  startY_ = settings_.call_pos_y;
  TypeCallSign();
  settings_.font_color = settings_.call_colour;
  penX_ = settings_.call_pos_x + kCallSignOffset;
  penY_ = settings_.call_pos_y + kCallSignOffset;
  TypeCallSign();

  host_.HideCaret();
  startX_ = savedStartX;
  startY_ = savedStartY;
  settings_.font_color = savedColour;
  settings_.text_font = savedFont;
}

}  // namespace korva
