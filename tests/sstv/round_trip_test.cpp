// Picture to audio to receive stream to picture, through the program's own
// receive assembler, for every mode; with noise, clock errors, a lost VIS,
// a cut recording, and audio that holds no picture.
#include <gtest/gtest.h>

#include <cmath>

#include "converter/modes.h"
#include "sstv/mode_timing.h"
#include "sstv/receive_stream_builder.h"
#include "tests/sstv/sstv_test_support.h"

namespace korva::test {
namespace {

constexpr int kRate = 8000;

// The sanitizer builds take the noisy round trip for three modes only, to
// keep their run short.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Decoded {
  Bytes stream;
  sim::Frame frame;
  double psnr;
};

Decoded RoundTrip(const sim::Frame& picture, int mode, const std::vector<float>& audio,
                  std::optional<int> forced = std::nullopt, int rate = kRate) {
  Decoded d;
  d.stream = sstv::DemodulateToStream(audio, rate, forced);
  d.frame = Assemble(d.stream, mode);
  d.psnr = Psnr(d.frame, Assemble(SyntheticStream(picture, mode), mode));
  return d;
}

// Each line's length and the bytes that frame it: what the receive side
// goes by.
std::vector<std::size_t> Shape(const Bytes& stream) {
  std::vector<std::size_t> shape;
  std::size_t run = 0;
  for (std::uint8_t b : stream) {
    if (b == kPictureStart || b == kLineMark) {
      shape.push_back(b == kPictureStart ? 100000 : run);
      run = 0;
    } else {
      ++run;
    }
  }
  shape.push_back(run);
  return shape;
}

TEST(SstvRoundTrip, EveryModeCleanAndInNoise) {
  const sim::Frame picture = SmoothPicture();
  for (int mode = 0; mode < kModeCount; ++mode) {
    SCOPED_TRACE(sstv::TimingOf(mode).name);
    std::vector<float> audio = PictureAudio(picture, mode, kRate);
    // The 64 s mode has no VIS: like the converter, it is told its mode.
    const std::optional<int> forced = sstv::TimingOf(mode).vis ? std::nullopt : std::optional<int>(mode);
    const Decoded clean = RoundTrip(picture, mode, audio, forced);
    EXPECT_GE(clean.psnr, 30);
    // The same stream as the converter's for the picture, line for line.
    const Bytes synthetic = SyntheticStream(picture, mode);
    EXPECT_EQ(Shape(clean.stream), Shape(synthetic));
    std::vector<int> from_audio, from_synthetic;
    Assemble(clean.stream, mode, &from_audio);
    Assemble(synthetic, mode, &from_synthetic);
    EXPECT_EQ(from_audio, from_synthetic);
    if (!kSanitized || mode == 0 || mode == kModeM1 || mode == 7) {
      AddNoise(audio, kRate, kAmplitude, 10);
      const Decoded noisy = RoundTrip(picture, mode, audio, forced);
      EXPECT_GE(noisy.psnr, 20);
      RecordProperty(std::string("noisy_psnr_") + std::to_string(mode), std::to_string(noisy.psnr));
    }
    RecordProperty(std::string("clean_psnr_") + std::to_string(mode), std::to_string(clean.psnr));
  }
}

TEST(SstvRoundTrip, AnyCommonSampleRate) {
  const sim::Frame picture = SmoothPicture();
  for (int rate : {11025, 22050, 44100, 48000}) {
    SCOPED_TRACE(rate);
    std::vector<float> audio = PictureAudio(picture, 5 /* M2 */, rate);
    EXPECT_GE(RoundTrip(picture, 5, audio, std::nullopt, rate).psnr, 30);
    if (rate == 48000) {
      AddNoise(audio, rate, kAmplitude, 10);
      EXPECT_GE(RoundTrip(picture, 5, audio, std::nullopt, rate).psnr, 20);
    }
  }
}

// The column where a picture turns from black to white, row by row.
std::vector<double> EdgeColumns(const sim::Frame& frame) {
  std::vector<double> columns;
  for (int line = 0; line < sim::kFrameHeight; ++line) {
    int x = 0;
    while (x < sim::kFrameWidth - 1 && frame.at(x, line, 1) < 128) ++x;
    columns.push_back(x);
  }
  return columns;
}

// Least-squares slope of the edge over the whole picture, in pixels.
double Slant(const std::vector<double>& columns) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 8; i + 8 < columns.size(); ++i) {
    n += 1;
    sx += static_cast<double>(i);
    sy += columns[i];
    sxx += static_cast<double>(i * i);
    sxy += static_cast<double>(i) * columns[i];
  }
  return (sxy - sx * sy / n) / (sxx - sx * sx / n) * sim::kFrameHeight;
}

TEST(SstvRoundTrip, ASoundCard200PpmOffStillGivesStraightPictures) {
  sim::Frame picture;
  for (int line = 0; line < sim::kFrameHeight; ++line) {
    for (int x = 0; x < sim::kFrameWidth; ++x) {
      for (int c = 0; c < 3; ++c) picture.at(x, line, c) = x < 170 ? 0 : 255;
    }
  }
  for (int mode : {0, kModeM1, 6 /* S1 */, 10 /* Wraase 180 */}) {
    for (double error : {-2e-4, 2e-4}) {
      SCOPED_TRACE(std::string(sstv::TimingOf(mode).name) + " " + std::to_string(error));
      const Decoded d = RoundTrip(picture, mode, PictureAudio(picture, mode, kRate, error));
      const std::vector<double> columns = EdgeColumns(d.frame);
      EXPECT_LT(std::abs(Slant(columns)), 1.0);
      EXPECT_NEAR(columns[128], 170, 2);
    }
  }
}

TEST(SstvRoundTrip, TheManualSlantValueCorrectsFirstForAClockFarOff) {
  // A sender 0.3 % fast drifts out of the syncs' reach before the fit has
  // seen enough lines; the slant value 300 steps above the default puts
  // the lines back where they are.
  const sim::Frame picture = SmoothPicture();
  const std::vector<float> audio = PictureAudio(picture, kModeM1, kRate, 3e-3);
  const sim::Frame reference = Assemble(SyntheticStream(picture, kModeM1), kModeM1);
  EXPECT_LT(Psnr(Assemble(sstv::DemodulateToStream(audio, kRate), kModeM1), reference), 20);
  const double correction = sstv::ClockCorrectionOfSlant(kModeM1, 64508 + 300);
  EXPECT_DOUBLE_EQ(correction, -3e-3);
  EXPECT_GE(Psnr(Assemble(sstv::DemodulateToStream(audio, kRate, std::nullopt, correction), kModeM1), reference), 30);
}

TEST(SstvRoundTrip, ASenderWithoutTheScottieStartSyncIsStillTaken) {
  // Other programs leave the 9 ms start sync out in some Scottie modes.
  const sim::Frame picture = SmoothPicture();
  std::vector<float> audio = PictureAudio(picture, 7 /* S2 */, kRate);
  const auto header = static_cast<std::ptrdiff_t>(0.910 * kRate);
  audio.erase(audio.begin() + header, audio.begin() + header + static_cast<std::ptrdiff_t>(0.009 * kRate));
  EXPECT_GE(RoundTrip(picture, 7, audio).psnr, 30);
}

TEST(SstvRoundTrip, ALostVisDecodesWithTheModeGivenOrByItself) {
  const sim::Frame picture = SmoothPicture();
  std::vector<float> audio = PictureAudio(picture, kModeM1, kRate);
  std::fill(audio.begin(), audio.begin() + kRate, 0.0f);  // the header and a little more
  EXPECT_GE(RoundTrip(picture, kModeM1, audio, kModeM1).psnr, 30);
  EXPECT_GE(RoundTrip(picture, kModeM1, audio).psnr, 30);
}

TEST(SstvRoundTrip, ACutRecordingGivesTheLinesItHolds) {
  const sim::Frame picture = SmoothPicture();
  std::vector<float> audio = PictureAudio(picture, 6 /* S1 */, kRate);
  audio.resize(audio.size() * 6 / 10);
  const double seconds = static_cast<double>(audio.size()) / kRate;
  const int whole = static_cast<int>((seconds - 0.910 - 0.009) / 0.42822);
  std::vector<int> lines;
  const sim::Frame frame = Assemble(sstv::DemodulateToStream(audio, kRate), 6, &lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(whole));
  EXPECT_EQ(lines.back(), whole - 1);
  for (int line = 0; line < whole; ++line) {
    EXPECT_NEAR(frame.at(100, line, 1), picture.at(100, line, 1), 12) << line;
  }
}

TEST(SstvRoundTrip, SilenceAndNoiseGiveNoPicture) {
  std::vector<float> silence(static_cast<std::size_t>(kRate) * 20, 0.0f);
  std::vector<float> noise = silence;
  AddNoise(noise, kRate, kAmplitude, 0);
  for (const auto* audio : {&silence, &noise}) {
    EXPECT_TRUE(sstv::DemodulateToStream(*audio, kRate).empty());
    for (int mode : {0, 3, kModeM1, 6, 9}) EXPECT_TRUE(sstv::DemodulateToStream(*audio, kRate, mode).empty()) << mode;
  }
}

}  // namespace
}  // namespace korva::test
