// What the software converter hears, for tuning by eye: the spectrum and
// its waterfall, the input level with its clipping mark, the signal-to-noise
// ratio, the tuning error, the syncs' quality and the picture coming in,
// and "Jetzt starten" for a picture whose VIS was lost. It shows what the
// converter reports on its status channel; where there is nothing to report
// it is greyed with a line saying why.
#pragma once

#include <QWidget>

#include "converter/converter_state.h"
#include "converter/tuning_messages.h"

class QLabel;
class QPushButton;

namespace korva::ui {

class LevelBar;
class FrequencyView;

class ReceptionPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ReceptionPanel(QWidget* parent = nullptr);

  void ShowTuning(const status::Tuning& tuning);
  // Whether the converter receives: the figures stop when it does not.
  void ShowReceiving(bool receiving);
  // Why the converter reports nothing (empty: it does); the panel is greyed
  // with that line meanwhile.
  void SetUnavailable(const QString& why);

  FrequencyView* Spectrum() const { return spectrum_; }
  LevelBar* Level() const { return level_; }
  QPushButton* StartButton() const { return start_; }
  QLabel* Reason() const { return reason_; }
  QLabel* Figures() const { return figures_; }
  QLabel* PictureLine() const { return picture_; }

 signals:
  // "Jetzt starten": a picture in the selected mode, at once.
  void StartRequested();

 private:
  void ClearFigures();
  void UpdateStartButton();

  FrequencyView* spectrum_;
  LevelBar* level_;
  QLabel* level_figure_;
  QLabel* figures_;
  QLabel* picture_;
  QPushButton* start_;
  QLabel* reason_;
  QWidget* content_;
  bool receiving_ = false;
};

}  // namespace korva::ui
