#include "archive/picture_archive.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <barrier>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "picture/frame.h"
#include "scratch_dir.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kNoon = 1796558400;  // a fixed moment; names are in local time

std::vector<BYTE> PatternFrame(int seed) {
  std::vector<BYTE> frame(kFrameBytes);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<BYTE>(i * 7 + seed * 13 + i / kFrameRowBytes);
  return frame;
}

std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Messages {
 public:
  PictureArchive::Reporter Reporter() {
    return [this](const std::string& message) {
      std::lock_guard lock(mutex_);
      messages_.push_back(message);
    };
  }
  std::vector<std::string> Get() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

TEST(PictureArchive, WritesTheFrameAsPngWithItsTextsAndLeavesNothingElse) {
  ScratchDir dir;
  Messages messages;
  const std::vector<BYTE> frame = PatternFrame(1);
  {
    PictureArchive archive(dir / "archiv/KORVA32", 0, messages.Reporter());
    archive.Submit(frame.data(), kNoon, "M1", "DL1ABC");
    archive.Flush();
  }
  const std::string name = PictureArchive::FileName(kNoon, "M1");
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_M1\.png)"))) << name;
  EXPECT_EQ(Files(dir.path() / "archiv/KORVA32"), std::vector<std::string>{name});
  EXPECT_TRUE(messages.Get().empty());

  const QImage image(QString::fromStdString(dir / ("archiv/KORVA32/" + name)));
  ASSERT_EQ(image.size(), QSize(kFrameWidth, kFrameHeight));
  int differing = 0;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const BYTE* bgr = frame.data() + (kFrameHeight - 1 - y) * kFrameRowBytes + x * 3;
      differing += image.pixel(x, y) != qRgb(bgr[2], bgr[1], bgr[0]);
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(image.text(QStringLiteral("Mode")), QStringLiteral("M1"));
  EXPECT_EQ(image.text(QStringLiteral("Station")), QStringLiteral("DL1ABC"));
  EXPECT_TRUE(image.text(QStringLiteral("Creation Time")).startsWith(QString::fromStdString(name.substr(0, 10))));
}

TEST(PictureArchive, KeepsAPictureOfAnotherSizeAtItsSize) {
  ScratchDir dir;
  Messages messages;
  constexpr int kWidth = 640, kHeight = 496;
  std::vector<BYTE> picture(kWidth * kHeight * 3);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<BYTE>(i * 5 + i / (kWidth * 3));
  {
    PictureArchive archive(dir.path().string(), 0, messages.Reporter());
    archive.Submit(picture.data(), kWidth, kHeight, kNoon, "PD120", "DL1ABC");
    archive.Flush();
  }
  const QImage image(QString::fromStdString(dir / PictureArchive::FileName(kNoon, "PD120")));
  ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {17, 300}, {639, 495}}) {
    const BYTE* bgr = picture.data() + (y * kWidth + x) * 3;
    EXPECT_EQ(image.pixel(x, y), qRgb(bgr[2], bgr[1], bgr[0])) << x << "," << y;
  }
  EXPECT_EQ(image.text(QStringLiteral("Mode")), QStringLiteral("PD120"));
  EXPECT_TRUE(messages.Get().empty());
}

TEST(PictureArchive, KeepsOnlyTheNewestPicturesItsLimitAllowsAndNothingOfOthers) {
  ScratchDir dir;
  WriteBytes(dir / "notes.txt", {'x'});
  WriteBytes(dir / "holiday.png", {'x'});
  std::vector<std::string> names;
  {
    PictureArchive archive(dir.path().string(), 3, {});
    for (int i = 0; i < 5; ++i) {
      archive.Submit(PatternFrame(i).data(), kNoon + 60 * i, "S1", "DL1ABC");
      names.push_back(PictureArchive::FileName(kNoon + 60 * i, "S1"));
    }
    // Two in the same second with the same mode keep both.
    archive.Submit(PatternFrame(9).data(), kNoon + 240, "S1", "DL1ABC");
  }
  const std::string twin = names[4].substr(0, names[4].size() - 4) + "_2.png";
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{names[3], names[4], twin, "holiday.png", "notes.txt"}));
}

TEST(PictureArchive, AFolderThatCannotBeWrittenIsToldOnceAndTheQueueGoesOn) {
  ScratchDir dir;
  WriteBytes(dir / "file", {'x'});  // a file where the folder should be: no folder, even for root
  Messages messages;
  PictureArchive archive(dir / "file/KORVA32", 0, messages.Reporter());
  for (int i = 0; i < 3; ++i) archive.Submit(PatternFrame(i).data(), kNoon + i, "M2", "DL1ABC");
  archive.Flush();
  const auto told = messages.Get();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(dir / "file/KORVA32"), std::string::npos) << told[0];
  EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"file"});
}

TEST(PictureArchive, ASlowDiskHoldsUpOnlyTheWritingThread) {
  ScratchDir dir;
  std::promise<void> disk_ready;
  std::shared_future<void> ready = disk_ready.get_future().share();
  std::vector<std::string> names;
  {
    PictureArchive archive(dir.path().string(), 0, {});
    archive.SetBeforeWrite([ready] { ready.wait(); });
    // Every submission returns while the first write still waits for the disk.
    for (int i = 0; i < 4; ++i) {
      archive.Submit(PatternFrame(i).data(), kNoon + 10 * i, "DX", "DL1ABC");
      names.push_back(PictureArchive::FileName(kNoon + 10 * i, "DX"));
    }
    EXPECT_TRUE(Files(dir.path()).empty());
    disk_ready.set_value();
    // Going, the archive still writes what waits.
  }
  EXPECT_EQ(Files(dir.path()), names);
}

// The frame of an archived picture, as the archive wrote it.
std::vector<BYTE> ArchivedFrame(const fs::path& file) {
  const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB888);
  std::vector<BYTE> frame(kFrameBytes);
  for (int y = 0; y < image.height() && y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const QRgb p = image.pixel(x, y);
      BYTE* bgr = frame.data() + (kFrameHeight - 1 - y) * kFrameRowBytes + x * 3;
      bgr[0] = static_cast<BYTE>(qBlue(p));
      bgr[1] = static_cast<BYTE>(qGreen(p));
      bgr[2] = static_cast<BYTE>(qRed(p));
    }
  }
  return frame;
}

ArchivedPicture Picture(int seed, std::time_t stamp, std::uint64_t number = 0) {
  ArchivedPicture picture;
  picture.frame = PatternFrame(seed);
  picture.stamp = stamp;
  picture.mode = "M2";
  picture.station = "DL1ABC";
  picture.picture = number;
  return picture;
}

TEST(PictureArchive, APictureKeptAgainReplacesItsOwnFileOnly) {
  ScratchDir dir;
  {
    PictureArchive archive(dir.path().string(), 0, {});
    archive.Submit(Picture(1, kNoon, 7));
    archive.Submit(Picture(2, kNoon, 8));      // another picture in the same second
    archive.Submit(Picture(3, kNoon + 5, 8));  // the one before, as it ended
  }
  const std::string name = PictureArchive::FileName(kNoon, "M2");
  const std::string twin = name.substr(0, name.size() - 4) + "_2.png";
  ASSERT_EQ(Files(dir.path()), (std::vector<std::string>{name, twin}));
  EXPECT_EQ(ArchivedFrame(dir.path() / name), PatternFrame(1));
  EXPECT_EQ(ArchivedFrame(dir.path() / twin), PatternFrame(3));
}

TEST(PictureArchive, APictureWhoseSenderBecomesKnownTakesANameWithItAndCountsForTheLimit) {
  ScratchDir dir;
  PictureArchive archive(dir.path().string(), 2, {});
  archive.Submit(Picture(1, kNoon, 7));
  ArchivedPicture named = Picture(1, kNoon, 7);
  named.sender = "DL1ABC/P";
  archive.Submit(named);
  named.frame = PatternFrame(2);  // more lines came
  archive.Submit(named);
  archive.Flush();
  const std::string name = PictureArchive::FileName(kNoon, "M2", "DL1ABC/P");
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_M2_DL1ABC-P\.png)"))) << name;
  ASSERT_EQ(Files(dir.path()), std::vector<std::string>{name});
  EXPECT_EQ(ArchivedFrame(dir.path() / name), PatternFrame(2));
  EXPECT_EQ(QImage(QString::fromStdString(dir / name)).text(QStringLiteral("Sender")), QStringLiteral("DL1ABC/P"));

  archive.Submit(Picture(3, kNoon + 60, 8));
  archive.Submit(Picture(4, kNoon + 120, 9));
  archive.Flush();
  EXPECT_EQ(Files(dir.path()),
            (std::vector<std::string>{PictureArchive::FileName(kNoon + 60, "M2"), PictureArchive::FileName(kNoon + 120, "M2")}));
}

// The program and korva receive --archive on one folder, at the same moment.
TEST(PictureArchive, TwoWritersOnOneFolderNeverReplaceEachOthersPictures) {
  ScratchDir dir;
  constexpr int kEach = 8;
  std::barrier both(2);
  {
    PictureArchive first(dir.path().string(), 0, {});
    PictureArchive second(dir.path().string(), 0, {});
    first.SetBeforeWrite([&] { both.arrive_and_wait(); });
    second.SetBeforeWrite([&] { both.arrive_and_wait(); });
    for (int i = 0; i < kEach; ++i) {
      first.Submit(Picture(i, kNoon));
      second.Submit(Picture(100 + i, kNoon));
    }
  }
  const std::vector<std::string> names = Files(dir.path());
  ASSERT_EQ(names.size(), 2u * kEach);
  std::vector<int> seeds;
  for (const std::string& name : names) {
    const std::vector<BYTE> frame = ArchivedFrame(dir.path() / name);
    for (int seed : {0, 100}) {
      for (int i = 0; i < kEach; ++i) {
        if (frame == PatternFrame(seed + i)) seeds.push_back(seed + i);
      }
    }
  }
  std::sort(seeds.begin(), seeds.end());
  std::vector<int> expected;
  for (int seed : {0, 100}) {
    for (int i = 0; i < kEach; ++i) expected.push_back(seed + i);
  }
  EXPECT_EQ(seeds, expected);
}

// In Central Europe 2026-10-25 02:00 to 03:00 comes twice: a picture of the
// second 02:10 is newer than one of the first 02:30, though its name sorts first.
TEST(PictureArchive, TheOldestPicturesGoByTheTimeTheyCameNotByTheirNames) {
  const char* old_tz = std::getenv("TZ");
  const std::string saved = old_tz ? old_tz : "";
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  constexpr std::time_t kFirst0230 = 1792888200;   // 00:30 UTC, 02:30 summer time
  constexpr std::time_t kSecond0210 = 1792890600;  // 01:10 UTC, 02:10 winter time
  constexpr std::time_t kSecond0300 = 1792893600;  // 02:00 UTC, 03:00 winter time
  ScratchDir dir;
  {
    PictureArchive archive(dir.path().string(), 2, {});
    for (const std::time_t stamp : {kFirst0230, kSecond0210, kSecond0300}) archive.Submit(Picture(1, stamp));
  }
  const std::vector<std::string> expected = {PictureArchive::FileName(kSecond0210, "M2"),
                                             PictureArchive::FileName(kSecond0300, "M2")};
  EXPECT_EQ(Files(dir.path()), expected);
  EXPECT_EQ(expected[0].substr(11, 6), "021000");
  if (old_tz) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
}  // namespace korva::test
