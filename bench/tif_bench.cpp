// Decoding and encoding a large LZW-compressed RGB TIFF (4000 x 3000): our
// library against libtiff, in the same process on the same picture. Both
// decode the file libtiff wrote; both encode strips of one row (libtiff's
// default strip size for rows of 12000 bytes, our 10 KB).
//
// DecodeLzw_Korva is the whole ConvertTIFtoDIB (file read into memory, DIB
// made, rows turned to blue-green-red bottom-up); LzwDecoder_Korva is our
// LZW decoder alone on the same strips, in memory; DecodeLzw_Libtiff reads
// every strip with TIFFReadEncodedStrip into one buffer.
//
//   bench_tif --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "korva/tif.h"
#include "libtif/lzw_codec.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr std::size_t kRowBytes = 3 * kWidth;

// A photograph's mix: smooth gradients and areas of grain. Rows top down,
// red, green, blue.
const std::vector<std::uint8_t>& Picture() {
  static const std::vector<std::uint8_t> rgb = [] {
    std::vector<std::uint8_t> p(kRowBytes * kHeight);
    std::mt19937 random(1);
    for (int y = 0; y < kHeight; ++y) {
      std::uint8_t* row = p.data() + static_cast<std::size_t>(y) * kRowBytes;
      for (int x = 0; x < kWidth; ++x) {
        const bool grainy = (x / 500 + y / 500) % 2 == 1;
        const int grain = grainy ? static_cast<int>(random() % 5) - 2 : 0;
        row[3 * x] = static_cast<std::uint8_t>((x + y) / 40 + grain);
        row[3 * x + 1] = static_cast<std::uint8_t>(y / 16 + grain);
        row[3 * x + 2] = static_cast<std::uint8_t>(x / 20 + grain);
      }
    }
    return p;
  }();
  return rgb;
}

HDIB PictureAsDib() {
  const std::size_t stride = (kRowBytes + 3) / 4 * 4;
  HDIB dib = GlobalAlloc(GHND, 40 + stride * kHeight);
  auto* bytes = static_cast<std::uint8_t*>(GlobalLock(dib));
  *reinterpret_cast<BITMAPINFOHEADER*>(bytes) =
      BITMAPINFOHEADER{40, kWidth, kHeight, 1, 24, BI_RGB, static_cast<DWORD>(stride * kHeight), 2953, 2953, 0, 0};
  const std::uint8_t* rgb = Picture().data();
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* src = rgb + static_cast<std::size_t>(y) * kRowBytes;
    std::uint8_t* dst = bytes + 40 + static_cast<std::size_t>(kHeight - 1 - y) * stride;
    for (std::size_t k = 0; k < kRowBytes; k += 3) {
      dst[k] = src[k + 2];
      dst[k + 1] = src[k + 1];
      dst[k + 2] = src[k];
    }
  }
  GlobalUnlock(dib);
  return dib;
}

std::string TempName(const char* what) {
  return "/tmp/korva_tif_bench_" + std::to_string(getpid()) + "_" + what + ".tif";
}

const std::string g_input = TempName("input");
const std::string g_output = TempName("output");

void WriteWithLibtiff(const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  const std::uint8_t* rgb = Picture().data();
  for (int y = 0; y < kHeight; ++y) {
    TIFFWriteScanline(tif, const_cast<std::uint8_t*>(rgb + static_cast<std::size_t>(y) * kRowBytes),
                      static_cast<std::uint32_t>(y), 0);
  }
  TIFFClose(tif);
}

void BM_DecodeLzw_Korva(benchmark::State& state) {
  for (auto _ : state) {
    HDIB dib = ConvertTIFtoDIB(g_input.c_str());
    if (dib == nullptr) state.SkipWithError("ConvertTIFtoDIB failed");
    GlobalFree(dib);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRowBytes * kHeight);
}

void BM_DecodeLzw_Libtiff(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(kRowBytes * kHeight);
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(g_input.c_str(), "r");
    std::uint8_t* at = pixels.data();
    for (tstrip_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
      const tmsize_t n = TIFFReadEncodedStrip(tif, s, at, -1);
      if (n < 0) state.SkipWithError("TIFFReadEncodedStrip failed");
      at += n;
    }
    TIFFClose(tif);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRowBytes * kHeight);
}

void BM_LzwDecoder_Korva(benchmark::State& state) {
  // The strips as they stand in the file.
  std::vector<std::vector<std::uint8_t>> strips;
  TIFF* tif = TIFFOpen(g_input.c_str(), "r");
  for (tstrip_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(TIFFRawStripSize(tif, s)));
    TIFFReadRawStrip(tif, s, raw.data(), static_cast<tmsize_t>(raw.size()));
    strips.push_back(std::move(raw));
  }
  const auto strip_size = static_cast<std::size_t>(TIFFStripSize(tif));
  TIFFClose(tif);
  std::vector<std::uint8_t> pixels(kRowBytes * kHeight);
  auto decoder = std::make_unique<korva::tif::LzwDecoder>();
  for (auto _ : state) {
    std::uint8_t* at = pixels.data();
    for (const auto& raw : strips) {
      const auto room = std::min<std::size_t>(strip_size, static_cast<std::size_t>(pixels.data() + pixels.size() - at));
      at += decoder->decode(raw.data(), raw.size(), at, room).written;
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRowBytes * kHeight);
}

void BM_EncodeLzw_Korva(benchmark::State& state) {
  korva::GlobalHandle dib(PictureAsDib());
  for (auto _ : state) {
    TIFStruct options{0x0200, 0, 0, TIF_COMPRESSION_LZW, 10};
    if (ConvertDIBtoTIFEx(g_output.c_str(), dib.get(), &options) == FALSE) state.SkipWithError("writing failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRowBytes * kHeight);
}

void BM_EncodeLzw_Libtiff(benchmark::State& state) {
  Picture();
  for (auto _ : state) WriteWithLibtiff(g_output);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRowBytes * kHeight);
}

BENCHMARK(BM_DecodeLzw_Korva)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzwDecoder_Korva)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLzw_Libtiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLzw_Korva)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLzw_Libtiff)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  korva::SetMessageBoxHandler([](HWND, const std::string& text, const std::string&, UINT) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return IDOK;
  });
  WriteWithLibtiff(g_input);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(g_input.c_str());
  std::remove(g_output.c_str());
  return 0;
}
