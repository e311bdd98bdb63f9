#include "app/shell/software_converter.h"

#include <unistd.h>

#include <QDir>
#include <QFile>

#include "app/core/converter_command.h"
#include "app/core/converter_status_text.h"
#include "app/dialogs/converter_dialog.h"
#include "app/dialogs/first_start_dialog.h"
#include "app/qt/converter_queries.h"
#include "app/qt/qt_message_box.h"
#include "app/qt/single_instance.h"
#include "app/shell/korva32_app.h"
#include "app/shell/main_frame.h"
#include "app/shell/reception_dock.h"
#include "converter/converter_link.h"
#include "converter/fsk_id_call_sign.h"
#include "converter/fsk_id_messages.h"
#include "converter/process_values.h"
#include "converter/picture_feed.h"
#include "converter/settings.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/serial_port.h"
#include "sstv/mode_timing.h"

namespace korva::ui {

namespace {

constexpr int kFirstStartPort = '2';  // COM 2, as the port dialog presets it

// Shown once the event loop runs, so that the converter's replacement
// does not wait for the operator.
void Tell(const QString& text) {
  const std::string message = text.toStdString();
  QMetaObject::invokeMethod(
      qApp, [message] { MessageBox(nullptr, message.c_str(), kAppCaption, MB_OK); }, Qt::QueuedConnection);
}

}  // namespace

SoftwareConverter::SoftwareConverter(CKORVA32App& app, bool forced, std::vector<std::string> extra)
    : app_(app), forced_(forced), extra_(std::move(extra)), folder_(RuntimeFolder()) {
  connect(&process_, &ConverterProcess::Ended, this, &SoftwareConverter::OnEnded);
  connect(&status_, &StatusReader::StateChanged, this,
          [this](const status::ConverterState& state) { ShowStatus(QString::fromStdString(StatusText(state))); });
  connect(&status_, &StatusReader::ErrorReported, this, [this](const status::ConverterError& error) {
    ShowStatus(QString::fromStdString(ErrorText(error)));
  });
  // Pictures in modes the port's stream cannot carry come row by row on the
  // channel: to the receive thread, as the stream goes.
  connect(&status_, &StatusReader::PictureAnnounced, this, [](const status::PictureInfo& picture) {
    if (!picture.rows) return;
    FedPart start;
    start.start = true;
    start.mode = sstv::ModeOfShortName(picture.mode);
    start.width = picture.width;
    start.height = picture.height;
    FeedPicturePart(std::move(start));
  });
  connect(&status_, &StatusReader::RowsReceived, this, [](const status::PictureRows& rows) {
    FedPart part;
    part.first = rows.first;
    part.count = rows.count;
    part.width = rows.width;
    part.bgr = rows.bgr;
    FeedPicturePart(std::move(part));
  });
  // A converter that has just come up learns the program's choices.
  connect(&status_, &StatusReader::ConverterGreeted, this, [this] {
    PictureFeedOpen = true;
    status_.Send(status::ToMessage(status::ReceiveModes{station_.any_mode}));
    TellMode(app_.current_mode);
  });
  connect(&status_, &StatusReader::Closed, this, [] { PictureFeedOpen = false; });
  connect(&status_, &StatusReader::MessageReceived, this, [this](const status::Message& message) {
    if (message.kind != status::kCallKind) return;
    const std::string call = status::HeardCallSignFrom(message).sign;
    if (!call.empty()) app_.SenderHeard(call);
  });
}

void SoftwareConverter::CloseStatus() {
  status_.Close();
  PictureFeedOpen = false;
}

void SoftwareConverter::SetAnyMode(bool any) {
  station_.any_mode = any;
  StationAudio stored = ReadStationAudio();
  stored.any_mode = any;
  WriteStationAudio(stored);
  status_.Send(status::ToMessage(status::ReceiveModes{any}));
}

void SoftwareConverter::TellMode(int mode) {
  if (mode < 0 || mode >= sstv::kAllModeCount) return;
  const int block = ConverterControl::BlockOf(mode);
  status_.Send(status::ToMessage(status::ModeSelection{sstv::ShortNameOf(mode), sstv::ShortNameOf(block)}));
}

SoftwareConverter::~SoftwareConverter() { Stop(); }

bool SoftwareConverter::StartUp(QWidget* parent) {
  station_ = ReadStationAudio();
  if (!forced_ && !station_.ours() && GetProfileInt(kStartSection, "COM", 0) == 0) AskFirstStart(parent);
  TellReceptionPanel();
  if (!Ours()) return true;
  return StartChild(false);
}

void SoftwareConverter::AskFirstStart(QWidget* parent) {
  for (;;) {
    CFirstStartDlg question(parent);
    ConverterChoice choice = question.Ask();
    if (choice == ConverterChoice::Box) return;  // the port dialog follows
    if (choice == ConverterChoice::SoundCard && !EditStationAudio(parent, &choice)) continue;
    if (choice == ConverterChoice::Demo) {
      station_ = ReadStationAudio();
      station_.demo = true;
      WriteStationAudio(station_);
    }
    station_ = ReadStationAudio();
    if (!station_.ours()) return;  // the sound-card dialog chose the box after all
    WriteProfileInt(kStartSection, "COM", kFirstStartPort);
    return;
  }
}

bool SoftwareConverter::StartChild(bool again) {
  process_.Stop();
  CloseStatus();
  SetOwnConverterPort("");
  QDir().mkpath(folder_ + QStringLiteral("/sent"));
  const QString stem = folder_ + QStringLiteral("/converter-") + QString::number(::getpid());
  ConverterFiles files{(stem + QStringLiteral(".port")).toStdString(), (stem + QStringLiteral(".status")).toStdString(),
                       (folder_ + QStringLiteral("/sent")).toStdString()};
  told_fsk_id_ = FskId();
  QStringList arguments = ToArguments(ConverterArguments(station_, files, told_fsk_id_, extra_));
  bool started = process_.Start(ConverterProgram(), arguments);
  if (!started && process_.RefusedArguments()) {
    // An older converter without the status channel: the program does without.
    arguments.removeAt(arguments.indexOf(QStringLiteral("--status")) + 1);
    arguments.removeAll(QStringLiteral("--status"));
    started = process_.Start(ConverterProgram(), arguments);
    if (started) files.status.clear();
  }
  if (!started) {
    ShowStatus(tr("Konverter läuft nicht"));
    Tell(tr("Der Software-Konverter startet nicht: %1").arg(process_.FailureReason()));
    return false;
  }
  restarts_.Started(ConverterRestarts::Clock::now(), again);
  // The link stays the same across starts; the path the converter names is
  // used where there is no link.
  SetOwnConverterPort(QFile::exists(QString::fromStdString(files.link)) ? files.link : process_.Port().toStdString());
  ShowStatus(tr("Konverter läuft"));
  if (!files.status.empty()) status_.Open(QString::fromStdString(files.status));
  return true;
}

void SoftwareConverter::Replace(bool again) {
  UiThreadWaiting waiting;
  app_.ReconnectConverter([this, again] {
    if (Ours()) return StartChild(again);
    process_.Stop();
    CloseStatus();
    SetOwnConverterPort("");
    ShowStatus(QString());
    return true;
  });
}

void SoftwareConverter::EditSettings(QWidget* parent) {
  if (!EditStationAudio(parent)) return;
  const bool was_ours = Ours();
  station_ = ReadStationAudio();
  TellReceptionPanel();
  if (was_ours || Ours()) Replace(false);
}

void SoftwareConverter::OnEnded(const QString& reason) {
  CloseStatus();
  if (!restarts_.ShouldRestart(ConverterRestarts::Clock::now())) {
    ShowStatus(tr("Konverter läuft nicht"));
    Tell(tr("Der Software-Konverter ist beendet worden (%1) und wird nicht wieder gestartet. "
            "\"Soundkarte und PTT\" startet ihn neu.")
             .arg(reason));
    return;
  }
  Tell(tr("Der Software-Konverter ist beendet worden (%1) und wird neu gestartet.").arg(reason));
  Replace(true);
}

void SoftwareConverter::Stop() {
  process_.Stop();
  CloseStatus();
  SetOwnConverterPort("");
}

void SoftwareConverter::FollowFskId() {
  const std::string call = FskId();
  if (call == told_fsk_id_ || !process_.Running()) return;
  // Told again at the next call while the channel is not there yet.
  if (status_.Send(status::ToMessage(status::FskIdSetting{call}))) told_fsk_id_ = call;
}

std::string SoftwareConverter::FskId() const {
  return app_.settings.send_fsk_id ? sstv::FskIdCallSign(CallSign) : std::string();
}

void SoftwareConverter::TellReceptionPanel() {
  CMainFrame* frame = app_.MainFrame();
  if (frame != nullptr && frame->Reception() != nullptr) frame->Reception()->SetConverterOurs(Ours());
}

void SoftwareConverter::ShowStatus(const QString& text) {
  if (CMainFrame* frame = app_.MainFrame()) frame->SetConverterStatus(text);
}

}  // namespace korva::ui
