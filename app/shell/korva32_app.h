// CKORVA32App: the application object. It starts the program in its order
// (settings, document types, main frame, port, reception, mode M1), handles
// the application's commands (port, RX, modes, slant, reception windows,
// files) and writes the settings when the program ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/command_line.h"
#include "app/framework/command_target.h"
#include "app/framework/doc_manager.h"
#include "converter/converter_control.h"
#include "station/station_record.h"

namespace korva {
class ReceptionArchive;
namespace ui {
class ProgramLanguage;
class SoftwareConverter;
}
}  // namespace korva

class CMainFrame;
class CComPortDlg;
class CDaten;
class CPicture;
class CSlantDlg;

class CKORVA32App : public korva::ConverterControl,
                    public korva::ui::CommandTarget,
                    public korva::ui::FrameHost {
 public:
  CKORVA32App();
  ~CKORVA32App() override;
  CKORVA32App(const CKORVA32App&) = delete;
  CKORVA32App& operator=(const CKORVA32App&) = delete;

  // Start-up; false when the program is to end (ExitInstance still runs).
  BOOL InitInstance();
  // After the main window has closed: settings written, port closed.
  int ExitInstance();
  // The whole program: start-up, the event loop (`running` is called as it
  // begins) and the exit. The exit status is 0 after a normal end and not 0
  // when start-up failed, so that scripts can tell.
  int Run(const std::function<void()>& running = {});

  CMainFrame* MainFrame() const { return main_frame_.get(); }
  korva::ui::DocManager& Docs() { return docs_; }
  korva::ui::DocTemplate* ReceiveTemplate() const { return receive_template_; }
  korva::ui::DocTemplate* StationTemplate() const { return station_template_; }

  // New document windows go into the main frame.
  CChildFrame* CreateChildFrame(korva::ui::View* view) override;
  void ShowChildFrame(CChildFrame* frame) override;

  // A new, visible receive window; its first paint starts reception.
  void OpenReceiveWindow();

  // Files another start of the program asked this one to open (none: it
  // was only started again); the window comes to the front.
  void OpenRequested(const std::vector<std::string>& files);

  // The program's own converter (from start-up to exit).
  korva::ui::SoftwareConverter* Converter() const { return converter_.get(); }

  // The archive of received pictures (from start-up to exit).
  korva::ReceptionArchive* Archive() const { return archive_.get(); }
  // The call sign the archive writes into the pictures follows the station's.
  void UpdateArchiveStation();

  // An FSK ID heard by the program's converter: the picture it follows
  // takes its sender (window title, archive), and the status bar names the
  // sender's station.
  void SenderHeard(const std::string& call);
  // The station form on the station of a picture's sender (a new entry
  // with the call sign and today's date when it is not stored).
  void OpenSenderStation(const std::string& call);
  // A received picture as the "Bild" of its sender's station; the form
  // then shows it.
  void StoreSenderPicture(const std::string& call, const CPicture& picture);

 protected:
  // The modes beyond the box's that the modem has; the converter learns the
  // program's choice through its status channel.
  bool OtherModeExists(int index) const override;
  void ModeSelected(int index, int block) override;

 private:
  // The stored station of a sender (FindSenderStation).
  std::optional<korva::StationRecord> SenderStation(const std::string& call);
  void RegisterDocumentTypes();
  void RegisterCommands();
  void OpenRecentFile(int index);
  void StartArchive();

  std::unique_ptr<korva::ui::ProgramLanguage> language_;
  korva::ui::DocManager docs_;
  korva::CommandLineInfo command_line_;
  std::unique_ptr<korva::ReceptionArchive> archive_;
  std::unique_ptr<CDaten> stations_;  // for the senders' stations, opened on first use
  std::unique_ptr<korva::ui::SoftwareConverter> converter_;
  bool running_ = false;
  std::unique_ptr<CMainFrame> main_frame_;
  std::unique_ptr<CComPortDlg> port_dialog_;
  std::unique_ptr<CSlantDlg> slant_dialog_;
  korva::ui::DocTemplate* receive_template_ = nullptr;
  korva::ui::DocTemplate* station_template_ = nullptr;
};

// The application object while one exists.
CKORVA32App* TheApp();
