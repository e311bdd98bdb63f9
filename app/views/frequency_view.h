// The received audio's spectrum from 0 to 3 kHz with the SSTV tones marked
// (sync 1200, black 1500, the VIS leader 1900, white 2300 Hz), above a
// waterfall of the last seconds, newest at the top. A signal tuned off
// shows beside the markers; one too weak to use fades into the waterfall's
// noise.
#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <vector>

namespace korva::ui {

class FrequencyView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kTopHz = 3000;
  static constexpr std::array<double, 4> kMarkerHz = {1200, 1500, 1900, 2300};
  // Ten spectra a second: about six seconds of waterfall.
  static constexpr int kHistory = 60;
  // The spectrum's scale in dB against a full-scale sine.
  static constexpr double kTopDb = 0;
  static constexpr double kBottomDb = -100;
  // The waterfall's colours span this much above the noise floor.
  static constexpr double kWaterfallRangeDb = 50;

  explicit FrequencyView(QWidget* parent = nullptr);

  // A new spectrum: bins of `bin_hz` from 0 Hz, in dB.
  void AddSpectrum(const std::vector<float>& db, double bin_hz);
  void Clear();

  // Where things are drawn, in the widget's pixels.
  QRect SpectrumArea() const;
  QRect WaterfallArea() const;
  double XOfHz(double hz) const;
  const QImage& Waterfall() const { return waterfall_; }

  QSize sizeHint() const override { return {480, 220}; }
  QSize minimumSizeHint() const override { return {240, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void AddWaterfallRow();

  std::vector<float> db_;  // the bins up to kTopHz
  double bin_hz_ = 0;
  double floor_db_ = 0;     // the noise floor, smoothed
  bool have_floor_ = false;
  QImage waterfall_;        // a column per bin, kHistory rows, newest at the top
};

}  // namespace korva::ui
