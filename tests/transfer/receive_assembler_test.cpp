// The byte handling of reception with crafted streams: where each sample of
// each mode lands, which lines are stored, and where a picture ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "transfer/receive_assembler.h"

namespace korva::test {
namespace {

using Bytes = std::vector<BYTE>;

enum Mode { BW8, BW16, BW32, BW64, M1, M2, S1, S2, DX, W120, W180 };
constexpr int kGrey = -1;
constexpr int kBlue = 0, kGreen = 1, kRed = 2;

struct Segment {
  int component;  // kGrey: all three bytes
  int samples;
  int pixelsPerSample;
};

// How the converter lays out one line of each mode, and how many picture
// lines it stands for.
struct Layout {
  Mode mode;
  std::vector<Segment> segments;
  int linesPerLine;
};

const std::vector<Layout> kLayouts = {
    {BW8, {{kGrey, 172, 2}}, 2},
    {BW16, {{kGrey, 341, 1}}, 2},
    {BW32, {{kGrey, 341, 1}}, 1},
    {BW64, {{kGrey, 341, 1}}, 1},
    {M1, {{kGreen, 341, 1}, {kBlue, 341, 1}, {kRed, 341, 1}}, 1},
    {M2, {{kGreen, 170, 2}, {kBlue, 170, 2}, {kRed, 170, 2}}, 1},
    {S1, {{kRed, 341, 1}, {kGreen, 341, 1}, {kBlue, 341, 1}}, 1},
    {S2, {{kRed, 170, 2}, {kGreen, 170, 2}, {kBlue, 170, 2}}, 1},
    {DX, {{kRed, 340, 1}, {kGreen, 340, 1}, {kBlue, 340, 1}}, 1},
    {W120, {{kRed, 170, 2}, {kGreen, 340, 1}, {kBlue, 170, 2}}, 1},
    {W180, {{kRed, 341, 1}, {kGreen, 341, 1}, {kBlue, 341, 1}}, 1},
};

// A sample value that tells segment and index apart; never 01 or FF.
BYTE SampleValue(int segment, int index, int seed = 0) {
  return static_cast<BYTE>(2 + (index * 7 + segment * 83 + seed * 31) % 250);
}

Bytes LineSamples(const Layout& layout, int seed = 0) {
  Bytes out;
  for (std::size_t s = 0; s < layout.segments.size(); ++s) {
    for (int i = 0; i < layout.segments[s].samples; ++i) out.push_back(SampleValue(static_cast<int>(s), i, seed));
  }
  return out;
}

// The first 340 pixels the layout's line must leave in the line buffer.
Bytes ExpectedPixels(const Layout& layout, int seed = 0) {
  Bytes pixels(1020, ReceiveAssembler::kLineBufferFill);
  for (std::size_t s = 0; s < layout.segments.size(); ++s) {
    const Segment& seg = layout.segments[s];
    for (int p = 0; p < 340 && p < seg.samples * seg.pixelsPerSample; ++p) {
      const BYTE v = SampleValue(static_cast<int>(s), p / seg.pixelsPerSample, seed);
      for (int c = 0; c < 3; ++c) {
        if (seg.component == kGrey || seg.component == c) pixels[p * 3 + c] = v;
      }
    }
  }
  return pixels;
}

class RecordingSink : public ReceiveAssembler::Sink {
 public:
  struct Stored {
    int line;
    Bytes pixels;  // the 340 pixels of the line buffer
  };
  void StoreLine(int line, const BYTE* buffer) override { stored.push_back({line, Bytes(buffer, buffer + 1020)}); }
  void MinLinesReached() override { reached.push_back(RxLine); }
  void LastLineStored() override { last.push_back(RxLine); }
  std::vector<int> Lines() const {
    std::vector<int> lines;
    for (const auto& s : stored) lines.push_back(s.line);
    return lines;
  }
  std::vector<Stored> stored;
  std::vector<int> reached;
  std::vector<int> last;  // RxLine each time the last line was stored
};

class ReceiveAssemblerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetProcessValues();
    MinLines = 180;
  }
  void UseMode(Mode mode) { SetModeParameters(kModes[mode].params); }
  // Feeds bytes; true when the picture was complete.
  bool Feed(const Bytes& bytes) { return assembler_.Take(bytes).has_value(); }
  void FeedLines(const Bytes& samples, int count) {
    Bytes line = samples;
    line.push_back(0x01);
    for (int i = 0; i < count; ++i) ASSERT_FALSE(Feed(line));
  }

  RecordingSink sink_;
  ReceiveAssembler assembler_{sink_};
};

TEST_F(ReceiveAssemblerTest, EveryModePlacesItsSamplesAndStoresItsLines) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(kModes[layout.mode].menu_text);
    sink_.stored.clear();
    UseMode(layout.mode);
    Bytes stream{0xFF};
    const Bytes samples = LineSamples(layout, layout.mode);
    stream.insert(stream.end(), samples.begin(), samples.end());
    stream.push_back(0x01);
    ASSERT_FALSE(Feed(stream));

    ASSERT_EQ(static_cast<int>(sink_.stored.size()), layout.linesPerLine);
    for (int i = 0; i < layout.linesPerLine; ++i) {
      EXPECT_EQ(sink_.stored[i].line, i);
      EXPECT_EQ(sink_.stored[i].pixels, ExpectedPixels(layout, layout.mode));
    }
    EXPECT_EQ(RxLine, layout.linesPerLine);
  }
}

TEST_F(ReceiveAssemblerTest, APictureStartEndsThePictureOnlyAfterMoreThanMinLines) {
  UseMode(M1);
  const Bytes samples = LineSamples(kLayouts[M1]);
  // 180 lines: the next start begins the picture again at the top.
  ASSERT_FALSE(Feed({0xFF}));
  FeedLines(samples, 180);
  EXPECT_FALSE(Feed({0xFF}));
  EXPECT_EQ(RxLine, 0);
  FeedLines(samples, 1);
  EXPECT_EQ(sink_.stored.back().line, 0);
  // 181 lines: complete; the start and what follows it are left for the
  // next picture.
  FeedLines(samples, 180);
  ASSERT_EQ(RxLine, 181);
  const std::size_t before = sink_.stored.size();
  Bytes tail = samples;
  tail.push_back(0x01);
  tail.push_back(0xFF);
  tail.insert(tail.end(), samples.begin(), samples.end());
  tail.push_back(0x01);
  EXPECT_EQ(assembler_.Take(tail), samples.size() + 1);
  EXPECT_EQ(sink_.stored.size(), before + 1);
  EXPECT_EQ(RxLine, 182);
}

TEST_F(ReceiveAssemblerTest, ShortLinesAreNoiseAndAreNotStored) {
  UseMode(M1);  // MinLineSamples 900
  ASSERT_FALSE(Feed(Bytes(900, 0x50)));
  ASSERT_FALSE(Feed({0x01}));
  EXPECT_TRUE(sink_.stored.empty());
  ASSERT_FALSE(Feed(Bytes(901, 0x50)));
  ASSERT_FALSE(Feed({0x01}));
  EXPECT_EQ(sink_.Lines(), std::vector<int>{0});
}

TEST_F(ReceiveAssemblerTest, ALineKeepsAtMost1023PixelsAndTheBufferItsBounds) {
  // M1: the 1023 pixels are full after the red segment; what follows is
  // dropped and changes no pixel.
  UseMode(M1);
  Bytes line{0xFF};
  const Bytes samples = LineSamples(kLayouts[M1]);
  line.insert(line.end(), samples.begin(), samples.end());
  line.insert(line.end(), 200, 0xEE);
  line.push_back(0x01);
  ASSERT_FALSE(Feed(line));
  ASSERT_EQ(sink_.stored.size(), 1u);
  EXPECT_EQ(sink_.stored[0].pixels, ExpectedPixels(kLayouts[M1]));
  EXPECT_EQ(assembler_.PixelCount(), 0);

  // 64 s B/W: 1023 samples would run far past the 400-pixel buffer.
  UseMode(BW64);
  ASSERT_FALSE(Feed({0xFF}));
  ASSERT_FALSE(Feed(Bytes(1500, 0x66)));
  EXPECT_EQ(assembler_.PixelCount(), 1023);
  const BYTE* buffer = assembler_.LineBuffer();
  EXPECT_EQ(buffer[399 * 3], 0x66);
  EXPECT_EQ(buffer[399 * 3 + 2], 0x66);
}

TEST_F(ReceiveAssemblerTest, AShortLineKeepsThePreviousLinesPixelsBehindItsOwn) {
  UseMode(BW32);
  FeedLines(Bytes(341, 0x64), 1);
  FeedLines(Bytes(150, 0xC8), 1);  // 150 > MinLineSamples 100
  ASSERT_EQ(sink_.stored.size(), 2u);
  const Bytes& second = sink_.stored[1].pixels;
  EXPECT_EQ(second[149 * 3], 0xC8);
  EXPECT_EQ(second[150 * 3], 0x64);
  EXPECT_EQ(second[339 * 3 + 2], 0x64);
}

// The frame's every line, the bottom one too, and nothing past it until
// the next picture start; the last line is told the moment it is stored.
TEST_F(ReceiveAssemblerTest, EveryLineDownToTheBottomIsStoredUntilTheNextPictureStart) {
  UseMode(BW8);  // two picture lines per line
  ASSERT_FALSE(Feed({0xFF}));
  FeedLines(Bytes(172, 0x40), 128);
  EXPECT_EQ(sink_.last, std::vector<int>{256});
  FeedLines(Bytes(172, 0x40), 2);
  const std::vector<int> lines = sink_.Lines();
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines.front(), 0);
  EXPECT_EQ(lines.back(), 255);
  EXPECT_EQ(RxLine, 256);
  EXPECT_EQ(sink_.last.size(), 1u);
  EXPECT_TRUE(Feed({0xFF}));
}

TEST_F(ReceiveAssemblerTest, ALostPictureStartRunsTheNextPictureOnUntilTheBottom) {
  UseMode(S1);
  const Bytes first = LineSamples(kLayouts[S1], 1);
  const Bytes second = LineSamples(kLayouts[S1], 2);
  ASSERT_FALSE(Feed({0xFF}));
  FeedLines(first, 100);
  FeedLines(second, 200);  // its start was lost in the noise
  ASSERT_EQ(sink_.stored.size(), 256u);
  EXPECT_EQ(sink_.stored[99].pixels, ExpectedPixels(kLayouts[S1], 1));
  EXPECT_EQ(sink_.stored[100].pixels, ExpectedPixels(kLayouts[S1], 2));
  EXPECT_EQ(sink_.stored[255].line, 255);
  EXPECT_TRUE(Feed({0xFF}));  // the next start ends it: 256 lines are more than MinLines
}

TEST_F(ReceiveAssemblerTest, TheTimeStampIsTakenWhenMinLinesAreReachedAlsoTwoAtATime) {
  UseMode(BW16);
  MinLines = 181;  // odd: the two-line mode passes it in the middle of a line
  ASSERT_FALSE(Feed({0xFF}));
  FeedLines(Bytes(341, 0x40), 100);
  EXPECT_EQ(sink_.reached, std::vector<int>{181});
}

TEST_F(ReceiveAssemblerTest, ReceptionStartsAsAPictureStartLeavesIt) {
  // A receive thread may begin right in front of a line, its picture start
  // unseen: that line lands as after a start.
  UseMode(M1);
  RecordingSink sink;
  ReceiveAssembler fresh(sink);
  Bytes line = LineSamples(kLayouts[M1]);
  line.push_back(0x01);
  ASSERT_FALSE(fresh.Take(line));
  ASSERT_EQ(sink.stored.size(), 1u);
  EXPECT_EQ(sink.stored[0].pixels, ExpectedPixels(kLayouts[M1]));
}

TEST_F(ReceiveAssemblerTest, APictureStartInTheUndoubledSegmentRearmsDoubling) {
  UseMode(W120);
  Bytes stream{0xFF};
  stream.insert(stream.end(), 170 + 100, 0x50);  // cut in the green segment
  stream.push_back(0xFF);
  const Bytes line = LineSamples(kLayouts[W120]);
  stream.insert(stream.end(), line.begin(), line.end());
  stream.push_back(0x01);
  ASSERT_FALSE(Feed(stream));
  ASSERT_EQ(sink_.stored.size(), 1u);
  EXPECT_EQ(sink_.stored[0].pixels, ExpectedPixels(kLayouts[W120]));
}

TEST_F(ReceiveAssemblerTest, AModeChangeActsOnTheLineBeingReceived) {
  UseMode(M1);
  const Bytes samples = LineSamples(kLayouts[S1]);
  ASSERT_FALSE(Feed({0xFF}));
  ASSERT_FALSE(Feed(Bytes(samples.begin(), samples.begin() + 10)));
  UseMode(S1);
  ASSERT_FALSE(Feed(Bytes(samples.begin() + 10, samples.end())));
  ASSERT_FALSE(Feed({0x01}));
  ASSERT_EQ(sink_.stored.size(), 1u);
  // The line began as M1's green segment, so S1's red went to green and was
  // then overwritten; S1's segment ends and components did the rest.
  Bytes expected = ExpectedPixels(kLayouts[S1]);
  for (int p = 0; p < 340; ++p) expected[p * 3 + kRed] = ReceiveAssembler::kLineBufferFill;
  EXPECT_EQ(sink_.stored[0].pixels, expected);
}

}  // namespace
}  // namespace korva::test
