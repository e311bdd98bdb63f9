// CSlantDlg: the seven slant values of the colour modes, each checked
// against its range when OK is pressed.
#pragma once

#include <QDialog>

#include <array>

#include "converter/converter_control.h"

class QLineEdit;

class CSlantDlg : public QDialog, public korva::SlantDialog {
  Q_OBJECT

 public:
  explicit CSlantDlg(QWidget* parent = nullptr);

  // `values` in the order of korva::kSlantSettings (M1, M2, S1, S2, DX, 120,
  // 180); on OK they hold the entered values. IDOK or IDCANCEL.
  int DoModal(std::array<int, korva::kSlantCount>& values) override;

  void accept() override;

 private:
  std::array<QLineEdit*, korva::kSlantCount> edits_{};
  std::array<int, korva::kSlantCount> values_{};
};
