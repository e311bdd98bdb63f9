// The string of a command id: its status-bar prompt, then "\n" and its
// tooltip. Commands without a string show neither.
#pragma once

#include <string>
#include <string_view>

namespace korva::ui {

// The whole string; empty when the command has none.
std::string_view CommandString(int id);
// The part before the first "\n" (the whole string when there is none).
std::string CommandPrompt(int id);
// The part after the first "\n"; empty when there is none.
std::string CommandToolTip(int id);

// Pane 0 of the status bar when nothing else is shown.
inline constexpr const char* kIdlePrompt = "Drücken Sie F1, um Hilfe zu erhalten.";

}  // namespace korva::ui
