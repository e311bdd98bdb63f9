// The receive window's repairs: the QRM command and turning the picture at a
// line, with RxLine following the picture.
#include <gtest/gtest.h>

#include <vector>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "transfer/picture_repair.h"
#include "transfer/receive_assembler.h"

namespace korva::test {
namespace {

// Every pixel byte of picture line `line`.
BYTE LineValue(const CPicture& picture, int line) {
  const BYTE* row = picture.Pixels() + (kFrameHeight - 1 - line) * kFrameRowBytes;
  for (int i = 1; i < kFrameRowBytes; ++i) {
    if (row[i] != row[0]) return 0;
  }
  return row[0];
}

class PictureRepairTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetProcessValues();
    MinLines = 180;
    SetModeParameters(kModes[2].params);  // 32 s B/W: one grey value per line
  }
  // Received lines with the grey values first, first + 1, ...
  void Receive(ReceiveAssembler& assembler, int first, int count) {
    for (int i = 0; i < count; ++i) {
      std::vector<BYTE> line(341, static_cast<BYTE>(first + i));
      line.push_back(0x01);
      ASSERT_FALSE(assembler.Take(line));
    }
  }
  CPicture picture_;
};

TEST_F(PictureRepairTest, QrmBringsBackTheLinesInTheOrderTheyCame) {
  picture_.CreateRollingFrame();
  PictureLineSink sink(picture_);
  ReceiveAssembler assembler(sink);
  ASSERT_FALSE(assembler.Take(std::vector<BYTE>{0xFF}));
  Receive(assembler, 10, 30);
  ASSERT_FALSE(assembler.Take(std::vector<BYTE>{0xFF}));  // a false start in the noise
  Receive(assembler, 40, 40);
  ASSERT_EQ(LineValue(picture_, 0), 40);
  ASSERT_EQ(RxLine, 40);

  ASSERT_TRUE(RepairFromRollingFrame(picture_));
  for (int line = 0; line < 70; ++line) ASSERT_EQ(LineValue(picture_, line), 10 + line) << line;
  EXPECT_EQ(LineValue(picture_, 70), kFrameFill);
  EXPECT_EQ(RxLine, 70);  // the newest line sits just above the next one
}

TEST_F(PictureRepairTest, TheRollingFrameWrapsAroundAfter256Lines) {
  picture_.CreateRollingFrame();
  std::vector<BYTE> line(1020);
  for (int n = 0; n < 300; ++n) {
    std::fill(line.begin(), line.end(), static_cast<BYTE>(n % 200 + 2));
    picture_.StoreLine(n % 255, line.data());
  }
  EXPECT_EQ(picture_.rollingLine, 300 - 256);
  ASSERT_TRUE(RepairFromRollingFrame(picture_));
  // Line i holds the latest of the 300 lines that went to rolling line i.
  EXPECT_EQ(LineValue(picture_, 0), 256 % 200 + 2);
  EXPECT_EQ(LineValue(picture_, 43), 299 % 200 + 2);
  EXPECT_EQ(LineValue(picture_, 44), 44 + 2);
  EXPECT_EQ(RxLine, 44);
}

TEST_F(PictureRepairTest, QrmDoesNothingWithoutAReception) {
  RxLine = 17;
  EXPECT_FALSE(RepairFromRollingFrame(picture_));
  EXPECT_EQ(RxLine, 17);
  EXPECT_EQ(LineValue(picture_, 0), kFrameFill);
}

TEST_F(PictureRepairTest, ARightClickTurnsThePictureAndRxLineFollows) {
  for (int line = 0; line < kFrameHeight; ++line) {
    BYTE* row = picture_.Pixels() + (kFrameHeight - 1 - line) * kFrameRowBytes;
    std::fill(row, row + kFrameRowBytes, static_cast<BYTE>(line));
  }
  RxLine = 120;
  RotatePicture(picture_, 99);
  EXPECT_EQ(LineValue(picture_, 0), 100);    // the top line
  EXPECT_EQ(LineValue(picture_, 155), 255);
  EXPECT_EQ(LineValue(picture_, 156), 0);
  EXPECT_EQ(LineValue(picture_, 255), 99);   // the bottom line
  EXPECT_EQ(RxLine, 20);

  // A line at or above the one clicked moves down: RxLine goes with it.
  RxLine = 50;
  RotatePicture(picture_, 99);
  EXPECT_EQ(RxLine, 206);
  EXPECT_EQ(LineValue(picture_, 206), 150);  // the line that was at 50 before this turn

  // Line 255 (a click below the picture) changes nothing.
  const std::vector<BYTE> before(picture_.Pixels(), picture_.Pixels() + kFrameBytes);
  RotatePicture(picture_, 255);
  EXPECT_EQ(std::vector<BYTE>(picture_.Pixels(), picture_.Pixels() + kFrameBytes), before);
  EXPECT_EQ(RxLine, 206);
}

TEST_F(PictureRepairTest, TheLineUnderThePointer) {
  const float scale = 400 * 0.0029411765f;
  EXPECT_EQ(PictureLineAt(0, scale), 0);
  EXPECT_EQ(PictureLineAt(117, scale), 99);
  EXPECT_EQ(PictureLineAt(1000, scale), 255);
  EXPECT_EQ(PictureLineAt(-5, scale), 0);
  EXPECT_EQ(PictureLineAt(50, 0.0f), 255);
}

}  // namespace
}  // namespace korva::test
