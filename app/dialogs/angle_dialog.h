// CAngleDlg "Winkel": the angle of new text and the change of the angle
// from one glyph to the next, each checked against its range on OK.
#pragma once

#include <QDialog>

class QLineEdit;

class CAngleDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxStep = 20;    // degrees per glyph, either way
  static constexpr int kMaxAngle = 180;  // degrees, either way

  explicit CAngleDlg(QWidget* parent = nullptr);

  int angleStep = 0;
  int textAngle = 0;

  // Shows the fields; on OK they hold the entered values. IDOK or IDCANCEL.
  int DoModal();
  void accept() override;

 private:
  QLineEdit* step_;
  QLineEdit* angle_;
};
