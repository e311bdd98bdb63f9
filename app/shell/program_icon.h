// The program's icon, in every size the data folder holds; the main
// window, the document windows and the dialogs all carry it.
#pragma once

#include <QIcon>

namespace korva::ui {

// Empty when the data folder has none (the toolkit's default icon then).
QIcon ProgramIcon();

}  // namespace korva::ui
