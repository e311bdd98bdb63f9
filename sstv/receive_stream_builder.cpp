#include "sstv/receive_stream_builder.h"

#include "converter/modes.h"

namespace korva::sstv {

// The box's stream carries only the box's modes.
void ReceiveStreamBuilder::PictureStart(int mode, int, double at) {
  if (IsBoxMode(mode)) sink_({{kPictureStart}, at});
}

void ReceiveStreamBuilder::Line(int, std::span<const std::uint8_t> samples, double at) {
  TimedBytes line{{samples.begin(), samples.end()}, at};
  line.bytes.push_back(kLineMark);
  sink_(std::move(line));
}

void ReceiveStreamBuilder::PictureEnd(int) {}

std::vector<std::uint8_t> DemodulateToStream(const std::vector<float>& samples, int rate,
                                             std::optional<int> forced_mode, double clock_correction) {
  std::vector<std::uint8_t> stream;
  ReceiveStreamBuilder builder([&](TimedBytes b) { stream.insert(stream.end(), b.bytes.begin(), b.bytes.end()); });
  Demodulator demodulator(rate, builder);
  demodulator.ForceMode(forced_mode);
  demodulator.SetClockCorrection(clock_correction);
  demodulator.Feed(samples);
  demodulator.Finish();
  return stream;
}

}  // namespace korva::sstv
