// The library's two dialogs: the options (template 100) and the progress
// box that the writer shows (template 200).
#pragma once

#include "platform/dialog.h"

namespace korva::tif {

inline constexpr int kOptionsDialogId = 100;
inline constexpr int kProgressDialogId = 200;

// Control ids of the options dialog.
inline constexpr int kVersionText = 101;
inline constexpr int kBitCountText = 102;
inline constexpr int kNoCompressionButton = 103;
inline constexpr int kCcittButton = 104;
inline constexpr int kPackBitsButton = 105;
inline constexpr int kLzwButton = 106;
inline constexpr int kStripSizeEdit = 107;
inline constexpr int kColorTypeText = 108;
// Control of the progress dialog that shows the percentage done.
inline constexpr int kPercentText = 201;

const DialogTemplate& OptionsDialogTemplate();
const DialogTemplate& ProgressDialogTemplate();

// The procedures behind DlgTIF and DlgConversion. The library uses these
// rather than the exported names, which another library may export too.
INT_PTR OptionsDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR ProgressDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Runs the options dialog on the library's record; its result, -1 when it
// cannot be shown.
INT_PTR RunOptionsDialog();

}  // namespace korva::tif
