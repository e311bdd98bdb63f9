#include <gtest/gtest.h>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "converter/slant.h"
#include "converter_fixture.h"

namespace korva::test {
namespace {

Bytes ModeBlockBytes(std::uint8_t a1, std::uint8_t a2, std::uint8_t c1, std::uint8_t c2, std::uint8_t d1,
                     std::uint8_t d2, std::uint8_t e, std::uint8_t k) {
  return {0, 0, 0, 0, 0xFF, 0x21, a1, a2, 0xFF, 0x22, 0xF1, 0x80, 0xFF, 0x23, c1, c2,
          0xFF, 0x24, d1, d2, 0xFF, 0x25, e, 0x00, 0xFF, k, 0xFF, 0x08};
}

struct ModeCase {
  int command;
  Bytes block;  // with the default slant values
  ModeParameters params;
  int vis;
};

const ModeCase kCases[] = {
    {32794, ModeBlockBytes(0xFE, 0xC6, 0x00, 0xAA, 0xFD, 0xFD, 0x48, 0x05), {173, 10000, 10000, 0, 0, 0, 11, 100}, 18},
    {32795, ModeBlockBytes(0xFE, 0xC9, 0x01, 0x55, 0xFD, 0xA8, 0x69, 0x05), {342, 10000, 10000, 0, 0, 0, 10, 100}, 22},
    {32796, ModeBlockBytes(0xFE, 0xC9, 0x01, 0x55, 0xFD, 0xA8, 0x78, 0x05), {342, 10000, 10000, 0, 0, 0, 8, 100}, 30},
    {32797, ModeBlockBytes(0xFD, 0x8C, 0x01, 0x55, 0xFD, 0x9E, 0x00, 0x05), {342, 10000, 10000, 0, 0, 0, 8, 100}, 0},
    {32782, ModeBlockBytes(0xFE, 0x7C, 0x04, 0x01, 0xFB, 0xFC, 0x35, 0x06), {1025, 341, 682, 1, 0, 2, 0, 900}, 44},
    {32791, ModeBlockBytes(0xFE, 0x7A, 0x02, 0x00, 0xFA, 0xEC, 0x14, 0x06), {513, 340, 680, 1, 0, 2, 1, 900}, 40},
    {32792, ModeBlockBytes(0xFE, 0x90, 0x04, 0x01, 0xED, 0x40, 0x3C, 0x06), {1025, 341, 682, 2, 1, 0, 0, 900}, 60},
    {32793, ModeBlockBytes(0xFE, 0x24, 0x02, 0x00, 0xF0, 0x59, 0x1D, 0x06), {513, 340, 680, 2, 1, 0, 1, 900}, 56},
    {32798, ModeBlockBytes(0xFC, 0x60, 0x04, 0x01, 0xF9, 0xCC, 0x33, 0x06), {1025, 340, 680, 2, 1, 0, 0, 900}, 76},
    {32800, ModeBlockBytes(0xFD, 0x8F, 0x02, 0xAA, 0xF9, 0x11, 0xFC, 0x06), {770, 340, 680, 2, 1, 0, 4, 550}, 63},
    {32799, ModeBlockBytes(0xFD, 0x90, 0x04, 0x01, 0xF8, 0x80, 0xED, 0x06), {1025, 341, 682, 2, 1, 0, 0, 900}, 55},
};

bool SameParams(const ModeParameters& a, const ModeParameters& b) {
  return a.LineBytes == b.LineBytes && a.SegmentEnd1 == b.SegmentEnd1 && a.SegmentEnd2 == b.SegmentEnd2 &&
         a.FirstComponent == b.FirstComponent && a.SecondComponent == b.SecondComponent &&
         a.ThirdComponent == b.ThirdComponent && a.ModeFlags == b.ModeFlags && a.MinLineSamples == b.MinLineSamples;
}

class ModeBlocks : public ConverterFixture {};

TEST_F(ModeBlocks, EveryModeCommandSendsItsBlockAndSetsItsLineLayout) {
  ChoosePort2();
  ASSERT_TRUE(control_.OpenComPort());
  for (const ModeCase& c : kCases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(control_.OnModeCommand(c.command));
    EXPECT_EQ(Received(), c.block);
    EXPECT_EQ(control_.current_mode, ModeIndexOfCommand(c.command));
    EXPECT_TRUE(SameParams(CurrentModeParameters(), c.params));
    EXPECT_EQ(VisCodeFromRegister(c.block[22]), c.vis);
  }
  EXPECT_FALSE(control_.OnModeCommand(32773));
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(ModeBlocks, FixedBlocks) {
  EXPECT_EQ(Bytes(kReceiveStartBlock.begin(), kReceiveStartBlock.end()), (Bytes{0, 0, 0, 0, 0xFF, 0x01}));
  EXPECT_EQ(Bytes(kReceiveStopBlock.begin(), kReceiveStopBlock.end()), (Bytes{0, 0, 0, 0, 0xFF, 0x0F}));
  const auto a = TransmitStartBlock(0);
  const auto b = TransmitStartBlock(1);
  EXPECT_EQ(Bytes(a.begin(), a.end()), (Bytes{0, 0, 0, 0, 0xFF, 0x0F, 0, 0xFF, 0x0D, 0x01}));
  EXPECT_EQ(Bytes(b.begin(), b.end()), (Bytes{0, 0, 0, 0, 0xFF, 0x0F, 0, 0xFF, 0x0D}));
  EXPECT_EQ(Bytes(kTransmitEndResumeBlock.begin(), kTransmitEndResumeBlock.end()),
            (Bytes{0, 0, 0, 0, 0xFF, 0x0F, 0, 0xFF, 0x01}));
}

TEST_F(ModeBlocks, SlantDialogResendsTheColourModeWithTheNewValueOnly) {
  ChoosePort2();
  ASSERT_TRUE(control_.OpenComPort());
  control_.OnMode(kModeM1);
  Received();

  slant_dialog_.answer = [](std::array<int, kSlantCount>& v) {
    EXPECT_EQ(v[0], 64508);
    v[0] = 64600;
    return IDOK;
  };
  control_.OnSlant();
  const Bytes m1 = Received();
  ASSERT_EQ(m1.size(), kModeBlockSize);
  EXPECT_EQ(Bytes(m1.begin() + 16, m1.begin() + 20), (Bytes{0xFF, 0x24, 0xFC, 0x58}));

  slant_dialog_.answer = [](std::array<int, kSlantCount>& v) {
    v[0] = 64400;
    return IDCANCEL;
  };
  control_.OnSlant();  // cancelled: the block again, unchanged
  EXPECT_EQ(Received(), m1);

  control_.OnMode(2);  // 32 s B/W: no slant, nothing sent on a change
  Received();
  slant_dialog_.answer = [](std::array<int, kSlantCount>& v) {
    v[0] = 64350;
    return IDOK;
  };
  control_.OnSlant();
  EXPECT_TRUE(Received().empty());
  control_.OnMode(kModeM1);
  const Bytes later = Received();
  ASSERT_EQ(later.size(), kModeBlockSize);
  EXPECT_EQ(later[18], 0xFB);
  EXPECT_EQ(later[19], 0x5E);  // 64350
  EXPECT_TRUE(SlantInRange(0, 64650));
  EXPECT_FALSE(SlantInRange(0, 64651));
}

}  // namespace
}  // namespace korva::test
