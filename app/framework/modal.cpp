#include "app/framework/modal.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace korva::ui {

namespace {
ModalHook g_hook;
}  // namespace

ModalHook SetModalHook(ModalHook hook) {
  ModalHook previous = std::move(g_hook);
  g_hook = std::move(hook);
  return previous;
}

int RunModal(QDialog& dialog) {
  if (g_hook) {
    QPointer<QDialog> target(&dialog);
    // Once the dialog's own loop runs, as an operator would meet it.
    QTimer::singleShot(0, &dialog, [target] {
      if (target && g_hook) g_hook(*target);
    });
  }
  return dialog.exec();
}

}  // namespace korva::ui
