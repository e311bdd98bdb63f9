#include "app/dialogs/angle_dialog.h"

#include <QFormLayout>
#include <QLineEdit>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"
#include "platform/message_box.h"

CAngleDlg::CAngleDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Winkel"));
  auto* layout = new QFormLayout(this);
  step_ = korva::ui::NewFieldEdit(this, 1027);
  angle_ = korva::ui::NewFieldEdit(this, 1026);
  layout->addRow(tr("Winkeländerung:"), step_);
  layout->addRow(tr("Winkel für die Schrift eingeben:"), angle_);
  layout->addRow(korva::ui::NewOkCancel(this));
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
