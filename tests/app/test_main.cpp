// The window tests run in a QApplication on the offscreen platform, each
// under a watchdog: a test that hangs (a dialog nobody answers, a thread
// that never ends) fails instead of blocking the run.
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kDefaultLimitSeconds = 120;

void StartWatchdog() {
  const char* limit = std::getenv("KORVA_TEST_TIMEOUT");
  const int seconds = limit ? std::atoi(limit) : kDefaultLimitSeconds;
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::fprintf(stderr, "window test still running after %d s: stopped\n", seconds);
    std::fflush(stderr);
    ::_exit(3);
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program speaks the locale's language: the window tests run in a
  // German locale, whatever the machine's, unless KORVA_TEST_LANG names
  // another (the English runs).
  qputenv("LANG", qEnvironmentVariable("KORVA_TEST_LANG", QStringLiteral("de_DE.UTF-8")).toUtf8());
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
  QApplication application(argc, argv);
  QApplication::setAttribute(Qt::AA_DontShowIconsInMenus);
  StartWatchdog();
  return RUN_ALL_TESTS();
}
