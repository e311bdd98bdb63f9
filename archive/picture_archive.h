// The archive of received pictures: each one is written at once as a PNG
// file "YYYY-MM-DD_HHMMSS_<mode>.png" into the archive folder, with the
// mode, the time and the station's call sign in text chunks; where an FSK
// ID named its sender, the sender's call sign is in the name
// ("..._M1_DL1ABC-P.png") and in the text "Sender". The writing
// runs on a thread of its own, so that neither reception nor the windows
// ever wait for the disk; a file appears only when it is complete (written
// to a hidden temporary file, synced, then renamed), and never in place of
// a picture another writer on the same folder put there meanwhile.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/types.h"

namespace korva {

struct ArchivedPicture {
  std::vector<BYTE> frame;  // the 340 x 256 frame, bottom row first
  // A picture sent at another size (Robot, PD) is kept at that size instead:
  // blue-green-red, top row first.
  int width = 0, height = 0;
  std::vector<BYTE> native;
  std::time_t stamp = 0;    // local time in the file name
  std::string mode;         // short name, "M1"
  std::string station;      // the station's call sign
  std::string sender;       // the sender's call sign, empty when not known
  // Nonzero: the picture's number at reception. The same number as the
  // picture archived last replaces that file (the picture as it ended, or
  // with its sender now known).
  std::uint64_t picture = 0;
};

// A call sign as a part of a file name: "/" becomes "-", and only letters,
// digits and "-" are kept ("DL1ABC/P": "DL1ABC-P").
std::string CallSignInFileName(const std::string& call);

class PictureArchive {
 public:
  // Told, from the writing thread, when a picture cannot be written: once,
  // and again only after a picture has been written in between.
  using Reporter = std::function<void(const std::string& message)>;

  // `max_pictures` 0 keeps every picture; otherwise the oldest archived
  // pictures beyond that count (by the time they were received, which
  // their names give in local time) are removed after each write.
  PictureArchive(std::string folder, int max_pictures, Reporter report);
  // Writes what is still waiting, then ends the writing thread.
  ~PictureArchive();
  PictureArchive(const PictureArchive&) = delete;
  PictureArchive& operator=(const PictureArchive&) = delete;

  const std::string& Folder() const { return folder_; }

  // Queues a picture and returns at once.
  void Submit(ArchivedPicture picture);
  // The same with a copy of a frame of kFrameBytes.
  void Submit(const BYTE* frame, std::time_t stamp, std::string mode, std::string station, std::string sender = "");
  // The same with a copy of a picture of its own size, top row first.
  void Submit(const BYTE* bgr, int width, int height, std::time_t stamp, std::string mode, std::string station,
              std::string sender = "");
  // Waits until every picture submitted so far is written or has failed.
  void Flush();

  // Runs on the writing thread before each picture (tests: a slow disk).
  void SetBeforeWrite(std::function<void()> hook);

  // "YYYY-MM-DD_HHMMSS_<mode>.png", local time; with a sender
  // "YYYY-MM-DD_HHMMSS_<mode>_<sender>.png" (CallSignInFileName).
  static std::string FileName(std::time_t stamp, const std::string& mode, const std::string& sender = "");

 private:
  void Run();
  bool Write(const ArchivedPicture& picture, std::string& error);
  void Prune();

  const std::string folder_;
  const int max_pictures_;
  const Reporter report_;
  bool reported_ = false;  // writing thread only
  std::uint64_t last_picture_ = 0;  // writing thread only: the picture archived last, its time, name and file
  std::time_t last_stamp_ = 0;
  std::string last_name_;
  std::string last_file_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ArchivedPicture> queue_;
  int unfinished_ = 0;  // queued or being written
  bool stopping_ = false;
  std::function<void()> before_write_;
  std::thread thread_;
};

}  // namespace korva
