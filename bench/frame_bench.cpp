// korva frame on a large JPEG against ImageMagick sampling the same file
// to 340 x 256, each as a whole process, in the same run.
//
//   build/default/bin/bench_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kData = std::filesystem::path(KORVA_BINARY_DIR) / "bench-data";
const std::string kKorva = KORVA_BINARY_DIR "/bin/korva";

int RunProcess(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

void Measure(benchmark::State& state, const std::vector<std::string>& command) {
  if (LargeJpeg().empty() || !std::filesystem::exists(command[0] == "convert" ? "/usr/bin/convert" : kKorva)) {
    state.SkipWithError("missing program or picture");
    return;
  }
  for (auto _ : state) {
    if (RunProcess(command) != 0) {
      state.SkipWithError("the command failed");
      break;
    }
  }
}

void BM_KorvaFrame(benchmark::State& state) {
  Measure(state, {kKorva, "frame", LargeJpeg(), (kData / "korva-frame.bmp").string(), "--fit", "stretch"});
}

void BM_ImageMagickSample(benchmark::State& state) {
  Measure(state, {"convert", LargeJpeg(), "-sample", "340x256!", (kData / "imagemagick-sample.bmp").string()});
}

BENCHMARK(BM_KorvaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImageMagickSample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
