// CTipOfDayDlg: "Tip of the Day", one tip of the tips file per opening,
// with "&Next Tip" for more and the choice whether tips come at start-up.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "app/core/tip_reader.h"

class QCheckBox;
class QLabel;
class QPushButton;

class CTipOfDayDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTipOfDayDlg(QWidget* parent = nullptr,
                        const std::vector<std::string>& candidates = korva::TipsFileCandidates());

  // The tips are due at start-up ("StartUp" is 0).
  bool ShowAtStartUp() const { return reader_.ShowAtStartUp(); }
  // IDOK ("&Close") or IDCANCEL.
  int DoModal();
  // "&Close": stores the check box as "StartUp"; closing otherwise leaves it.
  void accept() override;

 private:
  void OnNextTip();
  void ShowTip();

  korva::TipReader reader_;
  QCheckBox* show_at_startup_;
  QLabel* tip_;
  QPushButton* next_;
};

namespace korva::ui {

// Start-up: the tip of the day when it is due.
void ShowTipAtStartUp(QWidget* parent);
// Command 105: the tip of the day, whatever "StartUp" says.
void RunTipOfTheDay(QWidget* parent);

}  // namespace korva::ui
