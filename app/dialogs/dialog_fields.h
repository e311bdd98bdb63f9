// Reading the fields of the program's dialogs when OK is pressed: a value
// that is no number, lies outside its range or is too long is refused with
// a message, and the field gets the focus so that the operator can mend it.
#pragma once

#include <string>

class QLineEdit;
class QWidget;

namespace korva::ui {

bool ReadIntField(QLineEdit* edit, int minimum, int maximum, int& value);
bool ReadTextField(QLineEdit* edit, int maxChars, std::string& value);

// An edit for a dialog field, named by its control id so that it can be found.
QLineEdit* NewFieldEdit(QWidget* parent, int controlId);

}  // namespace korva::ui
