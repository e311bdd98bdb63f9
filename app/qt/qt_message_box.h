// Message boxes of the libraries and the program, shown with Qt. A box is
// task-modal whichever thread asks: from a worker thread the request goes to
// the user-interface thread and the worker waits for the answer.
#pragma once

#include "platform/types.h"

namespace korva::ui {

// Installs the handler for MessageBox.
void InstallQtMessageBoxes();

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
