// Tones in the demodulator's baseband (8000 values a second, mixed down by
// FrequencyTracker::kCentreHz): the power at a tone over a stretch, the
// share of the power at a tone between any two positions by running sums
// (a matched filter for a tone of any length), and the frequency of the
// strongest tone near a guess.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace korva::sstv {

double TonePower(std::span<const std::complex<float>> signal, double hz);

// The frequency of the strongest tone in `signal` within `reach` Hz of
// `around`, to a small fraction of its spectral line's width. The coarse
// search looks at the last `coarse_samples` only.
double PeakHz(std::span<const std::complex<float>> signal, double around, double reach, double coarse_samples);

class ToneSums {
 public:
  // The sums over `signal`, whose first value has absolute index `at`.
  void Make(std::span<const std::complex<float>> signal, std::int64_t at, double hz);
  // The share of the power at the tone between two absolute positions
  // (rounded to samples): 1 for the tone alone, about the number of
  // samples' inverse for white noise.
  double Share(double from, double to) const;
  // How much `at` looks like the end of a tone `len` samples long: its
  // share before less that over `after` samples after.
  double Edge(double at, double len, double after) const { return Share(at - len, at) - Share(at, at + after); }

 private:
  std::size_t Index(double x) const;

  std::int64_t first_ = 0;
  std::vector<std::complex<double>> tone_{0};
  std::vector<double> power_{0};
};

}  // namespace korva::sstv
