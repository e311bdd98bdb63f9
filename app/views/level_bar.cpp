#include "app/views/level_bar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korva::ui {

namespace {

// Where the bar turns yellow and then red: a level the sound card takes
// without clipping leaves room for the peaks.
constexpr double kLoudDb = -12;
constexpr double kTooLoudDb = -3;

}  // namespace

LevelBar::LevelBar(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("level")); }

void LevelBar::SetLevel(double rms_db, double peak_db, int clipped) {
  rms_db_ = rms_db;
  peak_db_ = peak_db;
  clip_hold_ = clipped > 0 ? kClipHold : std::max(0, clip_hold_ - 1);
  update();
}

void LevelBar::Clear() {
  rms_db_ = peak_db_ = kBottomDb;
  clip_hold_ = 0;
  update();
}

QRect LevelBar::ClipMark() const { return QRect(width() - height(), 0, height(), height()); }

double LevelBar::XOfDb(double db) const {
  const double span = width() - height() - 2;  // the clipping mark takes the right end
  return 1 + std::clamp((db - kBottomDb) / -kBottomDb, 0.0, 1.0) * span;
}

void LevelBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect bar(0, 0, width() - height() - 1, height());
  p.fillRect(bar, Qt::white);
  p.setPen(Qt::darkGray);
  p.drawRect(bar.adjusted(0, 0, -1, -1));
  const auto fill = [&](double from_db, double to_db, const QColor& colour) {
    if (rms_db_ <= from_db) return;
    const double x0 = XOfDb(from_db), x1 = XOfDb(std::min(rms_db_, to_db));
    p.fillRect(QRectF(x0, 2, x1 - x0, height() - 4), colour);
  };
  fill(kBottomDb, kLoudDb, QColor(40, 160, 40));
  fill(kLoudDb, kTooLoudDb, QColor(230, 180, 0));
  fill(kTooLoudDb, 0, QColor(220, 30, 30));
  if (peak_db_ > kBottomDb) {
    p.setPen(QPen(Qt::black, 2));
    const double x = XOfDb(peak_db_);
    p.drawLine(QPointF(x, 1), QPointF(x, height() - 1));
  }
  const QRect mark = ClipMark();
  p.fillRect(mark, Clipping() ? QColor(220, 0, 0) : QColor(235, 235, 235));
  p.setPen(Qt::darkGray);
  p.drawRect(mark.adjusted(0, 0, -1, -1));
}

}  // namespace korva::ui
