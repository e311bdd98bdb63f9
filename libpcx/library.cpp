#include "libpcx/library.h"

#include "platform/cursor.h"
#include "platform/message_box.h"

namespace korva::pcx {

void Report(const char* text) { MessageBox(nullptr, text, "KORVA_PCX.DLL", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL); }

PCXStruct& ModuleOptions() {
  static PCXStruct options{PCX_LIBRARY_VERSION, PCX_FILE_VERSION, 0, 0, 0};
  return options;
}

WaitCursor::WaitCursor() { ShowWaitCursor(); }
WaitCursor::~WaitCursor() { ShowArrowCursor(); }

}  // namespace korva::pcx

extern "C" int WEP(int) { return 1; }
