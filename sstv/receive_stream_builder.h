// The demodulator's pictures as the converter's receive stream: the picture
// start FF, then every line's samples closed by the line mark 01. Each line
// mark carries the time in the audio where its line ended, so that the
// stream can be paced as the audio was. Pictures in modes the box does not
// have are left out.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sstv/demodulator.h"

namespace korva::sstv {

struct TimedBytes {
  std::vector<std::uint8_t> bytes;
  double at = 0;  // seconds into the audio when they are due
};

class ReceiveStreamBuilder final : public Demodulator::Listener {
 public:
  using Sink = std::function<void(TimedBytes)>;
  explicit ReceiveStreamBuilder(Sink sink) : sink_(std::move(sink)) {}

  void PictureStart(int mode, int vis, double at) override;
  void Line(int line, std::span<const std::uint8_t> samples, double at) override;
  void PictureEnd(int lines) override;

 private:
  Sink sink_;
};

// Demodulates a whole recording into one receive stream.
std::vector<std::uint8_t> DemodulateToStream(const std::vector<float>& samples, int rate,
                                             std::optional<int> forced_mode = std::nullopt,
                                             double clock_correction = 0);

}  // namespace korva::sstv
