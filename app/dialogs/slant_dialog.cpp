#include "app/dialogs/slant_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"
#include "platform/message_box.h"

namespace {

// The fields are checked in this order (M1, 120, 180, DX, M2, S1, S2), so a
// refusal puts the focus on the first bad one of them.
constexpr std::array<int, korva::kSlantCount> kCheckOrder = {0, 5, 6, 4, 1, 2, 3};

}  // namespace

CSlantDlg::CSlantDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Schräglauf"));
  auto* layout = new QGridLayout(this);
  for (int i = 0; i < korva::kSlantCount; ++i) {
    const korva::SlantSetting& s = korva::kSlantSettings[i];
    layout->addWidget(new QLabel(QString::fromUtf8(s.label), this), i, 0);
    edits_[i] = korva::ui::NewFieldEdit(this, s.edit_control);
    layout->addWidget(edits_[i], i, 1);
    layout->addWidget(new QLabel(QString::fromUtf8(s.default_text), this), i, 2);
  }
  layout->addWidget(korva::ui::NewOkCancel(this), korva::kSlantCount, 0, 1, 3);
}

int CSlantDlg::DoModal(std::array<int, korva::kSlantCount>& values) {
  for (int i = 0; i < korva::kSlantCount; ++i) edits_[i]->setText(QString::number(values[i]));
  if (korva::ui::RunModal(*this) != QDialog::Accepted) return IDCANCEL;
  values = values_;
  return IDOK;
}

void CSlantDlg::accept() {
  std::array<int, korva::kSlantCount> read{};
  for (int i : kCheckOrder) {
    const korva::SlantSetting& s = korva::kSlantSettings[i];
    if (!korva::ui::ReadIntField(edits_[i], s.minimum, s.maximum, read[i])) return;
  }
  values_ = read;
  QDialog::accept();
}
