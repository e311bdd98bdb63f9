// CComPortDlg: the port dialog. The operator picks the converter's port,
// its EPROM set, its type and the minimum picture length; there is only an
// OK button.
#pragma once

#include <QDialog>

#include "converter/converter_control.h"

class QButtonGroup;
class QLineEdit;

class CComPortDlg : public QDialog, public korva::PortDialog {
  Q_OBJECT

 public:
  explicit CComPortDlg(QWidget* parent = nullptr);

  // Shows the fields (-1: no button of that group selected); on OK they
  // hold the operator's choice. IDOK or IDCANCEL.
  int DoModal(korva::PortDialogFields& fields) override;

  void accept() override;

 private:
  QButtonGroup* port_;
  QButtonGroup* eprom_;
  QButtonGroup* type_;
  QLineEdit* min_lines_;
  korva::PortDialogFields fields_;
};
