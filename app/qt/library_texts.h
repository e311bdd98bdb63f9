// What the picture libraries show on the screen, listed for the program's
// translation (see library_texts.cpp).
#pragma once

#include <span>

namespace korva::ui {

// The libraries' message texts (context "Message"); the texts of their
// dialogs are listed beside them for the translation only.
std::span<const char* const> LibraryMessages();

}  // namespace korva::ui
