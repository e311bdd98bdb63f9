#include "archive/picture_archive.h"

#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <system_error>
#include <utility>

#include "picture/frame.h"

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
  static const std::regex pattern(R"(\d{4}-\d\d-\d\d_\d{6}_[A-Za-z0-9]+(_\d+)?\.png)");
  return std::regex_match(name, pattern);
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
  return image;
}

}  // namespace

PictureArchive::PictureArchive(std::string folder, int max_pictures, Reporter report)
    : folder_(std::move(folder)), max_pictures_(std::max(0, max_pictures)), report_(std::move(report)) {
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

void PictureArchive::Submit(const BYTE* frame, std::time_t stamp, std::string mode, std::string station) {
  ArchivedPicture picture;
  picture.frame.assign(frame, frame + kFrameBytes);
  picture.stamp = stamp;
  picture.mode = std::move(mode);
  picture.station = std::move(station);
  Submit(std::move(picture));
}

void PictureArchive::Submit(const BYTE* bgr, int width, int height, std::time_t stamp, std::string mode,
                            std::string station) {
  ArchivedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.native.assign(bgr, bgr + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  picture.stamp = stamp;
  picture.mode = std::move(mode);
  picture.station = std::move(station);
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

std::string PictureArchive::FileName(std::time_t stamp, const std::string& mode) {
  std::string safe;
  for (char c : mode) {
    if (std::isalnum(static_cast<unsigned char>(c))) safe += c;
  }
  if (safe.empty()) safe = "SSTV";
  return LocalTime(stamp, "%Y-%m-%d_%H%M%S") + "_" + safe + ".png";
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
      if (report_) report_("Empfangene Bilder können nicht archiviert werden:\n" + folder_ + "\n" + error);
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
  const std::string name = FileName(picture.stamp, picture.mode);
  fs::path target = fs::path(folder_) / name;
  // Two pictures in the same second with the same mode keep both.
  for (int n = 2; fs::exists(target, ec); ++n) {
    target = fs::path(folder_) / (name.substr(0, name.size() - 4) + "_" + std::to_string(n) + ".png");
  }
  const fs::path temporary = fs::path(folder_) / ("." + target.filename().string() + ".part");
  QFile file(QString::fromStdString(temporary.string()));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    error = file.errorString().toStdString();
    return false;
  }
  QImageWriter writer(&file, "png");
  bool written = writer.write(ImageOf(picture)) && file.flush() && ::fsync(file.handle()) == 0;
  if (!written) error = writer.error() != QImageWriter::UnknownError ? writer.errorString().toStdString()
                                                                       : file.errorString().toStdString();
  file.close();
  if (written) {
    fs::rename(temporary, target, ec);
    if (ec) {
      error = ec.message();
      written = false;
    }
  }
  if (!written) fs::remove(temporary, ec);
  return written;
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
  // The names begin with the time, so their order is the pictures' order.
  std::sort(names.begin(), names.end());
  for (std::size_t i = 0; i + max_pictures_ < names.size(); ++i) fs::remove(fs::path(folder_) / names[i], ec);
}

}  // namespace korva
