// Pictures through a poor channel: the receiver tuned off, noise down to
// 0 dB in 3 kHz, fading, a lost VIS; and noise alone starting none. The
// thresholds lie a little under what the demodulator reaches (noise from
// a fixed seed); bench_sstv_weak_signal draws the whole table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sstv/demodulator.h"
#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "sstv/receive_stream_builder.h"
#include "tests/sstv/sstv_test_support.h"

namespace korva::test::weak_signal {
namespace {

constexpr int kRate = 8000;

struct Channel {
  double snr_db = 99;  // 99: no noise
  double offset_hz = 0;
  bool fading = false;
  bool lost_vis = false;
};

std::vector<float> Audio(int mode, const Channel& channel) {
  const sstv::ModeTiming& timing = sstv::TimingOf(mode);
  std::vector<float> audio =
      sstv::IsBoxMode(mode)
          ? PictureAudio(SmoothPicture(), mode, kRate)
          : sstv::Modulator(mode, kRate, kAmplitude).Picture(sstv::PixelView::Of(SmoothImage(timing.width, timing.height)));
  audio.insert(audio.begin(), kRate / 2, 0.0f);
  if (channel.lost_vis) std::fill_n(audio.begin(), kRate / 2 + static_cast<int>(timing.header_ms() * kRate / 1000), 0.0f);
  if (channel.offset_hz != 0) ShiftFrequency(audio, kRate, channel.offset_hz);
  if (channel.fading) Fade(audio, kRate);
  if (channel.snr_db < 99) AddNoise(audio, kRate, kAmplitude, channel.snr_db);
  return audio;
}

// What came of the audio: the PSNR of the first picture against the one
// sent (0 if none came in the mode), its lines, and the tuning error found.
struct Result {
  double psnr = 0;
  int lines = 0;
  double offset_hz = 0;
};

class Collector final : public sstv::Demodulator::Listener {
 public:
  explicit Collector(int mode) : mode_(mode) {}
  void PictureStart(int mode, int, double) override {
    ++pictures;
    right_mode = pictures == 1 && mode == mode_;
  }
  void Line(int, std::span<const std::uint8_t> samples, double) override {
    if (pictures == 1) {
      stream.push_back(kLineMark);
      stream.insert(stream.end(), samples.begin(), samples.end());
    }
  }
  void Rows(int first, int, std::span<const std::uint8_t> bgr, double) override {
    if (pictures == 1) std::copy(bgr.begin(), bgr.end(), image.Row(first));
  }
  void PictureEnd(int picture_lines) override {
    if (pictures == 1) lines = picture_lines;
  }

  int pictures = 0;
  bool right_mode = false;
  int lines = 0;
  Bytes stream;
  sstv::Image image;

 private:
  int mode_;
};

Result Decode(int mode, const std::vector<float>& audio) {
  Collector collector(mode);
  const sstv::ModeTiming& timing = sstv::TimingOf(mode);
  if (!sstv::IsBoxMode(mode)) collector.image = sstv::Image(timing.width, timing.height);
  sstv::Demodulator demodulator(kRate, collector);
  demodulator.Feed(audio);
  demodulator.Finish();
  Result result;
  result.offset_hz = demodulator.figures().offset_hz;
  result.lines = collector.lines;
  if (!collector.right_mode) return result;
  if (sstv::IsBoxMode(mode)) {
    // The stream as the converter sends it: the picture start, then each
    // line closed by its mark.
    Bytes stream{kPictureStart};
    stream.insert(stream.end(), collector.stream.begin() + 1, collector.stream.end());
    stream.push_back(kLineMark);
    result.psnr = Psnr(Assemble(stream, mode), SmoothPicture());
  } else {
    result.psnr = Psnr(collector.image, SmoothImage(timing.width, timing.height));
  }
  return result;
}

constexpr int kS1 = 6;

TEST(SstvWeakSignal, ATuningErrorIsMeasuredAndTakenOut) {
  for (int mode : {kModeM1, sstv::kPd50}) {
    SCOPED_TRACE(sstv::TimingOf(mode).name);
    const double on_frequency = Decode(mode, Audio(mode, {10})).psnr;
    for (double offset : {-200.0, 100.0, 240.0}) {
      SCOPED_TRACE(offset);
      const Result r = Decode(mode, Audio(mode, {10, offset}));
      EXPECT_GE(r.psnr, on_frequency - 0.5);
      EXPECT_NEAR(r.offset_hz, offset, 10);
    }
  }
}

TEST(SstvWeakSignal, WeakSignalsStillGivePictures) {
  struct Case {
    int mode;
    Channel channel;
    double psnr;
  };
  const Case cases[] = {
      {kModeM1, {20, 0}, 37.5},     {kModeM1, {10, 0}, 29},   {kModeM1, {0, 50}, 21},   {kModeM1, {-3, 0}, 14},
      {kS1, {3, -100}, 25},        {kS1, {0, 0}, 21},        {sstv::kPd50, {0, 150}, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(sstv::TimingOf(c.mode).name) + " " + std::to_string(c.channel.snr_db) + " dB " +
                 std::to_string(c.channel.offset_hz) + " Hz");
    const Result r = Decode(c.mode, Audio(c.mode, c.channel));
    EXPECT_GE(r.psnr, c.psnr);
    RecordProperty("psnr_" + std::to_string(c.mode) + "_" + std::to_string(static_cast<int>(c.channel.snr_db)),
                   std::to_string(r.psnr));
  }
}

TEST(SstvWeakSignal, FadingNeitherBendsNorEndsAPicture) {
  for (int mode : {kModeM1, kS1, sstv::kPd50}) {
    SCOPED_TRACE(sstv::TimingOf(mode).name);
    const Result r = Decode(mode, Audio(mode, {10, 0, true}));
    EXPECT_EQ(r.lines, sstv::TimingOf(mode).lines);
    EXPECT_GE(r.psnr, sstv::IsBoxMode(mode) ? 18 : 16);
  }
}

TEST(SstvWeakSignal, APictureWhoseVisWasLostStartsByItself) {
  for (int mode : {kModeM1, kS1, sstv::kPd50}) {
    SCOPED_TRACE(sstv::TimingOf(mode).name);
    const Result r = Decode(mode, Audio(mode, {10, 80, false, true}));
    EXPECT_GE(r.lines, sstv::TimingOf(mode).lines - 1);
    EXPECT_GE(r.psnr, 25);
  }
}

TEST(SstvWeakSignal, NoiseAloneStartsNoPicture) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::vector<float> noise(static_cast<std::size_t>(20 * kRate), 0.0f);
    AddNoise(noise, kRate, kAmplitude, 0, seed);
    EXPECT_TRUE(DemodulateToImages(noise, kRate).modes.empty()) << seed;
  }
}

// At 48 kHz, -3 dB and 50 Hz off, noise once carried the line fit so far
// that the next sync was sought before the audio kept.
TEST(SstvWeakSignal, ALineFitLedAstrayByNoiseSeeksNoSyncOutsideTheAudio) {
  constexpr int kFastRate = 48000;
  std::vector<float> audio = PictureAudio(SmoothPicture(), kModeM1, kFastRate);
  audio.insert(audio.begin(), kFastRate, 0.0f);
  audio.insert(audio.end(), kFastRate, 0.0f);
  ShiftFrequency(audio, kFastRate, -50);
  AddNoise(audio, kFastRate, kAmplitude, -3, 27);
  EXPECT_NO_THROW(sstv::DemodulateToStream(audio, kFastRate));
}

TEST(SstvWeakSignal, AWhitePictureIsWhiteToItsEdges) {
  sim::Frame white;
  std::fill(white.bytes.begin(), white.bytes.end(), 255);
  for (int mode : {kModeM1, kS1, 9 /* Wraase 120 */}) {
    SCOPED_TRACE(sstv::TimingOf(mode).name);
    const sim::Frame decoded = Assemble(sstv::DemodulateToStream(PictureAudio(white, mode, kRate), kRate), mode);
    for (int line : {10, 128, 250}) {
      for (int x : {0, 1, sim::kFrameWidth - 2, sim::kFrameWidth - 1}) {
        for (int c = 0; c < 3; ++c) EXPECT_GE(decoded.at(x, line, c), 245) << x << " " << line << " " << c;
      }
    }
  }
}

}  // namespace
}  // namespace korva::test::weak_signal
