// The archive fed by reception: every picture the receive thread keeps goes
// into the archive while it is active, at the size it was sent in, named
// after the mode it came in and stamped with the station's call sign; a
// picture kept again replaces its file, and so does the picture archived
// last when an FSK ID names its sender. The receive thread only copies the
// picture into the queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "archive/archive_settings.h"
#include "archive/picture_archive.h"

namespace korva {

class ReceptionArchive {
 public:
  // Takes the receive thread's pictures from now on.
  ReceptionArchive(const ArchiveSettings& settings, PictureArchive::Reporter report);
  // Takes no more, and writes what is still waiting.
  ~ReceptionArchive();
  ReceptionArchive(const ReceptionArchive&) = delete;
  ReceptionArchive& operator=(const ReceptionArchive&) = delete;

  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // The call sign written into the pictures from now on.
  void SetStation(const std::string& call_sign);
  // Picture `number` (GiveSender) was sent by `call`: archived again with
  // its sender when it is the one archived last, or with it when it comes.
  void SetSender(std::uint64_t number, const std::string& call);

  PictureArchive& Archive() { return archive_; }

 private:
  PictureArchive archive_;
  std::atomic<bool> active_;
  std::mutex station_mutex_;  // also over the last picture
  std::string station_;
  ArchivedPicture last_;
  std::uint64_t named_picture_ = 0;
  std::string named_sender_;
};

}  // namespace korva
