// The commands of the text and call-sign settings, which the main frame
// handles: font and colour choices, the angle dialog, the fixed colours,
// angles and angle steps of the text toolbar. None has an update handler.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "converter/settings.h"

namespace korva::ui {

using CommandHandlers = std::vector<std::pair<int, std::function<void()>>>;

// Handlers acting on `settings` and the process-wide angles.
CommandHandlers TextSettingCommands(korva::Settings& settings);

}  // namespace korva::ui
