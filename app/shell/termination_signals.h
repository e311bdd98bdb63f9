// Ctrl+C or a TERM signal ends korva32 the way closing its window does, so
// the converter is stopped, the transfer threads finish and the settings are
// written.
#pragma once

#include <functional>

namespace korva::ui {

// Runs `on_signal` on the user-interface thread when SIGINT or SIGTERM
// arrives. Call once, after the application object exists.
void CloseOnTerminationSignals(std::function<void()> on_signal);

}  // namespace korva::ui
