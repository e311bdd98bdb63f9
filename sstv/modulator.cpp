#include "sstv/modulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sstv/colour_difference.h"
#include "sstv/fsk_id.h"

namespace korva::sstv {

int ComponentOf(const std::uint8_t* pixel, int c) {
  if (c != kGrey) return pixel[c];
  // The program's grey: green / 2 + red / 4 + blue / 4.
  return pixel[1] / 2 + pixel[2] / 4 + pixel[0] / 4;
}

int FramePixel(std::span<const std::uint8_t> frame, int x, int row, int c) {
  return ComponentOf(&frame[static_cast<std::size_t>((kFrameHeight - 1 - row) * kFrameRowBytes + x * 3)], c);
}

Modulator::Modulator(int mode, double sample_rate, float amplitude)
    : timing_(TimingOf(mode)), rate_(sample_rate), amplitude_(amplitude) {}

void Modulator::Until(double end_s, double hz, std::vector<float>& out) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  for (;;) {
    const double at = static_cast<double>(next_) / rate_;
    if (at > end_s) break;
    phase_ += kTwoPi * hz * (at - t_);
    t_ = at;
    out.push_back(amplitude_ * static_cast<float>(std::sin(phase_)));
    ++next_;
  }
  phase_ = std::fmod(phase_ + kTwoPi * hz * (end_s - t_), kTwoPi);
  t_ = end_s;
}

void Modulator::Header(std::vector<float>& out) {
  double at = 0;
  auto tone = [&](double ms, double hz) {
    at += ms / 1000;
    Until(at, hz, out);
  };
  if (timing_.vis) {
    const int code = *timing_.vis;
    tone(kLeaderMs, kLeaderHz);
    tone(kBreakMs, kSyncHz);
    tone(kLeaderMs, kLeaderHz);
    tone(kVisBitMs, kSyncHz);  // start bit
    int ones = 0;
    for (int bit = 0; bit < 7; ++bit) {
      const bool one = code & (1 << bit);
      ones += one;
      tone(kVisBitMs, one ? kVisOneHz : kVisZeroHz);
    }
    tone(kVisBitMs, ones % 2 ? kVisOneHz : kVisZeroHz);  // even parity
    tone(kVisBitMs, kSyncHz);                             // stop bit
  }
  tone(timing_.frame_pulse_ms, kSyncHz);
}

double Modulator::LineStart(int n) const {
  return (timing_.header_ms() + timing_.frame_pulse_ms + n * timing_.line_ms) / 1000;
}

// The rows of line n: its own, and for modes whose colour differences
// serve two rows, the whole pair (Robot 36 sends R-Y of a pair on its even
// line, B-Y on its odd one).
int Modulator::FirstRow(int n) const {
  const int row = n * timing_.rows_per_line;
  return timing_.chroma_rows == 2 ? row / 2 * 2 : row;
}

int Modulator::RowsRead() const { return std::max(timing_.rows_per_line, timing_.chroma_rows); }

int Modulator::LastRowRead(int n, int height) const {
  const int last = FirstRow(n) + RowsRead() - 1;
  return height == timing_.height ? last : LastSourceRow(height, timing_.height, last);
}

double Modulator::Value(int content, int x, int own) const {
  const std::size_t at = static_cast<std::size_t>(x) * 3;
  if (content <= kGrey) return ComponentOf(rows_[0] + at, content);
  auto luma_chroma = [&](int r) {
    const std::uint8_t* p = rows_[static_cast<std::size_t>(r)] + at;
    return LumaChromaOf(p[2], p[1], p[0]);
  };
  if (content == kLuma) return luma_chroma(own).y;
  if (content == kLumaSecond) return luma_chroma(own + 1).y;
  double sum = 0;
  for (int r = 0; r < timing_.chroma_rows; ++r) {
    const LumaChroma v = luma_chroma(r);
    sum += content == kRedDiff ? v.red_diff : v.blue_diff;
  }
  return sum / timing_.chroma_rows;
}

void Modulator::Line(int n, const PixelView& picture, std::vector<float>& out) {
  const double start = LineStart(n);
  const int first = FirstRow(n);
  const int count = RowsRead();
  rows_.clear();
  if (picture.width() == timing_.width && picture.height() == timing_.height) {
    for (int r = 0; r < count; ++r) rows_.push_back(picture.Row(first + r));
  } else {
    const std::size_t row_bytes = static_cast<std::size_t>(timing_.width) * 3;
    scaled_.resize(row_bytes * static_cast<std::size_t>(count));
    ScaleRows(picture, timing_.width, timing_.height, first, count, scaled_.data());
    for (int r = 0; r < count; ++r) rows_.push_back(scaled_.data() + row_bytes * static_cast<std::size_t>(r));
  }
  // Within the rows read, the one whose luminance line n sends.
  const int own = n * timing_.rows_per_line - first;
  double at_ms = 0;
  for (int p = 0; p < timing_.part_count; ++p) {
    const LinePart& part = timing_.parts[static_cast<std::size_t>(p)];
    const int content = part.ContentOn(n);
    const bool last = p + 1 == timing_.part_count;
    if (content == kTone) {
      at_ms = last ? timing_.line_ms : at_ms + part.ms;
      Until(start + at_ms / 1000, part.HzOn(n), out);
      continue;
    }
    const double scan_start = start + at_ms / 1000;
    at_ms = last ? timing_.line_ms : at_ms + part.ms;
    const double scan_s = (start + at_ms / 1000) - scan_start;
    for (int x = 0; x < timing_.width; ++x) {
      Until(scan_start + scan_s * (x + 1) / timing_.width, ValueHz(Value(content, x, own)), out);
    }
  }
}

std::vector<float> Modulator::Picture(const PixelView& picture) {
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(timing_.picture_ms() / 1000 * rate_) + 16);
  Header(out);
  for (int n = 0; n < timing_.lines; ++n) Line(n, picture, out);
  return out;
}

void Modulator::FskId(std::string_view call, std::vector<float>& out) {
  double at = t_;
  auto tone = [&](double ms, double hz) {
    at += ms / 1000;
    Until(at, hz, out);
  };
  tone(kFskIdLeaderMs, kFskIdLeaderHz);
  tone(kFskIdGuardMs, kFskIdZeroHz);
  for (const std::uint8_t symbol : FskIdSymbols(call)) {
    for (int bit = 0; bit < 6; ++bit) tone(kFskIdBitMs, (symbol >> bit) & 1 ? kFskIdOneHz : kFskIdZeroHz);
  }
  tone(kFskIdTailMs, kFskIdOneHz);
}

}  // namespace korva::sstv
