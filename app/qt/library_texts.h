// What the picture libraries show on the screen, listed for the program's
// translation (see library_texts.cpp).
#pragma once

#include <span>

namespace korva::ui {

// The libraries' message texts (context "Message").
std::span<const char* const> LibraryMessages();
// The texts of the libraries' dialogs (context "LibraryDialog").
std::span<const char* const> LibraryDialogTexts();

}  // namespace korva::ui
