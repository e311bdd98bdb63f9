// How the library tells the operator about a failure.
#pragma once

#include "platform/cursor.h"

namespace korva::dib {

// A task-modal exclamation box with the library's caption and no owner.
void Report(const char* text);

// The wait cursor for the length of a scope, then the arrow.
class WaitCursor {
 public:
  WaitCursor() { ShowWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() { ShowArrowCursor(); }
};

}  // namespace korva::dib
