#include "tests/sstv/sstv_test_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include <complex>
// liquid-dsp takes std::complex in C++ when <complex> comes first.
#include <liquid/liquid.h>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "sstv/demodulator.h"
#include "sstv/modulator.h"
#include "tools/converter/receive_stream.h"
#include "transfer/receive_assembler.h"

namespace korva::test {

namespace {

// Blue, green, red at (u, v) of the unit square.
void SmoothPixel(double u, double v, std::uint8_t* bgr) {
  const double blob = std::exp(-((u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4)) * 12);
  bgr[2] = static_cast<std::uint8_t>(30 + 200 * u * (1 - blob) + 20 * blob);
  bgr[1] = static_cast<std::uint8_t>(128 + 100 * std::sin(6 * v + 2 * u));
  bgr[0] = static_cast<std::uint8_t>(40 + 180 * v * (0.5 + 0.5 * std::cos(5 * u)) + 30 * blob);
}

}  // namespace

sim::Frame SmoothPicture() {
  sim::Frame f;
  for (int line = 0; line < sim::kFrameHeight; ++line) {
    for (int x = 0; x < sim::kFrameWidth; ++x) SmoothPixel(x / 340.0, line / 256.0, &f.at(x, line, 0));
  }
  return f;
}

sstv::Image SmoothImage(int width, int height) {
  sstv::Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SmoothPixel(double(x) / width, double(y) / height, image.Row(y) + x * 3);
  }
  return image;
}

Bytes SyntheticStream(const sim::Frame& frame, int mode) {
  Bytes stream{kPictureStart};
  const Bytes lines = sim::PictureLines(frame, kModes[static_cast<std::size_t>(mode)].params, {});
  stream.insert(stream.end(), lines.begin(), lines.end());
  return stream;
}

namespace {

class FrameSink final : public ReceiveAssembler::Sink {
 public:
  FrameSink(sim::Frame& frame, std::vector<int>* lines) : frame_(frame), lines_(lines) {}
  void StoreLine(int line, const BYTE* buffer) override {
    if (lines_) lines_->push_back(line);
    if (line < 0 || line >= sim::kFrameHeight) return;
    for (int i = 0; i < sim::kFrameRowBytes; ++i) frame_.bytes[static_cast<std::size_t>((255 - line) * 1020 + i)] = buffer[i];
  }
  void MinLinesReached() override {}

 private:
  sim::Frame& frame_;
  std::vector<int>* lines_;
};

}  // namespace

sim::Frame Assemble(const Bytes& stream, int mode, std::vector<int>* lines) {
  SetModeParameters(kModes[static_cast<std::size_t>(mode)].params);
  MinLines = 255;  // one picture: no start ends it
  RxLine = 0;
  sim::Frame frame;
  FrameSink sink(frame, lines);
  ReceiveAssembler assembler(sink);
  assembler.Take(stream);
  return frame;
}

namespace {

double PsnrOf(const Bytes& a, const Bytes& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double d = double(a[i]) - double(b[i]);
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(a.size());
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

double Psnr(const sim::Frame& a, const sim::Frame& b) { return PsnrOf(a.bytes, b.bytes); }

double Psnr(const sstv::Image& a, const sstv::Image& b) { return PsnrOf(a.bgr, b.bgr); }

namespace {

class ImageCollector final : public sstv::Demodulator::Listener {
 public:
  explicit ImageCollector(DecodedImages& decoded) : decoded_(decoded) {}
  void PictureStart(int mode, int, double) override {
    const sstv::ModeTiming& timing = sstv::TimingOf(mode);
    decoded_.modes.push_back(mode);
    decoded_.images.emplace_back(sstv::IsBoxMode(mode) ? 0 : timing.width, sstv::IsBoxMode(mode) ? 0 : timing.height);
  }
  void Line(int, std::span<const std::uint8_t>, double) override {}
  void Rows(int first, int, std::span<const std::uint8_t> bgr, double) override {
    std::copy(bgr.begin(), bgr.end(), decoded_.images.back().Row(first));
  }
  void PictureEnd(int) override {}

 private:
  DecodedImages& decoded_;
};

}  // namespace

DecodedImages DemodulateToImages(const std::vector<float>& samples, int rate, std::optional<int> forced_mode,
                                 bool follow_vis) {
  DecodedImages decoded;
  ImageCollector collector(decoded);
  sstv::Demodulator demodulator(rate, collector);
  demodulator.ForceMode(forced_mode);
  demodulator.FollowVis(follow_vis);
  demodulator.Feed(samples);
  demodulator.Finish();
  return decoded;
}

void AddNoise(std::vector<float>& samples, int rate, float amplitude, double snr_db, unsigned seed) {
  const double signal = amplitude * amplitude / 2.0;
  const double in_band = signal / std::pow(10.0, snr_db / 10);
  const double sigma = std::sqrt(in_band * (rate / 2.0) / 3000.0);
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, sigma);
  for (float& s : samples) s = static_cast<float>(s + noise(random));
}

void ShiftFrequency(std::vector<float>& samples, int rate, double hz) {
  // The analytic signal (a Hilbert filter), turned by the offset.
  constexpr unsigned kSemiLength = 40;
  firhilbf hilbert = firhilbf_create(kSemiLength, 80);
  const std::size_t delay = 2 * kSemiLength;
  std::vector<float> shifted(samples.size());
  const double step = 2 * std::numbers::pi * hz / rate;
  for (std::size_t i = 0; i < samples.size() + delay; ++i) {
    std::complex<float> analytic;
    firhilbf_r2c_execute(hilbert, i < samples.size() ? samples[i] : 0.0f, &analytic);
    if (i < delay) continue;
    const std::size_t n = i - delay;
    const double phase = step * static_cast<double>(n);
    shifted[n] = static_cast<float>(analytic.real() * std::cos(phase) - analytic.imag() * std::sin(phase));
  }
  firhilbf_destroy(hilbert);
  samples = std::move(shifted);
}

void Fade(std::vector<float>& samples, int rate, double depth_db, double fade_s, double period_s) {
  const double floor = std::pow(10.0, -depth_db / 20);
  constexpr double kEdgeS = 0.05;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = std::fmod(static_cast<double>(i) / rate, period_s) - (period_s - fade_s);
    if (t < -kEdgeS) continue;
    // 0 outside a fade, 1 in its depth, a raised cosine between.
    const double into = std::min(std::clamp((t + kEdgeS) / kEdgeS, 0.0, 1.0), std::clamp((fade_s + kEdgeS - t) / kEdgeS, 0.0, 1.0));
    const double depth = 0.5 - 0.5 * std::cos(std::numbers::pi * into);
    samples[i] = static_cast<float>(samples[i] * (1 - depth * (1 - floor)));
  }
}

std::vector<float> PictureAudio(const sim::Frame& frame, int mode, int rate, double clock_error) {
  // A sender whose clock runs fast packs the picture into fewer samples of
  // the receiver's clock.
  return sstv::Modulator(mode, rate / (1 + clock_error), kAmplitude).Picture(frame.bytes);
}

}  // namespace korva::test
