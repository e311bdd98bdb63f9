#include "sstv/demodulator.h"

#include <algorithm>
#include <cmath>

#include "converter/modes.h"
#include "sstv/colour_difference.h"

namespace korva::sstv {

namespace {

constexpr double kRate = FrequencyTracker::kRate;
constexpr double Samples(double ms) { return ms * kRate / 1000; }

// Frequencies are clipped before they are averaged, so that a click of the
// discriminator in noise moves a mean only a little: to the range of all
// tones for syncs and VIS, to just around black and white for pixels.
constexpr float kLowestHz = 1000, kHighestHz = 2600;
constexpr float kPixelLowHz = 1450, kPixelHighHz = 2350;

// The sync indicator: 1 at the sync tone and below, 0 from the porch up.
constexpr float SyncLevel(float hz) { return std::clamp((1400.0f - hz) / 200.0f, 0.0f, 1.0f); }

// VIS detection: the leader before the start bit, the bits' tolerances.
constexpr double kLeaderLookMs = 80, kLeaderGapMs = 5;
constexpr double kBitEdgeMs = 3;           // left out at both ends of a bit
constexpr double kVisRefineMs = 8;         // the start bit's edge is sought this far on
constexpr double kSyncToleranceHz = 70;    // start and stop bit around 1200 Hz
constexpr double kLeaderToleranceHz = 100;
constexpr double kBitClearHz = 40;         // a data bit this far from 1200 Hz at least

// Line syncs.
constexpr double kAfterSyncMs = 2;      // the tone after a sync's end that must be no sync
constexpr double kSyncFound = 0.5;      // edge score of a sync
constexpr double kRunSyncFound = 0.6;   // edge score of a sync in a run that starts a picture
constexpr int kRunLength = 4;           // syncs in a row that start a picture in a forced mode
constexpr double kFitToleranceMs = 1.0;
constexpr double kFirstSyncWindowMs = 15;
constexpr double kFirstSyncSlackMs = 5;  // beyond a sync's length, for senders that leave the first one out
constexpr double kScanGuardMs = 1.5;      // Robot and PD: how far the track blends a scan with the next tone
constexpr double kChromaSpanMs = 1.0;     // Robot and PD: the least stretch a colour difference is averaged over
constexpr int kLostLines = 8;           // syncs missed in a row that end a picture ...
constexpr double kLostMs = 4000;        // ... when they span this long at least

constexpr std::int64_t kTrimSlack = 1 << 16;

// The value 0..255 of a frequency of the picture range, unrounded.
float ValueOf(double hz) { return static_cast<float>((hz - kBlackHz) * 255 / (kWhiteHz - kBlackHz)); }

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

  Picture(int m, double first_sync_end, double correction)
      : mode(m),
        timing(TimingOf(m)),
        layout(IsBoxMode(m) ? ReceiveLayoutOf(kModes[static_cast<std::size_t>(m)].params) : ReceiveLayout{}),
        nominal(Samples(timing.line_ms)),
        sync_len(0),
        sync_end(Samples(timing.sync_end_ms)),
        window(std::clamp(nominal * 0.01, Samples(3), Samples(10))),
        fit(first_sync_end, nominal * (1 + correction), Samples(kFitToleranceMs)),
        pairs(timing.rows_per_line == 1 && timing.chroma_rows == 2) {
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
    return fit.count() == 0 ? std::max({window, Samples(kFirstSyncWindowMs), sync_len + Samples(kFirstSyncSlackMs)})
                            : window;
  }

  // Where line n starts, and the stretch factor of the real line against the published one.
  double Scale() const { return fit.period() / nominal; }
  double LineStart(int n) const { return fit.At(n) - sync_end * Scale(); }
};

Demodulator::Demodulator(int sample_rate, Listener& listener) : listener_(listener), tracker_(sample_rate) {}

Demodulator::~Demodulator() = default;

// The mean of a running sum between fractional positions.
double Demodulator::Mean(const std::vector<double>& sums, double from, double to) const {
  auto at = [&](double x) {
    const double rel = std::clamp(x - static_cast<double>(base_), 0.0, static_cast<double>(hz_.size()));
    const std::size_t i = static_cast<std::size_t>(rel);
    const double frac = rel - static_cast<double>(i);
    return sums[i] + (i < hz_.size() ? frac * (sums[i + 1] - sums[i]) : 0);
  };
  return to > from ? (at(to) - at(from)) / (to - from) : 0;
}

double Demodulator::MeanSync(double from, double to) const {
  const auto at = [&](double x) {
    const double rel = std::clamp(x - static_cast<double>(base_), 0.0, static_cast<double>(hz_.size()));
    return sum_sync_[static_cast<std::size_t>(std::lround(rel))];
  };
  const double n = std::round(to) - std::round(from);
  return n > 0 ? (at(to) - at(from)) / n : 0;
}

// How much `at` looks like the end of a sync: sync tone before it, none after.
double Demodulator::SyncEdge(double at, double sync_len) const {
  return MeanSync(at - sync_len, at) - MeanSync(at, at + Samples(kAfterSyncMs));
}

void Demodulator::Feed(std::span<const float> samples) {
  const std::size_t old = hz_.size();
  pixel_hz_.clear();
  tracker_.Process(samples, hz_, pixel_hz_);
  sum_hz_.resize(hz_.size() + 1);
  sum_sync_.resize(hz_.size() + 1);
  sum_pixel_.resize(hz_.size() + 1);
  for (std::size_t i = old; i < hz_.size(); ++i) {
    hz_[i] = std::clamp(hz_[i], kLowestHz, kHighestHz);
    sum_hz_[i + 1] = sum_hz_[i] + hz_[i];
    sum_pixel_[i + 1] = sum_pixel_[i] + std::clamp(pixel_hz_[i - old], kPixelLowHz, kPixelHighHz);
    sum_sync_[i + 1] = sum_sync_[i] + SyncLevel(hz_[i]);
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

void Demodulator::Search() {
  const std::int64_t vis_span = static_cast<std::int64_t>(Samples(kVisBits * kVisBitMs + kVisRefineMs)) + 1;
  const std::int64_t lookback = static_cast<std::int64_t>(Samples(kLeaderLookMs));
  vis_next_ = std::max(vis_next_, base_ + lookback);
  for (; vis_next_ + vis_span < end(); ++vis_next_) {
    if (TryVis(vis_next_)) return;
  }
  // Without a forced mode no run of syncs is sought: nothing to keep for it.
  if (!forced_) edge_next_ = end();
  if (forced_ && !picture_) {
    const std::int64_t after = static_cast<std::int64_t>(Samples(kAfterSyncMs)) + 1;
    edge_next_ = std::max(edge_next_, base_ + static_cast<std::int64_t>(Samples(30)));
    for (; edge_next_ + after < end() && !picture_; ++edge_next_) TrySyncRun(edge_next_);
  }
}

bool Demodulator::TryVis(std::int64_t start) {
  const double bit = Samples(kVisBitMs), edge = Samples(kBitEdgeMs);
  auto bit_hz = [&](double at, int i) { return Mean(sum_hz_, at + i * bit + edge, at + (i + 1) * bit - edge); };
  auto near = [](double hz, double target, double tolerance) { return std::abs(hz - target) <= tolerance; };
  const double s = static_cast<double>(start);
  if (!near(bit_hz(s, 0), kSyncHz, kSyncToleranceHz) || !near(bit_hz(s, kVisBits - 1), kSyncHz, kSyncToleranceHz) ||
      !near(Mean(sum_hz_, s - Samples(kLeaderLookMs), s - Samples(kLeaderGapMs)), kLeaderHz, kLeaderToleranceHz)) {
    return false;
  }
  // The start bit's edge: where the bits fit their tones best.
  double best_at = s, best_error = 1e300;
  for (double at = s; at <= s + Samples(kVisRefineMs); at += 1) {
    double error = 0;
    for (int i = 0; i < kVisBits; ++i) {
      const double hz = bit_hz(at, i);
      const double target = (i == 0 || i == kVisBits - 1)
                                ? kSyncHz
                                : (std::abs(hz - kVisOneHz) < std::abs(hz - kVisZeroHz) ? kVisOneHz : kVisZeroHz);
      error += (hz - target) * (hz - target);
    }
    if (error < best_error) {
      best_error = error;
      best_at = at;
    }
  }
  int code = 0, ones = 0;
  for (int i = 1; i <= 8; ++i) {
    const double hz = bit_hz(best_at, i);
    if (std::abs(hz - kSyncHz) < kBitClearHz) return false;
    const bool one = hz < kSyncHz;
    ones += one;
    if (one && i <= 7) code |= 1 << (i - 1);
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
  Start(mode, vis_mode, vis_end + Samples(timing.frame_pulse_ms + timing.sync_end_ms));
  return true;
}

void Demodulator::TrySyncRun(std::int64_t at) {
  const ModeTiming& timing = TimingOf(*forced_);
  double sync_ms = 0;
  for (int p = 0; p < timing.part_count; ++p) {
    const LinePart& part = timing.parts[static_cast<std::size_t>(p)];
    if (part.content == kTone && part.hz == kSyncHz) sync_ms = part.ms;
  }
  const double e = SyncEdge(static_cast<double>(at), Samples(sync_ms));
  if (e > kRunSyncFound) {
    if (candidate_at_ < 0 || e > candidate_best_) {
      candidate_best_ = e;
      candidate_at_ = static_cast<double>(at);
    }
    return;
  }
  if (candidate_at_ < 0) return;
  const double c = candidate_at_;
  candidate_at_ = -1;
  const double period = Samples(timing.line_ms) * (1 + correction_);
  std::erase_if(sync_candidates_, [&](double x) { return x < c - kRunLength * period - period / 2; });
  sync_candidates_.push_back(c);
  const double tolerance = std::max(Samples(kFitToleranceMs), period * 0.002);
  double first = c;
  for (int k = 1; k < kRunLength; ++k) {
    const double want = c - k * period;
    const auto hit = std::find_if(sync_candidates_.begin(), sync_candidates_.end(),
                                  [&](double x) { return std::abs(x - want) <= tolerance; });
    if (hit == sync_candidates_.end()) return;
    first = *hit;
  }
  sync_candidates_.clear();
  Start(*forced_, -1, first);
}

void Demodulator::Start(int mode, int vis, double first_sync_end) {
  picture_ = std::make_unique<Picture>(mode, first_sync_end, correction_);
  if (!IsBoxMode(mode)) {
    // Grey until a line brings the colour differences.
    const auto width = static_cast<std::size_t>(picture_->timing.width);
    for (auto& row : luma_) row.assign(width, 128.0f);
    red_diff_.assign(width, 128.0f);
    blue_diff_.assign(width, 128.0f);
  }
  listener_.PictureStart(mode, vis, picture_->LineStart(0) / kRate);
}

void Demodulator::FindSync(int line) {
  Picture& p = *picture_;
  const double expected = p.fit.At(line);
  const double window = p.Window();
  double best = kSyncFound, best_at = -1;
  for (double at = std::ceil(expected - window); at <= expected + window; at += 1) {
    const double e = SyncEdge(at, p.sync_len);
    if (e > best) {
      best = e;
      best_at = at;
    }
  }
  if (best_at < 0) {
    ++p.missed;
    return;
  }
  // The edge to a fraction of a sample: where the track rises through the
  // middle between sync and porch.
  constexpr float kMiddle = (kSyncHz + kBlackHz) / 2;
  for (double at = best_at - 3; at < best_at + 3; at += 1) {
    const auto i = static_cast<std::size_t>(at - static_cast<double>(base_));
    if (i + 1 >= hz_.size()) break;
    if (hz_[i] < kMiddle && hz_[i + 1] >= kMiddle) {
      best_at = at + (kMiddle - hz_[i]) / (hz_[i + 1] - hz_[i]);
      break;
    }
  }
  p.fit.Add(line, best_at);
  p.missed = 0;
}

void Demodulator::EmitLine(int line) {
  const Picture& p = *picture_;
  const double start = p.LineStart(line);
  const double scale = p.Scale();
  line_.clear();
  for (int s = 0; s < p.layout.segment_count; ++s) {
    const StreamSegment& seg = p.layout.segments[static_cast<std::size_t>(s)];
    const double from = start + p.scan_from[static_cast<std::size_t>(s)] * scale;
    const double pixel = p.scan_len[static_cast<std::size_t>(s)] * scale / kFrameWidth;
    for (int k = 0; k < seg.samples; ++k) {
      // A sample past the line's last pixel repeats that pixel.
      const int x0 = std::min(k * seg.pixels_per_sample, kFrameWidth - 1);
      const int x1 = std::min(x0 + seg.pixels_per_sample, kFrameWidth);
      const double hz = Mean(sum_pixel_, from + x0 * pixel, from + x1 * pixel);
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
        const double hz = Mean(sum_pixel_, from + len / 4, from + len * 3 / 4);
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
      values[static_cast<std::size_t>(x)] = ValueOf(Mean(sum_pixel_, centre - half, centre + half));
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

void Demodulator::Receive(bool finishing) {
  Picture& p = *picture_;
  const double after = Samples(kAfterSyncMs) + 1;
  while (p.next_sync < p.timing.lines && p.fit.At(p.next_sync) + p.Window() + after < static_cast<double>(end())) {
    FindSync(p.next_sync++);
  }
  while (p.next_line < p.timing.lines) {
    const double line_end = p.LineStart(p.next_line + 1);
    if (line_end >= static_cast<double>(end())) break;
    // A line waits for its own sync to be sought, which places it.
    if (!finishing && p.next_sync <= p.next_line && p.next_sync < p.timing.lines) break;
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
  std::int64_t keep = std::min(vis_next_ - static_cast<std::int64_t>(Samples(kLeaderLookMs)) - 1,
                               edge_next_ - static_cast<std::int64_t>(Samples(30)));
  if (picture_) keep = std::min(keep, static_cast<std::int64_t>(picture_->LineStart(picture_->next_line)) - 1);
  const std::int64_t drop = keep - base_;
  if (drop < kTrimSlack) return;
  const auto n = static_cast<std::ptrdiff_t>(drop);
  hz_.erase(hz_.begin(), hz_.begin() + n);
  sum_hz_.erase(sum_hz_.begin(), sum_hz_.begin() + n);
  sum_sync_.erase(sum_sync_.begin(), sum_sync_.begin() + n);
  sum_pixel_.erase(sum_pixel_.begin(), sum_pixel_.begin() + n);
  base_ = keep;
}

}  // namespace korva::sstv
