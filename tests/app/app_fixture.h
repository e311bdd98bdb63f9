// The real program objects on a scratch profile, with the converter on a
// pseudo-terminal: either korva-converter itself or a bare pseudo-terminal
// whose other end the test reads. Modal dialogs are answered by the test
// through the modal hook; message boxes are recorded and answered.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/korva32_app.h"
#include "platform/message_box.h"
#include "platform/pseudo_terminal.h"
#include "child_process.h"
#include "scratch_dir.h"

class CMainFrame;
class CChildFrame;

namespace korva::test {

using Bytes = std::vector<unsigned char>;

// Processes events until `done` holds or `ms` pass; false on time-out.
bool WaitFor(const std::function<bool()>& done, int ms = 10000);
// Processes events for `ms`.
void Pump(int ms);

// korva-converter as a child process; its log goes to a file.
class ConverterProcess {
 public:
  ConverterProcess(const std::vector<std::string>& args, const std::string& log);
  ~ConverterProcess();
  const std::string& port() const { return port_; }
  std::string Log() const;

 private:
  static std::vector<std::string> WithProgram(const std::vector<std::string>& args);

  ChildProcess process_;
  std::string port_;
  std::string log_;
};

class AppFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The converter on the line; call one before Start.
  void UseConverter(const std::vector<std::string>& args = {"--fast", "--interval", "0.3"});
  void UseBarePort();
  // A profile that needs no dialogs at start: call sign and port set.
  void WriteReadyProfile();
  // The station list: the embedded default in the scratch folder, no ODBC
  // data source, and drive C there too.
  void UseScratchStationList();

  // Starts the program as its main() does; false when start-up failed.
  bool Start();
  // The usual start: a bare port, a ready profile, then Start.
  bool StartOnBarePort();
  // Closes the main window as the operator would and runs the exit.
  void Quit();

  CMainFrame& Frame() const;
  // Runs a command as a menu entry, toolbar button or key would.
  bool Execute(int id);
  bool Enabled(int id);
  bool Checked(int id);
  // The document windows, oldest first.
  std::vector<CChildFrame*> Windows() const;
  std::string Title(CChildFrame* frame) const;
  // What has arrived on the bare port's other end since the last call.
  Bytes Received(int quiet_ms = 200);

  // The next modal dialog of each kind goes to these; a dialog without a
  // handler is cancelled (rejected) so that no test hangs on it.
  std::function<void(QDialog&)> on_dialog;

  ScratchDir dir_;
  std::unique_ptr<MessageBoxRecorder> boxes_;
  std::unique_ptr<ConverterProcess> converter_;
  std::unique_ptr<PseudoTerminal> bare_;
  std::unique_ptr<CKORVA32App> app_;
  bool quit_ = false;
  std::optional<std::string> runtime_dir_;  // the user's, given back at the end
  std::string run_dir_;                     // the test's instead
  std::optional<std::string> asan_options_;  // as the test program got them
};

// The left button sent straight to a widget: one event, or a press and release.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::LeftButton);
void Click(QWidget* widget, QPoint at);

// Dialog helpers for the modal hook.
void SetField(QDialog& dialog, int controlId, const QString& text);
bool RadioChecked(QDialog& dialog, int controlId);
void ClickOk(QDialog& dialog);

}  // namespace korva::test
