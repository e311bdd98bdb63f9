// What the status bar says about the program's own converter, from what
// its status channel reports, in the program's language.
#pragma once

#include <string>

#include "converter/converter_state.h"

namespace korva {

std::string StatusText(const status::ConverterState& state);
std::string ErrorText(const status::ConverterError& error);

}  // namespace korva
