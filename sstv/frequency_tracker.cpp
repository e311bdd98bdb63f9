#include "sstv/frequency_tracker.h"

#include <complex>
// liquid-dsp takes std::complex in C++ when <complex> comes first.
#include <liquid/liquid.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korva::sstv {

namespace {
constexpr float kCentreHz = 1700;     // middle of 1100 (VIS one) to 2300 (white)
constexpr float kHalfBandHz = 1100;
// The picture track: black to white only, which halves the noise in it.
constexpr float kPixelCentreHz = 1900;
constexpr float kPixelHalfBandHz = 550;
constexpr unsigned kFilterTaps = 41;  // the same for both, so that both tracks keep time
constexpr float kStopBandDb = 60;
constexpr float kResamplerCutoff = 0.45f;  // of the output rate
}  // namespace

struct FrequencyTracker::Dsp {
  nco_crcf nco = nullptr;
  resamp_crcf resampler = nullptr;  // none when the input is at kRate already
  firfilt_crcf band = nullptr;
  nco_crcf pixel_shift = nullptr;
  firfilt_crcf pixel_band = nullptr;
  ~Dsp() {
    if (pixel_shift) nco_crcf_destroy(pixel_shift);
    if (pixel_band) firfilt_crcf_destroy(pixel_band);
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
  nco_crcf_set_frequency(dsp_->nco, 2 * std::numbers::pi_v<float> * kCentreHz / static_cast<float>(input_rate));
  if (input_rate != kRate) {
    // One polyphase stage, its filter long enough to keep what folds into
    // the band small at any ratio.
    const float ratio = static_cast<float>(kRate) / static_cast<float>(input_rate);
    const auto half_length = static_cast<unsigned>(8 * std::ceil(1 / ratio));
    dsp_->resampler = resamp_crcf_create(ratio, half_length, kResamplerCutoff * ratio, kStopBandDb, 32);
  }
  dsp_->band = firfilt_crcf_create_kaiser(kFilterTaps, kHalfBandHz / kRate, kStopBandDb, 0);
  dsp_->pixel_shift = nco_crcf_create(LIQUID_NCO);
  nco_crcf_set_frequency(dsp_->pixel_shift, 2 * std::numbers::pi_v<float> * (kPixelCentreHz - kCentreHz) / kRate);
  dsp_->pixel_band = firfilt_crcf_create_kaiser(kFilterTaps, kPixelHalfBandHz / kRate, kStopBandDb, 0);
}

FrequencyTracker::~FrequencyTracker() = default;

void FrequencyTracker::Process(std::span<const float> in, std::vector<float>& hz, std::vector<float>& pixel_hz) {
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
  filtered_.resize(at_rate->size());
  if (!filtered_.empty()) {
    firfilt_crcf_execute_block(dsp_->band, at_rate->data(), static_cast<unsigned>(at_rate->size()),
                               filtered_.data());
  }
  constexpr float kHzPerRadian = kRate / (2 * std::numbers::pi_v<float>);
  for (const std::complex<float>& z : filtered_) {
    hz.push_back(kCentreHz + std::arg(z * std::conj(last_)) * kHzPerRadian);
    last_ = z;
  }
  if (at_rate->empty()) return;
  nco_crcf_mix_block_down(dsp_->pixel_shift, at_rate->data(), at_rate->data(), static_cast<unsigned>(at_rate->size()));
  firfilt_crcf_execute_block(dsp_->pixel_band, at_rate->data(), static_cast<unsigned>(at_rate->size()),
                             filtered_.data());
  for (const std::complex<float>& z : filtered_) {
    pixel_hz.push_back(kPixelCentreHz + std::arg(z * std::conj(pixel_last_)) * kHzPerRadian);
    pixel_last_ = z;
  }
}

}  // namespace korva::sstv
