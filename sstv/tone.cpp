#include "sstv/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sstv/frequency_tracker.h"

namespace korva::sstv {

namespace {
constexpr double kRate = FrequencyTracker::kRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

// The phase step a sample of a tone makes in the baseband.
double StepOf(double hz) { return -kTwoPi * (hz - FrequencyTracker::kCentreHz) / kRate; }
}  // namespace

double TonePower(std::span<const std::complex<float>> signal, double hz) {
  const std::complex<double> step = std::polar(1.0, StepOf(hz));
  std::complex<double> phasor = 1, sum = 0;
  for (const std::complex<float>& z : signal) {
    sum += std::complex<double>(z) * phasor;
    phasor *= step;
  }
  return std::norm(sum);
}

double PeakHz(std::span<const std::complex<float>> signal, double around, double reach, double coarse_samples) {
  if (signal.empty()) return around;
  const std::span<const std::complex<float>> piece =
      signal.last(std::clamp<std::size_t>(static_cast<std::size_t>(coarse_samples), 1, signal.size()));
  // Steps of a quarter and an eighth of the spectral line's half width.
  const double coarse = kRate / static_cast<double>(piece.size()) / 4;
  double best = around, best_power = -1;
  for (double hz = around - reach; hz <= around + reach; hz += coarse) {
    const double power = TonePower(piece, hz);
    if (power > best_power) {
      best_power = power;
      best = hz;
    }
  }
  const double fine = std::max(0.2, kRate / static_cast<double>(signal.size()) / 8);
  const double centre = best;
  best_power = -1;
  for (double hz = centre - coarse; hz <= centre + coarse; hz += fine) {
    const double power = TonePower(signal, hz);
    if (power > best_power) {
      best_power = power;
      best = hz;
    }
  }
  const double below = TonePower(signal, best - fine), above = TonePower(signal, best + fine);
  const double curve = below - 2 * best_power + above;
  return curve < 0 ? best + fine * (below - above) / (2 * curve) : best;
}

void ToneSums::Make(std::span<const std::complex<float>> signal, std::int64_t at, double hz) {
  first_ = at;
  tone_.resize(signal.size() + 1);
  power_.resize(signal.size() + 1);
  tone_[0] = 0;
  power_[0] = 0;
  const double w = StepOf(hz);
  // The phase from the absolute index, so that sums made piece by piece agree.
  std::complex<double> phasor = std::polar(1.0, std::remainder(w * static_cast<double>(at), kTwoPi));
  const std::complex<double> step = std::polar(1.0, w);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    tone_[i + 1] = tone_[i] + std::complex<double>(signal[i]) * phasor;
    power_[i + 1] = power_[i] + std::norm(signal[i]);
    phasor *= step;
  }
}

std::size_t ToneSums::Index(double x) const {
  const double last = static_cast<double>(tone_.size() - 1);
  return static_cast<std::size_t>(std::clamp(std::round(x) - static_cast<double>(first_), 0.0, last));
}

double ToneSums::Share(double from, double to) const {
  const std::size_t a = Index(from), b = Index(to);
  const double power = power_[b] - power_[a];
  return b > a && power > 0 ? std::norm(tone_[b] - tone_[a]) / (static_cast<double>(b - a) * power) : 0;
}

}  // namespace korva::sstv
