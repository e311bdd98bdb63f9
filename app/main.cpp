// korva32: the SSTV station program.
#include <QApplication>

#include "app/korva32_app.h"
#include "app/qt_dialog_provider.h"
#include "app/qt_message_box.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KORVA32"));
  QApplication::setAttribute(Qt::AA_DontShowIconsInMenus);
  korva::ui::InstallQtMessageBoxes();
  korva::ui::InstallQtHooks();

  CKORVA32App app;
  if (!app.InitInstance()) return app.ExitInstance();
  QApplication::exec();
  return app.ExitInstance();
}
