#include "app/views/rect_tracker.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace korva::ui {

namespace {

constexpr RectTracker::Hit kHandles[] = {
    RectTracker::Hit::TopLeft,     RectTracker::Hit::Top,    RectTracker::Hit::TopRight,
    RectTracker::Hit::Right,       RectTracker::Hit::BottomRight, RectTracker::Hit::Bottom,
    RectTracker::Hit::BottomLeft, RectTracker::Hit::Left};

bool Inside(const ClientRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

QRect ToQRect(const ClientRect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

ClientRect Normalized(ClientRect r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}

}  // namespace

ClientRect RectTracker::HandleRect(Hit handle) const {
  constexpr int h = kHandleSize;
  const ClientRect r = Normalized(rect);
  const int middleX = (r.left + r.right - h) / 2, middleY = (r.top + r.bottom - h) / 2;
  int x = 0, y = 0;
  switch (handle) {
    case Hit::TopLeft: x = r.left - h, y = r.top - h; break;
    case Hit::Top: x = middleX, y = r.top - h; break;
    case Hit::TopRight: x = r.right, y = r.top - h; break;
    case Hit::Right: x = r.right, y = middleY; break;
    case Hit::BottomRight: x = r.right, y = r.bottom; break;
    case Hit::Bottom: x = middleX, y = r.bottom; break;
    case Hit::BottomLeft: x = r.left - h, y = r.bottom; break;
    case Hit::Left: x = r.left - h, y = middleY; break;
    default: return {};
  }
  return {x, y, x + h, y + h};
}

RectTracker::Hit RectTracker::HitTest(int x, int y) const {
  for (Hit handle : kHandles) {
    if (Inside(HandleRect(handle), x, y)) return handle;
  }
  // The hatched border moves the rectangle as its inside does.
  return Inside(Normalized(rect).Inflated(kHandleSize), x, y) ? Hit::Middle : Hit::Nothing;
}

std::optional<Qt::CursorShape> RectTracker::CursorAt(int x, int y) const {
  switch (HitTest(x, y)) {
    case Hit::TopLeft:
    case Hit::BottomRight: return Qt::SizeFDiagCursor;
    case Hit::TopRight:
    case Hit::BottomLeft: return Qt::SizeBDiagCursor;
    case Hit::Top:
    case Hit::Bottom: return Qt::SizeVerCursor;
    case Hit::Left:
    case Hit::Right: return Qt::SizeHorCursor;
    case Hit::Middle: return Qt::SizeAllCursor;
    case Hit::Nothing: break;
  }
  return std::nullopt;
}

void RectTracker::Draw(QPainter& painter) const {
  const ClientRect r = Normalized(rect);
  painter.save();
  QPainterPath band;
  band.addRect(ToQRect(r.Inflated(kHandleSize)));
  band.addRect(ToQRect(r));
  painter.fillPath(band, QBrush(Qt::black, Qt::BDiagPattern));
  for (Hit handle : kHandles) painter.fillRect(ToQRect(HandleRect(handle)), Qt::black);
  painter.restore();
}

bool RectTracker::Begin(int x, int y) {
  const Hit hit = HitTest(x, y);
  if (hit == Hit::Nothing) return false;
  dragged_ = hit;
  start_ = rect;
  startX_ = x;
  startY_ = y;
  return true;
}

void RectTracker::Move(int x, int y) {
  if (!Tracking()) return;
  const int dx = x - startX_, dy = y - startY_;
  ClientRect r = Normalized(start_);
  switch (dragged_) {
    case Hit::Middle: r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; break;
    case Hit::TopLeft: r.left += dx, r.top += dy; break;
    case Hit::Top: r.top += dy; break;
    case Hit::TopRight: r.right += dx, r.top += dy; break;
    case Hit::Right: r.right += dx; break;
    case Hit::BottomRight: r.right += dx, r.bottom += dy; break;
    case Hit::Bottom: r.bottom += dy; break;
    case Hit::BottomLeft: r.left += dx, r.bottom += dy; break;
    case Hit::Left: r.left += dx; break;
    case Hit::Nothing: break;
  }
  r = Normalized(r);
  if (adjust) adjust(r, dragged_);
  rect = r;
}

bool RectTracker::End() {
  if (!Tracking()) return false;
  dragged_ = Hit::Nothing;
  return !(rect == start_);
}

void RectTracker::Cancel() {
  if (!Tracking()) return;
  rect = start_;
  dragged_ = Hit::Nothing;
}

}  // namespace korva::ui
