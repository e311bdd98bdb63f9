// The two loops of picture transfer that run per byte or per pixel:
//  - the transmit conversion of a whole frame (256 lines) in each mode, done
//    before the first line goes out;
//  - the receive byte loop (assembling lines and storing them into the
//    picture and its rolling frame) over a whole picture, in blocks of 500
//    bytes as the receive thread reads them. The link brings 5760 bytes a
//    second (57600 baud, ten bits a byte); bytes_per_second shows how far
//    the loop outruns it.
//
//   bench_transfer --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "picture/picture.h"
#include "transfer/receive_assembler.h"
#include "transfer/transmit_conversion.h"

namespace {

using namespace korva;

std::vector<BYTE> RandomCopy() {
  std::vector<BYTE> copy(kFrameCopyBytes);
  std::mt19937 random(3);
  for (BYTE& b : copy) b = static_cast<BYTE>(random());
  return copy;
}

void BM_TransmitConversion(benchmark::State& state) {
  const ModeParameters& mode = kModes[state.range(0)].params;
  const std::vector<BYTE> copy = RandomCopy();
  std::vector<BYTE> stream(static_cast<std::size_t>(kStreamLines) * kStreamLineBytes);
  for (auto _ : state) {
    ConvertFrame(copy.data(), mode, stream.data());
    benchmark::DoNotOptimize(stream.data());
  }
  state.SetLabel(kModes[state.range(0)].menu_text);
  state.SetItemsProcessed(state.iterations() * kStreamLines);  // lines
}
BENCHMARK(BM_TransmitConversion)->DenseRange(0, kModeCount - 1);

// A received picture as the converter sends it: the start, then each line's
// samples closed by its mark. The samples of a transmitted line serve.
std::vector<BYTE> ReceivedPicture(int modeIndex) {
  const ModeParameters& mode = kModes[modeIndex].params;
  const std::vector<BYTE> copy = RandomCopy();
  const std::vector<BYTE> lines = ConvertFrame(copy.data(), mode);
  std::vector<BYTE> stream{kPictureStart};
  const int step = (mode.ModeFlags & kLineTwoLines) ? 2 : 1;
  for (int line = 0; line < kStreamLines; line += step) {
    const BYTE* samples = lines.data() + static_cast<std::size_t>(line) * kStreamLineBytes + 1;
    stream.insert(stream.end(), samples, samples + mode.LineBytes - 1);
    stream.push_back(kLineMark);
  }
  return stream;
}

void BM_ReceiveLoop(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  SetModeParameters(kModes[mode].params);
  MinLines = 180;
  const std::vector<BYTE> stream = ReceivedPicture(mode);
  CPicture picture;
  picture.CreateRollingFrame();
  PictureLineSink sink(picture);
  for (auto _ : state) {
    ReceiveAssembler assembler(sink);
    RxLine = 0;
    for (std::size_t at = 0; at < stream.size(); at += 500) {
      const std::size_t n = std::min<std::size_t>(500, stream.size() - at);
      benchmark::DoNotOptimize(assembler.Take(std::span(stream.data() + at, n)));
    }
  }
  state.SetLabel(kModes[mode].menu_text);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceiveLoop)->DenseRange(0, kModeCount - 1);

}  // namespace

BENCHMARK_MAIN();
