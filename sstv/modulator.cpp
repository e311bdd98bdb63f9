#include "sstv/modulator.h"

#include <cmath>
#include <numbers>

namespace korva::sstv {

int FramePixel(std::span<const std::uint8_t> frame, int x, int row, int c) {
  const std::size_t at = static_cast<std::size_t>((kFrameHeight - 1 - row) * kFrameRowBytes + x * 3);
  if (c != kGrey) return frame[at + static_cast<std::size_t>(c)];
  // The program's grey: green / 2 + red / 4 + blue / 4.
  return frame[at + 1] / 2 + frame[at + 2] / 4 + frame[at] / 4;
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

void Modulator::Line(int n, std::span<const std::uint8_t> frame, std::vector<float>& out) {
  const double start = LineStart(n);
  const int row = n * timing_.rows_per_line;
  double at_ms = 0;
  for (int p = 0; p < timing_.part_count; ++p) {
    const LinePart& part = timing_.parts[static_cast<std::size_t>(p)];
    const bool last = p + 1 == timing_.part_count;
    if (part.content == kTone) {
      at_ms = last ? timing_.line_ms : at_ms + part.ms;
      Until(start + at_ms / 1000, part.hz, out);
      continue;
    }
    const double scan_start = start + at_ms / 1000;
    at_ms = last ? timing_.line_ms : at_ms + part.ms;
    const double scan_s = (start + at_ms / 1000) - scan_start;
    for (int x = 0; x < kFrameWidth; ++x) {
      Until(scan_start + scan_s * (x + 1) / kFrameWidth, ValueHz(FramePixel(frame, x, row, part.content)), out);
    }
  }
}

std::vector<float> Modulator::Picture(std::span<const std::uint8_t> frame) {
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(timing_.picture_ms() / 1000 * rate_) + 16);
  Header(out);
  for (int n = 0; n < timing_.lines; ++n) Line(n, frame, out);
  return out;
}

}  // namespace korva::sstv
