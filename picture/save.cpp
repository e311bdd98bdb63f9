#include "picture/save.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "picture/file_names.h"
#include "picture/picture.h"
#include "picture/program_message.h"

namespace korva {

BOOL SavePicture(const CPicture& picture, const std::string& fullPath) {
  if (!NamesExtension(UpperCased(fullPath), ".BMP")) {
    ShowProgramMessage("Falsches Fileformat");
    return FALSE;
  }
  const std::string partial = fullPath + ".part" + std::to_string(::getpid());
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  const bool created = out.is_open();
  BOOL written = picture.WriteAsBMP(out);  // a file that did not open fails as a write
  out.close();
  if (written && std::rename(partial.c_str(), fullPath.c_str()) != 0) {
    ShowProgramMessage("write error");
    written = FALSE;
  }
  if (!written && created) std::remove(partial.c_str());
  return written;
}

}  // namespace korva
