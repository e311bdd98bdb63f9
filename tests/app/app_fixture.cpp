#include "app_fixture.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "app/shell/child_frame.h"
#include "app/shell/command_actions.h"
#include "app/framework/modal.h"
#include "app/shell/main_frame.h"
#include "converter/process_values.h"
#include "platform/profile.h"

namespace korva::test {

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    ::usleep(2000);
  }
  return true;
}

void Pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    ::usleep(2000);
  }
}

ConverterProcess::ConverterProcess(const std::vector<std::string>& args, const std::string& log)
    : process_(WithProgram(args), "", log, true), port_(process_.FirstLine()), log_(log) {}

std::vector<std::string> ConverterProcess::WithProgram(const std::vector<std::string>& args) {
  std::vector<std::string> all = {KORVA_BINARY_DIR "/bin/korva-converter"};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

ConverterProcess::~ConverterProcess() {
  // A clean stop, so that the log is complete; killed if it does not come.
  process_.Signal(SIGTERM);
  process_.Wait(10);
}

std::string ConverterProcess::Log() const { return ReadText(log_); }

void AppFixture::SetUp() {
  ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  // Received pictures go to the scratch directory's archive, not the user's.
  ::setenv("XDG_PICTURES_DIR", (dir_ / "Pictures").c_str(), 1);
  SetProfilePath(dir_ / "KORVA32/KORVA32.ini");
  // The program's own converter keeps its files in the scratch directory.
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) runtime_dir_ = old;
  // A short name: socket paths have room for about a hundred characters.
  char run[] = "/tmp/korva-run-XXXXXX";
  ASSERT_NE(::mkdtemp(run), nullptr);
  run_dir_ = run;
  ::setenv("XDG_RUNTIME_DIR", run, 1);
  // The converters the program starts on a sound card load the ALSA plugins,
  // which leave blocks behind; the converter's own leaks are checked by its
  // tests without a sound card. Read by the children only.
  if (const char* old = std::getenv("ASAN_OPTIONS")) asan_options_ = old;
  ::setenv("ASAN_OPTIONS", ((asan_options_ ? *asan_options_ + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
  boxes_ = std::make_unique<MessageBoxRecorder>();
  ui::SetModalHook([this](QDialog& dialog) {
    if (on_dialog) on_dialog(dialog);
    // Whatever the test left open is cancelled.
    if (dialog.isVisible()) QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
  });
}

void AppFixture::TearDown() {
  if (app_ && !quit_) Quit();
  app_.reset();
  ui::SetModalHook({});
  boxes_.reset();
  converter_.reset();
  bare_.reset();
  for (int n = 1; n <= 4; ++n) ::unsetenv(("KORVA_COM" + std::to_string(n)).c_str());
  for (const char* name : {"XDG_PICTURES_DIR", "XDG_DATA_HOME", "ODBCSYSINI", "ODBCINI"}) ::unsetenv(name);
  if (runtime_dir_) ::setenv("XDG_RUNTIME_DIR", runtime_dir_->c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  if (asan_options_) ::setenv("ASAN_OPTIONS", asan_options_->c_str(), 1);
  else ::unsetenv("ASAN_OPTIONS");
  std::error_code ignored;
  if (!run_dir_.empty()) std::filesystem::remove_all(run_dir_, ignored);
  SetProfilePath("");
}

void AppFixture::UseConverter(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--out", dir_ / "tx"});
  converter_ = std::make_unique<ConverterProcess>(all, dir_ / "converter.log");
  ASSERT_FALSE(converter_->port().empty());
  for (int n = 1; n <= 4; ++n) ::setenv(("KORVA_COM" + std::to_string(n)).c_str(), converter_->port().c_str(), 1);
}

void AppFixture::UseScratchStationList() {
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  ::setenv("ODBCSYSINI", dir_.path().c_str(), 1);
  ::setenv("ODBCINI", (dir_ / "odbc.ini").c_str(), 1);
  WriteProfileString("Drives", "C", dir_.path().c_str());
}

void AppFixture::UseBarePort() {
  bare_ = std::make_unique<PseudoTerminal>();
  ASSERT_TRUE(bare_->Open());
  for (int n = 1; n <= 4; ++n) ::setenv(("KORVA_COM" + std::to_string(n)).c_str(), bare_->slave_path().c_str(), 1);
}

void AppFixture::WriteReadyProfile() {
  WriteProfileString("Start", "Rufzeichen", "DL1ABC");
  WriteProfileInt("Start", "COM", '2');
}

bool AppFixture::Start() {
  app_ = std::make_unique<CKORVA32App>();
  quit_ = false;
  return app_->InitInstance() == TRUE;
}

bool AppFixture::StartOnBarePort() {
  UseBarePort();
  WriteReadyProfile();
  return Start();
}

void AppFixture::Quit() {
  if (app_->MainFrame() != nullptr) app_->MainFrame()->close();
  app_->ExitInstance();
  quit_ = true;
}

CMainFrame& AppFixture::Frame() const { return *app_->MainFrame(); }

bool AppFixture::Execute(int id) { return Frame().Actions().Execute(id); }
bool AppFixture::Enabled(int id) { return Frame().Actions().State(id).enabled; }
bool AppFixture::Checked(int id) { return Frame().Actions().State(id).checked; }

std::vector<CChildFrame*> AppFixture::Windows() const {
  std::vector<CChildFrame*> frames;
  for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
    frames.push_back(dynamic_cast<CChildFrame*>(w));
  }
  return frames;
}

std::string AppFixture::Title(CChildFrame* frame) const { return frame->windowTitle().toStdString(); }

Bytes AppFixture::Received(int quiet_ms) {
  Bytes got;
  unsigned char buffer[4096];
  pollfd p{bare_->master(), POLLIN, 0};
  while (::poll(&p, 1, quiet_ms) > 0) {
    const ssize_t n = ::read(bare_->master(), buffer, sizeof buffer);
    if (n <= 0) break;
    got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, QPoint at) {
  Mouse(widget, QEvent::MouseButtonPress, at);
  Mouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void SetField(QDialog& dialog, int controlId, const QString& text) {
  auto* edit = dialog.findChild<QLineEdit*>(QString::number(controlId));
  ASSERT_NE(edit, nullptr) << controlId;
  edit->setText(text);
}

bool RadioChecked(QDialog& dialog, int controlId) {
  auto* radio = dialog.findChild<QRadioButton*>(QString::number(controlId));
  return radio != nullptr && radio->isChecked();
}

void ClickOk(QDialog& dialog) {
  for (auto* box : dialog.findChildren<QDialogButtonBox*>()) {
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
      ok->click();
      return;
    }
  }
  ADD_FAILURE() << "no OK button";
}

}  // namespace korva::test
