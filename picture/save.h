// Saving a picture document: always as the BMP file of its frame.
#pragma once

#include <string>

#include "platform/types.h"

class CPicture;

namespace korva {

// Saves the frame under `fullPath` if ".BMP" occurs in it (any case, at a
// position greater than 1). Any other name shows "Falsches Fileformat" and
// leaves the file system alone. The file is written beside the target and
// renamed over it only when complete, so a failed write ("write error")
// keeps the old file too. A symbolic link is written through: its target is
// replaced and keeps its permissions, the link stays. 1 when saved.
BOOL SavePicture(const CPicture& picture, const std::string& fullPath);

}  // namespace korva
