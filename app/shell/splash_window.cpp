#include "app/shell/splash_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "app/core/data_files.h"

namespace {

constexpr int kDefaultDisplayMs = 2500;

bool g_enabled = false;
int g_display_ms = kDefaultDisplayMs;
CSplashWindow* g_current = nullptr;

bool IsConsumedButton(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

}  // namespace

void CSplashWindow::EnableSplashScreen(bool enable) { g_enabled = enable; }

void CSplashWindow::SetDisplayTime(int ms) { g_display_ms = ms; }

CSplashWindow* CSplashWindow::Current() { return g_current; }

void CSplashWindow::ShowSplashScreen(QWidget* owner) {
  if (!g_enabled || g_current != nullptr) return;
  const std::string path = korva::FindDataFile("splash.png");
  const QPixmap picture(QString::fromStdString(path));
  if (path.empty() || picture.isNull()) return;
  auto* splash = new CSplashWindow(picture, owner);
  splash->show();
  splash->repaint();
  // Onto the screen now: the main frame is still being built.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CSplashWindow::CSplashWindow(const QPixmap& picture, QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint),
      picture_(picture),
      owner_(owner),
      timer_(new QTimer(this)) {
  g_current = this;
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::ArrowCursor);
  setFixedSize(picture_.deviceIndependentSize().toSize());
  QScreen* screen = owner != nullptr && owner->screen() != nullptr ? owner->screen() : QApplication::primaryScreen();
  if (screen != nullptr) {
    QRect area(QPoint(0, 0), size());
    area.moveCenter(screen->geometry().center());
    move(area.topLeft());
  }
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &CSplashWindow::HideSplashScreen);
  timer_->start(g_display_ms);
  qApp->installEventFilter(this);
}

CSplashWindow::~CSplashWindow() {
  qApp->removeEventFilter(this);
  if (g_current == this) g_current = nullptr;
}

void CSplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

bool CSplashWindow::eventFilter(QObject* watched, QEvent* event) {
  if (g_current != this) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Claimed, so that a key with a shortcut comes as a key press, which
      // then goes no further either.
      event->accept();
      return true;
    case QEvent::KeyPress:
      HideSplashScreen();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      if (!IsConsumedButton(static_cast<QMouseEvent*>(event)->button())) break;
      HideSplashScreen();
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void CSplashWindow::HideSplashScreen() {
  if (g_current != this) return;
  g_current = nullptr;
  qApp->removeEventFilter(this);
  timer_->stop();
  close();
  if (owner_ != nullptr) owner_->update();
}
