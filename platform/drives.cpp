/*
 * Resolves drive-letter paths to folders: DriveRoot looks the letter up in the profile's "Drives"
 * section and falls back to the home directory for C. NativePath swaps such a prefix for that
 * folder and turns backslashes into slashes.
 */
#include "platform/drives.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/profile.h"

namespace korva {
namespace {

std::string HomeDirectory() {
  // HOME wins when set and non-empty, then the password database; with neither, drive C stays
  // unmapped.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return {};
}

bool HasDriveLetter(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

}  // namespace

std::string DriveRoot(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // Lower-case letters are folded up; anything that is not a letter has no root.
  if (upper < 'A' || upper > 'Z') return {};
  const char key[2] = {upper, '\0'};
  std::string root = GetProfileString("Drives", key, "");
  if (root.empty() && upper == 'C') root = HomeDirectory();
  return root;
}

std::string NativePath(const std::string& path) {
  if (!HasDriveLetter(path)) return path;
  const std::string root = DriveRoot(path[0]);
  if (root.empty()) return {};
  // Example: root "/data" and "C:\a\b" give "/data/a/b". "C:" alone or "C:\" gives just the root.
  std::string rest = path.substr(2);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  if (rest.empty()) return root;
  // A root ending in '/' is joined without a second slash.
  return root.back() == '/' ? root + rest : root + "/" + rest;
}

}  // namespace korva
