// Loading a large BMP file and widening it to 24 bits, as the program does
// with every imported picture, against Qt reading the same file into a
// QImage and converting it to RGB888, in the same run.
//
//   build/default/bin/bench_dib --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <string>

#include "korva/dib.h"

namespace {

constexpr LONG kWidth = 4000;
constexpr LONG kHeight = 3000;

const std::filesystem::path kData = std::filesystem::path(KORVA_BINARY_DIR) / "bench-data";

// A picture with smooth and busy parts: 8 bits with a 256-colour table, or
// 16 bits 5-6-5. Written once with WriteDIB and kept in the build tree.
std::string Picture(WORD bit_count) {
  const auto path = kData / ("dib-" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "-" +
                             std::to_string(bit_count) + ".bmp");
  if (std::filesystem::exists(path)) return path.string();
  std::filesystem::create_directories(kData);
  const DWORD colours = bit_count == 8 ? 256 : 0;
  const DWORD masks = bit_count == 16 ? 12 : 0;
  const std::size_t stride = (kWidth * bit_count + 31) / 32 * 4;
  korva::GlobalHandle dib(GlobalAlloc(GHND, 40 + 4 * colours + masks + stride * kHeight));
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib.get()));
  const BITMAPINFOHEADER header{40, kWidth, kHeight, 1, bit_count, bit_count == 16 ? BI_BITFIELDS : BI_RGB,
                                DWORD(stride * kHeight), 2953, 2953, colours, 0};
  std::memcpy(bytes, &header, sizeof header);
  auto* table = reinterpret_cast<RGBQUAD*>(bytes + 40);
  for (DWORD i = 0; i < colours; ++i) table[i] = {BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
  const DWORD fields[3] = {0xF800, 0x07E0, 0x001F};
  if (masks != 0) std::memcpy(bytes + 40, fields, sizeof fields);
  BYTE* pixels = bytes + 40 + 4 * colours + masks;
  for (LONG y = 0; y < kHeight; ++y) {
    BYTE* row = pixels + y * stride;
    for (LONG x = 0; x < kWidth; ++x) {
      const unsigned v = unsigned(x * 3 + y * 5 + ((x * y) >> 7));
      if (bit_count == 8) {
        row[x] = BYTE(v);
      } else {
        row[2 * x] = BYTE(v);
        row[2 * x + 1] = BYTE(v >> 5);
      }
    }
  }
  GlobalUnlock(dib.get());
  WriteDIB(path.string().c_str(), dib.get());
  return path.string();
}

void Korva(benchmark::State& state, WORD bit_count) {
  const std::string path = Picture(bit_count);
  for (auto _ : state) {
    HDIB dib = ReadDIB(path.c_str());
    HDIB wide = bit_count == 8 ? DIB8To24(dib) : DIB16To24(dib);
    benchmark::DoNotOptimize(wide);
    GlobalFree(wide);
    GlobalFree(dib);
  }
}

void Qt(benchmark::State& state, WORD bit_count) {
  const QString path = QString::fromStdString(Picture(bit_count));
  for (auto _ : state) {
    QImage image(path, "BMP");
    QImage wide = image.convertToFormat(QImage::Format_RGB888);
    if (wide.isNull()) state.SkipWithError("Qt cannot read the picture");
    benchmark::DoNotOptimize(wide.constBits());
  }
}

BENCHMARK_CAPTURE(Korva, Read8To24, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Qt, Read8To24, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Korva, Read16To24, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Qt, Read16To24, 16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
