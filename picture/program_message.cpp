#include "picture/program_message.h"

#include "platform/message_box.h"

namespace korva {

void ShowProgramMessage(const char* text) { MessageBox(nullptr, text, kProgramCaption, MB_OK); }

}  // namespace korva
