// The input level: a bar for the RMS level and a tick for the peak, from
// -60 dB to full scale, and a clipping mark at its end that stays lit for
// two seconds after the last sample that reached full scale.
#pragma once

#include <QWidget>

namespace korva::ui {

class LevelBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kBottomDb = -60;
  // Updates (ten a second) the clipping mark stays lit.
  static constexpr int kClipHold = 20;

  explicit LevelBar(QWidget* parent = nullptr);

  void SetLevel(double rms_db, double peak_db, int clipped);
  void Clear();
  bool Clipping() const { return clip_hold_ > 0; }
  // Where a level is drawn, in the widget's pixels.
  double XOfDb(double db) const;
  QRect ClipMark() const;

  QSize sizeHint() const override { return {240, 18}; }
  QSize minimumSizeHint() const override { return {80, 14}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double rms_db_ = kBottomDb;
  double peak_db_ = kBottomDb;
  int clip_hold_ = 0;
};

}  // namespace korva::ui
