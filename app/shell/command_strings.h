// The string of a command id: its status-bar prompt, then "\n" and its
// tooltip. Commands without a string show neither.
#pragma once

#include <QtGlobal>
#include <string>
#include <string_view>

namespace korva::ui {

// The whole string, German as written; empty when the command has none.
std::string_view CommandString(int id);
// The same in the program's language (context "Command").
std::string TranslatedCommandString(int id);
// The part before the first "\n" (the whole string when there is none), in
// the program's language.
std::string CommandPrompt(int id);
// The part after the first "\n"; empty when there is none. In the
// program's language.
std::string CommandToolTip(int id);

// Pane 0 of the status bar when nothing else is shown.
inline constexpr const char* kIdlePrompt = QT_TRANSLATE_NOOP("Command", "Drücken Sie F1, um Hilfe zu erhalten.");

}  // namespace korva::ui
