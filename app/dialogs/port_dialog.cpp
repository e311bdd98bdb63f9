#include "app/dialogs/port_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"
#include "platform/message_box.h"

namespace {

QRadioButton* Radio(QWidget* parent, QButtonGroup* group, const char* text, int controlId, int value) {
  auto* button = new QRadioButton(QCoreApplication::translate("CComPortDlg", text), parent);
  button->setObjectName(QString::number(controlId));
  group->addButton(button, value);
  return button;
}

// -1 leaves the group without a selected button.
void Select(QButtonGroup* group, int value) {
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == value);
  group->setExclusive(true);
}

}  // namespace

CComPortDlg::CComPortDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString());
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(tr("Geben Sie den COM Port ein."), this), 0, 0, 1, 2);

  auto* ports = new QVBoxLayout;
  port_ = new QButtonGroup(this);
  const char* names[] = {"COM 1", "COM 2", "COM 3", "COM 4"};
  for (int i = 0; i < 4; ++i) ports->addWidget(Radio(this, port_, names[i], 1002 + i, i));
  ports->addStretch();
  layout->addLayout(ports, 1, 0);

  auto* right = new QVBoxLayout;
  eprom_ = new QButtonGroup(this);
  right->addWidget(Radio(this, eprom_, "EProm A", 1024, 0));
  right->addWidget(Radio(this, eprom_, "EProm B", 1025, 1));
  auto* converter = new QGroupBox(tr("Konverter"), this);
  auto* converter_layout = new QVBoxLayout(converter);
  type_ = new QButtonGroup(this);
  converter_layout->addWidget(Radio(converter, type_, QT_TRANSLATE_NOOP("CComPortDlg", "TQ-Konverter"), 1031, 0));
  converter_layout->addWidget(Radio(converter, type_, "SC3", 1023, 1));
  right->addWidget(converter);
  layout->addLayout(right, 1, 1);

  layout->addWidget(new QLabel(tr("Der IRQ darf nicht nochmal"), this), 2, 0, 1, 2);
  layout->addWidget(new QLabel(tr("benutzt werden.(Mouse)"), this), 3, 0, 1, 2);
  layout->addWidget(new QLabel(tr("Min. Bildzeilen(180):"), this), 4, 0);
  min_lines_ = korva::ui::NewFieldEdit(this, 1027);
  layout->addWidget(min_lines_, 4, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons, 5, 0, 1, 2);
}

int CComPortDlg::DoModal(korva::PortDialogFields& fields) {
  fields_ = fields;
  Select(port_, fields.port);
  Select(eprom_, fields.eprom_set);
  Select(type_, fields.converter_type);
  min_lines_->setText(QString::number(fields.min_lines));
  // The one field a first start has to fill in.
  min_lines_->setFocus();
  min_lines_->selectAll();
  if (korva::ui::RunModal(*this) != QDialog::Accepted) return IDCANCEL;
  fields = fields_;
  return IDOK;
}

void CComPortDlg::accept() {
  int min_lines = 0;
  if (!korva::ui::ReadIntField(min_lines_, korva::kMinLinesLowest, korva::kMinLinesHighest, min_lines)) return;
  // Without a port there is nothing to open: the dialog waits for one.
  if (port_->checkedId() < 0) {
    port_->button(0)->setFocus();
    return;
  }
  fields_.port = port_->checkedId();
  fields_.eprom_set = eprom_->checkedId();
  fields_.converter_type = type_->checkedId();
  fields_.min_lines = min_lines;
  QDialog::accept();
}
