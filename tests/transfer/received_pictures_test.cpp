// Which pictures the receive thread keeps (for the archive): each as soon
// as its last line is in, and at the thread's end those with more than
// MinLines lines, cut short by RX off or ended by the next start.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "link_fixture.h"
#include "picture/frame.h"
#include "transfer/received_pictures.h"
#include "transfer/reception.h"
#include "transfer/sender_picture.h"

namespace korva::test {
namespace {

constexpr int kM1 = 4;

// `count` M1 lines of one grey value, each closed by its mark.
Bytes Lines(int count, BYTE value) {
  Bytes line(1023, value);
  line.push_back(0x01);
  Bytes out;
  for (int i = 0; i < count; ++i) out.insert(out.end(), line.begin(), line.end());
  return out;
}

class ReceivedPictureTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    SetReceivedPictureHook([this](const ReceivedPicture& picture) {
      std::lock_guard lock(mutex_);
      frames_.emplace_back(picture.frame, picture.frame + kFrameBytes);
      kept_.push_back({picture.mode, picture.number});
    });
  }
  void TearDown() override {
    SetReceivedPictureHook({});
    LinkTest::TearDown();
  }
  std::vector<std::vector<BYTE>> Frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  // Mode and number of each picture kept.
  std::vector<std::pair<int, std::uint64_t>> Kept() {
    std::lock_guard lock(mutex_);
    return kept_;
  }
  static std::vector<BYTE> FrameOf(CPicture& picture) {
    return {picture.Pixels(), picture.Pixels() + kFrameBytes};
  }
  void SwitchReceptionOff() {
    ReceiveOn = 0;
    ComPort.PurgeComm(kPurgeAll);
    ASSERT_TRUE(WaitFor([] { return ReceiveRunning == 0; }));
  }

  std::mutex mutex_;
  std::vector<std::vector<BYTE>> frames_;
  std::vector<std::pair<int, std::uint64_t>> kept_;
};

TEST_F(ReceivedPictureTest, OnlyPicturesWithMoreThanMinLinesCompleteOrCutByRxOff) {
  ASSERT_TRUE(ReceiveFromTheTest(kM1));

  // 180 lines and a start begin the picture again: nothing yet. 181 and a
  // start complete it.
  peer_->Send(Bytes{0xFF} + Lines(180, 0x50) + Bytes{0xFF} + Lines(181, 0x60) + Bytes{0xFF});
  ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() == 2; }));
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_EQ(Frames()[0], FrameOf(windows_[0]->Picture()));

  // RX off after 100 lines: too short to count.
  ReceiveWindow& second = *windows_[1];
  peer_->Send(Lines(100, 0x70));
  ASSERT_TRUE(RunTimerUntil([&] { return second.record.linesStored == 100; }));
  SwitchReceptionOff();
  EXPECT_EQ(Frames().size(), 1u);

  // Taken up again and cut by RX off after 190 more lines: it counts.
  ReceiveOn = 1;
  ASSERT_TRUE(RunTimerUntil([&] { return second.Picture().busy == 1; }));
  peer_->Send(Lines(190, 0x80));
  ASSERT_TRUE(RunTimerUntil([&] { return second.record.linesStored == 290; }));
  SwitchReceptionOff();
  ASSERT_EQ(Frames().size(), 2u);
  EXPECT_EQ(Frames()[1], FrameOf(second.Picture()));
}

TEST_F(ReceivedPictureTest, APictureIsKeptAtItsLastLineAndOnceMoreAsItEndsWhenLinesCameSince) {
  ASSERT_TRUE(ReceiveFromTheTest(kM1));

  // All 256 lines and no next start: kept at once, with its bottom line.
  peer_->Send(Bytes{0xFF} + Lines(256, 0x50));
  ASSERT_TRUE(WaitFor([&] { return Frames().size() == 1; }));
  EXPECT_EQ(Frames()[0], FrameOf(windows_[0]->Picture()));
  EXPECT_EQ(Frames()[0][0], 0x50);  // row 0 of the frame is the bottom line
  // The next start ends it: nothing came since, so it is not kept again.
  peer_->Send(Bytes{0xFF});
  ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() == 2 && windows_[1]->Picture().busy == 1; }));
  EXPECT_EQ(Frames().size(), 1u);

  // Kept at its last line; then lines go on into the same window (the
  // cursor put back to the top): kept again as it ends, under its number.
  ReceiveWindow& second = *windows_[1];
  peer_->Send(Lines(256, 0x60));
  ASSERT_TRUE(WaitFor([&] { return Frames().size() == 2; }));
  OnRxCursorUp();
  peer_->Send(Lines(3, 0x70));
  ASSERT_TRUE(WaitFor([&] { return second.record.linesStored == 259; }));
  SwitchReceptionOff();
  ASSERT_EQ(Frames().size(), 3u);
  EXPECT_EQ(Frames()[2], FrameOf(second.Picture()));
  const auto kept = Kept();
  EXPECT_EQ(kept[1].second, kept[2].second);
  EXPECT_NE(kept[0].second, kept[1].second);
}

TEST_F(ReceivedPictureTest, APictureKeepsTheModeItCameInNotTheOneSelectedAfterIt) {
  ASSERT_TRUE(ReceiveFromTheTest(kM1));
  peer_->Send(Bytes{0xFF} + Lines(200, 0x50));
  ASSERT_TRUE(RunTimerUntil([&] { return windows_[0]->record.linesStored == 200; }));
  SelectMode(kM1 + 1);  // for the next picture
  SwitchReceptionOff();
  ASSERT_EQ(Kept().size(), 1u);
  EXPECT_EQ(Kept()[0].first, kM1);
}

// An FSK ID names the picture it follows: the one being received or just
// ended, once, and not one that ended long before.
TEST_F(ReceivedPictureTest, AnFskIdNamesThePictureItFollowsOnce) {
  ASSERT_TRUE(ReceiveFromTheTest(kM1));
  peer_->Send(Bytes{0xFF} + Lines(256, 0x50));
  ASSERT_TRUE(WaitFor([&] { return Frames().size() == 1; }));
  EXPECT_EQ(GiveSender("DL1ABC/P"), Kept()[0].second);
  EXPECT_EQ(GiveSender("DK0XY"), 0u);
  peer_->Send(Bytes{0xFF});  // the next picture ends it: its title names the sender
  ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() == 2 && windows_[0]->Picture().busy == 0; }));
  ASSERT_FALSE(windows_[0]->record.Titles().empty());
  EXPECT_TRUE(windows_[0]->record.Titles().back().ends_with("  de DL1ABC/P )")) << windows_[0]->record.Titles().back();

  // An ID heard after the picture has ended: its title is shown again.
  ReceiveWindow& second = *windows_[1];
  peer_->Send(Lines(256, 0x60) + Bytes{0xFF});
  ASSERT_TRUE(RunTimerUntil([&] { return windows_.size() == 3 && second.Picture().busy == 0; }));
  EXPECT_EQ(GiveSender("DK0XY", SenderClock::now() + kSenderAfterPicture + std::chrono::seconds(1)), 0u);
  const std::size_t titles = second.record.Titles().size();
  EXPECT_EQ(GiveSender("DK0XY"), Kept()[1].second);
  ASSERT_EQ(second.record.Titles().size(), titles + 1);
  EXPECT_TRUE(second.record.Titles().back().ends_with("  de DK0XY )")) << second.record.Titles().back();
}

}  // namespace
}  // namespace korva::test
