// What the tuning figures cost the converter, as "cpu_percent" of one core
// while receiving from a sound card at 48 kHz in blocks of 1024 samples:
//  - the spectrum, level and signal-to-noise ratio (SignalMonitor) of a
//    Martin 1 picture in noise at 10 dB;
//  - the peer: the demodulator taking the same audio, which reception
//    costs anyway;
//  - one second's tuning messages (ten) written and read again.
//
//   bench_tuning --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "converter/modes.h"
#include "converter/tuning_messages.h"
#include "sstv/demodulator.h"
#include "sstv/modulator.h"
#include "sstv/receive_stream_builder.h"
#include "sstv/signal_monitor.h"

namespace {

using namespace korva::sstv;

constexpr int kRate = 48000;
constexpr std::size_t kBlock = 1024;
constexpr double kSeconds = 30;

// The first half minute of a Martin 1 picture, 10 dB above the noise in 3 kHz.
const std::vector<float>& Audio() {
  static const std::vector<float> audio = [] {
    std::vector<std::uint8_t> frame(kFrameBytes);
    for (std::size_t i = 0; i < frame.size(); ++i) {
      frame[i] = static_cast<std::uint8_t>(128 + 100 * std::sin(static_cast<double>(i) * 0.001));
    }
    constexpr float kAmplitude = 0.5f;
    std::vector<float> samples = Modulator(korva::kModeM1, kRate, kAmplitude).Picture(frame);
    samples.resize(static_cast<std::size_t>(kSeconds * kRate));
    const double noise_power = kAmplitude * kAmplitude / 2 / 10 * (kRate / 2.0) / 3000;
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, std::sqrt(noise_power));
    for (float& s : samples) s = static_cast<float>(s + noise(random));
    return samples;
  }();
  return audio;
}

void CpuPercent(benchmark::State& state, double seconds) {
  state.counters["cpu_percent"] =
      benchmark::Counter(seconds / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Feed>
void InBlocks(const std::vector<float>& audio, Feed feed) {
  for (std::size_t at = 0; at < audio.size(); at += kBlock) {
    feed(std::span(audio).subspan(at, std::min(kBlock, audio.size() - at)));
  }
}

void BM_SignalMonitor(benchmark::State& state) {
  const auto& audio = Audio();
  int reports = 0;
  for (auto _ : state) {
    SignalMonitor monitor(kRate, [&](const SignalFigures&) { ++reports; });
    InBlocks(audio, [&](std::span<const float> block) { monitor.Feed(block); });
  }
  benchmark::DoNotOptimize(reports);
  CpuPercent(state, kSeconds);
}

void BM_Demodulator(benchmark::State& state) {
  const auto& audio = Audio();
  std::size_t bytes = 0;
  for (auto _ : state) {
    ReceiveStreamBuilder builder([&](TimedBytes b) { bytes += b.bytes.size(); });
    Demodulator demodulator(kRate, builder);
    demodulator.ForceMode(korva::kModeM1);
    InBlocks(audio, [&](std::span<const float> block) { demodulator.Feed(block); });
  }
  benchmark::DoNotOptimize(bytes);
  CpuPercent(state, kSeconds);
}

void BM_TuningMessages(benchmark::State& state) {
  korva::status::Tuning tuning;
  tuning.bin_hz = SignalFigures::kBinHz;
  for (int k = 0; k < SignalFigures::kBins; ++k) tuning.spectrum_db.push_back(-60.0f + 40.0f * std::sin(k * 0.1f));
  tuning.snr_db = 12.3;
  tuning.mode = "M1";
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      tuning.line = i;
      const std::string line = korva::status::Format(korva::status::ToMessage(tuning));
      const auto back = korva::status::Parse(std::string_view(line).substr(0, line.size() - 1));
      benchmark::DoNotOptimize(korva::status::TuningFrom(*back));
    }
  }
  CpuPercent(state, 1);
}

BENCHMARK(BM_SignalMonitor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Demodulator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TuningMessages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
