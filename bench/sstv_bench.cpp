// The SSTV modem's speed as a multiple of real time (seconds of audio made
// or taken per second of one core, counter "x_real_time"):
//  - encoding a picture to samples, and to a WAV file;
//  - decoding a recording into the receive stream (the box's modes) or into
//    rows of pixels (Robot, PD), at 11025 and 48000 Hz;
//  - the FSK ID detector listening to the same recordings (a picture and
//    its ID), beside the demodulator;
//  - the floor: sox writing the same length of a plain tone to a WAV file;
//  - live reception as the converter runs it: captured blocks of 1024
//    samples at 48 kHz into the demodulator and the receive stream, with
//    "cpu_percent" of one core per second of audio, and the latency from the
//    end of a line's audio to its line mark (median and worst, counted from
//    the block that brought the line's last sample).
//
//   bench_sstv --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "converter/modes.h"
#include "sstv/audio_file.h"
#include "sstv/demodulator.h"
#include "sstv/fsk_id.h"
#include "sstv/modulator.h"
#include "sstv/receive_stream_builder.h"

namespace {

using namespace korva::sstv;

std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> frame(kFrameBytes);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    frame[i] = static_cast<std::uint8_t>(128 + 100 * std::sin(static_cast<double>(i) * 0.001));
  }
  return frame;
}

std::string TempWav() { return "/tmp/korva-bench-" + std::to_string(::getpid()) + ".wav"; }

void RealTime(benchmark::State& state, double audio_seconds) {
  state.counters["x_real_time"] =
      benchmark::Counter(audio_seconds, benchmark::Counter::kIsIterationInvariantRate);
}

// Argument pairs: mode, sample rate.
void BM_Encode(benchmark::State& state) {
  const auto frame = Picture();
  const int mode = static_cast<int>(state.range(0));
  const int rate = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(Modulator(mode, rate).Picture(frame));
  RealTime(state, TimingOf(mode).picture_ms() / 1000);
}

void BM_EncodeToWav(benchmark::State& state) {
  const auto frame = Picture();
  const int mode = static_cast<int>(state.range(0));
  const int rate = static_cast<int>(state.range(1));
  const std::string file = TempWav();
  std::string error;
  for (auto _ : state) {
    if (!WriteAudio(file, {Modulator(mode, rate).Picture(frame), rate}, error)) state.SkipWithError(error.c_str());
  }
  std::remove(file.c_str());
  RealTime(state, TimingOf(mode).picture_ms() / 1000);
}

void BM_Decode(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int rate = static_cast<int>(state.range(1));
  const std::vector<float> audio = Modulator(mode, rate).Picture(Picture());
  for (auto _ : state) benchmark::DoNotOptimize(DemodulateToStream(audio, rate));
  RealTime(state, TimingOf(mode).picture_ms() / 1000);
}

void BM_FskIdDetect(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int rate = static_cast<int>(state.range(1));
  Modulator modulator(mode, rate);
  std::vector<float> audio = modulator.Picture(Picture());
  modulator.FskId("DL1ABC/P", audio);
  for (auto _ : state) {
    FskIdDetector detector(rate);
    if (detector.Feed(audio).size() != 1) state.SkipWithError("no ID");
  }
  RealTime(state, static_cast<double>(audio.size()) / rate);
}

// The same length of tone as an M1 picture, by sox into a WAV file; the
// time is the CPU time of the sox process, so that it compares with the
// others, which count this process's CPU time.
double ChildCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_SoxTone(benchmark::State& state) {
  const double seconds = TimingOf(korva::kModeM1).picture_ms() / 1000;
  const std::string file = TempWav();
  const std::string command = "sox -n -r " + std::to_string(state.range(0)) + " -b 16 '" + file + "' synth " +
                              std::to_string(seconds) + " sine 1900";
  for (auto _ : state) {
    const double before = ChildCpuSeconds();
    if (std::system(command.c_str()) != 0) state.SkipWithError("sox failed");
    state.SetIterationTime(ChildCpuSeconds() - before);
  }
  std::remove(file.c_str());
  RealTime(state, seconds);
}

void BM_LiveReception(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  constexpr int kRate = 48000;
  constexpr std::size_t kBlock = 1024;
  const std::vector<float> audio = Modulator(mode, kRate).Picture(Picture());
  std::vector<double> latencies;
  for (auto _ : state) {
    latencies.clear();
    std::size_t fed = 0;
    ReceiveStreamBuilder builder([&](TimedBytes b) {
      if (b.bytes.back() == korva::kLineMark) latencies.push_back(static_cast<double>(fed) / kRate - b.at);
    });
    Demodulator demodulator(kRate, builder);
    demodulator.ForceMode(mode);
    for (std::size_t at = 0; at < audio.size(); at += kBlock) {
      const std::size_t n = std::min(kBlock, audio.size() - at);
      fed = at + n;
      demodulator.Feed(std::span(audio).subspan(at, n));
    }
  }
  std::sort(latencies.begin(), latencies.end());
  const double seconds = static_cast<double>(audio.size()) / kRate;
  RealTime(state, seconds);
  state.counters["cpu_percent"] = benchmark::Counter(
      seconds / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["latency_median_ms"] = 1000 * latencies[latencies.size() / 2];
  state.counters["latency_max_ms"] = 1000 * latencies.back();
}

BENCHMARK(BM_Encode)->Args({korva::kModeM1, 48000})->Args({korva::kModeM1, 11025})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeToWav)->Args({korva::kModeM1, 48000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoxTone)->Arg(48000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)
    ->Args({korva::kModeM1, 48000})
    ->Args({korva::kModeM1, 11025})
    ->Args({6 /* S1 */, 48000})
    ->Args({0 /* 8 s B/W */, 48000})
    ->Args({korva::sstv::kRobot36, 48000})
    ->Args({korva::sstv::kPd120, 48000})
    ->Args({korva::sstv::kPd290, 48000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FskIdDetect)->Args({korva::kModeM1, 48000})->Args({korva::kModeM1, 11025})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveReception)->Arg(korva::kModeM1)->Arg(6 /* S1 */)->Arg(10 /* Wraase 180 */)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
