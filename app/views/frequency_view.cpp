#include "app/views/frequency_view.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korva::ui {

namespace {

// Dark to light through purple, red and orange: the brightness alone tells
// strong from weak, on a screen in daylight and to colour-blind eyes alike.
QRgb WaterfallColour(double level) {
  struct Stop {
    double at;
    int r, g, b;
  };
  static constexpr Stop kStops[] = {
      {0.0, 0, 0, 4}, {0.25, 87, 16, 110}, {0.5, 188, 55, 84}, {0.75, 249, 142, 9}, {1.0, 252, 255, 164}};
  level = std::clamp(level, 0.0, 1.0);
  std::size_t i = 1;
  while (i + 1 < std::size(kStops) && level > kStops[i].at) ++i;
  const Stop& a = kStops[i - 1];
  const Stop& b = kStops[i];
  const double t = (level - a.at) / (b.at - a.at);
  const auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + t * (y - x))); };
  return qRgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

const QColor kCurve(0, 60, 150);
const QColor kCurveFill(175, 205, 240);
const QColor kGrid(215, 215, 215);
const QColor kMarker(190, 0, 0);
// The noise floor of a spectrum: most bins hold only noise. A clean signal
// has next to none; then the colours span the range below its peak.
constexpr double kFloorQuantile = 0.3;
constexpr double kFloorSmoothing = 0.2;
constexpr double kDeepestFloorDb = 60;

}  // namespace

FrequencyView::FrequencyView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("spectrum"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  Clear();
}

void FrequencyView::Clear() {
  db_.clear();
  bin_hz_ = 0;
  have_floor_ = false;
  waterfall_ = QImage();
  update();
}

void FrequencyView::AddSpectrum(const std::vector<float>& db, double bin_hz) {
  if (!(bin_hz > 0) || db.empty()) return;
  const auto bins =
      static_cast<std::size_t>(std::min<double>(static_cast<double>(db.size()), std::ceil(kTopHz / bin_hz)));
  if (bin_hz != bin_hz_ || waterfall_.width() != static_cast<int>(bins)) {
    bin_hz_ = bin_hz;
    waterfall_ = QImage(static_cast<int>(bins), kHistory, QImage::Format_RGB32);
    waterfall_.fill(WaterfallColour(0));
  }
  db_.assign(db.begin(), db.begin() + static_cast<std::ptrdiff_t>(bins));
  AddWaterfallRow();
  update();
}

void FrequencyView::AddWaterfallRow() {
  std::vector<float> sorted = db_;
  const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(kFloorQuantile * static_cast<double>(sorted.size()));
  std::nth_element(sorted.begin(), at, sorted.end());
  const double floor = std::max<double>(*at, *std::max_element(sorted.begin(), sorted.end()) - kDeepestFloorDb);
  floor_db_ = have_floor_ ? floor_db_ + kFloorSmoothing * (floor - floor_db_) : floor;
  have_floor_ = true;
  // One row down, the new one on top.
  const auto row_bytes = static_cast<std::size_t>(waterfall_.bytesPerLine());
  std::memmove(waterfall_.scanLine(1), waterfall_.constScanLine(0), row_bytes * (kHistory - 1));
  auto* row = reinterpret_cast<QRgb*>(waterfall_.scanLine(0));
  for (std::size_t k = 0; k < db_.size(); ++k) row[k] = WaterfallColour((db_[k] - floor_db_) / kWaterfallRangeDb);
}

QRect FrequencyView::SpectrumArea() const {
  const int top = fontMetrics().height() + 2;  // the markers' labels
  return QRect(0, top, width(), std::max(1, height() * 45 / 100 - top));
}

QRect FrequencyView::WaterfallArea() const {
  const QRect spectrum = SpectrumArea();
  return QRect(0, spectrum.bottom() + 2, width(), std::max(1, height() - spectrum.bottom() - 2));
}

double FrequencyView::XOfHz(double hz) const {
  const QRect area = SpectrumArea();
  return area.left() + hz / kTopHz * area.width();
}

void FrequencyView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const QRect spectrum = SpectrumArea();
  const QRect falls = WaterfallArea();
  p.fillRect(spectrum, Qt::white);
  const auto y_of = [&](double db) {
    return spectrum.top() + std::clamp((kTopDb - db) / (kTopDb - kBottomDb), 0.0, 1.0) * spectrum.height();
  };
  p.setPen(kGrid);
  for (double db = kTopDb - 20; db > kBottomDb; db -= 20) {
    p.drawLine(QPointF(spectrum.left(), y_of(db)), QPointF(spectrum.right(), y_of(db)));
  }
  if (waterfall_.isNull()) {
    p.fillRect(falls, WaterfallColour(0));
  } else {
    // Each bin is centred on its frequency.
    const double left = XOfHz(-bin_hz_ / 2);
    p.drawImage(QRectF(left, falls.top(), XOfHz(bin_hz_ * (waterfall_.width() - 0.5)) - left, falls.height()),
                waterfall_);
  }
  QPolygonF curve;
  if (!db_.empty()) {
    for (std::size_t k = 0; k < db_.size(); ++k) {
      curve << QPointF(XOfHz(static_cast<double>(k) * bin_hz_), y_of(db_[k]));
    }
    QPolygonF filled = curve;
    filled << QPointF(curve.back().x(), spectrum.bottom() + 1) << QPointF(curve.front().x(), spectrum.bottom() + 1);
    p.setPen(Qt::NoPen);
    p.setBrush(kCurveFill);
    p.drawPolygon(filled);
    p.setBrush(Qt::NoBrush);
  }
  p.setPen(QPen(kMarker, 1, Qt::DashLine));
  for (double hz : kMarkerHz) {
    const int x = static_cast<int>(std::lround(XOfHz(hz)));
    p.drawLine(x, spectrum.top(), x, falls.bottom());
  }
  // The curve over the markers: a peak on a marker stays in sight.
  p.setPen(QPen(kCurve, 1));
  p.drawPolyline(curve);
  p.setPen(Qt::darkGray);
  for (double db = kTopDb - 20; db > kBottomDb; db -= 20) {
    p.drawText(QPointF(spectrum.left() + 2, y_of(db) - 2), QString::number(db));
  }
  p.setPen(kMarker);
  const int label_width = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 4;
  for (double hz : kMarkerHz) {
    const int x = static_cast<int>(std::lround(XOfHz(hz)));
    p.drawText(QRect(x - label_width / 2, 0, label_width, spectrum.top()), Qt::AlignCenter, QString::number(hz));
  }
}

}  // namespace korva::ui
