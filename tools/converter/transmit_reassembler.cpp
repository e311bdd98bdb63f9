#include "tools/converter/transmit_reassembler.h"

#include <algorithm>

namespace korva::sim {

namespace {
constexpr int kLastLinePosition = 1025;  // the position counter of a line runs to here
constexpr int kLastSampleByte = 1024;
}  // namespace

std::vector<int> TransmittedLines(const ModeParameters& mode) {
  std::vector<int> lines{0};
  const int step = (mode.ModeFlags & kLineTwoLines) ? 2 : 1;
  for (int line = 1; line < kFrameHeight; line += step) lines.push_back(line);
  return lines;
}

TransmitReassembler::TransmitReassembler(const ModeParameters& mode) : mode_(mode), order_(TransmittedLines(mode)) {}

void TransmitReassembler::Put(int x, int line, int component, std::uint8_t value, bool two) {
  for (int i = 0; i < (two ? 2 : 1); ++i) {
    if (x + i >= kFrameWidth) return;
    if (component < 0) {
      for (int c = 0; c < 3; ++c) frame_.at(x + i, line, c) = value;
    } else {
      frame_.at(x + i, line, component) = value;
    }
  }
}

void TransmitReassembler::AddLine(std::span<const std::uint8_t> samples) {
  if (complete()) return;
  const int line = order_[lines_++];
  const bool twice = mode_.ModeFlags & kSampleTwoPixels;
  const std::size_t usable = std::min<std::size_t>(samples.size(), kLastSampleByte);
  if (mode_.ModeFlags & kBlackWhite) {
    const int step = twice ? 2 : 1;
    for (std::size_t k = 0; k < usable; ++k) Put(static_cast<int>(k) * step, line, -1, samples[k], twice);
  } else {
    const bool outer_half = twice || (mode_.ModeFlags & kOuterSegmentsHalf);
    const int ends[3] = {mode_.SegmentEnd1, mode_.SegmentEnd2, kLastLinePosition};
    const int components[3] = {mode_.FirstComponent, mode_.SecondComponent, mode_.ThirdComponent};
    int position = 1;
    std::size_t k = 0;
    for (int seg = 0; seg < 3; ++seg) {
      const bool half = seg == 1 ? twice : outer_half;
      const int step = half ? 2 : 1;
      for (int x = 0; position <= ends[seg] && k < usable; x += step, position += step) {
        Put(x, line, std::clamp(components[seg], 0, 2), samples[k++], half);
      }
    }
  }
  // A line that stands for two fills the picture line it skipped as well.
  if ((mode_.ModeFlags & kLineTwoLines) && line >= 3) {
    for (int x = 0; x < kFrameWidth; ++x) {
      for (int c = 0; c < 3; ++c) frame_.at(x, line - 1, c) = frame_.at(x, line, c);
    }
  }
}

}  // namespace korva::sim
