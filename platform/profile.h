// The application profile: an INI file, $XDG_CONFIG_HOME/KORVA32/KORVA32.ini
// (~/.config/KORVA32/KORVA32.ini without XDG_CONFIG_HOME). Section and key
// names are used literally ("Min. Bild" included). Every write goes to disk
// at once, as the original profile calls did; reads see the file as it was
// when the profile was first used, plus every write made since.
#pragma once

#include <string>

#include "platform/types.h"

// An integer key: decimal, optionally signed, read up to the first character
// that is not a digit; a value that does not fit 32 bits keeps its low 32
// bits. A missing key gives the default, a value that does not start with a
// number gives 0.
int GetProfileInt(const char* section, const char* key, int default_value);
BOOL WriteProfileInt(const char* section, const char* key, int value);

std::string GetProfileString(const char* section, const char* key, const char* default_value);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

namespace korva {

// Where the profile lives now.
std::string ProfilePath();
// Uses another file from now on (tests; an empty path restores the default).
// What is in memory is dropped and the new file is read on first use.
void SetProfilePath(const std::string& path);

}  // namespace korva
