#include "sstv/signal_monitor.h"

#include <complex>
// liquid-dsp takes std::complex in C++ when <complex> comes first.
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sstv/frequency_tracker.h"

namespace korva::sstv {

namespace {

constexpr float kStopBandDb = 60;
constexpr float kResamplerCutoff = 0.45f;  // of the output rate
// The bands of the signal-to-noise ratio, in Hz where the tones belong.
constexpr double kSignalFromHz = 1000, kSignalToHz = 2500;
constexpr double kNoiseBands[2][2] = {{400, 900}, {2600, 3000}};
constexpr double kNoiseBandwidthHz = 3000;
// The transforms reach 4 kHz; the resampler's edge lies a little below.
constexpr double kHighestHz = 3400;
// Each report moves the smoothed powers this far towards its own: about a
// second of memory.
constexpr double kSmoothing = 0.2;

double Decibels(double power) {
  return power > 0 ? std::max(SignalMonitor::kFloorDb, 10 * std::log10(power)) : SignalMonitor::kFloorDb;
}

}  // namespace

struct SignalMonitor::Dsp {
  resamp_rrrf resampler = nullptr;  // none when the input is at kRate already
  fftplan plan = nullptr;
  std::vector<std::complex<float>> in, out;
  std::vector<float> resampled;
  ~Dsp() {
    if (plan) fft_destroy_plan(plan);
    if (resampler) resamp_rrrf_destroy(resampler);
  }
};

SignalMonitor::SignalMonitor(int input_rate, Report report)
    : dsp_(std::make_unique<Dsp>()),
      report_(std::move(report)),
      ring_(kWindow, 0.0f),
      window_(kWindow),
      power_(kWindow / 2, 0.0) {
  if (input_rate < FrequencyTracker::kMinInputRate || input_rate > FrequencyTracker::kMaxInputRate) {
    throw std::invalid_argument("sample rate outside 8000 to 384000 Hz");
  }
  report_samples_ = static_cast<std::size_t>(std::lround(input_rate * kReportSeconds));
  if (input_rate != kRate) {
    const float ratio = static_cast<float>(kRate) / static_cast<float>(input_rate);
    dsp_->resampler =
        resamp_rrrf_create(ratio, static_cast<unsigned>(8 * std::ceil(1 / ratio)), kResamplerCutoff * ratio, kStopBandDb, 32);
  }
  dsp_->in.resize(kWindow);
  dsp_->out.resize(kWindow);
  dsp_->plan = fft_create_plan(kWindow, dsp_->in.data(), dsp_->out.data(), LIQUID_FFT_FORWARD, 0);
  for (int n = 0; n < kWindow; ++n) {
    window_[static_cast<std::size_t>(n)] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kWindow));
  }
}

SignalMonitor::~SignalMonitor() = default;

void SignalMonitor::Feed(std::span<const float> samples) {
  // In pieces that end where a report falls due, so that each report's
  // level covers exactly its own 100 ms.
  while (!samples.empty()) {
    const std::size_t n = std::min(samples.size(), report_samples_ - samples_);
    const std::span<const float> piece = samples.first(n);
    for (float s : piece) {
      sum_squares_ += static_cast<double>(s) * s;
      const float magnitude = std::fabs(s);
      peak_ = std::max(peak_, magnitude);
      if (magnitude >= kClipLevel) ++clipped_;
    }
    samples_ += n;
    if (dsp_->resampler) {
      dsp_->resampled.resize(n + 16);
      unsigned produced = 0;
      resamp_rrrf_execute_block(dsp_->resampler, const_cast<float*>(piece.data()), static_cast<unsigned>(n),
                                dsp_->resampled.data(), &produced);
      TakeResampled(std::span<const float>(dsp_->resampled.data(), produced));
    } else {
      TakeResampled(piece);
    }
    if (samples_ == report_samples_) ReportFigures();
    samples = samples.subspan(n);
  }
}

void SignalMonitor::TakeResampled(std::span<const float> samples) {
  for (float s : samples) {
    ring_[ring_at_] = s;
    ring_at_ = (ring_at_ + 1) % ring_.size();
    if (++since_transform_ == kHop) {
      since_transform_ = 0;
      Transform();
    }
  }
}

void SignalMonitor::Transform() {
  for (std::size_t n = 0; n < ring_.size(); ++n) {
    dsp_->in[n] = {ring_[(ring_at_ + n) % ring_.size()] * window_[n], 0.0f};
  }
  fft_execute(dsp_->plan);
  for (std::size_t k = 0; k < power_.size(); ++k) power_[k] += std::norm(dsp_->out[k]);
  ++transforms_;
}

void SignalMonitor::ReportFigures() {
  SignalFigures& f = figures_;
  const bool silent = sum_squares_ == 0;
  f.rms_db = Decibels(sum_squares_ / static_cast<double>(samples_));
  f.peak_db = Decibels(static_cast<double>(peak_) * peak_);
  f.clipped = clipped_;
  sum_squares_ = 0;
  peak_ = 0;
  clipped_ = 0;
  samples_ = 0;
  // The resampler's timing may leave a report without a transform of its
  // own now and then: it keeps the last spectrum.
  if (transforms_ > 0) {
    // A sine of amplitude A in the middle of a bin gives |X| = A N / 4
    // through the Hann window, so |X|^2 * 16 / N^2 is 0 dB at full scale;
    // summed over a band and scaled by 2 / (N * sum of w^2) = 16 / (3 N^2),
    // it is the band's mean-square power.
    const double scale = 16 / (static_cast<double>(kWindow) * kWindow * transforms_);
    for (std::size_t k = 0; k < f.spectrum_db.size(); ++k) {
      f.spectrum_db[k] = static_cast<float>(Decibels(power_[k] * scale));
    }
    f.snr_db = SignalToNoise(scale / 3, silent);
    std::fill(power_.begin(), power_.end(), 0.0);
    transforms_ = 0;
  }
  if (report_) report_(f);
}

std::optional<double> SignalMonitor::SignalToNoise(double power_scale, bool silent) {
  const auto band = [&](double from_hz, double to_hz) {
    const auto bin = [&](double hz) {
      return static_cast<std::size_t>(std::clamp(hz + offset_hz_, 0.0, kHighestHz) / SignalFigures::kBinHz);
    };
    double sum = 0;
    const std::size_t first = bin(from_hz), end = bin(to_hz);
    for (std::size_t k = first; k < end; ++k) sum += power_[k];
    return std::pair{sum * power_scale, static_cast<double>(end - first) * SignalFigures::kBinHz};
  };
  const auto [signal, signal_width] = band(kSignalFromHz, kSignalToHz);
  // The quieter of the two bands: a sideband or a carrier in one of them
  // is no noise.
  double density = -1;
  for (const auto& range : kNoiseBands) {
    const auto [power, width] = band(range[0], range[1]);
    if (width > 0 && (density < 0 || power / width < density)) density = power / width;
  }
  density = std::max(density, 0.0);
  // Digital silence (no device, a muted input) starts the averages afresh.
  if (silent || band_power_ < 0) {
    band_power_ = signal;
    noise_density_ = density;
  } else {
    band_power_ += kSmoothing * (signal - band_power_);
    noise_density_ += kSmoothing * (density - noise_density_);
  }
  const double clean = band_power_ - noise_density_ * signal_width;
  const double noise = noise_density_ * kNoiseBandwidthHz;
  // Below -10 dB what is left is the estimate's own scatter.
  if (silent || noise <= 0 || clean <= noise / 10) return std::nullopt;
  return 10 * std::log10(clean / noise);
}

}  // namespace korva::sstv
