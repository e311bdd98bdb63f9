// CFirstStartDlg: the first start's question which converter the station
// uses: a converter box on a serial port, the sound card with the
// software converter, or the demo converter with its test pictures.
#pragma once

#include <QDialog>

#include "app/dialogs/converter_dialog.h"

class QButtonGroup;

class CFirstStartDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFirstStartDlg(QWidget* parent = nullptr);
  // The operator's choice; the box when the dialog is closed otherwise.
  ConverterChoice Ask();

 private:
  QButtonGroup* choices_;
};
