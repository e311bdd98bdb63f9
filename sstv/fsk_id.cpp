#include "sstv/fsk_id.h"

#include <complex>
// liquid-dsp takes std::complex in C++ when <complex> comes first.
#include <liquid/liquid.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sstv/frequency_tracker.h"

namespace korva::sstv {

namespace {

constexpr int kRate = 2000;             // of the frequency track
constexpr float kCentreHz = 2000;       // between the two tones
constexpr float kHalfBandHz = 500;      // both tones with 250 Hz of tuning error to spare
constexpr unsigned kFilterTaps = 41;
constexpr float kStopBandDb = 60;
constexpr float kResamplerCutoff = 0.45f;  // of the output rate

constexpr std::int64_t kBit = 44;       // 22 ms
constexpr std::int64_t kBitGuard = 6;   // ends of a bit left out of its mean
// The run of 2100 Hz before the first bit: 80 ms (of the 210 sent) in
// blocks of 10 ms whose means all lie close to the run's.
constexpr std::int64_t kGuardBlock = 20;
constexpr int kGuardBlocks = 8;
constexpr float kGuardSpread = 45;
// Where 2100 Hz may lie on the track with the tuning error taken.
constexpr float kGuardLow = -160, kGuardHigh = 360;
constexpr float kShift = kFskIdZeroHz - kFskIdOneHz;
constexpr std::int64_t kEdgeMean = 6;   // the mean that finds the first one bit
constexpr std::int64_t kEdgeWithin = 12;
// A bit's mean must lie this near to one of the two levels (a part of the
// shift): a picture's tones seldom keep to two levels for long.
constexpr float kLevelTolerance = 0.35f;
constexpr std::size_t kMaxCandidates = 8;

}  // namespace

std::vector<std::uint8_t> FskIdSymbols(std::string_view call) {
  std::vector<std::uint8_t> symbols{0x20, kFskIdStart};
  std::uint8_t check = 0;
  for (char c : call) {
    const auto symbol = static_cast<std::uint8_t>((static_cast<unsigned char>(c) - 0x20) & 0x3F);
    symbols.push_back(symbol);
    check ^= symbol;
  }
  symbols.push_back(kFskIdEnd);
  symbols.push_back(check);
  return symbols;
}

double FskIdSeconds(std::size_t length) {
  return (kFskIdLeaderMs + kFskIdGuardMs + static_cast<double>(length + 4) * 6 * kFskIdBitMs + kFskIdTailMs) / 1000;
}

struct FskIdDetector::Dsp {
  nco_crcf nco = nullptr;
  // A first decimation by a whole factor to about 8000 Hz, by plain sums:
  // what it lets fold into the band lies far above an SSTV signal.
  int factor = 1;
  int summed = 0;
  std::complex<float> sum{0, 0};
  resamp_crcf resampler = nullptr;
  firfilt_crcf band = nullptr;
  std::complex<float> last{1, 0};
  std::vector<std::complex<float>> mixed, resampled, filtered;
  ~Dsp() {
    if (nco) nco_crcf_destroy(nco);
    if (resampler) resamp_crcf_destroy(resampler);
    if (band) firfilt_crcf_destroy(band);
  }
};

// An ID being read from the first one bit on.
struct FskIdDetector::Candidate {
  std::int64_t edge = 0;  // where the first one bit starts
  float zero = 0;         // the two levels
  float one = 0;
  int bits = 0;           // read after the first
  std::uint8_t symbol = 0;
  bool started = false;   // 0x2A read
  bool ended = false;     // the end mark read: the checksum comes
  std::uint8_t check = 0;
  std::string call;
};

FskIdDetector::FskIdDetector(int sample_rate) : dsp_(std::make_unique<Dsp>()) {
  if (sample_rate < FrequencyTracker::kMinInputRate || sample_rate > FrequencyTracker::kMaxInputRate) {
    throw std::invalid_argument("sample rate outside 8000 to 384000 Hz");
  }
  dsp_->nco = nco_crcf_create(LIQUID_NCO);
  nco_crcf_set_frequency(dsp_->nco, 2 * std::numbers::pi_v<float> * kCentreHz / static_cast<float>(sample_rate));
  dsp_->factor = std::max(1, sample_rate / 8000);
  const float summed_rate = static_cast<float>(sample_rate) / static_cast<float>(dsp_->factor);
  const float ratio = static_cast<float>(kRate) / summed_rate;
  dsp_->resampler = resamp_crcf_create(ratio, static_cast<unsigned>(8 * std::ceil(1 / ratio)), kResamplerCutoff * ratio,
                                       kStopBandDb, 32);
  dsp_->band = firfilt_crcf_create_kaiser(kFilterTaps, kHalfBandHz / kRate, kStopBandDb, 0);
}

FskIdDetector::~FskIdDetector() = default;

double FskIdDetector::seconds() const {
  return static_cast<double>(base_ + static_cast<std::int64_t>(hz_.size())) / kRate;
}

float FskIdDetector::Mean(std::int64_t from, std::int64_t to) const {
  const auto a = static_cast<std::size_t>(from - base_);
  const auto b = static_cast<std::size_t>(to - base_);
  return static_cast<float>((sum_[b] - sum_[a]) / static_cast<double>(to - from));
}

std::vector<ReceivedFskId> FskIdDetector::Feed(std::span<const float> samples) {
  std::vector<ReceivedFskId> found;
  if (samples.empty()) return found;
  Dsp& d = *dsp_;
  d.mixed.resize(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) d.mixed[i] = {samples[i], 0};
  nco_crcf_mix_block_down(d.nco, d.mixed.data(), d.mixed.data(), static_cast<unsigned>(samples.size()));
  std::size_t n = 0;
  for (const std::complex<float>& z : d.mixed) {
    d.sum += z;
    if (++d.summed < d.factor) continue;
    d.mixed[n++] = d.sum;
    d.sum = {0, 0};
    d.summed = 0;
  }
  d.resampled.resize(n + 16);
  unsigned produced = 0;
  resamp_crcf_execute_block(d.resampler, d.mixed.data(), static_cast<unsigned>(n), d.resampled.data(), &produced);
  d.filtered.resize(produced);
  if (produced > 0) firfilt_crcf_execute_block(d.band, d.resampled.data(), produced, d.filtered.data());
  constexpr float kHzPerRadian = kRate / (2 * std::numbers::pi_v<float>);
  for (const std::complex<float>& z : d.filtered) {
    const float hz = std::arg(z * std::conj(d.last)) * kHzPerRadian;
    d.last = z;
    hz_.push_back(hz);
    sum_.push_back(sum_.back() + hz);
  }
  Search(found);

  // Keep what the search and the IDs being read still look at.
  std::int64_t keep = next_ - kGuardBlock * kGuardBlocks - kEdgeWithin;
  for (const Candidate& c : candidates_) keep = std::min(keep, c.edge);
  if (keep - base_ > 4 * kRate) {
    const auto drop = static_cast<std::ptrdiff_t>(keep - base_);
    hz_.erase(hz_.begin(), hz_.begin() + drop);
    sum_.erase(sum_.begin(), sum_.begin() + drop);
    base_ = keep;
  }
  return found;
}

void FskIdDetector::Search(std::vector<ReceivedFskId>& found) {
  const std::int64_t end = base_ + static_cast<std::int64_t>(hz_.size());
  constexpr std::int64_t kGuardLength = kGuardBlock * kGuardBlocks;
  for (; next_ < end; ++next_) {
    const std::int64_t i = next_ + 1;  // means over samples before i
    if (i - base_ < kGuardLength) continue;
    const float level = Mean(i - kGuardLength, i);
    bool steady = level > kGuardLow && level < kGuardHigh;
    for (int b = 0; steady && b < kGuardBlocks; ++b) {
      const std::int64_t from = i - kGuardLength + b * kGuardBlock;
      steady = std::abs(Mean(from, from + kGuardBlock) - level) < kGuardSpread;
    }
    if (steady) {
      guard_end_ = i;
      guard_hz_ = level;
    } else if (guard_end_ >= 0 && i - guard_end_ <= kEdgeWithin &&
               Mean(i - kEdgeMean, i) < guard_hz_ - kShift / 2) {
      // Half of the mean's samples are past the edge.
      if (candidates_.size() == kMaxCandidates) candidates_.erase(candidates_.begin());
      Candidate candidate;
      candidate.edge = i - kEdgeMean / 2;
      candidate.zero = guard_hz_;
      candidates_.push_back(std::move(candidate));
      guard_end_ = -1;
    }
  }
  const std::size_t before = found.size();
  for (std::size_t c = 0; c < candidates_.size();) {
    if (Advance(candidates_[c], found)) {
      ++c;
    } else {
      candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(c));
    }
  }
  // The bits of an ID found belong to no other.
  if (found.size() > before) {
    const std::int64_t read = std::llround(found.back().at * kRate);
    std::erase_if(candidates_, [&](const Candidate& c) { return c.edge < read; });
  }
}

// Reads the bits that have come; false when the candidate is done with
// (an ID found, or not one).
bool FskIdDetector::Advance(Candidate& c, std::vector<ReceivedFskId>& found) {
  const std::int64_t end = base_ + static_cast<std::int64_t>(hz_.size());
  for (;;) {
    const std::int64_t bit_start = c.edge + static_cast<std::int64_t>(c.bits) * kBit;
    if (bit_start + kBit > end) return true;
    const float mean = Mean(bit_start + kBitGuard, bit_start + kBit - kBitGuard);
    if (c.bits++ == 0) {
      // The first one bit sets the other level.
      if (c.zero - mean < kShift * 0.6f || c.zero - mean > kShift * 1.4f) return false;
      c.one = mean;
      continue;
    }
    const float tolerance = kLevelTolerance * (c.zero - c.one);
    const bool one = std::abs(mean - c.one) < tolerance;
    if (!one && std::abs(mean - c.zero) >= tolerance) return false;
    const int bit = (c.bits - 2) % 6;
    if (one) c.symbol = static_cast<std::uint8_t>(c.symbol | (1u << bit));
    if (bit < 5) continue;
    const std::uint8_t symbol = c.symbol;
    c.symbol = 0;
    if (!c.started) {
      if (symbol != kFskIdStart) return false;
      c.started = true;
    } else if (c.ended) {
      // The checksum; what the call sign is padded with does not count.
      std::string call = c.call;
      while (!call.empty() && call.back() == ' ') call.pop_back();
      call.erase(0, call.find_first_not_of(' '));
      if (symbol != c.check || call.empty()) return false;
      found.push_back({std::move(call), static_cast<double>(bit_start + kBit) / kRate});
      return false;
    } else if (symbol == kFskIdEnd) {
      c.ended = true;
    } else {
      if (c.call.size() == kFskIdMaxTaken) return false;
      c.call += static_cast<char>(symbol + 0x20);
      c.check ^= symbol;
    }
  }
}

}  // namespace korva::sstv
