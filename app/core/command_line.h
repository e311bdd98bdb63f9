// What the command line asks of a start. Files named on it are not opened;
// only whether this is an ordinary interactive start counts, which brings
// the splash window and the tip of the day. Files after "--open" are the
// desktop's open request (a file manager's "open with"), which the program
// answers once it runs.
#pragma once

#include <string>
#include <vector>

namespace korva {

struct CommandLineInfo {
  bool show_splash = true;
  bool show_help = false;
  bool show_version = false;
  bool own_converter = false;  // "--converter": the program's own converter whatever the profile says
  std::string language;        // "--lang de|en" (as given; checked where the language is chosen)
  std::vector<std::string> open_files;
};

// `arguments` without the program's name. "-nosplash" (or "--nosplash")
// asks for a start without splash and tip, and so does a window platform
// that shows nothing to anyone ("offscreen", "minimal").
// "--help" and "--version" ask for the texts below instead of a start.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments, const std::string& platform);

// What korva32 --help shows.
const char* CommandLineHelp();

}  // namespace korva
