// The caret of a window: a thin blinking line where typed text goes. As the
// platform's caret: it is created hidden, and every Hide needs a Show before
// it shows again. The window paints it last in its paint; the caret asks for
// the repaints it needs.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

class QPainter;
class QWidget;

namespace korva::ui {

class Caret : public QObject {
  Q_OBJECT

 public:
  explicit Caret(QWidget* owner);

  // A new caret `height` pixels high (negative: reaching upward from its
  // point), hidden; any caret before it goes.
  void Create(int height);
  void Destroy();
  void SetPos(int x, int y);
  void Show();
  void Hide();

  // Shown and in the visible half of its blink.
  bool Visible() const;
  // The pixels the caret covers.
  QRect Area() const;
  // Inverts the caret's pixels when it is visible.
  void Paint(QPainter& painter) const;

 private:
  void Blink();
  void Repaint() const;

  QWidget* owner_;
  QTimer blink_;
  bool exists_ = false;
  int height_ = 0;
  QPoint pos_;
  int hideCount_ = 1;
  bool on_ = true;
};

}  // namespace korva::ui
