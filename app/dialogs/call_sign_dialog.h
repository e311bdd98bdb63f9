// CCallSignDlg: the station call sign with its size and position, and the
// command that runs it (also run at start-up until a call sign is set).
#pragma once

#include <QDialog>

#include <string>

#include "converter/settings.h"

class QLineEdit;

class CCallSignDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CCallSignDlg(QWidget* parent = nullptr);

  int size = 0;        // 20 to 72
  int horizontal = 0;  // 10 to 220
  int vertical = 0;    // 50 to 250
  std::string callSign;  // at most 10 characters

  // Shows the fields; on OK they hold the entered values. IDOK or IDCANCEL.
  int DoModal();
  void accept() override;

 private:
  QLineEdit* size_;
  QLineEdit* horizontal_;
  QLineEdit* vertical_;
  QLineEdit* call_sign_;
};

namespace korva::ui {

// The call-sign command: the dialog on the settings. A call sign shorter
// than 3 characters counts as none ("*****").
void RunCallSignCommand(korva::Settings& settings);

}  // namespace korva::ui
