// How well pictures come through a poor channel: PSNR (counter "psnr_db",
// against the picture sent) of Martin 1, Scottie 1 and PD 120 at 48 kHz
// over the signal-to-noise ratio in 3 kHz (white Gaussian noise, seeded)
// and the receiver's tuning error; with fading (20 dB down for half a
// second every 5 s), with the VIS lost, and 20 s of noise alone (counter
// "pictures"). Each case decodes once; "x_real_time" is the decoding speed.
//
//   bench_sstv_weak_signal --benchmark_format=csv > psnr.csv
//   bench/sstv_psnr_plot.sh psnr.csv psnr.png
//
// With KORVA_WEAK_SIGNAL_WAVS set to a folder, each case's audio is also
// written there as a WAV file named after the case, for other decoders.
// KORVA_WEAK_SIGNAL_SEED sets another seed for the noise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "converter/modes.h"
#include "sstv/audio_file.h"
#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "sstv/receive_stream_builder.h"
#include "tests/sstv/sstv_test_support.h"

namespace {

using namespace korva;
using namespace korva::test;

constexpr int kRate = 48000;
constexpr double kClean = 99;  // no noise

struct Channel {
  double snr_db = kClean;
  double offset_hz = 0;
  bool fading = false;
  bool lost_vis = false;
};

// The noise's seed: KORVA_WEAK_SIGNAL_SEED, or always the same.
unsigned Seed() {
  const char* seed = std::getenv("KORVA_WEAK_SIGNAL_SEED");
  return seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 27;
}

std::vector<float> Audio(int mode, const Channel& channel) {
  const sstv::ModeTiming& timing = sstv::TimingOf(mode);
  std::vector<float> audio =
      sstv::IsBoxMode(mode)
          ? PictureAudio(SmoothPicture(), mode, kRate)
          : sstv::Modulator(mode, kRate, kAmplitude).Picture(sstv::PixelView::Of(SmoothImage(timing.width, timing.height)));
  // A second of silence before and after, as a recording has.
  audio.insert(audio.begin(), kRate, 0.0f);
  audio.insert(audio.end(), kRate, 0.0f);
  if (channel.lost_vis) {
    const auto header = static_cast<std::ptrdiff_t>((1 + timing.header_ms() / 1000) * kRate);
    std::fill(audio.begin(), audio.begin() + header, 0.0f);
  }
  if (channel.offset_hz != 0) ShiftFrequency(audio, kRate, channel.offset_hz);
  if (channel.fading) Fade(audio, kRate);
  if (channel.snr_db < kClean) AddNoise(audio, kRate, kAmplitude, channel.snr_db, Seed());
  return audio;
}

// The PSNR of the first picture decoded, 0 when none came.
double DecodedPsnr(int mode, const std::vector<float>& audio) {
  if (sstv::IsBoxMode(mode)) {
    const Bytes stream = sstv::DemodulateToStream(audio, kRate);
    if (stream.empty()) return 0;
    std::vector<int> lines;
    const sim::Frame frame = Assemble(stream, mode, &lines);
    return lines.empty() ? 0 : Psnr(frame, SmoothPicture());
  }
  const DecodedImages decoded = DemodulateToImages(audio, kRate);
  if (decoded.modes.empty() || decoded.modes[0] != mode) return 0;
  const sstv::ModeTiming& timing = sstv::TimingOf(mode);
  return Psnr(decoded.images[0], SmoothImage(timing.width, timing.height));
}

void KeepWav(const std::string& name, const std::vector<float>& audio) {
  const char* folder = std::getenv("KORVA_WEAK_SIGNAL_WAVS");
  if (folder == nullptr) return;
  std::string file = name;
  std::replace(file.begin(), file.end(), '/', '_');
  std::replace(file.begin(), file.end(), ':', '_');
  // Scaled to fit the file's 16 bits without clipping the noise.
  float peak = 0;
  for (float x : audio) peak = std::max(peak, std::abs(x));
  std::vector<float> scaled = audio;
  for (float& x : scaled) x *= 0.9f / std::max(peak, 0.9f);
  std::string error;
  sstv::WriteAudio(std::string(folder) + "/" + file + ".wav", {scaled, kRate}, error);
}

void Run(benchmark::State& state, const std::string& name, int mode, Channel channel) {
  const std::vector<float> audio = Audio(mode, channel);
  KeepWav(name, audio);
  double psnr = 0;
  for (auto _ : state) psnr = DecodedPsnr(mode, audio);
  state.counters["psnr_db"] = psnr;
  state.counters["snr_db"] = channel.snr_db;
  state.counters["offset_hz"] = channel.offset_hz;
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(audio.size()) / kRate,
                                                     benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pictures"] = psnr > 0 ? 1 : 0;
}

void NoiseAlone(benchmark::State& state) {
  std::vector<float> audio(static_cast<std::size_t>(20 * kRate), 0.0f);
  AddNoise(audio, kRate, kAmplitude, 0, Seed());
  std::size_t pictures = 0;
  for (auto _ : state) pictures = DemodulateToImages(audio, kRate).modes.size();
  // The CSV output needs every case's counters in every row.
  state.counters["psnr_db"] = 0;
  state.counters["snr_db"] = -std::numeric_limits<double>::infinity();
  state.counters["offset_hz"] = 0;
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(audio.size()) / kRate,
                                                     benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pictures"] = static_cast<double>(pictures);
}

void Register() {
  const std::pair<int, const char*> modes[] = {{kModeM1, "M1"}, {6, "S1"}, {sstv::kPd120, "PD120"}};
  for (const auto& [mode, name] : modes) {
    for (double offset : {0.0, -50.0, 50.0, -100.0, 100.0, -200.0, 200.0}) {
      for (double snr : {kClean, 20.0, 10.0, 6.0, 3.0, 0.0, -3.0}) {
        const std::string label = std::string(name) + "/snr:" + std::to_string(static_cast<int>(snr)) +
                                  "/offset:" + std::to_string(static_cast<int>(offset));
        benchmark::RegisterBenchmark(("BM_Psnr/" + label).c_str(), Run, "BM_Psnr/" + label, mode, Channel{snr, offset})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
    }
    for (double snr : {10.0, 3.0}) {
      const std::string at = "/snr:" + std::to_string(static_cast<int>(snr));
      const std::string fading = "BM_Fading/" + std::string(name) + at;
      benchmark::RegisterBenchmark(fading.c_str(), Run, fading, mode, Channel{snr, 0, true, false})
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      const std::string lost = "BM_LostVis/" + std::string(name) + at;
      benchmark::RegisterBenchmark(lost.c_str(), Run, lost, mode, Channel{snr, 0, false, true})
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark("BM_NoiseAlone", NoiseAlone)->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
