#include "app/dialogs/info_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/core/about_figures.h"
#include "app/framework/modal.h"
#include "app/shell/program_icon.h"
#include "converter/process_values.h"
#include "platform/drives.h"
#include "platform/message_box.h"

namespace {

constexpr int kIconSize = 32;

QLabel* NewField(QWidget* parent, int controlId, const std::string& text) {
  auto* field = new QLabel(QString::fromStdString(text), parent);
  field->setObjectName(QString::number(controlId));
  return field;
}

}  // namespace

CInfoDlg::CInfoDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("100"));
  setWindowTitle(tr("Info über KORVA32"));
  const char drive = korva::DriveLetter.empty() ? 'C' : korva::DriveLetter.front();

  auto* icon = new QLabel(this);
  icon->setPixmap(korva::ui::ProgramIcon().pixmap(kIconSize, kIconSize));
  icon->setAlignment(Qt::AlignTop);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->setHorizontalSpacing(12);
  layout->addWidget(icon, 0, 0, 4, 1);
  layout->addWidget(new QLabel(QStringLiteral("KORVA32, Version 1.2"), this), 0, 1, 1, 2);
  layout->addWidget(new QLabel(QString::fromLatin1(korva::kVersionLine), this), 1, 1, 1, 2);
  layout->addWidget(new QLabel(tr("Freier Speicher:"), this), 2, 1);
  layout->addWidget(NewField(this, 1000, korva::MemoryFigure(korva::AvailableMemoryKb())), 2, 2);
  layout->addWidget(
      NewField(this, 1001, korva::FreeSpaceFigure(korva::FreeDiskKb(korva::DriveRoot(drive)), drive)), 3, 2);
  layout->addWidget(buttons, 0, 3, 4, 1, Qt::AlignTop);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CInfoDlg::DoModal() { return korva::ui::RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL; }
