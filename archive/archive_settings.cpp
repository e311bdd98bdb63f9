#include "archive/archive_settings.h"

#include <cstdlib>
#include <fstream>

#include "platform/profile.h"

namespace korva {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The line XDG_PICTURES_DIR="$HOME/Bilder" of the user's user-dirs.dirs.
std::string PicturesDirFromUserDirs(const std::string& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  std::string line;
  while (std::getline(file, line)) {
    if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    // A folder that is the home directory itself means "not set".
    if (value.empty() || value == home || value == home + "/") return {};
    return value;
  }
  return {};
}

}  // namespace

ArchiveSettings ReadArchiveSettings() {
  ArchiveSettings settings;
  settings.active = GetProfileInt(kArchiveSection, "Aktiv", 1) != 0;
  settings.folder = GetProfileString(kArchiveSection, "Ordner", "");
  settings.max_pictures = GetProfileInt(kArchiveSection, "MaxBilder", 0);
  if (settings.max_pictures < 0) settings.max_pictures = 0;
  return settings;
}

void WriteArchiveActive(bool active) { WriteProfileInt(kArchiveSection, "Aktiv", active ? 1 : 0); }

std::string DefaultArchiveFolder() {
  const std::string home = Environment("HOME");
  std::string pictures = Environment("XDG_PICTURES_DIR");
  if (pictures.empty()) pictures = PicturesDirFromUserDirs(home);
  if (pictures.empty()) pictures = home + "/Pictures";
  return pictures + "/KORVA32";
}

std::string ArchiveFolder(const ArchiveSettings& settings) {
  return settings.folder.empty() ? DefaultArchiveFolder() : settings.folder;
}

}  // namespace korva
