// Rebuilds a transmitted picture from the lines the station program sends:
// each line's samples go back to the pixels and components they were taken
// from in the mode's layout.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "converter/modes.h"
#include "tools/converter/frame.h"

namespace korva::sim {

// The picture lines a mode transmits, in order: 0 to 255, or 0, 1, 3, 5 ...
// 255 in the modes whose lines stand for two picture lines.
std::vector<int> TransmittedLines(const ModeParameters& mode);

class TransmitReassembler {
 public:
  explicit TransmitReassembler(const ModeParameters& mode);

  // The samples of the n-th transmitted line (the bytes after its line mark,
  // filler included). Lines past the last are ignored.
  void AddLine(std::span<const std::uint8_t> samples);
  int lines() const { return lines_; }
  // The picture line the last transmitted line went to, -1 before the first.
  int last_line() const { return lines_ > 0 ? order_[static_cast<std::size_t>(lines_ - 1)] : -1; }
  bool complete() const { return lines_ >= static_cast<int>(order_.size()); }
  const Frame& frame() const { return frame_; }

 private:
  void Put(int x, int line, int component, std::uint8_t value, bool two);

  ModeParameters mode_;
  std::vector<int> order_;
  int lines_ = 0;
  Frame frame_;
};

}  // namespace korva::sim
