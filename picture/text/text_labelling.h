// Text labelling of a picture view: typing rotated text onto the picture,
// dragging it as a block, doubling it for a shadow, committing it into the
// frame, and stamping the station call sign.
//
// Each picture view owns one TextLabelling and lends it a TextHost: the few
// things only a window can do (caret, repaint, the tracker that frames the
// pending text). Pending text is not drawn into the frame until it is
// committed; the view paints its preview over the frame on every paint.
// Everything here runs on the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "converter/settings.h"
#include "picture/text/client_rect.h"
#include "picture/text/text_glyph.h"

class CPicture;

namespace korva {

// What the text labelling needs from its view. None of these may paint at
// once: some are called while the view paints.
class TextHost {
 public:
  virtual ~TextHost() = default;
  // Client width x 0.0029411765.
  virtual float DisplayScale() const = 0;
  // The picture that committed text is written into.
  virtual CPicture& TextPicture() = 0;

  // The caret: width 0, `height` client pixels (negative: it reaches upward
  // from its point, as the text stands on its baseline).
  virtual void CreateCaret(int height) = 0;
  virtual void SetCaretPos(int x, int y) = 0;
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;

  // Repaint (with erasing) a client rectangle, or the whole client area.
  virtual void Invalidate(const ClientRect& area) = 0;
  virtual void InvalidateAll() = 0;

  // The view's tracker rectangle (client coordinates), which frames the
  // pending text; an empty one shows nothing.
  virtual ClientRect TrackerRect() const = 0;
  virtual void SetTrackerRect(const ClientRect& rect) = 0;
};

// Draws one glyph's preview; see GlyphPreview.
using PreviewPainter = std::function<void(const GlyphPreview&)>;

class TextLabelling {
 public:
  static constexpr int kStartX = 10;  // where text begins in a new view
  static constexpr int kStartY = 100;

  // `settings` holds the text font and colour and the call-sign settings;
  // the angles and the call sign are the process-wide values.
  TextLabelling(TextHost& host, Settings& settings);
  ~TextLabelling();
  TextLabelling(const TextLabelling&) = delete;
  TextLabelling& operator=(const TextLabelling&) = delete;

  bool TextMode() const { return textMode_; }
  bool HasPendingText() const { return !pending_.empty(); }
  const std::vector<std::unique_ptr<CTextGlyph>>& PendingGlyphs() const { return pending_; }
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }
  int StartX() const { return startX_; }
  int StartY() const { return startY_; }

  // Command 32788: text mode on (empty, angles back to 0, caret at the
  // start) or off (pending text committed, its tracker gone).
  void ToggleTextMode();
  // A typed character (Latin-1): Enter ends text entry, Backspace takes the
  // last glyph back, anything else becomes a glyph at the pen. False when
  // text mode is off: the character is not the text's.
  bool OnChar(BYTE character);
  // A left click in text mode that did not hit the tracker: the pending
  // text is committed and new text begins at client point (x, y).
  void OnClick(int x, int y);
  // On every paint, after the picture: the pending text follows a drag of
  // the tracker and `paint` draws each glyph's preview. Then paint the
  // tracker, whose rectangle this may have changed.
  void PaintPendingText(const PreviewPainter& paint);
  // Moves the pending text by (dx, dy) picture pixels and draws it; moved,
  // the pen goes behind its last glyph.
  void LayoutPendingText(int dx, int dy, const PreviewPainter& paint);
  // Writes the pending text into the picture's frame, first typed first.
  void CommitText();
  // Command 32843: the text is typed once more, 3 pixels right and 2 down.
  void StartShadowPass();
  // Command 32851: the call sign in the shadow colour at ("CallPosX",
  // "CallPosY") and in the call-sign colour 2 pixels right and down, left
  // pending in text mode. Text pending before is committed first.
  void StampCallSign();
  // The TX command's step: with text mode on, the tracker goes and the
  // pending text is committed.
  void EndTextEntry();

 private:
  void BeginText();
  void ClearTracker();
  void AdvancePen(const CTextGlyph& glyph);
  void MoveCaretToPen();
  void TypeCallSign();

  TextHost& host_;
  Settings& settings_;
  bool textMode_ = false;
  std::vector<std::unique_ptr<CTextGlyph>> pending_;
  int penX_ = kStartX;
  int penY_ = kStartY;
  int startX_ = kStartX;
  int startY_ = kStartY;
  int anchorLeft_ = 0;  // the tracker's left and top when the pending text was last placed
  int anchorTop_ = 0;
};

// The call sign's characters as the program's 8-bit character set has them
// (Latin-1); characters beyond it are left out.
std::string Latin1FromUtf8(const std::string& text);

}  // namespace korva
