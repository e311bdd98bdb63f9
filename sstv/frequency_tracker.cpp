#include "sstv/frequency_tracker.h"

#include <complex>
// liquid-dsp takes std::complex in C++ when <complex> comes first.
#include <liquid/liquid.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korva::sstv {

namespace {
constexpr float kHalfBandHz = 1100;
constexpr float kPixelHalfBandHz = 550;
constexpr unsigned kFilterTaps = 41;  // the same for both, so that both tracks keep time
constexpr float kStopBandDb = 60;
constexpr float kResamplerCutoff = 0.45f;  // of the output rate
constexpr float kHzPerRadian = FrequencyTracker::kRate / (2 * std::numbers::pi_v<float>);
}  // namespace

struct FrequencyTracker::Dsp {
  nco_crcf nco = nullptr;
  resamp_crcf resampler = nullptr;  // none when the input is at kRate already
  firfilt_crcf band = nullptr;
  ~Dsp() {
    if (nco) nco_crcf_destroy(nco);
    if (resampler) resamp_crcf_destroy(resampler);
    if (band) firfilt_crcf_destroy(band);
  }
};

FrequencyTracker::FrequencyTracker(int input_rate) : dsp_(std::make_unique<Dsp>()) {
  if (input_rate < kMinInputRate || input_rate > kMaxInputRate) {
    throw std::invalid_argument("sample rate outside 8000 to 384000 Hz");
  }
  dsp_->nco = nco_crcf_create(LIQUID_NCO);
  nco_crcf_set_frequency(dsp_->nco, static_cast<float>(2 * std::numbers::pi * kCentreHz / input_rate));
  if (input_rate != kRate) {
    // One polyphase stage, its filter long enough to keep what folds into
    // the band small at any ratio.
    const float ratio = static_cast<float>(kRate) / static_cast<float>(input_rate);
    const auto half_length = static_cast<unsigned>(8 * std::ceil(1 / ratio));
    dsp_->resampler = resamp_crcf_create(ratio, half_length, kResamplerCutoff * ratio, kStopBandDb, 32);
  }
  dsp_->band = firfilt_crcf_create_kaiser(kFilterTaps, kHalfBandHz / kRate, kStopBandDb, 0);
}

FrequencyTracker::~FrequencyTracker() = default;

void FrequencyTracker::Process(std::span<const float> in, std::vector<std::complex<float>>& baseband,
                               std::vector<std::complex<float>>& wide, std::vector<float>& hz) {
  if (in.empty()) return;
  mixed_.resize(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) mixed_[i] = {in[i], 0};
  nco_crcf_mix_block_down(dsp_->nco, mixed_.data(), mixed_.data(), static_cast<unsigned>(in.size()));
  std::vector<std::complex<float>>* at_rate = &mixed_;
  if (dsp_->resampler) {
    resampled_.resize(2 * in.size() + 16);
    unsigned produced = 0;
    resamp_crcf_execute_block(dsp_->resampler, mixed_.data(), static_cast<unsigned>(in.size()), resampled_.data(),
                              &produced);
    resampled_.resize(produced);
    at_rate = &resampled_;
  }
  if (at_rate->empty()) return;
  filtered_.resize(at_rate->size());
  firfilt_crcf_execute_block(dsp_->band, at_rate->data(), static_cast<unsigned>(at_rate->size()), filtered_.data());
  baseband.insert(baseband.end(), at_rate->begin(), at_rate->end());
  wide.insert(wide.end(), filtered_.begin(), filtered_.end());
  for (const std::complex<float>& z : filtered_) {
    hz.push_back(static_cast<float>(kCentreHz) + std::arg(z * std::conj(last_)) * kHzPerRadian);
    last_ = z;
  }
}

struct PixelTrack::Dsp {
  firfilt_crcf band = nullptr;
  ~Dsp() {
    if (band) firfilt_crcf_destroy(band);
  }
};

PixelTrack::PixelTrack() : dsp_(std::make_unique<Dsp>()) {
  dsp_->band = firfilt_crcf_create_kaiser(kFilterTaps, kPixelHalfBandHz / FrequencyTracker::kRate, kStopBandDb, 0);
  Reset();
}

PixelTrack::~PixelTrack() = default;

void PixelTrack::Reset() {
  firfilt_crcf_reset(dsp_->band);
  history_.assign(kHistory, {0, 0});
  count_ = kHistory;
}

void PixelTrack::Process(std::span<const std::complex<float>> baseband, double offset_hz, std::vector<float>& hz,
                         std::vector<std::complex<float>>& lagged) {
  if (baseband.empty()) return;
  // Mixed down by the tuning error and the picture range's middle; the
  // phase runs on from call to call, so that a new tuning error bends the
  // track without a jump.
  const double step = -2 * std::numbers::pi * (kCentreHz + offset_hz - FrequencyTracker::kCentreHz) / FrequencyTracker::kRate;
  mixed_.resize(baseband.size());
  for (std::size_t i = 0; i < baseband.size(); ++i) {
    mixed_[i] = baseband[i] * std::polar(1.0f, static_cast<float>(phase_));
    phase_ = std::remainder(phase_ + step, 2 * std::numbers::pi);
  }
  filtered_.resize(mixed_.size());
  firfilt_crcf_execute_block(dsp_->band, mixed_.data(), static_cast<unsigned>(mixed_.size()), filtered_.data());
  // The frequencies as the sender meant them: the tuning error taken out.
  for (const std::complex<float>& z : filtered_) {
    const std::complex<float> before = history_[(count_ - 1) % kHistory];
    const std::complex<float> lag_before = history_[(count_ - kLag) % kHistory];
    hz.push_back(static_cast<float>(kCentreHz) + std::arg(z * std::conj(before)) * kHzPerRadian);
    lagged.push_back(z * std::conj(lag_before));
    history_[count_ % kHistory] = z;
    ++count_;
  }
}

}  // namespace korva::sstv
