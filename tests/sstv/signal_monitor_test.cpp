// The tuning figures from known audio: where a tone shows in the spectrum,
// the level and clipping of the input, the signal-to-noise ratio of a
// picture in white noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "converter/modes.h"
#include "sstv/signal_monitor.h"
#include "sstv_test_support.h"

namespace korva::test {
namespace {

using sstv::SignalFigures;
using sstv::SignalMonitor;

std::vector<float> Tone(double hz, double amplitude, int rate, double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  }
  return samples;
}

// Every report, the audio fed in blocks as a sound card hands it over.
std::vector<SignalFigures> Reports(const std::vector<float>& samples, int rate, double offset_hz = 0) {
  std::vector<SignalFigures> reports;
  SignalMonitor monitor(rate, [&](const SignalFigures& f) { reports.push_back(f); });
  monitor.SetTuningOffset(offset_hz);
  constexpr std::size_t kBlock = 1024;
  for (std::size_t at = 0; at < samples.size(); at += kBlock) {
    monitor.Feed(std::span<const float>(samples).subspan(at, std::min(kBlock, samples.size() - at)));
  }
  return reports;
}

int PeakBin(const SignalFigures& f) {
  return static_cast<int>(std::max_element(f.spectrum_db.begin(), f.spectrum_db.end()) - f.spectrum_db.begin());
}

TEST(SignalMonitor, AToneShowsInItsBinAtItsLevelAtEveryRate) {
  for (int rate : {8000, 11025, 44100, 48000, 96000}) {
    SCOPED_TRACE(rate);
    const auto reports = Reports(Tone(1900, 0.5, rate, 1.05), rate);
    ASSERT_EQ(reports.size(), 10u) << "ten reports a second";
    const SignalFigures& last = reports.back();
    EXPECT_EQ(PeakBin(last), 190);
    EXPECT_NEAR(last.spectrum_db[190], -6.0, 0.5);
    EXPECT_LT(last.spectrum_db[150], -60) << "far from the tone the spectrum is quiet";
    EXPECT_NEAR(last.rms_db, -9.03, 0.05);
    EXPECT_NEAR(last.peak_db, -6.02, 0.05);
    EXPECT_EQ(last.clipped, 0);
  }
}

TEST(SignalMonitor, CountsTheSamplesThatReachFullScale) {
  constexpr int kRate = 48000;
  std::vector<float> samples = Tone(1500, 1.6, kRate, 0.5);
  int expected = 0;
  for (float& s : samples) {
    s = std::clamp(s, -1.0f, 1.0f);
    expected += std::fabs(s) >= 1.0f;
  }
  // Loud, but clear of full scale: nothing counted.
  const auto loud = Reports(Tone(1500, 0.99, kRate, 0.5), kRate);
  const auto clipped = Reports(samples, kRate);
  int counted = 0;
  for (const SignalFigures& f : clipped) counted += f.clipped;
  EXPECT_GT(expected, 1000);
  EXPECT_EQ(counted, expected);
  EXPECT_NEAR(clipped.back().peak_db, 0.0, 0.01);
  for (const SignalFigures& f : loud) EXPECT_EQ(f.clipped, 0);
}

TEST(SignalMonitor, TellsTheSignalToNoiseRatioOfAPictureInWhiteNoise) {
  constexpr int kRate = 48000;
  const std::vector<float> clean = PictureAudio(SmoothPicture(), kModeM1, kRate);
  const std::vector<float> first(clean.begin(), clean.begin() + 8 * kRate);
  for (double snr : {0.0, 10.0, 20.0}) {
    SCOPED_TRACE(snr);
    std::vector<float> noisy = first;
    AddNoise(noisy, kRate, kAmplitude, snr);
    const auto reports = Reports(noisy, kRate);
    ASSERT_TRUE(reports.back().snr_db.has_value());
    EXPECT_NEAR(*reports.back().snr_db, snr, 2.0);
  }
}

TEST(SignalMonitor, NoSignalToNoiseRatioWhereNoSignalStandsOut) {
  constexpr int kRate = 48000;
  std::vector<float> noise(4 * kRate, 0.0f);
  const auto silent = Reports(noise, kRate);
  EXPECT_FALSE(silent.back().snr_db.has_value());
  EXPECT_EQ(silent.back().rms_db, SignalMonitor::kFloorDb);
  AddNoise(noise, kRate, kAmplitude, 0);
  EXPECT_FALSE(Reports(noise, kRate).back().snr_db.has_value());
}

}  // namespace
}  // namespace korva::test
