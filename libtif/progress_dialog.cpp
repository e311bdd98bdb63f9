#include "libtif/progress_dialog.h"

#include "korva/tif.h"
#include "libtif/dialogs.h"
#include "libtif/library.h"

namespace korva::tif {

INT_PTR ProgressDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  SetDlgItemText(dialog, kVersionText, "2.0");
  SetDlgItemInt(dialog, kPercentText, 0, FALSE);
  return TRUE;
}

ProgressDialog::ProgressDialog()
    : dialog_(CreateDialogIndirectParam(Instance(), &ProgressDialogTemplate(), GetFocus(), ProgressDialogProc, 0)) {}

ProgressDialog::~ProgressDialog() {
  if (dialog_ != nullptr) DestroyWindow(dialog_);
}

void ProgressDialog::showPercent(unsigned percent) {
  // Only changes are passed on, so that a tall picture does not repaint the
  // box for every row.
  if (dialog_ == nullptr || percent == shown_) return;
  shown_ = percent;
  SetDlgItemInt(dialog_, kPercentText, percent, FALSE);
}

}  // namespace korva::tif

extern "C" INT_PTR DlgConversion(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return korva::tif::ProgressDialogProc(dialog, message, wparam, lparam);
}
