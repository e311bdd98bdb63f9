#include "app/shell/korva32_app.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>

#include "app/core/converter_command.h"
#include "app/dialogs/info_dialog.h"
#include "app/dialogs/port_dialog.h"
#include "app/dialogs/slant_dialog.h"
#include "app/dialogs/tip_of_day_dialog.h"
#include "app/qt/program_language.h"
#include "app/qt/qt_message_box.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/program_icon.h"
#include "app/shell/software_converter.h"
#include "app/shell/splash_window.h"
#include "app/station/daten_doc.h"
#include "app/station/daten_view.h"
#include "app/views/korva32_doc.h"
#include "app/views/korva32_view.h"
#include "app/views/picture_printing.h"
#include "app/views/receive_window_view.h"
#include "archive/reception_archive.h"
#include "converter/converter_link.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "picture/document_templates.h"
#include "picture/image_plugins.h"
#include "picture/load_mode.h"
#include "platform/message_box.h"
#include "sstv/mode_timing.h"
#include "station/daten.h"
#include "station/sender_station.h"
#include "station/station_form.h"
#include "transfer/reception.h"
#include "transfer/sender_picture.h"

using namespace korva::cmd;
using korva::ui::CmdUI;

namespace {

CKORVA32App* g_app = nullptr;

constexpr int kStartFailed = 1;  // exit status of a start that failed

}  // namespace

CKORVA32App* TheApp() { return g_app; }

CKORVA32App::CKORVA32App() {
  g_app = this;
  RegisterCommands();
}

CKORVA32App::~CKORVA32App() {
  converter_.reset();
  main_frame_.reset();
  language_.reset();
  if (g_app == this) g_app = nullptr;
}

BOOL CKORVA32App::InitInstance() {
  korva::InstallImagePlugins();
  std::vector<std::string> arguments;
  for (const QString& argument : QApplication::arguments().mid(1)) arguments.push_back(argument.toStdString());
  command_line_ = korva::ParseCommandLine(arguments, QApplication::platformName().toStdString());
  // Before the first window is made.
  language_ = std::make_unique<korva::ui::ProgramLanguage>(command_line_.language);
  port_dialog_ = std::make_unique<CComPortDlg>();
  slant_dialog_ = std::make_unique<CSlantDlg>();
  SetPortDialog(port_dialog_.get());
  SetSlantDialog(slant_dialog_.get());
  korva::StartupHooks hooks;
  hooks.parse_command_line = [this] {
    CSplashWindow::EnableSplashScreen(command_line_.show_splash);
    const char* options = std::getenv("KORVA_CONVERTER_OPTIONS");
    converter_ = std::make_unique<korva::ui::SoftwareConverter>(*this, command_line_.own_converter,
                                                                 korva::SplitOptions(options ? options : ""));
  };
  hooks.init_framework = [this] {
    QApplication::setWindowIcon(korva::ui::ProgramIcon());
    StartArchive();
    korva::LoadMode = settings.convert;
    docs_.Recent().Load();
  };
  hooks.register_document_types = [this] { RegisterDocumentTypes(); };
  hooks.create_main_frame = [this] {
    main_frame_ = std::make_unique<CMainFrame>(*this);
    UpdateArchiveStation();
    return main_frame_->Create();
  };
  // No document is made or opened at start-up, whatever the command line says.
  hooks.enable_shell = [this] { main_frame_->AcceptDroppedFiles(); };
  hooks.process_shell_command = [] { return true; };
  hooks.show_main_window = [this] {
    // Without a window manager nothing maximizes; the screen's size is the
    // nearest thing then.
    if (QScreen* screen = main_frame_->screen()) main_frame_->setGeometry(screen->availableGeometry());
    main_frame_->showMaximized();
  };
  hooks.show_tip_of_the_day = [this] {
    if (command_line_.show_splash) korva::ui::ShowTipAtStartUp(main_frame_.get());
  };
  hooks.start_converter = [this] { return converter_->StartUp(main_frame_.get()); };
  if (!ConverterControl::InitInstance(hooks)) return FALSE;
  running_ = true;
  // The desktop's open request comes once the program runs, as the shell's
  // did; each file opens as File/Open opens it.
  for (const std::string& path : command_line_.open_files) docs_.OpenDocumentFile(path);
  return TRUE;
}

int CKORVA32App::ExitInstance() {
  settings.convert = korva::LoadMode;
  int code = 0;
  {
    korva::ui::UiThreadWaiting waiting;
    code = ConverterControl::ExitInstance();
  }
  running_ = false;
  if (converter_) converter_->Stop();
  // With reception over, what still waits for the disk is written.
  archive_.reset();
  stations_.reset();
  docs_.Recent().Save();
  return code;
}

int CKORVA32App::Run(const std::function<void()>& running) {
  if (!InitInstance()) {
    ExitInstance();
    return kStartFailed;
  }
  if (running) running();
  QApplication::exec();
  return ExitInstance();
}

void CKORVA32App::RegisterDocumentTypes() {
  for (const korva::DocumentTemplate& t : korva::kDocumentTemplates) {
    korva::ui::DocTemplate::DocumentFactory document;
    korva::ui::DocTemplate::ViewFactory view;
    switch (t.view) {
      case korva::TemplateView::Picture:
        document = [] { return new CKORVA32Doc; };
        view = [] { return new CKORVA32View; };
        break;
      case korva::TemplateView::Receive:
        document = [] { return new CKORVA32Doc; };
        view = [] { return new korva::ui::ReceiveWindowView; };
        break;
      case korva::TemplateView::StationDatabase:
        document = [] { return new CDatenDoc; };
        view = [] { return new CDatenView; };
        break;
    }
    auto* registered = docs_.AddDocTemplate(
        std::make_unique<korva::ui::DocTemplate>(t, std::move(document), std::move(view), *this));
    if (t.resourceId == korva::kReceiveTemplateId) receive_template_ = registered;
    if (t.resourceId == korva::kStationDatabaseTemplateId) station_template_ = registered;
  }
}

CChildFrame* CKORVA32App::CreateChildFrame(korva::ui::View* view) { return main_frame_->CreateChildFrame(view); }

void CKORVA32App::ShowChildFrame(CChildFrame* frame) { main_frame_->ShowChildFrame(frame); }

void CKORVA32App::OpenReceiveWindow() {
  if (receive_template_ != nullptr && main_frame_ != nullptr) receive_template_->OpenDocumentFile(std::string());
}

void CKORVA32App::OpenRequested(const std::vector<std::string>& files) {
  if (!running_) {
    command_line_.open_files.insert(command_line_.open_files.end(), files.begin(), files.end());
    return;
  }
  if (main_frame_) {
    main_frame_->show();
    main_frame_->raise();
    main_frame_->activateWindow();
  }
  for (const std::string& path : files) docs_.OpenDocumentFile(path);
}

void CKORVA32App::StartArchive() {
  // Told from the archive's own thread; the box comes on the user-interface
  // thread, and the archive goes on without waiting for it.
  archive_ = std::make_unique<korva::ReceptionArchive>(korva::ReadArchiveSettings(), [](const std::string& message) {
    QMetaObject::invokeMethod(
        qApp, [message] { MessageBox(nullptr, message.c_str(), korva::kAppCaption, MB_OK); },
        Qt::QueuedConnection);
  });
}

void CKORVA32App::UpdateArchiveStation() {
  if (archive_) archive_->SetStation(korva::CallSign);
}

void CKORVA32App::SenderHeard(const std::string& call) {
  const std::uint64_t picture = korva::GiveSender(call);
  if (archive_) archive_->SetSender(picture, call);
  if (main_frame_) main_frame_->SetSenderStatus(QString::fromStdString(korva::SenderText(call, SenderStation(call))));
}

std::optional<korva::StationRecord> CKORVA32App::SenderStation(const std::string& call) {
  if (!stations_) stations_ = std::make_unique<CDaten>();
  return korva::FindSenderStation(*stations_, call);
}

void CKORVA32App::OpenSenderStation(const std::string& call) {
  if (station_template_ == nullptr || call.empty()) return;
  const std::optional<korva::StationRecord> station = SenderStation(call);
  CDatenView::OpenOn(*station_template_, settings.window_width, station ? station->callSign : call);
}

void CKORVA32App::StoreSenderPicture(const std::string& call, const CPicture& picture) {
  if (call.empty()) return;
  const std::optional<korva::StationRecord> station = SenderStation(call);
  const std::string stored = station ? station->callSign : call;
  korva::StationForm form;
  form.driveLetter = korva::DriveLetter.empty() ? std::string("C") : korva::DriveLetter;
  if (korva::StoreStationPicture(form, stored, picture)) OpenSenderStation(stored);
}

void CKORVA32App::OpenRecentFile(int index) {
  auto& recent = docs_.Recent();
  if (index >= static_cast<int>(recent.Entries().size())) return;
  const std::string path = recent.Entries()[index];
  if (docs_.OpenDocumentFile(path) == nullptr) recent.Remove(index);
}

bool CKORVA32App::OtherModeExists(int index) const {
  return index >= korva::kModeCount && index < korva::sstv::kAllModeCount;
}

void CKORVA32App::ModeSelected(int index, int) {
  if (converter_) converter_->TellMode(index);
}

void CKORVA32App::RegisterCommands() {
  On(kComPort, [this] { OnComPort(); });
  On(kReceive, [this] { OnReceive(); });
  OnUpdateUI(kReceive, [this](CmdUI& cmd) {
    cmd.SetRadio(ReceiveChecked());
    cmd.Enable(ReceiveEnabled());
    cmd.ContinueRouting();
  });
  for (int index = 0; index < korva::kModeCount; ++index) {
    const int command = korva::kModes[index].command;
    On(command, [this, index] { OnMode(index); });
    OnUpdateUI(command, [this, index](CmdUI& cmd) {
      cmd.SetRadio(ModeChecked(index));
      cmd.Enable(ModeEnabled());
    });
  }
  // The modes only the program's own converter has: there to be chosen
  // while it talks, greyed with a box.
  for (int index = korva::kModeCount; index < korva::kModeCount + kModeOtherCount; ++index) {
    const int command = kModeOtherFirst + index - korva::kModeCount;
    On(command, [this, index] { OnMode(index); });
    OnUpdateUI(command, [this, index](CmdUI& cmd) {
      cmd.SetRadio(ModeChecked(index));
      cmd.Enable(ModeEnabled() && converter_ && converter_->Talking());
    });
  }
  On(kAnyMode, [this] {
    if (converter_) converter_->SetAnyMode(!converter_->AnyMode());
  });
  OnUpdateUI(kAnyMode, [this](CmdUI& cmd) {
    cmd.SetCheck(converter_ && converter_->AnyMode());
    cmd.Enable(converter_ && converter_->Running());
  });
  On(kSlant, [this] { OnSlant(); });
  On(kStationAudio, [this] {
    if (converter_) converter_->EditSettings(main_frame_.get());
  });
  OnUpdateUI(kSlant, [this](CmdUI& cmd) { cmd.Enable(SlantEnabled()); });
  On(kRxCursorUp, [] { korva::OnRxCursorUp(); });
  OnUpdateUI(kRxCursorUp, [](CmdUI& cmd) { cmd.Enable(korva::RxCursorUpEnabled()); });
  On(kNewReceiveWindow, [this] { korva::OnNewReceiveWindow([this] { OpenReceiveWindow(); }); });
  OnUpdateUI(kNewReceiveWindow, [](CmdUI& cmd) { cmd.Enable(korva::NewReceiveWindowEnabled()); });
  On(kShowReceiveWindow, [] { korva::OnShowReceiveWindow(); });
  OnUpdateUI(kShowReceiveWindow, [](CmdUI& cmd) { cmd.Enable(korva::ShowReceiveWindowEnabled()); });
  OnUpdateUI(kFileClose, [this](CmdUI& cmd) { cmd.Enable(CloseDocumentEnabled()); });
  On(kFileNew, [this] { docs_.OnFileNew(); });
  On(kFileOpen, [this] { docs_.OnFileOpen(main_frame_.get()); });
  On(kFilePrintSetup, [] { korva::ui::PrinterSetup(); });
  OnRange(kFileMruFirst, kFileMruFirst + kRecentFileCount - 1,
          [this](int id) { OpenRecentFile(id - kFileMruFirst); });
  OnUpdateUIRange(kFileMruFirst, kFileMruFirst + kRecentFileCount - 1, [this](CmdUI& cmd) {
    cmd.Enable(cmd.id - kFileMruFirst < static_cast<int>(docs_.Recent().Entries().size()));
  });
  On(kStationDatabase, [this] {
    if (station_template_ != nullptr) CDatenView::OpenOrActivate(*station_template_, settings.window_width);
  });
  OnUpdateUI(kStationDatabase, [](CmdUI& cmd) { cmd.SetRadio(CDatenView::WindowOpen()); });
  On(kAppExit, [this] {
    if (main_frame_) main_frame_->close();
  });
  On(kAppAbout, [this] {
    CInfoDlg dialog(main_frame_.get());
    dialog.DoModal();
  });
  On(kTipOfTheDay, [this] { korva::ui::RunTipOfTheDay(main_frame_.get()); });
  On(kArchive, [this] {
    if (!archive_) return;
    archive_->SetActive(!archive_->Active());
    korva::WriteArchiveActive(archive_->Active());
  });
  OnUpdateUI(kArchive, [this](CmdUI& cmd) { cmd.SetCheck(archive_ && archive_->Active()); });
}
