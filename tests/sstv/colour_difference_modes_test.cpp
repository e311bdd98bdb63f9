// Robot 36 and 72 and the PD modes: picture to audio to picture at the
// mode's own size, clean, in noise, with clock errors and as another
// program sends them; which mode a VIS starts; the scaling between sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "tests/sstv/sstv_test_support.h"

namespace korva::test::colour_difference {
namespace {

constexpr int kRate = 8000;
constexpr int kFirst = sstv::kRobot36;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::vector<float> Audio(const sstv::Image& picture, int mode, double clock_error = 0) {
  return sstv::Modulator(mode, kRate / (1 + clock_error), kAmplitude).Picture(sstv::PixelView::Of(picture));
}

sstv::Image Decoded(const std::vector<float>& audio, int mode) {
  DecodedImages decoded = DemodulateToImages(audio, kRate);
  if (decoded.modes != std::vector<int>{mode}) {
    ADD_FAILURE() << "pictures " << decoded.modes.size();
    return {};
  }
  return decoded.images[0];
}

TEST(SstvColourDifferenceModes, EveryModeCleanAndInNoise) {
  for (int mode = kFirst; mode < sstv::kAllModeCount; ++mode) {
    const sstv::ModeTiming& timing = sstv::TimingOf(mode);
    SCOPED_TRACE(timing.name);
    const sstv::Image picture = SmoothImage(timing.width, timing.height);
    std::vector<float> audio = Audio(picture, mode);
    const double clean = Psnr(Decoded(audio, mode), picture);
    EXPECT_GE(clean, 40);
    RecordProperty(std::string("clean_psnr_") + timing.short_name, std::to_string(clean));
    if (!kSanitized || mode == sstv::kRobot36 || mode == sstv::kPd120) {
      AddNoise(audio, kRate, kAmplitude, 10);
      const double noisy = Psnr(Decoded(audio, mode), picture);
      EXPECT_GE(noisy, 20);
      RecordProperty(std::string("noisy_psnr_") + timing.short_name, std::to_string(noisy));
    }
  }
}

// A black left half and a white right half, and the column of the edge on
// each row.
sstv::Image HalfAndHalf(int width, int height) {
  sstv::Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * 3; ++x) image.Row(y)[x] = x < width * 3 / 2 ? 0 : 255;
  }
  return image;
}

std::vector<double> Edges(const sstv::Image& image) {
  std::vector<double> edges;
  for (int y = 0; y < image.height; ++y) {
    int x = 0;
    while (x < image.width - 1 && image.Row(y)[x * 3 + 1] < 128) ++x;
    edges.push_back(x);
  }
  return edges;
}

double MeanOf(const std::vector<double>& edges, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += edges[i];
  return sum / static_cast<double>(to - from);
}

TEST(SstvColourDifferenceModes, ASoundCard200PpmOffStillGivesStraightPictures) {
  for (int mode : {sstv::kRobot36, sstv::kRobot72, sstv::kPd50, sstv::kPd120, sstv::kPd290}) {
    const sstv::ModeTiming& timing = sstv::TimingOf(mode);
    const sstv::Image picture = HalfAndHalf(timing.width, timing.height);
    for (double error : {-2e-4, 2e-4}) {
      SCOPED_TRACE(std::string(timing.name) + " " + std::to_string(error));
      const std::vector<double> edges = Edges(Decoded(Audio(picture, mode, error), mode));
      const std::size_t n = edges.size();
      ASSERT_EQ(n, static_cast<std::size_t>(timing.height));
      EXPECT_NEAR(MeanOf(edges, 8, 24), MeanOf(edges, n - 24, n - 8), 1.0);
      EXPECT_NEAR(edges[n / 2], timing.width / 2, 2);
    }
  }
}

// Another program sends its lines a little long (PD 120 65 ppm, Robot 36
// 57 ppm), and starts the first PD line right after the VIS stop bit
// without its sync.
TEST(SstvColourDifferenceModes, TransmissionsOfAnotherProgramComeOutStraight) {
  struct Sender {
    int mode;
    double line_ms;
    bool first_sync;
  };
  for (const Sender& sender : {Sender{sstv::kPd120, 508.513, false}, Sender{sstv::kRobot36, 150.0086, true}}) {
    const sstv::ModeTiming& timing = sstv::TimingOf(sender.mode);
    SCOPED_TRACE(timing.name);
    const sstv::Image picture = SmoothImage(timing.width, timing.height);
    std::vector<float> audio = Audio(picture, sender.mode, timing.line_ms / sender.line_ms - 1);
    if (!sender.first_sync) {
      const auto vis_end = static_cast<std::ptrdiff_t>(sstv::kVisHeaderMs / 1000 * kRate);
      audio.erase(audio.begin() + vis_end, audio.begin() + vis_end + static_cast<std::ptrdiff_t>(0.020 * kRate));
    }
    EXPECT_GE(Psnr(Decoded(audio, sender.mode), picture), 30);
  }
}

TEST(SstvColourDifferenceModes, ARobot36RecordingCutAfterAnEvenLineKeepsThatRow) {
  const sstv::Image picture = SmoothImage(320, 240);
  std::vector<float> audio = Audio(picture, sstv::kRobot36);
  // Header, then 101 lines of 150 ms and a little of the next.
  audio.resize(static_cast<std::size_t>((0.910 + 101 * 0.150 + 0.010) * kRate));
  const sstv::Image decoded = Decoded(audio, sstv::kRobot36);
  ASSERT_EQ(decoded.height, 240);
  for (int x : {40, 160, 280}) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(decoded.Row(100)[x * 3 + c], picture.Row(100)[x * 3 + c], 12) << x << " " << c;
      EXPECT_EQ(decoded.Row(101)[x * 3 + c], 0) << "never sent";
    }
  }
}

TEST(SstvColourDifferenceModes, TheVisDecidesTheModeUnlessTheBoxsBehaviourIsAsked) {
  const std::vector<float> audio = Audio(SmoothImage(320, 256), sstv::kPd50);
  struct Case {
    std::optional<int> forced;
    bool follow_vis;
    std::vector<int> modes;
  };
  const Case cases[] = {
      {std::nullopt, false, {sstv::kPd50}},
      {kModeM1, true, {sstv::kPd50}},  // the software converter's reception
      {kModeM1, false, {}},            // the box knew no PD
      {sstv::kPd50, false, {sstv::kPd50}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DemodulateToImages(audio, kRate, c.forced, c.follow_vis).modes, c.modes)
        << c.forced.value_or(-1) << " " << c.follow_vis;
  }
}

TEST(SstvColourDifferenceModes, AFrameIsSentAsItsSmoothEnlargement) {
  const sim::Frame frame = SmoothPicture();
  const sstv::PixelView view = sstv::PixelView::OfFrame(frame.bytes);
  const sstv::Image enlarged = sstv::Scaled(view, 640, 496);
  EXPECT_EQ(sstv::Modulator(sstv::kPd120, kRate).Picture(frame.bytes),
            sstv::Modulator(sstv::kPd120, kRate).Picture(sstv::PixelView::Of(enlarged)));
  // Back to the frame's size it is nearly the frame again.
  sim::Frame back;
  sstv::ScaleIntoFrame(sstv::PixelView::Of(enlarged), back.bytes);
  EXPECT_GE(Psnr(back, frame), 40);
}

TEST(SstvScaling, SameSizeCopiesAndReducingAverages) {
  sstv::Image checks(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 24; ++x) checks.Row(y)[x] = (x / 3 + y) % 2 ? 255 : 0;
  }
  EXPECT_EQ(sstv::Scaled(sstv::PixelView::Of(checks), 8, 8).bgr, checks.bgr);
  // Not a pixel picked from the checks, but their mean (away from the
  // edges, which repeat the outermost pixels).
  const sstv::Image reduced = sstv::Scaled(sstv::PixelView::Of(checks), 4, 4);
  for (int y : {1, 2}) {
    for (int x = 3; x < 9; ++x) EXPECT_NEAR(reduced.Row(y)[x], 128, 1);
  }
  // A row of the enlargement needs the source rows around it, no more.
  EXPECT_EQ(sstv::LastSourceRow(256, 496, 0), 0);
  EXPECT_EQ(sstv::LastSourceRow(256, 496, 2), 1);
  EXPECT_EQ(sstv::LastSourceRow(256, 496, 495), 255);
}

}  // namespace
}  // namespace korva::test::colour_difference
