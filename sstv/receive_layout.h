// The samples of one line in the converter's receive stream: up to three
// segments, each a run of samples of one component (or grey) in the mode's
// order and resolution. The count is what the program's receive side takes
// in full: a sample stands for one or two pixels of the 340-pixel line.
#pragma once

#include <array>

#include "converter/modes.h"
#include "sstv/mode_timing.h"

namespace korva::sstv {

struct StreamSegment {
  int content;            // kGrey or a colour component (0 blue, 1 green, 2 red)
  int samples;
  int pixels_per_sample;  // 1 or 2
};

struct ReceiveLayout {
  int segment_count = 0;
  std::array<StreamSegment, 3> segments{};
  int samples() const;
};

ReceiveLayout ReceiveLayoutOf(const ModeParameters& mode);

// A component value (or grey) as a stream sample: never the picture start
// FF nor the line mark 01.
inline constexpr std::uint8_t StreamSample(int value) {
  if (value >= kPictureStart) return kPictureStart - 1;
  if (value <= kLineMark) return value == kLineMark ? kLineMark + 1 : 0;
  return static_cast<std::uint8_t>(value);
}

}  // namespace korva::sstv
