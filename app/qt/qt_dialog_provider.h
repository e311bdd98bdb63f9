// Dialogs that the libraries show through platform/dialog.h (options and
// progress of the TIFF and PCX conversions), put on the screen as Qt
// widgets: each numbered control of the template becomes a widget at its
// place, the widgets mirror the model and the operator's input goes back
// into it.
#pragma once

#include "platform/dialog.h"

namespace korva::ui {

class QtDialogProvider : public korva::DialogProvider {
 public:
  INT_PTR runModal(korva::Dialog& dialog) override;
  bool showModeless(korva::Dialog& dialog) override;
  void destroy(korva::Dialog& dialog) override;
};

// Installs the Qt dialog provider, the wait-cursor and the beep hooks.
void InstallQtHooks();

}  // namespace korva::ui
