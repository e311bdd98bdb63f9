// --archive DIR of korva receive and korva decode: the pictures also go into
// DIR as the program's archive keeps them (PNG files named by time and
// mode, the profile's "MaxBilder" limit, the station's call sign).
#pragma once

#include <optional>
#include <string>

#include "archive/archive_settings.h"
#include "archive/picture_archive.h"
#include "cli/arguments.h"

namespace korva::cli {

// The archive's settings when --archive is given.
std::optional<ArchiveSettings> TakeArchive(Arguments& arguments);
// Messages of the archive's writing thread, on standard error.
PictureArchive::Reporter ArchiveMessages(const char* command);
// The station's call sign from the profile ("Rufzeichen"); empty when unset.
std::string StationCallSign();

}  // namespace korva::cli
