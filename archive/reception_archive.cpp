#include "archive/reception_archive.h"

#include <utility>

#include "picture/frame.h"
#include "transfer/received_pictures.h"

namespace korva {

ReceptionArchive::ReceptionArchive(const ArchiveSettings& settings, PictureArchive::Reporter report)
    : archive_(ArchiveFolder(settings), settings.max_pictures, std::move(report)), active_(settings.active) {
  SetReceivedPictureHook([this](const ReceivedPicture& picture) {
    if (!active_) return;
    ArchivedPicture archived;
    if (const sstv::Image* native = picture.native) {
      archived.width = native->width;
      archived.height = native->height;
      archived.native = native->bgr;
    } else {
      archived.frame.assign(picture.frame, picture.frame + kFrameBytes);
    }
    archived.stamp = picture.stamp;
    archived.mode = ArchiveModeName(picture);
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
