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
    std::lock_guard lock(station_mutex_);
    archived.station = station_;
    if (archived.picture == named_picture_) archived.sender = named_sender_;
    last_ = archived;
    archive_.Submit(std::move(archived));
  });
}

ReceptionArchive::~ReceptionArchive() { SetReceivedPictureHook({}); }

void ReceptionArchive::SetStation(const std::string& call_sign) {
  std::lock_guard lock(station_mutex_);
  station_ = call_sign;
}

void ReceptionArchive::SetSender(std::uint64_t number, const std::string& call) {
  std::lock_guard lock(station_mutex_);
  if (number == 0 || call.empty()) return;
  named_picture_ = number;
  named_sender_ = call;
  if (number != last_.picture) return;
  last_.sender = call;
  if (active_) archive_.Submit(last_);
}

}  // namespace korva
