// The rectangle tracker of the picture views: a rectangle drawn with a
// hatched border and eight resize handles outside it, which the operator
// moves by its inside and resizes by its handles. The views use it for the
// selection, the picture being placed and the pending text.
//
// Tracking runs across the mouse events: Begin at the press, Move while the
// button is held, End at the release (Cancel on Escape or the right button).
// Coordinates are the view's (scrolling already taken off).
#pragma once

#include <QCursor>

#include <functional>
#include <optional>

#include "picture/text/client_rect.h"

class QPainter;

namespace korva::ui {

class RectTracker {
 public:
  static constexpr int kHandleSize = 8;

  enum class Hit { Nothing, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Middle };

  ClientRect rect;
  // Called with every rectangle a move makes before it is taken, and the
  // part that is dragged; may change the rectangle (keep an aspect).
  std::function<void(ClientRect& rect, Hit dragged)> adjust;

  // What a point hits: a handle, the inside or the border, or nothing.
  Hit HitTest(int x, int y) const;
  // The cursor over a point, none where the tracker has nothing to offer.
  std::optional<Qt::CursorShape> CursorAt(int x, int y) const;
  // Hatched border and handles, outside the rectangle.
  void Draw(QPainter& painter) const;
  // The area Draw paints on.
  ClientRect Bounds() const { return rect.Inflated(kHandleSize); }

  // Starts tracking at a press; false (nothing tracked) when the press hits
  // nothing.
  bool Begin(int x, int y);
  void Move(int x, int y);
  // Ends tracking; true when the rectangle has changed.
  bool End();
  // Puts the rectangle back as it was when tracking began.
  void Cancel();
  bool Tracking() const { return dragged_ != Hit::Nothing; }

 private:
  ClientRect HandleRect(Hit handle) const;

  Hit dragged_ = Hit::Nothing;
  ClientRect start_;
  int startX_ = 0;
  int startY_ = 0;
};

}  // namespace korva::ui
