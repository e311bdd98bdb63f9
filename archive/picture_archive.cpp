#include "archive/picture_archive.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <regex>
#include <system_error>
#include <utility>

#include "picture/frame.h"
#include "platform/translation.h"

namespace korva {
namespace {

namespace fs = std::filesystem;

std::string LocalTime(std::time_t stamp, const char* format) {
  std::tm local{};
  localtime_r(&stamp, &local);
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

// Only the archive's own pictures are ever removed.
bool IsArchivedPictureName(const std::string& name) {
  static const std::regex pattern(R"(\d{4}-\d\d-\d\d_\d{6}_[A-Za-z0-9]+(_[A-Za-z0-9-]+)?(_\d+)?\.png)");
  return std::regex_match(name, pattern);
}

// The time a picture was received, from its name (local time). Only in the
// hour the clock passes twice in autumn does the name leave a doubt; the
// picture's "Creation Time", which carries the offset from UTC, settles it.
std::time_t ReceivedAt(const fs::path& file) {
  std::tm named{};
  const char* end = strptime(file.filename().c_str(), "%Y-%m-%d_%H%M%S", &named);
  if (end == nullptr) return 0;
  const auto as = [&](int dst, std::time_t& t) {
    std::tm tm = named;
    tm.tm_isdst = dst;
    t = std::mktime(&tm);
    std::tm back{};
    localtime_r(&t, &back);
    return back.tm_isdst == dst && back.tm_hour == named.tm_hour && back.tm_min == named.tm_min;
  };
  std::time_t summer = 0, winter = 0;
  const bool in_summer = as(1, summer), in_winter = as(0, winter);
  if (!(in_summer && in_winter)) return in_summer ? summer : winter;
  // "...+hhmm" or "...-hhmm" at the end.
  const std::string created =
      QImage(QString::fromStdString(file.string())).text(QStringLiteral("Creation Time")).toStdString();
  int hh = 0, mm = 0;
  char sign = 0;
  if (created.size() < 5 || std::sscanf(created.c_str() + created.size() - 5, "%c%2d%2d", &sign, &hh, &mm) != 3 ||
      (sign != '+' && sign != '-')) {
    return winter;
  }
  const long offset = (sign == '-' ? -1 : 1) * (hh * 3600L + mm * 60L);
  return timegm(&named) - offset;
}

// Moves the finished file to `name`, or where that is taken to the next
// free "<name>_N.png"; a name another writer took meanwhile is passed
// over, never replaced.
bool Publish(const fs::path& temporary, const fs::path& folder, const std::string& name, fs::path& target,
             std::string& error) {
  const std::string stem = name.substr(0, name.size() - 4);
  for (int n = 1; n < 10000; ++n) {
    target = folder / (n == 1 ? name : stem + "_" + std::to_string(n) + ".png");
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    // A file system that cannot rename so: a hard link fails on a taken name too.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(temporary.c_str(), target.c_str()) == 0) {
      ::unlink(temporary.c_str());
      return true;
    }
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
  }
  error = "no free name for " + name;
  return false;
}

QImage ImageOf(const ArchivedPicture& picture) {
  QImage image;
  if (picture.native.empty()) {
    const QImage bottom_up(picture.frame.data(), kFrameWidth, kFrameHeight, kFrameRowBytes, QImage::Format_BGR888);
    image = bottom_up.mirrored().convertToFormat(QImage::Format_RGB888);
  } else {
    const QImage top_down(picture.native.data(), picture.width, picture.height, picture.width * 3,
                          QImage::Format_BGR888);
    image = top_down.convertToFormat(QImage::Format_RGB888);
  }
  image.setText(QStringLiteral("Software"), QStringLiteral("KORVA32"));
  image.setText(QStringLiteral("Mode"), QString::fromStdString(picture.mode));
  image.setText(QStringLiteral("Creation Time"), QString::fromStdString(LocalTime(picture.stamp, "%Y-%m-%dT%H:%M:%S%z")));
  image.setText(QStringLiteral("Station"), QString::fromStdString(picture.station));
  if (!picture.sender.empty()) image.setText(QStringLiteral("Sender"), QString::fromStdString(picture.sender));
  return image;
}

// Qt makes its image plugins on the first thread that asks for them, and
// they belong to it to the end of the program. The writing thread ends
// before that, so they are made here, on the thread that makes the archive.
void LoadImagePlugins() {
  static std::once_flag once;
  std::call_once(once, [] {
    QBuffer buffer;
    QImageWriter(&buffer, "png").canWrite();
  });
}

}  // namespace

PictureArchive::PictureArchive(std::string folder, int max_pictures, Reporter report)
    : folder_(std::move(folder)), max_pictures_(std::max(0, max_pictures)), report_(std::move(report)) {
  LoadImagePlugins();
  thread_ = std::thread([this] { Run(); });
}

PictureArchive::~PictureArchive() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void PictureArchive::Submit(ArchivedPicture picture) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(picture));
    ++unfinished_;
  }
  changed_.notify_all();
}

void PictureArchive::Submit(const BYTE* frame, std::time_t stamp, std::string mode, std::string station,
                            std::string sender) {
  ArchivedPicture picture;
  picture.frame.assign(frame, frame + kFrameBytes);
  picture.stamp = stamp;
  picture.mode = std::move(mode);
  picture.station = std::move(station);
  picture.sender = std::move(sender);
  Submit(std::move(picture));
}

void PictureArchive::Submit(const BYTE* bgr, int width, int height, std::time_t stamp, std::string mode,
                            std::string station, std::string sender) {
  ArchivedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.native.assign(bgr, bgr + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  picture.stamp = stamp;
  picture.mode = std::move(mode);
  picture.station = std::move(station);
  picture.sender = std::move(sender);
  Submit(std::move(picture));
}

void PictureArchive::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return unfinished_ == 0; });
}

void PictureArchive::SetBeforeWrite(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  before_write_ = std::move(hook);
}

std::string CallSignInFileName(const std::string& call) {
  std::string part;
  for (char c : call) {
    if (c == '/' || c == '-') {
      part += '-';
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      part += c;
    }
  }
  return part;
}

std::string PictureArchive::FileName(std::time_t stamp, const std::string& mode, const std::string& sender) {
  std::string safe;
  for (char c : mode) {
    if (std::isalnum(static_cast<unsigned char>(c))) safe += c;
  }
  if (safe.empty()) safe = "SSTV";
  const std::string from = CallSignInFileName(sender);
  return LocalTime(stamp, "%Y-%m-%d_%H%M%S") + "_" + safe + (from.empty() ? "" : "_" + from) + ".png";
}

void PictureArchive::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // What is queued is written even when the archive is going.
    if (queue_.empty()) return;
    ArchivedPicture picture = std::move(queue_.front());
    queue_.pop_front();
    const std::function<void()> before = before_write_;
    lock.unlock();
    if (before) before();
    std::string error;
    if (Write(picture, error)) {
      reported_ = false;
      Prune();
    } else if (!reported_) {
      reported_ = true;
      // Translated line by line where it is shown.
      if (report_) {
        report_(std::string(KORVA_TR_NOOP("Message", "Empfangene Bilder können nicht archiviert werden:")) + "\n" +
                folder_ + "\n" + error);
      }
    }
    lock.lock();
    --unfinished_;
    changed_.notify_all();
  }
}

bool PictureArchive::Write(const ArchivedPicture& picture, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // The same picture kept again (more lines came) takes the place of its
  // own file, under its first time; under a new name when its sender has
  // become known.
  const bool again = picture.picture != 0 && picture.picture == last_picture_;
  const std::string name = FileName(again ? last_stamp_ : picture.stamp, picture.mode, picture.sender);
  // Unique to this writer, so that two on one folder never share it.
  static std::atomic<unsigned> written{0};
  const fs::path temporary =
      fs::path(folder_) / ("." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(++written) + ".part");
  QFile file(QString::fromStdString(temporary.string()));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    error = file.errorString().toStdString();
    return false;
  }
  QImageWriter writer(&file, "png");
  bool written_out = writer.write(ImageOf(picture)) && file.flush() && ::fsync(file.handle()) == 0;
  if (!written_out) error = writer.error() != QImageWriter::UnknownError ? writer.errorString().toStdString()
                                                                           : file.errorString().toStdString();
  file.close();
  if (written_out) {
    fs::path target;
    if (again && name == last_name_) {
      target = last_file_;
      fs::rename(temporary, target, ec);
      if (ec) error = ec.message();
      written_out = !ec;
    } else {
      written_out = Publish(temporary, folder_, name, target, error);
      if (written_out && again) fs::remove(last_file_, ec);
    }
    if (written_out) {
      if (!again) last_stamp_ = picture.stamp;
      last_picture_ = picture.picture;
      last_name_ = name;
      last_file_ = target.string();
    }
  }
  if (!written_out) fs::remove(temporary, ec);
  return written_out;
}

void PictureArchive::Prune() {
  if (max_pictures_ == 0) return;
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsArchivedPictureName(name) && entry.is_regular_file(ec)) names.push_back(name);
  }
  if (static_cast<int>(names.size()) <= max_pictures_) return;
  std::vector<std::pair<std::time_t, std::string>> pictures;
  for (const std::string& name : names) pictures.emplace_back(ReceivedAt(fs::path(folder_) / name), name);
  std::sort(pictures.begin(), pictures.end());
  for (std::size_t i = 0; i + max_pictures_ < pictures.size(); ++i) fs::remove(fs::path(folder_) / pictures[i].second, ec);
}

}  // namespace korva
