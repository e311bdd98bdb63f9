#include "app/dialogs/dialog_fields.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "converter/converter_link.h"
#include "platform/message_box.h"

namespace korva::ui {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("DialogFields", text); }

bool Refuse(QLineEdit* edit, const QString& text) {
  MessageBox(nullptr, text.toUtf8().constData(), kAppCaption, MB_OK | MB_ICONEXCLAMATION);
  edit->setFocus();
  edit->selectAll();
  return false;
}

}  // namespace

bool ReadIntField(QLineEdit* edit, int minimum, int maximum, int& value) {
  bool ok = false;
  const long long number = edit->text().trimmed().toLongLong(&ok);
  if (!ok) return Refuse(edit, Tr(QT_TRANSLATE_NOOP("DialogFields", "Bitte geben Sie eine ganze Zahl ein.")));
  if (number < minimum || number > maximum) {
    return Refuse(edit, Tr(QT_TRANSLATE_NOOP("DialogFields", "Bitte geben Sie eine ganze Zahl zwischen %1 und %2 ein."))
                            .arg(minimum)
                            .arg(maximum));
  }
  value = static_cast<int>(number);
  return true;
}

bool ReadTextField(QLineEdit* edit, int maxChars, std::string& value) {
  if (edit->text().size() > maxChars) {
    return Refuse(
        edit, Tr(QT_TRANSLATE_NOOP("DialogFields", "Bitte geben Sie nicht mehr als %1 Zeichen ein.")).arg(maxChars));
  }
  value = edit->text().toStdString();
  return true;
}

QLineEdit* NewFieldEdit(QWidget* parent, int controlId) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::number(controlId));
  return edit;
}

QDialogButtonBox* NewOkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace korva::ui
