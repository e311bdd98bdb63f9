// The library's own entries: module exit, version and the version dialog.
#include <cstdio>

#include "korva/dib.h"
#include "platform/dialog.h"

namespace {

constexpr WORD kVersion = 0x0200;
constexpr int kVersionText = 101;
constexpr int kVersionNumber = 102;

}  // namespace

extern "C" {

int WEP(int) { return 1; }

WORD DIBGetVersion(void) { return kVersion; }

INT_PTR DlgConversion(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d", kVersion >> 8, kVersion & 0xFF);
  SetDlgItemText(dialog, kVersionText, text);
  SetDlgItemInt(dialog, kVersionNumber, 0, FALSE);
  return TRUE;
}

}  // extern "C"
