#include "archive/reception_archive.h"

#include <utility>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "transfer/received_pictures.h"

namespace korva {

ReceptionArchive::ReceptionArchive(const ArchiveSettings& settings, PictureArchive::Reporter report)
    : archive_(ArchiveFolder(settings), settings.max_pictures, std::move(report)), active_(settings.active) {
  SetReceivedPictureHook([this](const ReceivedPicture& picture) {
    if (!active_) return;
    const int mode = SelectedMode;
    std::string station;
    {
      std::lock_guard lock(station_mutex_);
      station = station_;
    }
    archive_.Submit(picture.frame, picture.stamp, mode >= 0 && mode < kModeCount ? kModeShortNames[mode] : "",
                    std::move(station));
  });
}

ReceptionArchive::~ReceptionArchive() { SetReceivedPictureHook({}); }

void ReceptionArchive::SetStation(const std::string& call_sign) {
  std::lock_guard lock(station_mutex_);
  station_ = call_sign;
}

}  // namespace korva
