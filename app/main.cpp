// korva32: the SSTV station program.
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/core/about_figures.h"
#include "app/core/command_line.h"
#include "app/shell/korva32_app.h"
#include "app/qt/qt_dialog_provider.h"
#include "app/qt/qt_message_box.h"
#include "app/qt/single_instance.h"
#include "app/shell/termination_signals.h"

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that they need no display.
  const korva::CommandLineInfo request = korva::ParseCommandLine({argv + 1, argv + argc}, {});
  if (request.show_help) {
    std::fputs(korva::CommandLineHelp(), stdout);
    return 0;
  }
  if (request.show_version) {
    std::puts(korva::kVersionLine);
    return 0;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KORVA32"));
  // Ties the windows to the desktop entry (its name and icon in task bars).
  QApplication::setDesktopFileName(QStringLiteral("org.korva32.korva32"));
  QApplication::setAttribute(Qt::AA_DontShowIconsInMenus);
  // One program per user: a second start hands its files to the first.
  korva::ui::SingleInstance instance(korva::ui::RuntimeFolder());
  if (!instance.Claim()) {
    QStringList files;
    for (const std::string& file : request.open_files) files << QDir::current().absoluteFilePath(QString::fromStdString(file));
    if (instance.HandOver(files)) return 0;
    std::fputs("korva32: another korva32 runs for this user and does not answer\n", stderr);
    return 1;
  }
  korva::ui::InstallQtMessageBoxes();
  korva::ui::InstallQtHooks();

  CKORVA32App app;
  QObject::connect(&instance, &korva::ui::SingleInstance::OpenRequested, [&app](const QStringList& files) {
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(file.toStdString());
    app.OpenRequested(paths);
  });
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
