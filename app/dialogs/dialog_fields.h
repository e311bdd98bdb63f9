// Reading the fields of the program's dialogs when OK is pressed: a value
// that is no number, lies outside its range or is too long is refused with
// a message, and the field gets the focus so that the operator can mend it.
// Also the parts every such dialog is built of.
#pragma once

#include <QDialogButtonBox>

#include <string>

class QDialog;
class QLineEdit;
class QWidget;

namespace korva::ui {

bool ReadIntField(QLineEdit* edit, int minimum, int maximum, int& value);
bool ReadTextField(QLineEdit* edit, int maxChars, std::string& value);

// An edit for a dialog field, named by its control id so that it can be found.
QLineEdit* NewFieldEdit(QWidget* parent, int controlId);

// The dialog's OK and Cancel buttons, bound to accept and reject; the caller
// lays them out.
QDialogButtonBox* NewOkCancel(QDialog* dialog);

}  // namespace korva::ui
