#include "archive/reception_archive.h"

#include <utility>

#include "converter/modes.h"
#include "picture/frame.h"
#include "transfer/received_pictures.h"

namespace korva {

ReceptionArchive::ReceptionArchive(const ArchiveSettings& settings, PictureArchive::Reporter report)
    : archive_(ArchiveFolder(settings), settings.max_pictures, std::move(report)), active_(settings.active) {
  SetReceivedPictureHook([this](const ReceivedPicture& picture) {
    if (!active_) return;
    const int mode = picture.mode;
    ArchivedPicture archived;
    archived.frame.assign(picture.frame, picture.frame + kFrameBytes);
    archived.stamp = picture.stamp;
    archived.mode = mode >= 0 && mode < kModeCount ? kModeShortNames[mode] : "";
    archived.picture = picture.number;
    {
      std::lock_guard lock(station_mutex_);
      archived.station = station_;
    }
    archive_.Submit(std::move(archived));
  });
}

ReceptionArchive::~ReceptionArchive() { SetReceivedPictureHook({}); }

void ReceptionArchive::SetStation(const std::string& call_sign) {
  std::lock_guard lock(station_mutex_);
  station_ = call_sign;
}

}  // namespace korva
