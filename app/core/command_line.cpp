#include "app/core/command_line.h"

namespace korva {

CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments, const std::string& platform) {
  CommandLineInfo info;
  if (platform == "offscreen" || platform == "minimal") info.show_splash = false;
  for (const std::string& argument : arguments) {
    if (argument == "-nosplash" || argument == "--nosplash") info.show_splash = false;
  }
  return info;
}

}  // namespace korva
