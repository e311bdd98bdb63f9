// Messages of the program itself: a plain box with an OK button.
#pragma once

namespace korva {

inline constexpr const char* kProgramCaption = "KORVA32";

void ShowProgramMessage(const char* text);

}  // namespace korva
