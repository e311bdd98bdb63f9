// The modulator's timing, measured from the WAV file it makes with nothing
// but zero crossings: the VIS bits of every mode, and every line's sync
// against the published line period, with no drift over the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sstv/audio_file.h"
#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "tests/sstv/sstv_test_support.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {
namespace {

constexpr int kMeasuringRate = 22050;  // a straight line between samples meets a crossing closely enough

// Published line periods in ms, and where each line's sync ends in it.
struct Published {
  double line_ms;
  double sync_end_ms;
};
const Published kPublished[] = {
    {62.5, 5}, {125, 10}, {125, 10}, {250, 10},       // black and white: 8, 16, 32, 64 s
    {446.446, 4.862}, {226.798, 4.862},               // Martin M1, M2
    {428.22, 288.48}, {277.692, 188.128}, {1050.3, 703.2},  // Scottie S1, S2, DX: the sync after blue
    {475.530018, 5.5225}, {711.0225, 5.5225},         // Wraase SC-2 120, 180
};

// Zero crossings (rising and falling) at fractional sample times, in seconds.
std::vector<double> Crossings(const std::vector<float>& s, int rate) {
  std::vector<double> t;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if ((s[i - 1] < 0) != (s[i] < 0)) {
      t.push_back((static_cast<double>(i) - 1 + s[i - 1] / (s[i - 1] - s[i])) / rate);
    }
  }
  return t;
}

// The mean frequency between two times: half a period per crossing gap.
double MeanHz(const std::vector<double>& c, double from, double to) {
  auto first = std::lower_bound(c.begin(), c.end(), from);
  auto last = std::lower_bound(c.begin(), c.end(), to) - 1;
  return static_cast<double>(last - first) / (2 * (*last - *first));
}

// The end of a 1200 Hz tone followed by 1500 Hz near `expected`: from the
// last crossing of the one and the first of the other, since the phase runs
// on through the change.
double SyncEnd(const std::vector<double>& c, double expected) {
  constexpr double kSync = 1200, kPorch = 1500;
  auto it = std::lower_bound(c.begin(), c.end(), expected - 0.002);
  for (; it + 2 < c.end() && *it < expected + 0.002; ++it) {
    const double before = it[1] - it[0], after = it[2] - it[1];
    const auto pure_sync = [&](double gap) { return std::abs(gap * 2 * kSync - 1) < 0.003; };
    if (pure_sync(before) && !pure_sync(after)) {
      // Half a period in all: kSync (T - last) + kPorch (next - T) = 1/2.
      return (kPorch * it[2] - kSync * it[1] - 0.5) / (kPorch - kSync);
    }
  }
  return -1;
}

TEST(SstvTiming, VisBitsAndLinePeriodsMeasuredFromTheWav) {
  ScratchDir dir;
  const sim::Frame picture = SmoothPicture();
  for (int mode = 0; mode < 11; ++mode) {
    const sstv::ModeTiming& timing = sstv::TimingOf(mode);
    SCOPED_TRACE(timing.name);
    sstv::Audio audio{sstv::Modulator(mode, kMeasuringRate).Picture(picture.bytes), kMeasuringRate};
    std::string error;
    const std::string file = dir / "picture.wav";
    ASSERT_TRUE(sstv::WriteAudio(file, audio, error)) << error;
    ASSERT_TRUE(sstv::ReadAudio(file, audio, error)) << error;
    const std::vector<double> c = Crossings(audio.samples, kMeasuringRate);

    double header = 0;
    if (timing.vis) {
      // Leader, break, leader, start bit, seven bits LSB first, even parity, stop bit.
      EXPECT_NEAR(MeanHz(c, 0.01, 0.29), 1900, 1);
      EXPECT_NEAR(MeanHz(c, 0.301, 0.309), 1200, 5);
      EXPECT_NEAR(MeanHz(c, 0.32, 0.60), 1900, 1);
      std::vector<double> want = {1200};
      int ones = 0;
      for (int bit = 0; bit < 7; ++bit) {
        const bool one = *timing.vis & (1 << bit);
        ones += one;
        want.push_back(one ? 1100 : 1300);
      }
      want.push_back(ones % 2 ? 1100 : 1300);
      want.push_back(1200);
      for (std::size_t i = 0; i < want.size(); ++i) {
        const double start = 0.610 + 0.030 * static_cast<double>(i);
        EXPECT_NEAR(MeanHz(c, start + 0.003, start + 0.027), want[i], 2) << "bit " << i;
      }
      header = 0.910;
    }
    // Every line's sync where the published period puts it, well within a
    // tenth of a millisecond: no rounding, no drift.
    const Published& published = kPublished[mode];
    const double first = header + timing.frame_pulse_ms / 1000 + published.sync_end_ms / 1000;
    double worst = 0;
    for (int n = 0; n < timing.lines; ++n) {
      const double expected = first + n * published.line_ms / 1000;
      const double measured = SyncEnd(c, expected);
      ASSERT_GT(measured, 0) << "line " << n;
      worst = std::max(worst, std::abs(measured - expected));
    }
    EXPECT_LT(worst * 1000, 0.05);
    EXPECT_NEAR(static_cast<double>(audio.samples.size()) / kMeasuringRate,
                header + timing.frame_pulse_ms / 1000 + timing.lines * published.line_ms / 1000, 2.0 / kMeasuringRate);
  }
}

}  // namespace
}  // namespace korva::test

namespace korva::test {
namespace {

// Robot 36 and 72 and the PD modes as published: VIS code, line period,
// sync length (the line starts with its sync), lines in a picture.
struct PublishedLine {
  int mode;
  int vis;
  double line_ms;
  double sync_ms;
  int lines;
};
const PublishedLine kPublishedColourDifference[] = {
    {sstv::kRobot36, 8, 150.0, 9, 240},    {sstv::kRobot72, 12, 300.0, 9, 240},
    {sstv::kPd50, 93, 388.16, 20, 128},    {sstv::kPd90, 99, 703.04, 20, 128},
    {sstv::kPd120, 95, 508.48, 20, 248},   {sstv::kPd160, 98, 804.416, 20, 200},
    {sstv::kPd180, 96, 754.24, 20, 248},   {sstv::kPd240, 97, 1000.0, 20, 248},
    {sstv::kPd290, 94, 937.28, 20, 308},
};

std::vector<double> CrossingsOfPicture(int mode, const sstv::Image& picture) {
  ScratchDir dir;
  sstv::Audio audio{sstv::Modulator(mode, kMeasuringRate).Picture(sstv::PixelView::Of(picture)), kMeasuringRate};
  std::string error;
  const std::string file = dir / "picture.wav";
  EXPECT_TRUE(sstv::WriteAudio(file, audio, error)) << error;
  EXPECT_TRUE(sstv::ReadAudio(file, audio, error)) << error;
  return Crossings(audio.samples, kMeasuringRate);
}

TEST(SstvTiming, TodaysModesVisAndLinePeriodsMeasuredFromTheWav) {
  for (const PublishedLine& published : kPublishedColourDifference) {
    const sstv::ModeTiming& timing = sstv::TimingOf(published.mode);
    SCOPED_TRACE(timing.name);
    const std::vector<double> c = CrossingsOfPicture(published.mode, SmoothImage(timing.width, timing.height));
    // The VIS read back bit by bit: 1100 Hz a one, 1300 Hz a zero, LSB first.
    auto bit_hz = [&](int i) { return MeanHz(c, 0.610 + 0.030 * i + 0.003, 0.610 + 0.030 * (i + 1) - 0.003); };
    EXPECT_NEAR(bit_hz(0), 1200, 2);
    EXPECT_NEAR(bit_hz(9), 1200, 2);
    int code = 0, ones = 0;
    for (int bit = 1; bit <= 8; ++bit) {
      const double hz = bit_hz(bit);
      EXPECT_NEAR(std::min(std::abs(hz - 1100), std::abs(hz - 1300)), 0, 2) << "bit " << bit;
      ones += hz < 1200;
      if (hz < 1200 && bit <= 7) code |= 1 << (bit - 1);
    }
    EXPECT_EQ(code, published.vis);
    EXPECT_EQ(ones % 2, 0) << "even parity";
    // The first sync right after the stop bit, every one after it at the
    // published period, and the picture ends with its last line.
    const double first = 0.910 + published.sync_ms / 1000;
    double worst = 0;
    for (int n = 0; n < published.lines; ++n) {
      const double expected = first + n * published.line_ms / 1000;
      const double measured = SyncEnd(c, expected);
      ASSERT_GT(measured, 0) << "line " << n;
      worst = std::max(worst, std::abs(measured - expected));
    }
    EXPECT_LT(worst * 1000, 0.05);
    EXPECT_NEAR(c.back(), 0.910 + published.lines * published.line_ms / 1000, 0.001);
  }
}

TEST(SstvTiming, TodaysModesSendLuminanceAndColourDifferencesAtTheirLevels) {
  // White: Y 235 (2237 Hz), both colour differences 128 (1902 Hz); black: Y
  // 16 (1550 Hz). Robot 36's separators alternate: 1500 Hz before R-Y on
  // even lines, 2300 Hz before B-Y on odd ones.
  sstv::Image white(320, 240);
  std::fill(white.bgr.begin(), white.bgr.end(), 255);
  std::vector<double> c = CrossingsOfPicture(sstv::kRobot36, white);
  for (int n : {0, 1, 120, 121}) {
    const double line = 0.910 + n * 0.150;
    EXPECT_NEAR(MeanHz(c, line + 0.013, line + 0.099), 2237.3, 1) << n;
    EXPECT_NEAR(MeanHz(c, line + 0.1005, line + 0.1035), n % 2 ? 2300 : 1500, 5) << n;
    EXPECT_NEAR(MeanHz(c, line + 0.107, line + 0.149), 1901.6, 1) << n;
  }
  c = CrossingsOfPicture(sstv::kPd120, sstv::Image(640, 496));
  for (int scan = 0; scan < 4; ++scan) {
    const double from = 0.910 + 0.02208 + scan * 0.1216;
    EXPECT_NEAR(MeanHz(c, from + 0.001, from + 0.1206), scan == 0 || scan == 3 ? 1550.2 : 1901.6, 1) << scan;
  }
}

}  // namespace
}  // namespace korva::test
