#include "tools/converter/receive_stream.h"

#include <algorithm>

#include "sstv/modulator.h"
#include "sstv/receive_layout.h"

namespace korva::sim {

Bytes LineSamples(const Frame& frame, int line, const ModeParameters& mode) {
  Bytes out;
  const sstv::ReceiveLayout layout = sstv::ReceiveLayoutOf(mode);
  for (int s = 0; s < layout.segment_count; ++s) {
    const sstv::StreamSegment& seg = layout.segments[static_cast<std::size_t>(s)];
    for (int k = 0; k < seg.samples; ++k) {
      // A sample past the last pixel repeats it.
      const int x = std::min(k * seg.pixels_per_sample, kFrameWidth - 1);
      out.push_back(sstv::StreamSample(sstv::FramePixel(frame.bytes, x, line, seg.content)));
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
