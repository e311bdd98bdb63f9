// What the command line asks of a start. Files named on it are not opened;
// only whether this is an ordinary interactive start counts, which brings
// the splash window and the tip of the day.
#pragma once

#include <string>
#include <vector>

namespace korva {

struct CommandLineInfo {
  bool show_splash = true;
};

// `arguments` without the program's name. "-nosplash" (or "--nosplash")
// asks for a start without splash and tip, and so does a window platform
// that shows nothing to anyone ("offscreen", "minimal").
CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments, const std::string& platform);

}  // namespace korva
