// Pictures that come row by row through the converter's status channel:
// the receive thread takes them between its reads of the port as it takes
// the stream. Their rows are stretched into the frame as they come, the
// picture is kept at its own size with its mode, and a start from either
// side ends the picture before as the stream's picture start does.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <regex>
#include <vector>

#include "converter/picture_feed.h"
#include "converter/process_values.h"
#include "link_fixture.h"
#include "picture/frame.h"
#include "sstv/image.h"
#include "sstv/mode_timing.h"
#include "transfer/fed_picture.h"
#include "transfer/received_pictures.h"

namespace korva::test {
namespace {

constexpr int kModeOfTheStream = 4;  // M1

// Every row and column different, every component moving.
sstv::Image Pattern(int width, int height) {
  sstv::Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = static_cast<std::uint8_t>((x + y) * 3);
    }
  }
  return image;
}

std::vector<BYTE> FrameOf(const sstv::Image& image) {
  std::vector<BYTE> frame(kFrameBytes);
  sstv::ScaleIntoFrame(sstv::PixelView::Of(image), frame);
  return frame;
}

Bytes M1Lines(int count, BYTE value) {
  Bytes line(1023, value);
  line.push_back(0x01);
  Bytes out;
  for (int i = 0; i < count; ++i) out.insert(out.end(), line.begin(), line.end());
  return out;
}

struct Kept {
  PictureFacts facts;
  std::vector<BYTE> frame;
  std::optional<sstv::Image> native;
};

class FedPictureTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    SetReceivedPictureHook([this](const ReceivedPicture& picture) {
      std::lock_guard lock(mutex_);
      Kept k{picture, {picture.frame, picture.frame + kFrameBytes}, {}};
      if (picture.native) k.native = *picture.native;
      kept_.push_back(std::move(k));
    });
  }
  void TearDown() override {
    SetReceivedPictureHook({});
    LinkTest::TearDown();
    DropPictureFeed();
    PictureFeedOpen = false;
  }
  std::vector<Kept> KeptPictures() {
    std::lock_guard lock(mutex_);
    return kept_;
  }
  static void Start(int mode) {
    const sstv::ModeTiming& timing = sstv::TimingOf(mode);
    FedPart start;
    start.start = true;
    start.mode = mode;
    start.width = timing.width;
    start.height = timing.height;
    FeedPicturePart(std::move(start));
  }
  // Rows first .. first + count - 1 of `picture`, two at a time as PD sends them.
  static void Rows(const sstv::Image& picture, int first, int count) {
    for (int row = first; row < first + count; row += 2) {
      FedPart part;
      part.first = row;
      part.count = std::min(2, first + count - row);
      part.width = picture.width;
      part.bgr.assign(picture.Row(row), picture.Row(row) + static_cast<std::size_t>(part.count) * picture.width * 3);
      FeedPicturePart(std::move(part));
    }
  }
  static std::vector<BYTE> Shown(ReceiveWindow& window) {
    const auto lock = window.Picture().LockFrame();
    return {window.Picture().Pixels(), window.Picture().Pixels() + kFrameBytes};
  }

  std::mutex mutex_;
  std::vector<Kept> kept_;
};

TEST_F(FedPictureTest, ARobotPictureIsStretchedIntoTheFrameAsItsRowsComeAndKeptAtItsSize) {
  ASSERT_TRUE(ReceiveFromTheTest(kModeOfTheStream));
  ReceiveWindow& window = *windows_[0];
  const sstv::Image sent = Pattern(320, 240);
  Start(sstv::kRobot36);
  Rows(sent, 0, 120);
  // Each frame row as soon as the rows it is made of have come, and not before.
  int ready = 0;
  while (ready < kFrameHeight && sstv::LastSourceRow(240, kFrameHeight, ready) < 120) ++ready;
  ASSERT_TRUE(WaitFor([&] { return window.record.linesStored == ready; }));
  EXPECT_EQ(window.record.Titles(), std::vector<std::string>{"Receive_1    ( Robot 36 )"});

  Rows(sent, 120, 120);
  ASSERT_TRUE(WaitFor([&] { return KeptPictures().size() == 1; }));  // at its last line
  EXPECT_EQ(Shown(window), FrameOf(sent));
  const Kept kept = KeptPictures()[0];
  EXPECT_EQ(kept.facts.mode, sstv::kRobot36);
  EXPECT_TRUE(kept.facts.mode_told);
  ASSERT_TRUE(kept.native);
  EXPECT_EQ(kept.native->bgr, sent.bgr);

  // The stream's next start ends it; its title names its mode beside the time.
  peer_->Send(Bytes{0xFF});
  ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() == 2; }));
  EXPECT_TRUE(std::regex_match(window.record.Titles().back(),
                               std::regex(R"(Receive_1    \( \d\d-[A-Z][a-z]{2}-\d{4} \d\d:\d\d, Robot 36 \))")))
      << window.record.Titles().back();
}

TEST_F(FedPictureTest, AStartFromEitherSideEndsThePictureBeforeAsTheStreamsStartDoes) {
  ASSERT_TRUE(ReceiveFromTheTest(kModeOfTheStream));
  // A stream picture of more than MinLines lines, then a PD 50 picture: the
  // first is complete and kept as M1, the second goes to a new window.
  peer_->Send(Bytes{0xFF} + M1Lines(200, 0x50));
  ASSERT_TRUE(RunTimerUntil([&] { return windows_[0]->record.linesStored == 200; }));
  const sstv::Image pd50 = Pattern(320, 256);
  Start(sstv::kPd50);
  Rows(pd50, 0, 100);
  ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() == 2 && windows_[1]->record.linesStored == 100; }));
  ASSERT_EQ(KeptPictures().size(), 1u);
  EXPECT_EQ(KeptPictures()[0].facts.mode, kModeOfTheStream);
  EXPECT_FALSE(KeptPictures()[0].native);

  // A stream start after fewer lines begins the picture again in the same
  // window: the stream's picture, kept without the other's rows or mode.
  peer_->Send(Bytes{0xFF} + M1Lines(256, 0x60));
  ASSERT_TRUE(WaitFor([&] { return KeptPictures().size() == 2; }));
  EXPECT_EQ(windows_.size(), 2u);
  EXPECT_EQ(KeptPictures()[1].facts.mode, kModeOfTheStream);
  EXPECT_FALSE(KeptPictures()[1].native);
  EXPECT_EQ(KeptPictures()[1].frame, Shown(*windows_[1]));
}

TEST(FedPicture, OnlyRowsThatFitThePictureOfItsModeAreTaken) {
  FedPicture picture;
  EXPECT_FALSE(picture.Start(sstv::kPd120, 320, 256));  // not PD 120's size
  EXPECT_FALSE(picture.active());
  ASSERT_TRUE(picture.Start(sstv::kPd120, 640, 496));
  const sstv::Image sent = Pattern(640, 496);
  const auto rows = [&](int first, int count) {
    return std::span<const BYTE>(sent.Row(first), static_cast<std::size_t>(count) * 640 * 3);
  };
  BYTE row[kFrameRowBytes];
  picture.Put(0, 2, 320, rows(0, 1));  // another width
  picture.Put(495, 2, 640, rows(0, 2));  // past the bottom
  picture.Put(0, 2, 640, rows(0, 1));  // too few bytes
  EXPECT_FALSE(picture.NextFrameRow(row));
  // The frame's top row once the rows it is made of have come, the next
  // one not before its own.
  const int top = sstv::LastSourceRow(496, kFrameHeight, 0) + 1;
  ASSERT_LT(top, sstv::LastSourceRow(496, kFrameHeight, 1) + 1);
  picture.Put(0, top, 640, rows(0, top));
  EXPECT_TRUE(picture.NextFrameRow(row));
  EXPECT_FALSE(picture.NextFrameRow(row));
  EXPECT_FALSE(picture.Start(sstv::kAllModeCount, 640, 496));
}

}  // namespace
}  // namespace korva::test
