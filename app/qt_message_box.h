// Message boxes of the libraries and the program, shown with Qt. A box is
// task-modal whichever thread asks: from a worker thread the request goes to
// the user-interface thread and the worker waits for the answer.
#pragma once

#include <string>

#include "platform/types.h"

namespace korva::ui {

// Installs the handler for MessageBox.
void InstallQtMessageBoxes();

// Shows a box on the user-interface thread; answers IDOK, IDCANCEL, IDYES
// or IDNO.
int ShowMessageBox(const std::string& text, const std::string& caption, UINT type);

// While the user-interface thread blocks waiting for a worker thread, a box
// that worker asks for cannot be shown; it is answered at once with the
// default answer instead of waiting for ever.
class UiThreadWaiting {
 public:
  UiThreadWaiting();
  ~UiThreadWaiting();
  UiThreadWaiting(const UiThreadWaiting&) = delete;
  UiThreadWaiting& operator=(const UiThreadWaiting&) = delete;
};

}  // namespace korva::ui
