// Reading a large RLE-compressed 24-bit PCX file (4000 x 3000): our reader
// against netpbm's pcxtoppm and ImageMagick, both timed as whole processes
// (start, read, decode, write the PPM to /dev/null) on the same file.
//
//   bench_pcx --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "korva/pcx.h"
#include "platform/global_memory.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A photograph's mix: smooth areas that compress into runs, and grain that
// leaves most bytes single.
HDIB MakePicture() {
  const std::size_t stride = (3 * kWidth + 3) / 4 * 4;
  HDIB dib = GlobalAlloc(GHND, 40 + stride * kHeight);
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  *reinterpret_cast<BITMAPINFOHEADER*>(bytes) =
      BITMAPINFOHEADER{40, kWidth, kHeight, 1, 24, BI_RGB, static_cast<DWORD>(stride * kHeight), 2953, 2953, 0, 0};
  std::mt19937 random(1);
  for (int y = 0; y < kHeight; ++y) {
    BYTE* row = bytes + 40 + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < kWidth; ++x) {
      const bool grainy = (x / 500 + y / 500) % 2 == 1;
      const int grain = grainy ? static_cast<int>(random() % 9) - 4 : 0;
      row[3 * x] = static_cast<BYTE>(x / 20 + grain);
      row[3 * x + 1] = static_cast<BYTE>(y / 16 + grain);
      row[3 * x + 2] = static_cast<BYTE>((x + y) / 40 + grain);
    }
  }
  GlobalUnlock(dib);
  return dib;
}

// The test file, written once by our writer and removed by main.
std::string g_file;

const std::string& TestFile() {
  if (g_file.empty()) {
    g_file = (std::filesystem::temp_directory_path() / ("korva_pcx_bench_" + std::to_string(getpid()) + ".pcx")).string();
    HDIB dib = MakePicture();
    const PCXStruct options{PCX_LIBRARY_VERSION, PCX_FILE_VERSION, 0, 24, 1};
    if (!ConvertDIBtoPCXEx(g_file.c_str(), dib, &options)) std::abort();
    GlobalFree(dib);
  }
  return g_file;
}

void BM_KorvaReadPCX(benchmark::State& state) {
  const std::string& path = TestFile();
  for (auto _ : state) {
    HDIB dib = ConvertPCXtoDIB(path.c_str());
    if (dib == nullptr) {
      state.SkipWithError("ConvertPCXtoDIB failed");
      break;
    }
    GlobalFree(dib);
  }
  state.SetBytesProcessed(state.iterations() * 3LL * kWidth * kHeight);
}

// Runs "<program> '<file>' <output>" per iteration and times the process.
void TimeProcess(benchmark::State& state, const std::string& program, const std::string& output) {
  const std::string line = program + " '" + TestFile() + "' " + output + " 2>/dev/null";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(line.c_str());
    const auto stop = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError(("peer failed: " + program).c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.SetBytesProcessed(state.iterations() * 3LL * kWidth * kHeight);
}

void BM_NetpbmPcxtoppm(benchmark::State& state) { TimeProcess(state, "pcxtoppm", "> /dev/null"); }
void BM_ImageMagickConvert(benchmark::State& state) { TimeProcess(state, "convert", "ppm:/dev/null"); }

}  // namespace

BENCHMARK(BM_KorvaReadPCX)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NetpbmPcxtoppm)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImageMagickConvert)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_file.empty()) std::filesystem::remove(g_file);
  return 0;
}
