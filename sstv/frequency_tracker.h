// The received audio as the demodulator reads it: mixed down around the
// middle of the SSTV band and brought to a fixed rate of 8000 Hz (the
// baseband), low-pass filtered to the band (about 600 to 2800 Hz, the wide
// signal) and the phase step from sample to sample of that read as
// frequency (the wide track). The picture track (PixelTrack) is made from
// the baseband later, once the receiver's tuning error is known.
#pragma once

#include <complex>
#include <memory>
#include <span>
#include <vector>

namespace korva::sstv {

class FrequencyTracker {
 public:
  static constexpr int kRate = 8000;
  static constexpr double kCentreHz = 1700;  // middle of 1100 (VIS one) to 2300 (white)
  // The input rates taken: from the track's own rate up to what any sound
  // card or audio file of the field uses.
  static constexpr int kMinInputRate = 8000;
  static constexpr int kMaxInputRate = 384000;

  explicit FrequencyTracker(int input_rate);
  ~FrequencyTracker();
  FrequencyTracker(const FrequencyTracker&) = delete;
  FrequencyTracker& operator=(const FrequencyTracker&) = delete;

  // Appends, kRate values a second, for the new input: the baseband, the
  // wide signal and the wide track's frequency in Hz. All three keep time
  // with each other and with the picture track made from the baseband.
  void Process(std::span<const float> in, std::vector<std::complex<float>>& baseband,
               std::vector<std::complex<float>>& wide, std::vector<float>& hz);

 private:
  struct Dsp;
  std::unique_ptr<Dsp> dsp_;
  std::complex<float> last_{1, 0};
  std::vector<std::complex<float>> mixed_, resampled_, filtered_;
};

// The picture track: the baseband moved so that the middle of black to
// white (1900 Hz plus the tuning error) lies at zero and filtered to black
// to white only, which halves the noise in it. Besides each sample's
// frequency it gives the product of each sample with the one kLag before,
// whose mean over a stretch reads the frequency far more robustly in noise
// (the filter's noise is nearly uncorrelated over that lag, so the mean is
// not pulled toward the middle).
class PixelTrack {
 public:
  static constexpr int kLag = 7;
  static constexpr double kCentreHz = 1900;

  PixelTrack();
  ~PixelTrack();
  PixelTrack(const PixelTrack&) = delete;
  PixelTrack& operator=(const PixelTrack&) = delete;

  // Starts afresh: the filter forgets what it held.
  void Reset();
  // Appends for the baseband given, with the tuning error `offset_hz`.
  void Process(std::span<const std::complex<float>> baseband, double offset_hz, std::vector<float>& hz,
               std::vector<std::complex<float>>& lagged);

 private:
  struct Dsp;
  std::unique_ptr<Dsp> dsp_;
  static constexpr std::size_t kHistory = 8;  // at least kLag, a power of two
  std::vector<std::complex<float>> mixed_, filtered_, history_;
  std::size_t count_ = kHistory;  // samples seen, from kHistory on so that count_ - kLag never wraps
  double phase_ = 0;
};

}  // namespace korva::sstv
