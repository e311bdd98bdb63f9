#include "libpcx/dialogs.h"

#include <cstdio>

#include "libpcx/library.h"
#include "platform/dialog.h"
#include "platform/message_box.h"

namespace korva::pcx {

namespace {

constexpr int kVersionText = 101;
constexpr int kBitCountText = 102;
constexpr int kRLEButton = 103;
constexpr int kRawButton = 104;
constexpr int kPercentText = 201;

using Kind = ControlKind;
constexpr TextAlign kLeft = TextAlign::Left;

const DialogTemplate kOptionsTemplate{
    100, "PCX-Optionen", 40, 40, 150, 96, "MS Sans Serif", 8,
    {
        {-1, Kind::Static, "Version:", 8, 8, 50, 8},
        {kVersionText, Kind::Static, "x.x", 62, 8, 30, 8},
        {-1, Kind::Static, "Farbtiefe:", 8, 20, 50, 8},
        {kBitCountText, Kind::Static, "", 62, 20, 20, 8, TextAlign::Right},
        {-1, Kind::Static, "Bit", 86, 20, 20, 8},
        {-1, Kind::GroupBox, "Kompression", 8, 34, 134, 36},
        {kRLEButton, Kind::AutoRadioButton, "RLE-komprimiert", 16, 46, 110, 10, kLeft, true},
        {kRawButton, Kind::AutoRadioButton, "Unkomprimiert", 16, 57, 110, 10},
        {IDOK, Kind::DefPushButton, "OK", 20, 76, 50, 14, kLeft, true},
        {IDCANCEL, Kind::PushButton, "Abbrechen", 80, 76, 50, 14},
    }};

const DialogTemplate kProgressTemplate{
    200, "PCX-Konvertierung", 40, 40, 160, 65, "MS Sans Serif", 8,
    {
        {-1, Kind::Static, "Version", 8, 6, 30, 8},
        {kVersionText, Kind::Static, "x.x", 40, 6, 30, 8},
        {-1, Kind::HorizontalRule, "", 8, 18, 144, 1},
        {-1, Kind::Static, "Konvertierung in Arbeit", 8, 26, 144, 8, TextAlign::Center},
        {-1, Kind::Static, "Bereits erledigt:", 8, 44, 70, 8},
        {kPercentText, Kind::Static, "", 80, 44, 40, 8, TextAlign::Right},
        {-1, Kind::Static, "%", 122, 44, 10, 8},
    }};

void show_version(HWND dialog, WORD version) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d", version >> 8, version & 0xFF);
  SetDlgItemText(dialog, kVersionText, text);
}

INT_PTR OptionsProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  PCXStruct& options = ModuleOptions();
  if (message == WM_INITDIALOG) {
    options.dwRLE = 1;
    CheckRadioButton(dialog, kRLEButton, kRawButton, kRLEButton);
    show_version(dialog, options.wVersion);
    if (options.dwBitCount == 0) {
      SetDlgItemText(dialog, kBitCountText, "");
    } else {
      SetDlgItemInt(dialog, kBitCountText, options.dwBitCount, FALSE);
    }
    return TRUE;  // OK is the default button and takes the focus
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case kRLEButton:
      options.dwRLE = 1;
      return TRUE;
    case kRawButton:
      options.dwRLE = 0;
      return TRUE;
    case IDOK:
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

INT_PTR ProgressProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  show_version(dialog, PCX_LIBRARY_VERSION);
  SetDlgItemInt(dialog, kPercentText, 0, FALSE);
  return TRUE;
}

}  // namespace

INT_PTR RunOptionsDialog() {
  return DialogBoxIndirectParam(nullptr, &kOptionsTemplate, GetFocus(), OptionsProc, 0);
}

ProgressDialog::ProgressDialog()
    : dialog_(CreateDialogIndirectParam(nullptr, &kProgressTemplate, GetFocus(), ProgressProc, 0)) {}

ProgressDialog::~ProgressDialog() {
  if (dialog_ != nullptr) DestroyWindow(dialog_);
}

void ProgressDialog::show(UINT percent) {
  if (dialog_ != nullptr) SetDlgItemInt(dialog_, kPercentText, percent, FALSE);
}

}  // namespace korva::pcx
