// The transmit conversion of every mode: which pixel and component each
// sample of a line comes from, the sample values, and the filler.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "converter/modes.h"
#include "picture/frame.h"
#include "transfer/transmit_conversion.h"

namespace korva::test::transmit_conversion {
namespace {

using Bytes = std::vector<BYTE>;

constexpr int kGrey = -1;
constexpr int kBlue = 0, kGreen = 1, kRed = 2;

struct Segment {
  int component;  // kGrey: green / 2 + red / 4 + blue / 4
  int samples;
  int pixelStep;
};

// The samples of one line of each mode, in order, by mode index; filler
// 0x40 follows them up to the end of the line.
const std::vector<std::vector<Segment>> kLineLayouts = {
    {{kGrey, 172, 2}},                                       // 8 s
    {{kGrey, 341, 1}},                                       // 16 s
    {{kGrey, 341, 1}},                                       // 32 s
    {{kGrey, 341, 1}},                                       // 64 s
    {{kGreen, 341, 1}, {kBlue, 341, 1}, {kRed, 342, 1}},     // M1
    {{kGreen, 170, 2}, {kBlue, 170, 2}, {kRed, 173, 2}},     // M2
    {{kRed, 341, 1}, {kGreen, 341, 1}, {kBlue, 342, 1}},     // S1
    {{kRed, 170, 2}, {kGreen, 170, 2}, {kBlue, 173, 2}},     // S2
    {{kRed, 340, 1}, {kGreen, 340, 1}, {kBlue, 344, 1}},     // DX
    {{kRed, 170, 2}, {kGreen, 340, 1}, {kBlue, 173, 2}},     // Wraase 120
    {{kRed, 341, 1}, {kGreen, 341, 1}, {kBlue, 342, 1}},     // Wraase 180
};

// A frame copy of random bytes, so that a sample from the wrong place shows.
Bytes RandomCopy() {
  Bytes copy(kFrameCopyBytes);
  std::mt19937 random(7);
  for (BYTE& b : copy) b = static_cast<BYTE>(random());
  return copy;
}

// Component c of pixel p of picture line `line`, reading on past the row.
int Component(const Bytes& copy, int line, int p, int c) {
  const std::size_t at = static_cast<std::size_t>(kFrameHeight - 1 - line) * kFrameRowBytes + 3 * p + c;
  return at < copy.size() ? copy[at] : 0;
}

Bytes ExpectedLine(const Bytes& copy, int line, const std::vector<Segment>& layout) {
  Bytes out(kStreamLineBytes, 0x40);
  out[0] = 0x01;
  std::size_t b = 1;
  for (const Segment& s : layout) {
    for (int i = 0; i < s.samples; ++i) {
      const int p = i * s.pixelStep;
      const int v = s.component == kGrey ? Component(copy, line, p, kGreen) / 2 + Component(copy, line, p, kRed) / 4 +
                                               Component(copy, line, p, kBlue) / 4
                                         : Component(copy, line, p, s.component);
      out[b++] = TransmitSample(v);
    }
  }
  return out;
}

TEST(TransmitConversion, EveryModeTakesItsSamplesFromTheRightPixels) {
  const Bytes copy = RandomCopy();
  for (int mode = 0; mode < kModeCount; ++mode) {
    SCOPED_TRACE(kModes[mode].menu_text);
    const Bytes stream = ConvertFrame(copy.data(), kModes[mode].params);
    ASSERT_EQ(stream.size(), static_cast<std::size_t>(kStreamLines) * kStreamLineBytes);
    int samples = 0;
    for (const Segment& s : kLineLayouts[mode]) samples += s.samples;
    EXPECT_LE(samples + 1, kStreamLineBytes);
    for (int line : {0, 1, 128, 254, 255}) {
      const Bytes got(stream.begin() + line * kStreamLineBytes, stream.begin() + (line + 1) * kStreamLineBytes);
      ASSERT_EQ(got, ExpectedLine(copy, line, kLineLayouts[mode])) << "line " << line;
    }
  }
}

TEST(TransmitConversion, SampleValuesAreEvenOr3AndNeverReachFF) {
  struct Case {
    BYTE pixel;     // every component of every pixel
    BYTE colour;    // sent in a colour mode
    BYTE greyMode;  // sent in a black-and-white mode
  };
  const Case cases[] = {{0, 3, 3}, {1, 3, 3}, {2, 3, 3}, {3, 3, 3}, {4, 4, 4}, {255, 254, 252}, {254, 254, 252}, {129, 128, 128}};
  for (const Case& c : cases) {
    const Bytes copy(kFrameCopyBytes, c.pixel);
    EXPECT_EQ(ConvertFrame(copy.data(), kModes[4].params)[1], c.colour) << int(c.pixel);
    EXPECT_EQ(ConvertFrame(copy.data(), kModes[2].params)[1], c.greyMode) << int(c.pixel);
  }
  const Bytes copy = RandomCopy();
  for (int mode = 0; mode < kModeCount; ++mode) {
    const Bytes stream = ConvertFrame(copy.data(), kModes[mode].params);
    for (int line = 0; line < kStreamLines; ++line) {
      const BYTE* l = stream.data() + line * kStreamLineBytes;
      ASSERT_EQ(l[0], 0x01);
      for (int b = 1; b < kStreamLineBytes; ++b) {
        ASSERT_TRUE(l[b] == 3 || (l[b] % 2 == 0 && l[b] >= 4 && l[b] <= 254)) << mode << " " << line << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace korva::test::transmit_conversion
