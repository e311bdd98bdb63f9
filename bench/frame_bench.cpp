// korva frame on a large JPEG against ImageMagick sampling the same file
// to 340 x 256, and against djpeg decoding it at 1/8 scale (libjpeg-turbo's
// own tool, the fastest decoding there is) followed by korva frame on its
// BMP; each as whole processes, in the same run.
//
//   build/default/bin/bench_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kData = std::filesystem::path(KORVA_BINARY_DIR) / "bench-data";
const std::string kKorva = KORVA_BINARY_DIR "/bin/korva";

// Runs the command and adds its processor time (user and system) to
// `cpuSeconds`; the exit code, or -1.
int RunProcess(std::vector<std::string> words, double& cpuSeconds) {
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProcess(std::vector<std::string> words) {
  double ignored = 0;
  return RunProcess(std::move(words), ignored);
}

// A 6000 x 4000 photograph-like JPEG, made once and kept in the build tree.
const std::string& LargeJpeg() {
  static const std::string path = [] {
    const auto file = kData / "large-6000x4000.jpg";
    if (!std::filesystem::exists(file)) {
      std::filesystem::create_directories(kData);
      RunProcess({"convert", "-size", "600x400", "-seed", "7", "plasma:fractal", "-resize", "6000x4000!",
                  "-attenuate", "0.3", "+noise", "Gaussian", "-quality", "90", file.string()});
    }
    return file.string();
  }();
  return path;
}

// Runs the commands one after the other per iteration. Besides the time on
// the clock, "cpu_ms" is the processor time of the commands, which other
// work on a shared machine does not stretch.
void Measure(benchmark::State& state, const std::vector<std::vector<std::string>>& commands) {
  for (const auto& command : commands) {
    if (LargeJpeg().empty() || !std::filesystem::exists(command[0])) {
      state.SkipWithError("missing program or picture");
      return;
    }
  }
  double cpuSeconds = 0;
  for (auto _ : state) {
    for (const auto& command : commands) {
      if (RunProcess(command, cpuSeconds) != 0) {
        state.SkipWithError("the command failed");
        return;
      }
    }
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void BM_KorvaFrame(benchmark::State& state) {
  Measure(state, {{kKorva, "frame", LargeJpeg(), (kData / "korva-frame.bmp").string(), "--fit", "stretch"}});
}

void BM_ImageMagickSample(benchmark::State& state) {
  Measure(state,
          {{"/usr/bin/convert", LargeJpeg(), "-sample", "340x256!", (kData / "imagemagick-sample.bmp").string()}});
}

void BM_DjpegEighthThenKorvaFrame(benchmark::State& state) {
  const std::string eighth = (kData / "djpeg-eighth.bmp").string();
  Measure(state, {{"/usr/bin/djpeg", "-scale", "1/8", "-bmp", "-outfile", eighth, LargeJpeg()},
                  {kKorva, "frame", eighth, (kData / "korva-frame-of-djpeg.bmp").string(), "--fit", "stretch"}});
}

BENCHMARK(BM_KorvaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ImageMagickSample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DjpegEighthThenKorvaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
