// Where the program finds the files it ships with (tips, splash, bulb):
// the user's own copies in $XDG_DATA_HOME/KORVA32 (~/.local/share/KORVA32)
// first, then share/korva32 beside the program's bin folder, which is where
// both the build tree and an installation keep them. The program icon lies
// in share/icons/hicolor beside it, where the desktop finds it too.
#pragma once

#include <string>
#include <vector>

#include "app/core/language.h"

namespace korva {

inline constexpr const char* kTipsFileName = "tips.txt";
inline constexpr const char* kEnglishTipsFileName = "tips.en.txt";

std::vector<std::string> DataFolders();

// The first data folder that holds `name` (a relative path); empty if none.
std::string FindDataFile(const std::string& name);

// The shipped icon file `name` (for example "48x48/apps/korva32.png");
// empty if missing.
std::string FindIconFile(const std::string& name);

// Where the tips file is looked for: the current directory first, as the
// program always did, then the data folders. In English each place offers
// its English tips before its tips.txt, so that a user's own tips.txt
// still comes before the English tips the program ships.
std::vector<std::string> TipsFileCandidates();

}  // namespace korva
