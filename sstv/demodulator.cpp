#include "sstv/demodulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "converter/modes.h"
#include "sstv/colour_difference.h"
#include "sstv/tone.h"

namespace korva::sstv {

namespace {

constexpr double kRate = FrequencyTracker::kRate;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double Samples(double ms) { return ms * kRate / 1000; }

// The wide track is clipped to the range of all tones; the picture track's
// frequency from sample to sample to just around black and white, so that
// a click of the discriminator moves a mean only a little.
constexpr float kLowestHz = 700, kHighestHz = 2800;
constexpr float kPixelLowHz = 1450, kPixelHighHz = 2350;

constexpr double kMaxOffsetHz = 250;  // the tuning error corrected

// VIS detection. A quick check of the shape first, by mean frequencies
// (which noise pulls toward the middle of the band, hence the loose
// limits): the leader well above the start and stop bits, these alike,
// every bit below the leader. Then the tuning error from the leader's
// spectrum, and the bits by the power at their two tones.
constexpr double kLeaderLookMs = 80, kLeaderGapMs = 5;
constexpr double kBitEdgeMs = 3;           // left out at both ends of a bit
constexpr double kVisRefineMs = 8;         // the start bit's edge is sought this far on
constexpr double kLeaderAboveBitsHz = 150;  // less than 700 Hz times the steadiness
constexpr double kStartStopHz = 120;
constexpr double kBitBelowLeaderHz = 150;
constexpr double kLeaderSpanMs = 240;      // the leader's spectrum is taken over this much before the start bit
constexpr double kLeaderPurity = 0.05;
constexpr double kLeaderReuseMs = 10;
constexpr double kToneCoherence = 0.25;    // the leader, start and stop bit each a steady tone     // share of the leader's power at its tone, at least

// Line syncs, found by the share of the signal's power at the sync tone
// over the sync's length (a matched filter) less that share just after it.
constexpr double kAfterSyncMs = 4;
constexpr double kSyncFound = 0.3;
constexpr double kFitToleranceMs = 1.0;
constexpr double kFirstSyncWindowMs = 15;
constexpr double kFirstSyncSlackMs = 5;  // beyond a sync's length, for senders that leave the first one out
constexpr int kLostLines = 8;           // syncs missed in a row that end a picture ...
constexpr double kLostMs = 4000;        // ... when they span this long at least
// The tuning error followed over a picture: each clear sync's frequency,
// weighted by how clear it is, over the last syncs.
constexpr double kClearSync = 0.6;
constexpr int kLinesForQuality = 8;  // syncs found before a line's quality is taken where the fit puts it
constexpr double kWideBandHz = 2200;  // the wide track's bandwidth
constexpr std::size_t kOffsetSyncs = 16;
constexpr double kVisOffsetWeight = 4;
constexpr double kRunOffsetWeight = 0.5;

// Pictures without a VIS: runs of syncs at a mode's period, sought at a
// few tuning errors and two sync lengths (the longer also catches PD's).
constexpr std::array<double, 7> kRunOffsetsHz = {-240, -160, -80, 0, 80, 160, 240};
constexpr std::array<double, 2> kRunSyncMs = {4.862, 9};
constexpr double kRunSyncFound = 0.5;
constexpr int kRunLength = 4;          // syncs in a row that start a picture in a forced mode ...
constexpr int kFreeRunLength = 6;      // ... and in any mode
constexpr double kRunToleranceMs = 2.0;
constexpr double kRunLookbackMs = 30;

constexpr double kScanGuardMs = 1.5;      // Robot and PD: how far the track blends a scan with the next tone
constexpr double kBoxGuardMs = 0.5;       // the box's modes: the same, for their shorter porches
constexpr double kChromaSpanMs = 1.0;     // Robot and PD: the least stretch a colour difference is averaged over

constexpr std::int64_t kTrimSlack = 1 << 16;
constexpr double kFeedSeconds = 0.25;  // input is taken in pieces this long

// The value 0..255 of a frequency of the picture range, unrounded.
float ValueOf(double hz) { return static_cast<float>((hz - kBlackHz) * 255 / (kWhiteHz - kBlackHz)); }

// The signal-to-noise ratio in 3 kHz that a sync quality implies: the
// quality is about the share of the signal in the wide track's power.
double SnrOfQuality(double quality) {
  const double q = std::clamp(quality, 0.001, 0.999);
  return 10 * std::log10(q / (1 - q) * kWideBandHz / 3000);
}

// How long pixels are averaged at a signal-to-noise ratio in 3 kHz: over
// their own length from sample to sample in a clear signal (0), longer
// the weaker it is (the eye takes a softer picture over a noisy one).
double SpanMsFor(double snr_db) {
  if (snr_db >= 25) return 0;
  if (snr_db >= 15) return 0.6 * (25 - snr_db) / 10;
  if (snr_db >= 10) return 0.6 + (15 - snr_db) * 0.08;
  return std::min(4.0, 1.0 + (10 - snr_db) * 0.12);
}

}  // namespace

struct Demodulator::Picture {
  int mode;
  const ModeTiming& timing;
  ReceiveLayout layout;
  double nominal;     // line period in track samples, from the published timing
  double sync_len;
  double sync_end;    // from the start of a line
  double window;      // how far from its expected place a sync is sought
  LineFit fit;
  std::array<double, 3> scan_from{}, scan_len{};  // per layout segment, from the start of a line
  std::array<double, 10> part_from{}, part_len{};  // per part of a line
  // Robot 36: a pair of lines brings the colour differences of its two rows.
  bool pairs;
  int next_sync = 0;
  int next_line = 0;
  int missed = 0;
  // The tuning error: where it started, and each clear sync's with its weight.
  double start_offset, start_weight;
  std::vector<std::pair<double, double>> sync_offsets;
  double offset;
  // How clearly each line's sync stood out, and over how many track
  // samples the pixels of the line being made are averaged (0: over their
  // own length, from sample to sample).
  std::vector<double> quality;
  double span = 0;
  // A picture started by hand seeks its first sync over a whole line.
  double first_window = 0;

  Picture(int m, double first_sync_end, double correction, double offset_hz, double offset_weight)
      : mode(m),
        timing(TimingOf(m)),
        layout(IsBoxMode(m) ? ReceiveLayoutOf(kModes[static_cast<std::size_t>(m)].params) : ReceiveLayout{}),
        nominal(Samples(timing.line_ms)),
        sync_len(0),
        sync_end(Samples(timing.sync_end_ms)),
        window(std::clamp(nominal * 0.01, Samples(3), Samples(10))),
        fit(first_sync_end, nominal * (1 + correction), Samples(kFitToleranceMs)),
        pairs(timing.rows_per_line == 1 && timing.chroma_rows == 2),
        start_offset(offset_hz),
        start_weight(offset_weight),
        offset(offset_hz),
        quality(static_cast<std::size_t>(timing.lines), 0.0) {
    double at = 0;
    for (int p = 0; p < timing.part_count; ++p) {
      const LinePart& part = timing.parts[static_cast<std::size_t>(p)];
      part_from[static_cast<std::size_t>(p)] = Samples(at);
      part_len[static_cast<std::size_t>(p)] = Samples(part.ms);
      if (part.content == kTone && part.hz == kSyncHz) sync_len = Samples(part.ms);
      for (int s = 0; s < layout.segment_count; ++s) {
        if (layout.segments[static_cast<std::size_t>(s)].content == part.content) {
          scan_from[static_cast<std::size_t>(s)] = Samples(at);
          scan_len[static_cast<std::size_t>(s)] = Samples(part.ms);
        }
      }
      at += part.ms;
    }
  }

  // How far from its expected place a sync is sought: wider until the first
  // is found, so that a sender that leaves out (or adds) a start sync or a
  // frame pulse, or the sync before the first line, is still caught. In
  // the last case the VIS stop bit, at the sync's tone, ends where the
  // sync would have ended.
  double Window() const {
    return fit.count() == 0
               ? std::max({window, first_window, Samples(kFirstSyncWindowMs), sync_len + Samples(kFirstSyncSlackMs)})
               : window;
  }

  // Where line n starts, and the stretch factor of the real line against the published one.
  double Scale() const { return fit.period() / nominal; }
  double LineStart(int n) const { return fit.At(n) - sync_end * Scale(); }

  // The tuning error as the picture is read with it: in whole hertz (a
  // third of a step of 255), so that the least difference in the audio
  // (its 16 bits in a file, say) does not change a line.
  double Tuning() const { return std::round(offset); }

  // A clear sync's tuning error joins the last ones; the start's counts
  // until as many have come.
  void FollowOffset(double hz, double weight) {
    sync_offsets.emplace_back(hz, weight);
    if (sync_offsets.size() > kOffsetSyncs) sync_offsets.erase(sync_offsets.begin());
    double sum = 0, total = 0;
    if (sync_offsets.size() < kOffsetSyncs) {
      sum = start_offset * start_weight;
      total = start_weight;
    }
    for (const auto& [o, w] : sync_offsets) {
      sum += o * w;
      total += w;
    }
    offset = sum / total;
  }
};

Demodulator::Demodulator(int sample_rate, Listener& listener)
    : listener_(listener), tracker_(sample_rate), feed_chunk_(static_cast<std::size_t>(sample_rate * kFeedSeconds)) {}

Demodulator::~Demodulator() = default;

// The mean of running sums from absolute index `first` between fractional positions.
double Demodulator::Mean(const std::vector<double>& sums, std::int64_t first, double from, double to) const {
  const double size = static_cast<double>(sums.size() - 1);
  auto at = [&](double x) {
    const double rel = std::clamp(x - static_cast<double>(first), 0.0, size);
    const std::size_t i = static_cast<std::size_t>(rel);
    const double frac = rel - static_cast<double>(i);
    return sums[i] + (i + 1 < sums.size() ? frac * (sums[i + 1] - sums[i]) : 0);
  };
  return to > from ? (at(to) - at(from)) / (to - from) : 0;
}

// How steady the wide signal's frequency is between two positions: 1 for
// one tone alone, less the more it wanders or the more noise there is.
double Demodulator::Coherence(double from, double to) const {
  auto at = [&](double x) {
    return static_cast<std::size_t>(std::clamp<double>(std::round(x) - static_cast<double>(base_), 0, static_cast<double>(hz_.size())));
  };
  const double power = sum_power_[at(to)] - sum_power_[at(from)];
  return power > 0 ? std::abs(sum_coherent_[at(to)] - sum_coherent_[at(from)]) / power : 0;
}

// The mean frequency of the wide signal between two positions.
double Demodulator::WideHz(double from, double to) const {
  auto at = [&](double x) {
    return sum_lag_[static_cast<std::size_t>(std::clamp<double>(std::round(x) - static_cast<double>(base_), 0, static_cast<double>(hz_.size())))];
  };
  return FrequencyTracker::kCentreHz + std::arg(at(to) - at(from)) * kRate / kTwoPi;
}

// A pixel's frequency with the tuning error taken out: in a clear signal
// the mean of the frequency from sample to sample over the pixel's own
// length, in a weak one the phase of the lagged products over the
// picture's span (at least the pixel's).
double Demodulator::PixelHz(double from, double to) const {
  const Picture& p = *picture_;
  if (p.span <= 0) return Mean(sum_pixel_, pixel_base_, from, to);
  // A lagged product stands for the middle of the samples it joins.
  const double centre = (from + to) / 2 + (PixelTrack::kLag - 1) / 2.0;
  const double half = std::max((to - from) / 2, p.span / 2);
  const double last = static_cast<double>(sum_pixel_lag_.size() - 1);
  const auto index = [&](double x) {
    return static_cast<std::size_t>(std::clamp(std::round(x - static_cast<double>(pixel_base_)), 0.0, last));
  };
  const std::size_t a = index(centre - half);
  const std::size_t b = std::max(index(centre + half), std::min(a + 1, sum_pixel_lag_.size() - 1));
  const std::complex<double> sum = sum_pixel_lag_[b] - sum_pixel_lag_[a];
  const double hz = PixelTrack::kCentreHz + std::arg(sum) * kRate / (kTwoPi * PixelTrack::kLag);
  return std::clamp<double>(hz, kPixelLowHz, kPixelHighHz);
}

void Demodulator::Feed(std::span<const float> samples) {
  for (std::size_t at = 0; at < samples.size(); at += feed_chunk_) FeedPiece(samples.subspan(at, std::min(feed_chunk_, samples.size() - at)));
}

void Demodulator::FeedPiece(std::span<const float> samples) {
  const std::size_t old = hz_.size();
  tracker_.Process(samples, baseband_, wide_, hz_);
  sum_power_.resize(hz_.size() + 1);
  sum_lag_.resize(hz_.size() + 1);
  sum_coherent_.resize(hz_.size() + 1);
  for (std::size_t i = old; i < hz_.size(); ++i) {
    hz_[i] = std::clamp(hz_[i], kLowestHz, kHighestHz);
    sum_power_[i + 1] = sum_power_[i] + std::norm(wide_[i]);
    const std::complex<float> before = i > 0 ? wide_[i - 1] : std::complex<float>();
    sum_lag_[i + 1] = sum_lag_[i] + std::complex<double>(wide_[i] * std::conj(before));
    const std::complex<float> long_before = i >= kCoherenceLag ? wide_[i - kCoherenceLag] : std::complex<float>();
    sum_coherent_[i + 1] = sum_coherent_[i] + std::complex<double>(wide_[i] * std::conj(long_before));
  }
  Search();
  if (picture_) Receive(false);
  Trim();
}

void Demodulator::Finish() {
  // Push what the filters still hold out of them.
  const std::vector<float> flush(static_cast<std::size_t>(FrequencyTracker::kMinInputRate / 20), 0.0f);
  Feed(flush);
  if (picture_) Receive(true);
}

Demodulator::Figures Demodulator::figures() const {
  Figures f = figures_;
  f.offset_hz = picture_ ? picture_->offset : offset_hz_;
  if (picture_) {
    f.mode = picture_->mode;
    f.line = picture_->next_line;
    f.lines = picture_->timing.lines;
  }
  return f;
}

void Demodulator::Search() {
  const std::int64_t vis_span = static_cast<std::int64_t>(Samples(kVisBits * kVisBitMs + kVisRefineMs)) + 1;
  const std::int64_t lookback = static_cast<std::int64_t>(Samples(kLeaderSpanMs + kLeaderGapMs)) + 1;
  vis_next_ = std::max(vis_next_, base_ + lookback);
  for (; vis_next_ + vis_span < end(); ++vis_next_) {
    if (TryVis(vis_next_)) return;
  }
  if (!picture_) SearchSyncRuns();
}

bool Demodulator::TryVis(std::int64_t start) {
  const double bit = Samples(kVisBitMs), edge = Samples(kBitEdgeMs);
  const double s = static_cast<double>(start);
  auto bit_hz = [&](int i) { return WideHz(s + i * bit + edge, s + (i + 1) * bit - edge); };
  const double leader = WideHz(s - Samples(kLeaderLookMs), s - Samples(kLeaderGapMs));
  const double start_bit = bit_hz(0), stop_bit = bit_hz(kVisBits - 1);
  if (std::abs(leader - kLeaderHz) > kMaxOffsetHz + 100 || std::abs(start_bit - stop_bit) > kStartStopHz) return false;
  // Noise draws the frequencies together as it makes the tones less steady.
  const double steady = std::min({Coherence(s - Samples(kLeaderSpanMs + kLeaderGapMs), s - Samples(kLeaderGapMs)),
                                  Coherence(s + edge, s + bit - edge),
                                  Coherence(s + (kVisBits - 1) * bit + edge, s + kVisBits * bit - edge)});
  const double apart = (kLeaderHz - kSyncHz) * steady - kLeaderAboveBitsHz;
  if (steady < kToneCoherence || leader - start_bit < apart || leader - stop_bit < apart) return false;
  for (int i = 1; i < kVisBits - 1; ++i) {
    if (bit_hz(i) > leader - kBitBelowLeaderHz) return false;
  }
  // The tuning error from the leader's spectrum; the same leader serves
  // the start bit positions tried just after.
  const auto at = [&](double x) { return static_cast<std::size_t>(x - static_cast<double>(base_)); };
  const std::span<const std::complex<float>> wide(wide_);
  if (leader_at_ < 0 || std::abs(s - leader_at_) > Samples(kLeaderReuseMs)) {
    const std::span<const std::complex<float>> lead =
        wide.subspan(at(s - Samples(kLeaderSpanMs + kLeaderGapMs)), static_cast<std::size_t>(Samples(kLeaderSpanMs)));
    leader_at_ = s;
    leader_hz_ = PeakHz(lead, kLeaderHz, kMaxOffsetHz + 30, Samples(40));
    double lead_power = 0;
    for (const auto& z : lead) lead_power += std::norm(z);
    leader_pure_ = TonePower(lead, leader_hz_) >= kLeaderPurity * lead_power * static_cast<double>(lead.size());
  }
  const double offset = leader_hz_ - kLeaderHz;
  if (!leader_pure_ || std::abs(offset) > kMaxOffsetHz + 30) return false;
  // The bits by the power at their tones; the start bit's edge where they
  // stand out best.
  ToneSums one, zero, sync;
  const std::int64_t from = start, to = start + static_cast<std::int64_t>(Samples(kVisBits * kVisBitMs + kVisRefineMs)) + 1;
  const std::span<const std::complex<float>> bits = wide.subspan(at(s), static_cast<std::size_t>(to - from));
  one.Make(bits, from, kVisOneHz + offset);
  zero.Make(bits, from, kVisZeroHz + offset);
  sync.Make(bits, from, kSyncHz + offset);
  double best_at = s, best_score = -1;
  for (double a = s; a <= s + Samples(kVisRefineMs); a += 1) {
    double score = 0;
    for (int i = 0; i < kVisBits; ++i) {
      const double b0 = a + i * bit + edge, b1 = a + (i + 1) * bit - edge;
      score += (i == 0 || i == kVisBits - 1) ? sync.Share(b0, b1) : std::max(one.Share(b0, b1), zero.Share(b0, b1));
    }
    if (score > best_score) {
      best_score = score;
      best_at = a;
    }
  }
  int code = 0, ones = 0;
  for (int i = 0; i < kVisBits; ++i) {
    const double b0 = best_at + i * bit + edge, b1 = best_at + (i + 1) * bit - edge;
    const double e1 = one.Share(b0, b1), e0 = zero.Share(b0, b1), es = sync.Share(b0, b1);
    if (i == 0 || i == kVisBits - 1) {
      if (es < std::max(e1, e0)) return false;
      continue;
    }
    if (es > std::max(e1, e0)) return false;
    const bool is_one = e1 > e0;
    ones += is_one;
    if (is_one && i <= 7) code |= 1 << (i - 1);
  }
  if (ones % 2 != 0) return false;  // even parity
  const int vis_mode = ModeOfVis(code);
  vis_next_ = static_cast<std::int64_t>(best_at + Samples(kVisBits * kVisBitMs));
  if (vis_mode < 0) return false;
  int mode = vis_mode;
  if (forced_ && !follow_vis_) {
    if (!IsBoxMode(vis_mode) && vis_mode != *forced_) return false;
    mode = *forced_;
  }
  const ModeTiming& timing = TimingOf(mode);
  const double vis_end = best_at + Samples(kVisBits * kVisBitMs);
  if (picture_) EndPicture();
  Start(mode, vis_mode, vis_end + Samples(timing.frame_pulse_ms + timing.sync_end_ms), offset, kVisOffsetWeight);
  return true;
}

// Runs of syncs, sought piece by piece over what came since the last search.
void Demodulator::SearchSyncRuns() {
  const std::int64_t lookback = static_cast<std::int64_t>(Samples(kRunLookbackMs));
  const std::int64_t after = static_cast<std::int64_t>(Samples(kAfterSyncMs)) + 1;
  edge_next_ = std::max(edge_next_, base_ + lookback);
  constexpr std::int64_t kPiece = 4096;
  while (!picture_ && edge_next_ + after < end()) {
    const std::int64_t to = std::min(end() - after, edge_next_ + kPiece);
    const std::span<const std::complex<float>> piece(wide_.data() + (edge_next_ - lookback - base_),
                                                     static_cast<std::size_t>(to + after - (edge_next_ - lookback)));
    for (std::size_t o = 0; o < kRunOffsetsHz.size(); ++o) run_tones_[o].Make(piece, edge_next_ - lookback, kSyncHz + kRunOffsetsHz[o]);
    for (; edge_next_ < to && !picture_; ++edge_next_) TrySyncRun(edge_next_);
  }
}

void Demodulator::TrySyncRun(std::int64_t at) {
  const double x = static_cast<double>(at);
  for (std::size_t kind = 0; kind < kRunSyncMs.size(); ++kind) {
    SyncCandidate& candidate = candidates_[kind];
    double best = kRunSyncFound;
    int best_offset = -1;
    for (std::size_t o = 0; o < kRunOffsetsHz.size(); ++o) {
      const double e = run_tones_[o].Edge(x, Samples(kRunSyncMs[kind]), Samples(kAfterSyncMs));
      if (e > best) {
        best = e;
        best_offset = static_cast<int>(o);
      }
    }
    if (best_offset >= 0) {
      if (candidate.at < 0 || best > candidate.score) candidate = {x, static_cast<int>(kind), best_offset, best};
      continue;
    }
    if (candidate.at < 0) continue;
    const SyncCandidate c = candidate;
    candidate.at = -1;
    if (TakeSyncRun(c)) return;
  }
}

// A sync found: does it end a run at the period of a mode?
bool Demodulator::TakeSyncRun(const SyncCandidate& c) {
  constexpr double kLongestRunMs = 8000;
  std::erase_if(sync_candidates_, [&](const SyncCandidate& x) { return x.at < c.at - Samples(kLongestRunMs); });
  sync_candidates_.push_back(c);
  const int run = forced_ ? kRunLength : kFreeRunLength;
  int found = -1;
  double first = 0, found_period = 1e300;
  for (int mode = 0; mode < kAllModeCount; ++mode) {
    if (forced_ && mode != *forced_) continue;
    const ModeTiming& timing = TimingOf(mode);
    double sync_ms = 0;
    for (int p = 0; p < timing.part_count; ++p) {
      const LinePart& part = timing.parts[static_cast<std::size_t>(p)];
      if (part.content == kTone && part.hz == kSyncHz) sync_ms = part.ms;
    }
    const int kind = sync_ms < 7 ? 0 : 1;
    const double period = Samples(timing.line_ms) * (1 + correction_);
    if (kind != c.kind || period >= found_period || (run - 1) * period > Samples(kLongestRunMs)) continue;
    const double tolerance = std::max(Samples(kRunToleranceMs), period * 0.002);
    double start = c.at;
    bool whole = true;
    for (int k = 1; k < run && whole; ++k) {
      // From sync to sync: in noise a sync's place wanders a little.
      const double want = start - period;
      const auto hit = std::find_if(sync_candidates_.begin(), sync_candidates_.end(), [&](const SyncCandidate& x) {
        return x.kind == c.kind && std::abs(x.offset - c.offset) <= 1 && std::abs(x.at - want) <= tolerance;
      });
      whole = hit != sync_candidates_.end();
      if (whole) start = hit->at;
    }
    if (!whole) continue;
    found = mode;
    first = start;
    found_period = period;
  }
  if (found < 0) return false;
  sync_candidates_.clear();
  Start(found, -1, first, kRunOffsetsHz[static_cast<std::size_t>(c.offset)], kRunOffsetWeight);
  return true;
}

void Demodulator::StartPicture(int mode) {
  if (picture_) EndPicture();
  // The first sync is sought from here to a line's time on.
  const double now = static_cast<double>(end());
  const double half_line = Samples(TimingOf(mode).line_ms) * (1 + correction_) / 2;
  Start(mode, -1, now + half_line, offset_hz_, kRunOffsetWeight);
  picture_->first_window = half_line;
  pixel_base_ = std::max(base_, static_cast<std::int64_t>(now) - 2 * static_cast<std::int64_t>(Samples(kRunLookbackMs)));
}

void Demodulator::Start(int mode, int vis, double first_sync_end, double offset_hz, double offset_weight) {
  picture_ = std::make_unique<Picture>(mode, first_sync_end, correction_, offset_hz, offset_weight);
  offset_hz_ = offset_hz;
  if (!IsBoxMode(mode)) {
    // Grey until a line brings the colour differences.
    const auto width = static_cast<std::size_t>(picture_->timing.width);
    for (auto& row : luma_) row.assign(width, 128.0f);
    red_diff_.assign(width, 128.0f);
    blue_diff_.assign(width, 128.0f);
  }
  // The picture track from a little before the first line, so that its
  // filter has settled there.
  pixel_base_ = std::max(base_, static_cast<std::int64_t>(picture_->LineStart(0)) - 2 * static_cast<std::int64_t>(Samples(kRunLookbackMs)));
  sum_pixel_.assign(1, 0);
  sum_pixel_lag_.assign(1, 0);
  pixel_track_.Reset();
  listener_.PictureStart(mode, vis, picture_->LineStart(0) / kRate);
}

void Demodulator::ExtendPixelTrack(double to) {
  const std::int64_t from = pixel_base_ + static_cast<std::int64_t>(sum_pixel_.size()) - 1;
  const std::int64_t until = std::min(end(), static_cast<std::int64_t>(std::ceil(to)));
  if (until <= from) return;
  pixel_hz_.clear();
  pixel_lag_.clear();
  pixel_track_.Process(std::span(baseband_).subspan(static_cast<std::size_t>(from - base_), static_cast<std::size_t>(until - from)),
                       picture_->Tuning(), pixel_hz_, pixel_lag_);
  for (std::size_t i = 0; i < pixel_hz_.size(); ++i) {
    sum_pixel_.push_back(sum_pixel_.back() + std::clamp(pixel_hz_[i], kPixelLowHz, kPixelHighHz));
    sum_pixel_lag_.push_back(sum_pixel_lag_.back() + std::complex<double>(pixel_lag_[i]));
  }
}

void Demodulator::FindSync(int line) {
  Picture& p = *picture_;
  const double expected = p.fit.At(line);
  const double window = p.Window();
  const std::int64_t from = std::max(base_, static_cast<std::int64_t>(expected - window - p.sync_len) - 2);
  const std::int64_t to = std::min(end(), static_cast<std::int64_t>(expected + window + Samples(kAfterSyncMs)) + 2);
  // A fit thrown far off by noise may put the line outside the audio kept.
  if (to - from < static_cast<std::int64_t>(p.sync_len) + 2) {
    ++p.missed;
    return;
  }
  sync_tone_.Make(std::span(wide_).subspan(static_cast<std::size_t>(from - base_), static_cast<std::size_t>(to - from)), from,
                  kSyncHz + p.offset);
  double best = -1, best_at = -1;
  for (double at = std::ceil(expected - window); at <= expected + window; at += 1) {
    const double e = sync_tone_.Edge(at, p.sync_len, Samples(kAfterSyncMs));
    if (e > best) {
      best = e;
      best_at = at;
    }
  }
  // The signal's share of the power in the sync's middle, where the line
  // puts it once it is known (a faded sync is not found, but measured),
  // less what noise alone gives over so few samples.
  {
    const double end_at = p.fit.count() >= kLinesForQuality ? expected : best_at;
    const double margin = std::min(Samples(1), p.sync_len / 4);
    const double n = p.sync_len - 2 * margin;
    const double noise_share = 1 / std::max(1.0, n * kWideBandHz / kRate);
    const double share = sync_tone_.Share(end_at - p.sync_len + margin, end_at - margin);
    p.quality[static_cast<std::size_t>(line)] = std::clamp((share - noise_share) / (1 - noise_share), 0.0, 1.0);
  }
  if (best < kSyncFound) {
    ++p.missed;
    return;
  }
  const double sync_from = best_at - p.sync_len;
  // The edge to a fraction of a sample in a clear signal: where the track
  // rises through the middle between sync and porch.
  if (best > kClearSync) {
    const float middle = static_cast<float>((kSyncHz + kBlackHz) / 2 + p.Tuning());
    for (double at = best_at - 3; at < best_at + 3; at += 1) {
      const auto i = static_cast<std::size_t>(at - static_cast<double>(base_));
      if (i + 1 >= hz_.size()) break;
      if (hz_[i] < middle && hz_[i + 1] >= middle) {
        best_at = at + (middle - hz_[i]) / (hz_[i + 1] - hz_[i]);
        break;
      }
    }
  }
  p.fit.Add(line, best_at);
  p.missed = 0;
  // A clear sync on the line tells the tuning error, from its middle.
  if (best > kClearSync && std::abs(best_at - p.fit.At(line)) <= Samples(kFitToleranceMs)) {
    const double margin = std::min(Samples(1), p.sync_len / 4);
    const auto a = static_cast<std::int64_t>(sync_from + margin) - base_;
    const auto n = static_cast<std::int64_t>(p.sync_len - 2 * margin);
    if (a < 0 || a + n > static_cast<std::int64_t>(wide_.size())) return;
    const double hz = PeakHz(std::span(wide_).subspan(static_cast<std::size_t>(a), static_cast<std::size_t>(n)), kSyncHz + p.offset, 60, Samples(40));
    if (std::abs(hz - kSyncHz - p.offset) < 60) p.FollowOffset(hz - kSyncHz, best);
  }
}

void Demodulator::EmitLine(int line) {
  const Picture& p = *picture_;
  const double start = p.LineStart(line);
  const double scale = p.Scale();
  line_.clear();
  for (int s = 0; s < p.layout.segment_count; ++s) {
    const StreamSegment& seg = p.layout.segments[static_cast<std::size_t>(s)];
    const double from = start + p.scan_from[static_cast<std::size_t>(s)] * scale;
    const double len = p.scan_len[static_cast<std::size_t>(s)] * scale;
    const double pixel = len / kFrameWidth;
    const double guard = Samples(kBoxGuardMs) * scale;
    for (int k = 0; k < seg.samples; ++k) {
      // A sample past the line's last pixel repeats that pixel.
      const int x0 = std::min(k * seg.pixels_per_sample, kFrameWidth - 1);
      const int x1 = std::min(x0 + seg.pixels_per_sample, kFrameWidth);
      // The porch or separator next to a scan blends into its first and
      // last pixels; they are read a little inside.
      const double shift = std::max(0.0, guard - x0 * pixel) + std::min(0.0, len - guard - x1 * pixel);
      const double hz = PixelHz(from + x0 * pixel + shift, from + x1 * pixel + shift);
      const long value = std::lround((hz - kBlackHz) * 255 / (kWhiteHz - kBlackHz));
      line_.push_back(StreamSample(static_cast<int>(std::clamp(value, 0L, 255L))));
    }
  }
  listener_.Line(line, line_, p.LineStart(line + 1) / kRate);
}

void Demodulator::EmitRows(int line) {
  const Picture& p = *picture_;
  const ModeTiming& t = p.timing;
  const double start = p.LineStart(line);
  const double scale = p.Scale();
  // Robot 36 keeps the luminance of a pair's first row until its second
  // line has brought the other colour difference.
  const bool pairs = p.pairs;
  int parity = line % 2;
  for (int i = 0; i < t.part_count; ++i) {
    const LinePart& part = t.parts[static_cast<std::size_t>(i)];
    const double from = start + p.part_from[static_cast<std::size_t>(i)] * scale;
    const double len = p.part_len[static_cast<std::size_t>(i)] * scale;
    if (part.content == kTone) {
      // An alternating separator tells which colour difference follows,
      // whatever the line count says.
      if (part.odd_content != kAsEvenLines) {
        const double hz = PixelHz(from + len / 4, from + len * 3 / 4);
        parity = std::abs(hz - part.odd_hz) < std::abs(hz - part.hz) ? 1 : 0;
      }
      continue;
    }
    const int content = part.ContentOn(parity);
    std::vector<float>& values = content == kLuma         ? luma_[pairs ? static_cast<std::size_t>(line % 2) : 0]
                                 : content == kLumaSecond ? luma_[1]
                                 : content == kRedDiff    ? red_diff_
                                                          : blue_diff_;
    // The track's filter blends the tone next to a scan into its first and
    // last 1.5 ms; pixels there take the nearest value clear of it. The
    // colour differences, which the eye resolves less finely, are averaged
    // over 1 ms at least: less noise in red and blue, which they enter
    // amplified.
    const double pixel = len / t.width;
    const double guard = std::min(Samples(kScanGuardMs) * scale, len / 4);
    const bool chroma = content == kRedDiff || content == kBlueDiff;
    const double half = (chroma ? std::max(pixel, Samples(kChromaSpanMs) * scale) : pixel) / 2;
    for (int x = 0; x < t.width; ++x) {
      const double centre = std::clamp(from + (x + 0.5) * pixel, from + guard + half, from + len - guard - half);
      values[static_cast<std::size_t>(x)] = ValueOf(PixelHz(centre - half, centre + half));
    }
  }
  if (pairs && line % 2 == 0) return;
  DeliverRows(pairs ? line - 1 : line * t.rows_per_line, pairs ? 2 : t.rows_per_line, p.LineStart(line + 1) / kRate);
}

// Rows from the luminance kept and the colour differences.
void Demodulator::DeliverRows(int first, int count, double at) {
  const ModeTiming& t = picture_->timing;
  rows_.clear();
  for (int r = 0; r < count; ++r) {
    const std::vector<float>& luma = luma_[static_cast<std::size_t>(r)];
    for (std::size_t x = 0; x < static_cast<std::size_t>(t.width); ++x) {
      const std::array<double, 3> rgb = RgbOf({luma[x], red_diff_[x], blue_diff_[x]});
      for (int c = 2; c >= 0; --c) {
        rows_.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(rgb[static_cast<std::size_t>(c)]), 0L, 255L)));
      }
    }
  }
  listener_.Rows(first, count, rows_, at);
}

// Syncs are sought one line ahead of the lines made, no further, so that a
// line comes out the same whether the audio came at once or block by
// block: the fit, the tuning error and the span it is made with depend on
// the syncs up to the next line's only.
void Demodulator::Receive(bool finishing) {
  Picture& p = *picture_;
  const double after = Samples(kAfterSyncMs) + 1;
  const double available = static_cast<double>(end());
  for (;;) {
    if (p.next_sync < p.timing.lines && p.next_sync <= p.next_line + 1 &&
        p.fit.At(p.next_sync) + p.Window() + after < available) {
      FindSync(p.next_sync++);
      continue;
    }
    if (p.next_line == p.timing.lines) break;
    const int n = p.next_line;
    const double line_end = p.LineStart(n + 1);
    if (line_end >= available) break;
    // A line waits for its own sync and the next to be sought.
    if (!finishing && p.next_sync <= std::min(n + 1, p.timing.lines - 1)) break;
    // The weaker the syncs around the line, the longer its pixels are
    // averaged: a fade lasts a line or two.
    double quality = 0;
    int counted = 0;
    for (int i = std::max(0, n - 1); i <= n + 1 && i < p.next_sync; ++i, ++counted) quality += p.quality[static_cast<std::size_t>(i)];
    quality /= std::max(1, counted);
    p.span = Samples(SpanMsFor(SnrOfQuality(quality)));
    const double track_end = line_end + p.span + Samples(2);
    if (!finishing && track_end >= available) break;
    figures_.sync_quality = quality;
    figures_.snr_db = SnrOfQuality(quality);
    ExtendPixelTrack(track_end);
    if (IsBoxMode(p.mode)) {
      EmitLine(p.next_line++);
    } else {
      EmitRows(p.next_line++);
    }
  }
  const bool lost = p.missed >= kLostLines && p.missed * p.nominal >= Samples(kLostMs);
  if (finishing || lost || p.next_line == p.timing.lines) EndPicture();
}

void Demodulator::EndPicture() {
  const int lines = picture_->next_line;
  offset_hz_ = picture_->offset;
  // A Robot 36 picture cut after the first line of a pair: that row with
  // the colour difference it brought and the other one of the pair before.
  if (!IsBoxMode(picture_->mode) && picture_->pairs && lines % 2 == 1) {
    DeliverRows(lines - 1, 1, picture_->LineStart(lines) / kRate);
  }
  // Searching goes on from the end of what was taken.
  edge_next_ = std::max<std::int64_t>(edge_next_, static_cast<std::int64_t>(picture_->LineStart(lines)));
  picture_.reset();
  listener_.PictureEnd(lines);
}

void Demodulator::Trim() {
  std::int64_t keep = std::min(vis_next_ - static_cast<std::int64_t>(Samples(kLeaderSpanMs + kLeaderGapMs)) - 1,
                               edge_next_ - static_cast<std::int64_t>(Samples(kRunLookbackMs)));
  if (picture_) keep = std::min(keep, static_cast<std::int64_t>(picture_->LineStart(picture_->next_line)) - 1);
  const std::int64_t drop = keep - base_;
  if (drop < kTrimSlack) return;
  const auto n = static_cast<std::ptrdiff_t>(drop);
  hz_.erase(hz_.begin(), hz_.begin() + n);
  baseband_.erase(baseband_.begin(), baseband_.begin() + n);
  wide_.erase(wide_.begin(), wide_.begin() + n);
  sum_power_.erase(sum_power_.begin(), sum_power_.begin() + n);
  sum_lag_.erase(sum_lag_.begin(), sum_lag_.begin() + n);
  sum_coherent_.erase(sum_coherent_.begin(), sum_coherent_.begin() + n);
  base_ = keep;
  if (pixel_base_ < keep) {
    const auto pixels = static_cast<std::ptrdiff_t>(std::min<std::int64_t>(keep - pixel_base_, static_cast<std::int64_t>(sum_pixel_.size()) - 1));
    sum_pixel_.erase(sum_pixel_.begin(), sum_pixel_.begin() + pixels);
    sum_pixel_lag_.erase(sum_pixel_lag_.begin(), sum_pixel_lag_.begin() + pixels);
    pixel_base_ += pixels;
  }
}

}  // namespace korva::sstv
