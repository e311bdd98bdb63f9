// Text labelling in the picture windows: the view's side of the text
// (caret, repaints, the tracker that frames the pending text), its
// commands, the typed characters, the click and the preview paint.
#include <QKeyEvent>
#include <QPainter>

#include <string>

#include "app/shell/command_ids.h"
#include "app/views/picture_window.h"
#include "transfer/transfer_view.h"

namespace korva::ui {

namespace {

constexpr char kEnter = 13;
constexpr char kBackspace = 8;

// What a key types in the program's 8-bit character set (Latin-1): Enter,
// Backspace and the printable characters; control codes (Tab, Escape,
// Delete) and characters beyond Latin-1 type nothing.
std::string TypedCharacters(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return {kEnter};
    case Qt::Key_Backspace: return {kBackspace};
    default: break;
  }
  std::string typed;
  for (const QChar ch : event.text()) {
    const char16_t code = ch.unicode();
    if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF)) typed.push_back(static_cast<char>(code));
  }
  return typed;
}

}  // namespace

void PictureWindow::RegisterText() {
  On(cmd::kText, [this] { text_.ToggleTextMode(); });
  OnUpdateUI(cmd::kText, [this](CmdUI& cmd) { cmd.SetRadio(text_.TextMode()); });
  On(cmd::kShadow, [this] { text_.StartShadowPass(); });
  OnUpdateUI(cmd::kShadow, [this](CmdUI& cmd) { cmd.Enable(text_.HasPendingText()); });
  On(cmd::kStampCallSign, [this] {
    text_.StampCallSign();
    Transfer().callSignStamped = 1;
  });
}

// The scale the view measured last, which the transfer threads read too.
float PictureWindow::DisplayScale() const { return Scale(); }

void PictureWindow::SetCaretPos(int x, int y) {
  caret_at_ = QPoint(x, y);
  PlaceCaret();
}

// The caret paints and repaints in client coordinates.
void PictureWindow::PlaceCaret() { caret_.SetPos(caret_at_.x(), caret_at_.y() - scroll_); }

// The tracker draws outside its rectangle, where the text repaints nothing.
// Called while painting too: with the same rectangle it asks for nothing.
void PictureWindow::SetTrackerRect(const ClientRect& rect) {
  if (rect == tracker_.rect) return;
  update(ClientArea(tracker_.Bounds()));
  tracker_.rect = rect;
  update(ClientArea(tracker_.Bounds()));
}

void PictureWindow::TextClick(const QPoint& at) {
  if (text_.TextMode()) text_.OnClick(at.x(), at.y());
}

bool PictureWindow::TextKey(const QKeyEvent& event) {
  if (!text_.TextMode()) return false;
  const std::string typed = TypedCharacters(event);
  if (typed.empty()) return false;
  for (const char c : typed) {
    if (c == kBackspace && BackspaceUnstamps()) Transfer().callSignStamped = 0;
    text_.OnChar(static_cast<BYTE>(c));
  }
  return true;
}

void PictureWindow::PaintPendingText(QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  text_.PaintPendingText([&](const GlyphPreview& glyph) {
    const QImage image(reinterpret_cast<const uchar*>(glyph.pixels), glyph.width, glyph.height, glyph.width * 4,
                       QImage::Format_ARGB32_Premultiplied);
    const ClientRect& t = glyph.target;
    painter.drawImage(QRect(t.left, t.top, t.right - t.left, t.bottom - t.top), image);
  });
  painter.restore();
}

}  // namespace korva::ui
