// What the library's parts share: its failure report and its options
// record.
#pragma once

#include "korva/pcx.h"

namespace korva::pcx {

// The library's message box: no owner, caption "KORVA_PCX.DLL", OK button,
// exclamation icon, task-modal.
void Report(const char* text);

// The options that ConvertDIBtoPCX hands on; its dialog changes them and
// they stay as the dialog left them for the next call.
PCXStruct& ModuleOptions();

// Shows the wait cursor for as long as it lives, then the arrow cursor.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace korva::pcx
