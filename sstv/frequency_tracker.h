// The instantaneous frequency of the received audio, a quadrature
// discriminator: the signal is mixed down around the middle of the SSTV
// band, brought to a fixed rate of 8000 Hz, low-pass filtered to the band
// (about 600 to 2800 Hz) and the phase step from sample to sample read as
// frequency. Everything after it works on this track.
#pragma once

#include <complex>
#include <memory>
#include <span>
#include <vector>

namespace korva::sstv {

class FrequencyTracker {
 public:
  static constexpr int kRate = 8000;
  // The input rates taken: from the track's own rate up to what any sound
  // card or audio file of the field uses.
  static constexpr int kMinInputRate = 8000;
  static constexpr int kMaxInputRate = 384000;

  explicit FrequencyTracker(int input_rate);
  ~FrequencyTracker();
  FrequencyTracker(const FrequencyTracker&) = delete;
  FrequencyTracker& operator=(const FrequencyTracker&) = delete;

  // Appends the frequency in Hz, kRate values a second, for the new input:
  // `hz` over the whole band, `pixel_hz` over black to white only.
  void Process(std::span<const float> in, std::vector<float>& hz, std::vector<float>& pixel_hz);

 private:
  struct Dsp;
  std::unique_ptr<Dsp> dsp_;
  std::complex<float> last_{1, 0}, pixel_last_{1, 0};
  std::vector<std::complex<float>> mixed_, resampled_, filtered_;
};

}  // namespace korva::sstv
