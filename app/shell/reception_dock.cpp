#include "app/shell/reception_dock.h"

#include <QCloseEvent>
#include <QMainWindow>

#include <string>

#include "app/qt/status_reader.h"
#include "app/views/reception_panel.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "converter/tuning_messages.h"
#include "platform/profile.h"

namespace korva::ui {

namespace {

constexpr const char* kSection = "Empfang";
constexpr const char* kShownKey = "Anzeigen";
constexpr const char* kSideKey = "Seite";
constexpr const char* kFloatingKey = "Frei";

struct Side {
  Qt::DockWidgetArea area;
  const char* name;
};
constexpr Side kSides[] = {{Qt::BottomDockWidgetArea, "unten"},
                           {Qt::TopDockWidgetArea, "oben"},
                           {Qt::LeftDockWidgetArea, "links"},
                           {Qt::RightDockWidgetArea, "rechts"}};

Qt::DockWidgetArea StoredSide() {
  const std::string name = GetProfileString(kSection, kSideKey, kSides[0].name);
  for (const Side& side : kSides) {
    if (name == side.name) return side.area;
  }
  return kSides[0].area;
}

}  // namespace

ReceptionDock::ReceptionDock(QMainWindow& window, StatusReader* status)
    : QDockWidget(tr("Empfang"), &window), panel_(new ReceptionPanel(this)), status_(status) {
  setObjectName(QStringLiteral("Empfang"));
  setWidget(panel_);
  hide();
  window.addDockWidget(StoredSide(), this);
  setFloating(GetProfileInt(kSection, kFloatingKey, 0) != 0);
  // Only what the operator does is kept: the program's own moves (the
  // window's first layout, its end) leave the profile alone.
  connect(this, &QDockWidget::dockLocationChanged, this, [this] { KeepPlace(); });
  connect(this, &QDockWidget::topLevelChanged, this, [this] { KeepPlace(); });
  connect(panel_, &ReceptionPanel::StartRequested, this, &ReceptionDock::StartPicture);
  if (status_ != nullptr) {
    connect(status_, &StatusReader::StateChanged, this, [this](const status::ConverterState& state) {
      state_ = state;
      panel_->ShowReceiving(state.receiving && !state.input.empty());
      UpdateReason();
    });
    connect(status_, &StatusReader::Closed, this, [this] {
      state_.reset();
      panel_->ShowReceiving(false);
      UpdateReason();
    });
    connect(status_, &StatusReader::MessageReceived, this, [this](const status::Message& message) {
      if (message.kind == status::kTuningKind) panel_->ShowTuning(status::TuningFrom(message));
    });
  }
  UpdateReason();
}

void ReceptionDock::SetConverterOurs(bool ours) {
  ours_ = ours;
  if (!ours) state_.reset();
  UpdateReason();
  setVisible(GetProfileInt(kSection, kShownKey, ours ? 1 : 0) != 0);
}

void ReceptionDock::Toggle() {
  setVisible(isHidden());
  KeepShown(!isHidden());
}

void ReceptionDock::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  if (event->isAccepted()) KeepShown(false);
}

void ReceptionDock::KeepShown(bool shown) { WriteProfileInt(kSection, kShownKey, shown ? 1 : 0); }

void ReceptionDock::KeepPlace() {
  if (isHidden()) return;
  WriteProfileInt(kSection, kFloatingKey, isFloating() ? 1 : 0);
  const auto* window = qobject_cast<QMainWindow*>(parentWidget());
  if (window == nullptr || isFloating()) return;
  const Qt::DockWidgetArea area = window->dockWidgetArea(this);
  for (const Side& side : kSides) {
    if (side.area == area) WriteProfileString(kSection, kSideKey, side.name);
  }
}

void ReceptionDock::UpdateReason() {
  QString why;
  if (!ours_) {
    why = tr("Ein Konverter-Gerät meldet keine Empfangswerte: Spektrum, Pegel und Abstimmung zeigt nur der "
             "Software-Konverter.");
  } else if (status_ == nullptr || !state_) {
    why = tr("Der Software-Konverter meldet keine Empfangswerte (er läuft nicht, oder ohne Statuskanal).");
  } else if (state_->input.empty()) {
    why = tr("Der Software-Konverter empfängt von keiner Soundkarte (Demo-Konverter mit Testbildern).");
  } else if (state_->input_lost) {
    why = tr("Die Soundkarte des Software-Konverters ist nicht mehr da.");
  }
  panel_->SetUnavailable(why);
}

// The mode the program has selected; the converter takes the next syncs.
void ReceptionDock::StartPicture() {
  if (status_ == nullptr) return;
  const int mode = SelectedMode;
  if (mode < 0 || mode >= kModeCount) return;
  status_->Send(status::ToMessage(status::PictureStartRequest{kModeShortNames[static_cast<std::size_t>(mode)]}));
}

}  // namespace korva::ui
