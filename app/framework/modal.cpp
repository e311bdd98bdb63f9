#include "app/framework/modal.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace korva::ui {

namespace {
ModalHook g_modalHook;
}  // namespace

ModalHook SetModalHook(ModalHook hook) {
  ModalHook previous = std::move(g_modalHook);
  g_modalHook = std::move(hook);
  return previous;
}

int RunModal(QDialog& dialog) {
  if (g_modalHook) {
    QPointer<QDialog> target(&dialog);
    // Once the dialog's own loop runs, as an operator would meet it.
    QTimer::singleShot(0, &dialog, [target] {
      if (target && g_modalHook) g_modalHook(*target);
    });
  }
  return dialog.exec();
}

}  // namespace korva::ui
