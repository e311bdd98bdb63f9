#include "libdib/report.h"

#include "platform/message_box.h"

namespace korva::dib {

void Report(const char* text) {
  MessageBox(nullptr, text, "KORVA_DIB.DLL", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

}  // namespace korva::dib
