#include "sstv/receive_layout.h"

#include <algorithm>

namespace korva::sstv {

namespace {
constexpr int kMaxLinePixels = 1023;  // the receiving side drops samples from here on
}  // namespace

int ReceiveLayout::samples() const {
  int n = 0;
  for (int i = 0; i < segment_count; ++i) n += segments[static_cast<std::size_t>(i)].samples;
  return n;
}

ReceiveLayout ReceiveLayoutOf(const ModeParameters& mode) {
  ReceiveLayout layout;
  const bool twice = mode.ModeFlags & kSampleTwoPixels;
  if (mode.ModeFlags & kBlackWhite) {
    const int step = twice ? 2 : 1;
    layout.segments[0] = {kGrey, kFrameWidth / step, step};
    layout.segment_count = 1;
    return layout;
  }
  // A segment ends where the receiving side switches component; the middle
  // one is at half resolution only where every sample covers two pixels.
  const bool outer_half = mode.ModeFlags & kOuterSegmentsHalf;
  const int outer = 1 + (outer_half ? 1 : 0) + (twice ? 1 : 0);
  const int middle = 1 + (twice ? 1 : 0);
  const int first = (mode.SegmentEnd1 + outer - 1) / outer;
  const int components[3] = {mode.FirstComponent, mode.SecondComponent, mode.ThirdComponent};
  const int steps[3] = {outer, middle, outer};
  const int counts[3] = {first, (mode.SegmentEnd2 - mode.SegmentEnd1 + middle - 1) / middle, first};
  int covered = 0;
  for (int i = 0; i < 3; ++i) {
    const int n = std::clamp((kMaxLinePixels - covered + steps[i] - 1) / steps[i], 0, counts[i]);
    layout.segments[static_cast<std::size_t>(i)] = {components[i], n, steps[i]};
    covered += n * steps[i];
  }
  layout.segment_count = 3;
  return layout;
}

}  // namespace korva::sstv
