/*
 * Lays out the library's two dialogs, the options box and the progress box, as constant templates
 * that the two accessor functions hand out by reference. Each control is tied by its id to the
 * constants in dialogs.h, through which the dialog procedures fill and read it; controls with id
 * -1 are labels, frames and rules that no code addresses.
 */
#include "libtif/dialogs.h"
#include "platform/message_box.h"

namespace korva::tif {

namespace {

using Kind = ControlKind;

// The version, bit-count and colour-type fields are static texts that start as placeholders and
// are filled in at run time; the four radio buttons in the group box choose the compression, and
// the edit field takes the strip size.
const DialogTemplate kOptions{
    kOptionsDialogId,
    "TIFF-Optionen",
    20, 20, 180, 118,
    "MS Sans Serif", 8,
    {
        {-1, Kind::Static, "Version:", 8, 8, 56, 8},
        {kVersionText, Kind::Static, "x.x", 66, 8, 30, 8},
        {-1, Kind::Static, "Bits pro Pixel:", 8, 20, 56, 8},
        {kBitCountText, Kind::Static, "", 66, 20, 30, 8},
        {-1, Kind::Static, "Farbtyp:", 8, 32, 56, 8},
        {kColorTypeText, Kind::Static, "", 66, 32, 30, 8},
        {-1, Kind::GroupBox, "Komprimierung", 8, 46, 100, 64},
        {kNoCompressionButton, Kind::AutoRadioButton, "Keine", 16, 58, 84, 10, TextAlign::Left, true},
        {kCcittButton, Kind::AutoRadioButton, "CCITT", 16, 70, 84, 10},
        {kPackBitsButton, Kind::AutoRadioButton, "PackBits", 16, 82, 84, 10},
        {kLzwButton, Kind::AutoRadioButton, "LZW", 16, 94, 84, 10},
        {-1, Kind::Static, "Streifengröße (KB):", 116, 50, 60, 8, TextAlign::Left, true},
        {kStripSizeEdit, Kind::Edit, "", 116, 62, 40, 12},
        {IDOK, Kind::DefPushButton, "OK", 122, 8, 50, 14},
        {IDCANCEL, Kind::PushButton, "Abbrechen", 122, 26, 50, 14},
    },
};

// Reuses the version field's id of the options dialog, so the same id reaches the version text in
// either box; only the percentage field changes while the writer runs.
const DialogTemplate kProgress{
    kProgressDialogId,
    "TIFF-Konvertierung",
    40, 40, 160, 65,
    "MS Sans Serif", 8,
    {
        {-1, Kind::Static, "Version", 10, 6, 30, 8},
        {kVersionText, Kind::Static, "x.x", 42, 6, 20, 8},
        {-1, Kind::HorizontalRule, "", 6, 18, 148, 1},
        {-1, Kind::Static, "Konvertierung in Arbeit", 6, 26, 148, 8, TextAlign::Center},
        {-1, Kind::Static, "Bereits erledigt:", 20, 44, 62, 8},
        {kPercentText, Kind::Static, "", 84, 44, 24, 8, TextAlign::Right},
        {-1, Kind::Static, "%", 110, 44, 10, 8},
    },
};

}  // namespace

// Both accessors return references to objects of namespace scope, which stay valid for the whole
// run.
const DialogTemplate& OptionsDialogTemplate() { return kOptions; }
const DialogTemplate& ProgressDialogTemplate() { return kProgress; }

}  // namespace korva::tif
