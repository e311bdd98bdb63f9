// korva32: the SSTV station program.
#include <QApplication>

#include <cstdlib>

#include "app/shell/korva32_app.h"
#include "app/qt/qt_dialog_provider.h"
#include "app/qt/qt_message_box.h"
#include "app/shell/termination_signals.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KORVA32"));
  QApplication::setAttribute(Qt::AA_DontShowIconsInMenus);
  korva::ui::InstallQtMessageBoxes();
  korva::ui::InstallQtHooks();

  CKORVA32App app;
  // Before the main window runs there is nothing to save yet.
  bool running = false;
  korva::ui::CloseOnTerminationSignals([&running] {
    if (running) {
      QApplication::closeAllWindows();
    } else {
      std::_Exit(130);
    }
  });
  return app.Run([&running] { running = true; });
}
