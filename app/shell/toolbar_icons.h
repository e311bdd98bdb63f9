// The toolbar buttons' images, 24 x 16 pixels, drawn at run time.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace korva::ui {

inline constexpr int kButtonWidth = 24;
inline constexpr int kButtonHeight = 16;

// The image of a command's button; a plain frame for an unknown id.
QPixmap ToolbarImage(int id);
QIcon ToolbarIcon(int id);

}  // namespace korva::ui
