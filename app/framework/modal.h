// Running modal dialogs and message boxes. A test installs a hook that gets
// every modal dialog once its event loop runs, and answers it as an
// operator would; without a hook the operator answers.
#pragma once

#include <functional>

class QDialog;

namespace korva::ui {

using ModalHook = std::function<void(QDialog& dialog)>;

// Installs a hook (empty: none); returns the previous one.
ModalHook SetModalHook(ModalHook hook);

// Runs the dialog modally and returns QDialog::exec's result.
int RunModal(QDialog& dialog);

}  // namespace korva::ui
