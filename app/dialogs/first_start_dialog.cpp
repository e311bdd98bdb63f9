#include "app/dialogs/first_start_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"

CFirstStartDlg::CFirstStartDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Konverter"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Womit empfängt und sendet diese Station?"), this));
  choices_ = new QButtonGroup(this);
  const std::pair<const char*, ConverterChoice> entries[] = {
      {kChoiceSoundCard, ConverterChoice::SoundCard},
      {kChoiceBox, ConverterChoice::Box},
      {kChoiceDemo, ConverterChoice::Demo},
  };
  for (const auto& [text, choice] : entries) {
    auto* button = new QRadioButton(QCoreApplication::translate("CConverterDlg", text), this);
    choices_->addButton(button, static_cast<int>(choice));
    layout->addWidget(button);
  }
  choices_->button(static_cast<int>(ConverterChoice::SoundCard))->setChecked(true);
  layout->addWidget(korva::ui::NewOkCancel(this));
}

ConverterChoice CFirstStartDlg::Ask() {
  if (korva::ui::RunModal(*this) != QDialog::Accepted) return ConverterChoice::Box;
  return static_cast<ConverterChoice>(choices_->checkedId());
}
