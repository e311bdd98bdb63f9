#include "cli/archive_option.h"

#include <cstdio>

#include "converter/settings.h"
#include "platform/profile.h"

namespace korva::cli {

std::optional<ArchiveSettings> TakeArchive(Arguments& arguments) {
  const auto folder = arguments.TakeValue("archive");
  if (!folder) return std::nullopt;
  if (folder->empty()) throw UsageError("--archive needs a folder");
  ArchiveSettings settings = ReadArchiveSettings();
  settings.active = true;
  settings.folder = FullPath(*folder);
  return settings;
}

PictureArchive::Reporter ArchiveMessages(const char* command) {
  return [command](const std::string& message) { std::fprintf(stderr, "%s: %s\n", command, message.c_str()); };
}

std::string StationCallSign() {
  const std::string call = GetProfileString(kStartSection, "Rufzeichen", "");
  return call == "*****" ? std::string() : call;
}

}  // namespace korva::cli
