// The settings of the archive of received pictures, profile section
// "Archiv": "Aktiv" (1: every received picture is kept), "Ordner" (where;
// empty: the default folder) and "MaxBilder" (0 keeps all, otherwise only
// the newest that many pictures stay).
#pragma once

#include <string>

namespace korva {

inline constexpr const char* kArchiveSection = "Archiv";

struct ArchiveSettings {
  bool active = true;
  std::string folder;
  int max_pictures = 0;
};

ArchiveSettings ReadArchiveSettings();
// "Aktiv" is stored when it is switched.
void WriteArchiveActive(bool active);

// $XDG_PICTURES_DIR/KORVA32 (the variable, or its entry in user-dirs.dirs),
// else ~/Pictures/KORVA32.
std::string DefaultArchiveFolder();
// The folder the settings name, or the default folder.
std::string ArchiveFolder(const ArchiveSettings& settings);

}  // namespace korva
