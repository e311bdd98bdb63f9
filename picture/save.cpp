#include "picture/save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "picture/file_names.h"
#include "picture/picture.h"
#include "picture/program_message.h"
#include "platform/translation.h"

namespace korva {

namespace {

namespace fs = std::filesystem;

// The file a name stands for: a symbolic link is followed to its target
// (which need not exist yet), so that saving replaces the target and keeps
// the link.
fs::path FileBehind(const std::string& name) {
  constexpr int kMaxLinks = 40;  // a loop of links ends here, as the system's own lookup would
  fs::path path(name);
  std::error_code ec;
  for (int i = 0; i < kMaxLinks && fs::is_symlink(path, ec); ++i) {
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

}  // namespace

BOOL SavePicture(const CPicture& picture, const std::string& fullPath) {
  if (!NamesExtension(UpperCased(fullPath), ".BMP")) {
    ShowProgramMessage(KORVA_TR_NOOP("Message", "Falsches Fileformat"));
    return FALSE;
  }
  const std::string target = FileBehind(fullPath).string();
  const std::string partial = target + ".part" + std::to_string(::getpid());
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  const bool created = out.is_open();
  BOOL written = picture.WriteAsBMP(out);  // a file that did not open fails as a write
  out.close();
  // The new file takes the old one's permissions.
  struct stat old {};
  if (written && ::stat(target.c_str(), &old) == 0) ::chmod(partial.c_str(), old.st_mode & 07777);
  if (written && std::rename(partial.c_str(), target.c_str()) != 0) {
    ShowProgramMessage("write error");
    written = FALSE;
  }
  if (!written && created) std::remove(partial.c_str());
  return written;
}

}  // namespace korva
