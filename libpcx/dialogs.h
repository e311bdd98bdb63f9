// The library's two dialogs: the options dialog of ConvertDIBtoPCX and the
// progress box of the writer. Both go through the platform's dialog
// provider; without one they cannot be shown and the writer goes on
// without them.
#pragma once

#include "platform/types.h"

namespace korva::pcx {

// Runs the options dialog on the module's options record: 1 for OK, 0 for
// Cancel, -1 when it cannot be shown.
INT_PTR RunOptionsDialog();

// The modeless progress box, open for as long as this lives.
class ProgressDialog {
 public:
  ProgressDialog();
  ~ProgressDialog();
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  void show(UINT percent);

 private:
  HWND dialog_;
};

}  // namespace korva::pcx
