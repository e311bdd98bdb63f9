#include "app/dialogs/angle_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"
#include "platform/message_box.h"

CAngleDlg::CAngleDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Winkel"));
  auto* layout = new QFormLayout(this);
  step_ = korva::ui::NewFieldEdit(this, 1027);
  angle_ = korva::ui::NewFieldEdit(this, 1026);
  layout->addRow(QStringLiteral("Winkeländerung:"), step_);
  layout->addRow(QStringLiteral("Winkel für die Schrift eingeben:"), angle_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
}

int CAngleDlg::DoModal() {
  step_->setText(QString::number(angleStep));
  angle_->setText(QString::number(textAngle));
  return korva::ui::RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CAngleDlg::accept() {
  int step = 0, angle = 0;
  if (!korva::ui::ReadIntField(step_, -kMaxStep, kMaxStep, step) ||
      !korva::ui::ReadIntField(angle_, -kMaxAngle, kMaxAngle, angle)) {
    return;
  }
  angleStep = step;
  textAngle = angle;
  QDialog::accept();
}
