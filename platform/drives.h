// Drive letters. The system names places by drive ("C:\TQBILDER\..."); here
// each letter stands for a folder: profile section "Drives" names it (key
// the letter, "C=/srv/station"), and drive C, the start drive, is the home
// directory unless the profile says otherwise.
#pragma once

#include <string>

namespace korva {

// The folder of a drive letter (either case); empty when the letter has none.
std::string DriveRoot(char letter);

// "X:\a\b" (or "X:/a/b") as <root of X>/a/b; a path without a drive letter
// is returned as it is; empty when the drive has no folder.
std::string NativePath(const std::string& path);

}  // namespace korva
