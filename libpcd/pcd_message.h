// The library's one way of telling the operator about a failure.
#pragma once

#include "platform/message_box.h"

namespace korva::pcd {

inline void ShowMessage(const char* text) {
  MessageBox(nullptr, text, "KORVA_PCD.DLL", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

}  // namespace korva::pcd
