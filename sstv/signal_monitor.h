// What the received audio looks like, for tuning by eye: its spectrum from
// 0 to 3 kHz, its level (RMS, peak, samples clipped) and how far the SSTV
// tones stand above the noise. The audio goes in as it comes; every 100 ms
// of it a report comes out.
//
// The spectrum is taken at 8000 Hz (the input resampled), with a Hann
// window of 100 ms moved on by half its length, so that its bins are 10 Hz
// wide at any input rate; a report averages the two windows of its 100 ms.
// The signal-to-noise ratio compares the power in the band of the SSTV
// tones (sync to white and the VIS tones, 1000 to 2500 Hz) with the noise
// density in the bands beside it (400 to 900 and 2600 to 3000 Hz), the
// noise taken over 3 kHz, as signal reports usually give it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace korva::sstv {

struct SignalFigures {
  static constexpr int kBins = 300;
  static constexpr double kBinHz = 10;
  // The power of each bin from 0 Hz in dB against a full-scale sine (a
  // sine of amplitude 1 in the middle of a bin shows 0 dB).
  std::array<float, kBins> spectrum_db{};
  // The level of the report's 100 ms in dB against full scale: RMS and
  // peak (a full-scale sine has an RMS of -3 dB), and the samples that
  // reached full scale.
  double rms_db = 0;
  double peak_db = 0;
  int clipped = 0;
  // Signal to noise in 3 kHz over about the last second; none while no
  // signal stands out of the noise (below -10 dB), or there is no audio.
  std::optional<double> snr_db;
};

class SignalMonitor {
 public:
  static constexpr int kRate = 8000;  // the spectrum's sample rate
  static constexpr double kReportSeconds = 0.1;
  // A sample this close to full scale counts as clipped.
  static constexpr float kClipLevel = 0.999f;
  // Levels below this show as this.
  static constexpr double kFloorDb = -140;

  using Report = std::function<void(const SignalFigures&)>;

  // The input rates the demodulator takes (frequency_tracker.h).
  SignalMonitor(int input_rate, Report report);
  ~SignalMonitor();
  SignalMonitor(const SignalMonitor&) = delete;
  SignalMonitor& operator=(const SignalMonitor&) = delete;

  // Where the signal's tones lie against where they belong (the tuning
  // error the demodulator measures): the bands of the signal-to-noise
  // ratio move with it.
  void SetTuningOffset(double hz) { offset_hz_ = hz; }

  // Reports every 100 ms of the audio, as many as it completes.
  void Feed(std::span<const float> samples);

 private:
  static constexpr int kWindow = 800;  // 100 ms at kRate: 10 Hz bins
  static constexpr int kHop = kWindow / 2;

  void TakeResampled(std::span<const float> samples);
  void Transform();
  void ReportFigures();
  // From the power of this report's bins, each times `power_scale` the
  // mean-square power of its band.
  std::optional<double> SignalToNoise(double power_scale, bool silent);

  struct Dsp;
  std::unique_ptr<Dsp> dsp_;
  Report report_;
  double offset_hz_ = 0;

  // The last kWindow samples at kRate (a ring, silence at first), and how
  // many came since the last transform.
  std::vector<float> ring_;
  std::size_t ring_at_ = 0;
  int since_transform_ = 0;
  std::vector<float> window_;
  // Power of every bin summed over the transforms since the last report,
  // and the spectrum last reported.
  std::vector<double> power_;
  int transforms_ = 0;
  SignalFigures figures_;

  // The level of the input since the last report, and how many of its
  // samples make a report.
  std::size_t report_samples_;
  double sum_squares_ = 0;
  float peak_ = 0;
  int clipped_ = 0;
  std::size_t samples_ = 0;

  // Smoothed over reports: mean-square power in the signal band, and the
  // noise power per hertz beside it.
  double band_power_ = -1;
  double noise_density_ = 0;
};

}  // namespace korva::sstv
