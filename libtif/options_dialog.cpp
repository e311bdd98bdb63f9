// The options dialog and the two entries that run it.
#include <cstdio>

#include "korva/tif.h"
#include "libtif/dialogs.h"
#include "libtif/library.h"
#include "libtif/messages.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace korva::tif {

namespace {

// What the dialog shows and edits until OK stores it into the library's record.
TIFStruct g_working{};

int ButtonFor(DWORD compression, DWORD bit_count) {
  switch (compression) {
    case TIF_COMPRESSION_CCITT: return bit_count == 1 ? kCcittButton : kNoCompressionButton;
    case TIF_COMPRESSION_LZW: return kLzwButton;
    case TIF_COMPRESSION_PACKBITS: return kPackBitsButton;
    default: return kNoCompressionButton;
  }
}

const char* ColorTypeLetter(DWORD bit_count) {
  switch (bit_count) {
    case 1: return "B";
    case 4:
    case 8: return "P";
    case 24: return "R";
    default: return nullptr;
  }
}

void Initialise(HWND dialog) {
  g_working = LibraryRecord();
  char version[16];
  std::snprintf(version, sizeof version, "%d.%d", g_working.wVersion >> 8, g_working.wVersion & 0xFF);
  SetDlgItemText(dialog, kVersionText, version);
  const DWORD bits = g_working.dwBitCount;
  if (bits == 0) {
    SetDlgItemText(dialog, kBitCountText, "");
  } else {
    SetDlgItemInt(dialog, kBitCountText, bits, FALSE);
  }
  SetDlgItemInt(dialog, kStripSizeEdit, g_working.dwStripSize, FALSE);
  CheckRadioButton(dialog, kNoCompressionButton, kLzwButton, ButtonFor(g_working.dwCompression, bits));
  if (const char* letter = ColorTypeLetter(bits)) SetDlgItemText(dialog, kColorTypeText, letter);
  if (bits == 4 || bits == 8 || bits == 24) EnableWindow(GetDlgItem(dialog, kCcittButton), FALSE);
}

}  // namespace

INT_PTR OptionsDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    Initialise(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case kNoCompressionButton: g_working.dwCompression = TIF_COMPRESSION_NONE; return TRUE;
    case kCcittButton: g_working.dwCompression = TIF_COMPRESSION_CCITT; return TRUE;
    case kPackBitsButton: g_working.dwCompression = TIF_COMPRESSION_PACKBITS; return TRUE;
    case kLzwButton: g_working.dwCompression = TIF_COMPRESSION_LZW; return TRUE;
    case IDOK: {
      BOOL translated = FALSE;
      const UINT strip_size = GetDlgItemInt(dialog, kStripSizeEdit, &translated, FALSE);
      if (translated) g_working.dwStripSize = strip_size;
      LibraryRecord() = g_working;
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

INT_PTR RunOptionsDialog() {
  return DialogBoxIndirectParam(Instance(), &OptionsDialogTemplate(), GetFocus(), OptionsDialogProc, 0);
}

}  // namespace korva::tif

using namespace korva::tif;

extern "C" INT_PTR DlgTIF(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return OptionsDialogProc(dialog, message, wparam, lparam);
}

extern "C" INT_PTR ConvertTIFShowDialog(TIFStruct* options) {
  if (options == nullptr) {
    ShowMessage(text::kNoRecord);
    return 0;
  }
  ResetLibraryRecord(0);
  const INT_PTR result = RunOptionsDialog();
  if (result != 0) *options = LibraryRecord();
  return result;
}

extern "C" BOOL ConvertDIBtoTIF(const char* path, HDIB dib) {
  if (dib == nullptr) {
    ShowMessage(text::kNoDib);
    return FALSE;
  }
  DWORD bit_count = 0;
  {
    korva::GlobalLockGuard<BITMAPINFOHEADER> header(dib);
    if (header && header.size() >= sizeof(BITMAPINFOHEADER)) bit_count = header->biBitCount;
  }
  ResetLibraryRecord(bit_count);
  // A dialog that cannot be shown answers -1: the defaults stand.
  if (RunOptionsDialog() == 0) return FALSE;
  return ConvertDIBtoTIFEx(path, dib, &LibraryRecord());
}
