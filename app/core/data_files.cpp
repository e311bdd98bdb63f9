#include "app/core/data_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace korva {
namespace {

std::filesystem::path UserDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "KORVA32";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local/share/KORVA32";
  }
  return {};
}

// bin/../share/korva32, from the program's own location rather than the
// current directory, so that it holds wherever the program is started from.
std::filesystem::path ShippedDataFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (program.parent_path().parent_path() / "share/korva32").lexically_normal();
}

}  // namespace

std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  for (const std::filesystem::path& folder : {UserDataFolder(), ShippedDataFolder()}) {
    if (!folder.empty()) folders.push_back(folder.string());
  }
  return folders;
}

std::string FindDataFile(const std::string& name) {
  for (const std::string& folder : DataFolders()) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

std::string FindIconFile(const std::string& name) {
  const std::filesystem::path folder = ShippedDataFolder();
  if (folder.empty()) return {};
  const std::filesystem::path candidate = folder.parent_path() / "icons/hicolor" / name;
  std::error_code ec;
  return std::filesystem::is_regular_file(candidate, ec) ? candidate.string() : std::string();
}

std::vector<std::string> TipsFileCandidates() {
  std::vector<std::string> places = {""};
  for (const std::string& folder : DataFolders()) places.push_back(folder + "/");
  std::vector<std::string> candidates;
  for (const std::string& place : places) {
    if (CurrentLanguage() == Language::English) candidates.push_back(place + kEnglishTipsFileName);
    candidates.push_back(place + kTipsFileName);
  }
  return candidates;
}

}  // namespace korva
