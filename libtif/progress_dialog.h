// The progress box that the writer shows while it works.
#pragma once

#include "platform/types.h"

namespace korva::tif {

class ProgressDialog {
 public:
  // Opens the modeless dialog, owned by the focus window (nothing appears
  // when no dialog provider is installed).
  ProgressDialog();
  ~ProgressDialog();
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  void showPercent(unsigned percent);

 private:
  HWND dialog_;
  unsigned shown_ = 0;
};

}  // namespace korva::tif
