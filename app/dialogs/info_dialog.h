// CInfoDlg: "Info über KORVA32", with the memory still free for programs
// and the free space of the start drive.
#pragma once

#include <QDialog>

class CInfoDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CInfoDlg(QWidget* parent = nullptr);
  int DoModal();
};
