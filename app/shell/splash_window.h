// CSplashWindow: the picture shown while the main frame is being created.
// It goes after 2.5 seconds or at the first key or click in any window of
// the program; that key or click goes no further.
#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

class CSplashWindow : public QWidget {
  Q_OBJECT

 public:
  // Whether this start may show the splash (an ordinary interactive start).
  static void EnableSplashScreen(bool enable);
  // Shows the splash centred on the screen, above `owner`; nothing when it
  // is not enabled, already shown, or its picture is missing.
  static void ShowSplashScreen(QWidget* owner);
  // The splash now on screen, or null.
  static CSplashWindow* Current();
  // How long the splash stays (tests shorten it).
  static void SetDisplayTime(int ms);

  ~CSplashWindow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Every event of the program passes here first while the splash is up.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CSplashWindow(const QPixmap& picture, QWidget* owner);
  void HideSplashScreen();

  QPixmap picture_;
  QWidget* owner_;
  QTimer* timer_;
};
