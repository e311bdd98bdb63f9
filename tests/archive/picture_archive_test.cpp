#include "archive/picture_archive.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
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

}  // namespace
}  // namespace korva::test
