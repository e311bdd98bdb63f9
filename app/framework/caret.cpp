#include "app/framework/caret.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace korva::ui {

namespace {
constexpr int kCaretWidth = 1;
constexpr int kDefaultFlashMs = 1000;
}  // namespace

Caret::Caret(QWidget* owner) : QObject(owner), owner_(owner) {
  const int flash = QApplication::cursorFlashTime();
  blink_.setInterval((flash > 0 ? flash : kDefaultFlashMs) / 2);
  connect(&blink_, &QTimer::timeout, this, &Caret::Blink);
}

void Caret::Create(int height) {
  Destroy();
  exists_ = true;
  height_ = height;
  hideCount_ = 1;
}

void Caret::Destroy() {
  Repaint();
  exists_ = false;
  blink_.stop();
}

void Caret::SetPos(int x, int y) {
  // The text calls this on every paint; only a real move may repaint.
  if (pos_ == QPoint(x, y)) return;
  Repaint();
  pos_ = QPoint(x, y);
  on_ = true;
  Repaint();
}

void Caret::Show() {
  if (!exists_ || hideCount_ == 0) return;
  if (--hideCount_ == 0) {
    on_ = true;
    blink_.start();
    Repaint();
  }
}

void Caret::Hide() {
  if (!exists_) return;
  if (hideCount_++ == 0) {
    blink_.stop();
    Repaint();
  }
}

bool Caret::Visible() const { return exists_ && hideCount_ == 0 && on_; }

QRect Caret::Area() const {
  const int top = height_ < 0 ? pos_.y() + height_ : pos_.y();
  return {pos_.x(), top, kCaretWidth, std::abs(height_)};
}

void Caret::Paint(QPainter& painter) const {
  if (!Visible()) return;
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(Area(), Qt::white);
  painter.restore();
}

void Caret::Blink() {
  on_ = !on_;
  Repaint();
}

void Caret::Repaint() const {
  if (exists_ && owner_ != nullptr) owner_->update(Area());
}

}  // namespace korva::ui
