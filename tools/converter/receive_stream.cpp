#include "tools/converter/receive_stream.h"

#include <algorithm>

namespace korva::sim {

namespace {

constexpr int kMaxLineCount = 1023;  // the receiver drops samples from here on

std::uint8_t Sample(int value) {
  if (value >= kPictureStart) return kPictureStart - 1;
  if (value == kLineMark) return kLineMark + 1;
  return static_cast<std::uint8_t>(value);
}

std::uint8_t Component(const Frame& f, int x, int line, int c) { return f.at(std::min(x, kFrameWidth - 1), line, c); }

int Grey(const Frame& f, int x, int line) {
  return Component(f, x, line, 1) / 2 + Component(f, x, line, 2) / 4 + Component(f, x, line, 0) / 4;
}

}  // namespace

Bytes LineSamples(const Frame& frame, int line, const ModeParameters& mode) {
  Bytes out;
  const bool twice = mode.ModeFlags & kSampleTwoPixels;
  if (mode.ModeFlags & kBlackWhite) {
    for (int x = 0; x < kFrameWidth; x += twice ? 2 : 1) out.push_back(Sample(Grey(frame, x, line)));
    return out;
  }
  // Pixels each sample covers on the receiving side, per segment.
  const bool outer_half = mode.ModeFlags & kOuterSegmentsHalf;
  const int outer = 1 + (outer_half ? 1 : 0) + (twice ? 1 : 0);
  const int middle = 1 + (twice ? 1 : 0);
  const int components[3] = {mode.FirstComponent, mode.SecondComponent, mode.ThirdComponent};
  const int step[3] = {outer, middle, outer};
  const int first = (mode.SegmentEnd1 + outer - 1) / outer;
  const int counts[3] = {first, (mode.SegmentEnd2 - mode.SegmentEnd1 + middle - 1) / middle, first};
  int covered = 0;
  for (int seg = 0; seg < 3; ++seg) {
    for (int i = 0; i < counts[seg] && covered < kMaxLineCount; ++i, covered += step[seg]) {
      out.push_back(Sample(Component(frame, i * step[seg], line, components[seg])));
    }
  }
  return out;
}

std::vector<int> ReceivedLines(const ModeParameters& mode) {
  std::vector<int> lines;
  const int step = (mode.ModeFlags & kLineTwoLines) ? 2 : 1;
  for (int line = 0; line < kFrameHeight; line += step) lines.push_back(line);
  return lines;
}

Bytes PictureStart(const ReceiveFaults& faults, std::mt19937& random) {
  Bytes out;
  std::uniform_int_distribution<int> noise(0, kPictureStart - 1);
  for (int i = 0; i < faults.noise_bytes; ++i) out.push_back(static_cast<std::uint8_t>(noise(random)));
  if (!faults.lose_start) out.push_back(kPictureStart);
  return out;
}

Bytes PictureLines(const Frame& frame, const ModeParameters& mode, const ReceiveFaults& faults) {
  Bytes out;
  int n = 0;
  for (int line : ReceivedLines(mode)) {
    Bytes samples = LineSamples(frame, line, mode);
    if (faults.short_line_every > 0 && ++n % faults.short_line_every == 0) samples.resize(samples.size() / 2);
    out.insert(out.end(), samples.begin(), samples.end());
    out.push_back(kLineMark);
  }
  return out;
}

}  // namespace korva::sim
