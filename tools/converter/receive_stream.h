// The converter's receive stream for a picture: the picture-start byte FF,
// then each line's samples in the mode's component order and resolution,
// each line closed by the line mark 01. Samples avoid 01 and FF.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "converter/modes.h"
#include "tools/converter/frame.h"

namespace korva::sim {

using Bytes = std::vector<std::uint8_t>;

// Faults to put into the stream on request (tests of the receiving side).
struct ReceiveFaults {
  int noise_bytes = 0;          // random bytes before the picture start, line marks among them
  bool lose_start = false;      // leave the picture-start byte out
  int short_line_every = 0;     // every n-th line carries half its samples (0: none)
};

// The samples of picture line `line` in a mode, without the line mark.
Bytes LineSamples(const Frame& frame, int line, const ModeParameters& mode);

// The picture lines a mode sends: every line, or every second one in the
// modes whose lines stand for two picture lines.
std::vector<int> ReceivedLines(const ModeParameters& mode);

// What goes before the lines: noise and the picture start, as requested.
Bytes PictureStart(const ReceiveFaults& faults, std::mt19937& random);

// All lines of a picture, each closed by its line mark.
Bytes PictureLines(const Frame& frame, const ModeParameters& mode, const ReceiveFaults& faults);

}  // namespace korva::sim
