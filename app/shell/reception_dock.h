// The "Empfang" panel as a dock of the main window: fed by the program's
// own converter through its status channel, shown by default where the
// converter is ours, switched from the "Ansicht" menu. Whether it is shown,
// the side it is docked on and whether it floats are kept in the profile's
// section "Empfang" ("Anzeigen", "Seite", "Frei") as the operator changes
// them.
#pragma once

#include <QDockWidget>

#include <optional>

#include "converter/converter_state.h"

class QMainWindow;

namespace korva::ui {

class ReceptionPanel;
class StatusReader;

class ReceptionDock : public QDockWidget {
  Q_OBJECT

 public:
  // Docks itself into `window` where the profile says; hidden until
  // SetConverterOurs tells whether the converter is ours. Without a
  // status reader the panel has nothing to show.
  ReceptionDock(QMainWindow& window, StatusReader* status);

  ReceptionPanel* Panel() const { return panel_; }
  // Whether the converter is the program's own; with no choice of the
  // operator's in the profile, the panel is shown when it is.
  void SetConverterOurs(bool ours);
  // The "Ansicht" menu's entry.
  void Toggle();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartPicture();
  void UpdateReason();
  void KeepShown(bool shown);
  void KeepPlace();

  ReceptionPanel* panel_;
  StatusReader* status_;
  bool ours_ = false;
  std::optional<status::ConverterState> state_;  // none without a channel
};

}  // namespace korva::ui
