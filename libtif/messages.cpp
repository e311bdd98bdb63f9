#include "libtif/messages.h"

#include "platform/message_box.h"

namespace korva::tif {

void ShowMessage(const char* text) { MessageBox(nullptr, text, "KORVA_TIF.DLL", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL); }

}  // namespace korva::tif
