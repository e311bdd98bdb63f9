// Writing DIBs as PCX files: the bytes written, and reading them back.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "korva/pcx.h"
#include "pcx_test_support.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

using namespace pcx_test;
using korva::GlobalHandle;

std::vector<RGBQUAD> Grey(int count) {
  std::vector<RGBQUAD> colors;
  for (int i = 0; i < count; ++i) {
    const BYTE v = static_cast<BYTE>(i * 255 / (count - 1));
    colors.push_back(RGBQUAD{v, static_cast<BYTE>(255 - v), static_cast<BYTE>(i), 0});
  }
  return colors;
}

class PcxWriter : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(korva::LiveGlobalBlocks(), blocks_before_); }

  // The file written, or empty after a failure.
  Bytes Write(HDIB dib, bool rle) {
    const PCXStruct options{PCX_LIBRARY_VERSION, PCX_FILE_VERSION, 0, 0, rle ? 1u : 0u};
    std::filesystem::remove(path_);
    if (!ConvertDIBtoPCXEx(path_.c_str(), dib, &options)) return {};
    return ReadBytes(path_);
  }

  TempDir dir_;
  std::filesystem::path path_ = dir_.path() / "out.pcx";
  korva::MessageBoxRecorder boxes_;
  std::size_t blocks_before_ = korva::LiveGlobalBlocks();
};

TEST_F(PcxWriter, HeaderForEachBitCount) {
  struct Case {
    int bit_count, width, bits_per_pixel, planes, bytes_per_line;
  };
  const Case cases[] = {
      {1, 16, 1, 1, 2}, {1, 17, 1, 1, 4}, {4, 17, 1, 4, 4}, {8, 4, 8, 1, 4}, {8, 5, 8, 1, 6}, {24, 5, 8, 3, 6},
  };
  for (const Case& c : cases) {
    for (const bool rle : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.bit_count << " bits, width " << c.width << (rle ? ", RLE" : ""));
      Dib dib(c.width, 3, c.bit_count, c.bit_count < 24 ? Grey(1 << c.bit_count) : std::vector<RGBQUAD>{});
      const Bytes file = Write(dib.handle(), rle);
      ASSERT_GE(file.size(), 128u);
      const Header h = ParseHeader(file);
      EXPECT_EQ(h.manufacturer, 10);
      EXPECT_EQ(h.version, 5);
      EXPECT_EQ(h.encoding, rle ? 1 : 0);
      EXPECT_EQ(h.bits_per_pixel, c.bits_per_pixel);
      EXPECT_EQ(h.planes, c.planes);
      EXPECT_EQ(h.bytes_per_line, c.bytes_per_line);
      EXPECT_EQ(h.xmin, 0);
      EXPECT_EQ(h.ymin, 0);
      EXPECT_EQ(h.xmax, c.width - 1);
      EXPECT_EQ(h.ymax, 2);
      EXPECT_EQ(h.hres, 640);
      EXPECT_EQ(h.vres, 480);
      EXPECT_EQ(h.palette_info, 1);
      EXPECT_EQ(file[64], 0);
      EXPECT_EQ(Bytes(file.begin() + 70, file.begin() + 128), Bytes(58, 0));
      // The header's table holds the colours of 1- and 4-bit pictures only.
      for (int i = 0; i < 16; ++i) {
        const bool kept = c.bit_count < 8 && i < (1 << c.bit_count);
        const RGBQUAD expected = kept ? Grey(1 << c.bit_count)[i] : RGBQUAD{};
        EXPECT_EQ(h.colormap[3 * i], expected.rgbRed) << i;
        EXPECT_EQ(h.colormap[3 * i + 1], expected.rgbGreen) << i;
        EXPECT_EQ(h.colormap[3 * i + 2], expected.rgbBlue) << i;
      }
    }
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(PcxWriter, RawPlaneLines) {
  // 24 bits, width 5: red, green, blue plane lines of 5 bytes and a zero;
  // nothing after the picture's two scan lines.
  Dib rgb(5, 2, 24);
  for (int x = 0; x < 5; ++x) {
    rgb.SetPixel(x, 0, static_cast<BYTE>(0x10 + x), static_cast<BYTE>(0x20 + x), static_cast<BYTE>(0x30 + x));
    rgb.SetPixel(x, 1, static_cast<BYTE>(0x40 + x), static_cast<BYTE>(0x50 + x), static_cast<BYTE>(0x60 + x));
  }
  Bytes file = Write(rgb.handle(), false);
  ASSERT_EQ(file.size(), 128u + 2 * 18);
  Bytes expected = {0x10, 0x11, 0x12, 0x13, 0x14, 0, 0x20, 0x21, 0x22, 0x23, 0x24, 0, 0x30, 0x31, 0x32, 0x33, 0x34, 0,
                    0x40, 0x41, 0x42, 0x43, 0x44, 0, 0x50, 0x51, 0x52, 0x53, 0x54, 0, 0x60, 0x61, 0x62, 0x63, 0x64, 0};
  EXPECT_EQ(Bytes(file.begin() + 128, file.end()), expected);

  // 4 bits: plane k gathers bit k of each index, the first pixel on top.
  Dib ega(10, 1, 4, Grey(16));
  const int indices[10] = {1, 2, 4, 8, 15, 0, 3, 12, 5, 10};
  for (int x = 0; x < 10; ++x) ega.SetIndex(x, 0, indices[x]);
  ega.Row(0)[5] = 0xFF;  // padding nibbles of the DIB row carry nothing over
  file = Write(ega.handle(), false);
  ASSERT_EQ(file.size(), 128u + 4 * 2);
  const Bytes planes = {0b10001010, 0b10000000, 0b01001010, 0b01000000,
                        0b00101001, 0b10000000, 0b00011001, 0b01000000};
  EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 136), planes);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(PcxWriter, RleRunsStayInsideAScanLine) {
  Dib flat(100, 1, 8, Grey(256));
  std::memset(flat.Row(0), 0x05, 100);
  Bytes file = Write(flat.handle(), true);
  // 63 + 37 bytes of 5, then the table.
  Bytes expected = {0xFF, 0x05, 0xE5, 0x05};
  ASSERT_EQ(file.size(), 128 + expected.size() + 769);
  EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 128 + expected.size()), expected);

  Dib high(2, 2, 8, Grey(256));
  high.Row(0)[0] = 0xC8;
  high.Row(0)[1] = 0x05;
  high.Row(1)[0] = 0x05;
  high.Row(1)[1] = 0x05;
  file = Write(high.handle(), true);
  expected = {0xC1, 0xC8, 0x05, 0xC2, 0x05};
  EXPECT_EQ(Bytes(file.begin() + 128, file.end() - 769), expected);

  // Within a scan line a run goes on from one plane into the next.
  Dib grey(2, 1, 24);
  grey.SetPixel(0, 0, 9, 9, 9);
  grey.SetPixel(1, 0, 9, 9, 9);
  file = Write(grey.handle(), true);
  EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 130), (Bytes{0xC6, 0x09}));
}

TEST_F(PcxWriter, EightBitTableFollowsTheDataUpTo256Entries) {
  Dib dib(2, 1, 8, {RGBQUAD{3, 2, 1, 0}, RGBQUAD{6, 5, 4, 0}, RGBQUAD{9, 8, 7, 0}});
  const Bytes file = Write(dib.handle(), false);
  ASSERT_EQ(file.size(), 128u + 2 + 769);
  Bytes expected(769, 0);
  expected[0] = 12;
  for (int i = 0; i < 9; ++i) expected[1 + i] = static_cast<BYTE>(i + 1);
  EXPECT_EQ(Bytes(file.end() - 769, file.end()), expected);
}

TEST_F(PcxWriter, EveryBitCountReadsBack) {
  std::mt19937 random(7);
  for (const int bit_count : {1, 4, 8, 24}) {
    for (const bool rle : {false, true}) {
      SCOPED_TRACE(testing::Message() << bit_count << " bits" << (rle ? ", RLE" : ""));
      const int width = 37, height = 11;
      Dib dib(width, height, bit_count, bit_count < 24 ? Grey(1 << bit_count) : std::vector<RGBQUAD>{});
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Runs and noise, so that both kinds of RLE code appear.
          const unsigned v = x < 20 ? y * 40u : random();
          if (bit_count == 24) {
            dib.SetPixel(x, y, static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16));
          } else {
            dib.SetIndex(x, y, static_cast<int>(v % (1u << bit_count)));
          }
        }
      }
      ASSERT_FALSE(Write(dib.handle(), rle).empty());
      GlobalHandle back(ConvertPCXtoDIB(path_.c_str()));
      ASSERT_TRUE(back);
      EXPECT_EQ(DibPixels(back.get()), DibPixels(dib.handle()));
    }
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(PcxWriter, SixteenThirtyTwoAndRleDibsAreConvertedFirst) {
  Dib sixteen(2, 1, 16);
  const WORD words[2] = {0x7C00, 0x03FF};  // 5-5-5: full red; full green and blue
  std::memcpy(sixteen.Row(0), words, sizeof words);
  Dib thirty_two(1, 1, 32);
  const DWORD pixel = 0x00112233;
  std::memcpy(thirty_two.Row(0), &pixel, sizeof pixel);
  Dib rle(4, 1, 8, Grey(256));
  {
    korva::GlobalLockGuard<BITMAPINFOHEADER> info(rle.handle());
    info->biCompression = BI_RLE8;
    info->biSizeImage = 4;
  }
  const BYTE stream[4] = {4, 7, 0, 1};  // four pixels of 7, end of picture
  std::memcpy(rle.Row(0), stream, sizeof stream);

  struct Case {
    const char* name;
    HDIB dib;
    int planes;
    Bytes pixels;
  };
  const RGBQUAD seven = Grey(256)[7];
  const Bytes grey7 = {seven.rgbRed, seven.rgbGreen, seven.rgbBlue};
  Bytes four_sevens;
  for (int i = 0; i < 4; ++i) four_sevens.insert(four_sevens.end(), grey7.begin(), grey7.end());
  const Case cases[] = {
      {"16 bits", sixteen.handle(), 3, {248, 0, 0, 0, 248, 248}},
      {"32 bits", thirty_two.handle(), 3, {0x11, 0x22, 0x33}},
      {"RLE8", rle.handle(), 1, four_sevens},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = [&] {
      korva::GlobalLockGuard<BYTE> bytes(c.dib);
      return Bytes(bytes.get(), bytes.get() + bytes.size());
    }();
    const Bytes file = Write(c.dib, true);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(ParseHeader(file).planes, c.planes);
    GlobalHandle back(ConvertPCXtoDIB(path_.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(DibPixels(back.get()).pixels, c.pixels);
    korva::GlobalLockGuard<BYTE> after(c.dib);
    EXPECT_EQ(Bytes(after.get(), after.get() + after.size()), before);
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(PcxWriter, TopDownDibsKeepTheirOrientation) {
  Dib dib(3, 2, 24);
  dib.SetPixel(0, 0, 200, 0, 0);
  dib.SetPixel(0, 1, 0, 0, 100);
  const Rgb expected = DibPixels(dib.handle());
  {
    // The same picture stored top row first.
    korva::GlobalLockGuard<BITMAPINFOHEADER> info(dib.handle());
    info->biHeight = -2;
    BYTE* bits = reinterpret_cast<BYTE*>(info.get()) + 40;
    for (int i = 0; i < 12; ++i) std::swap(bits[i], bits[12 + i]);
  }
  ASSERT_FALSE(Write(dib.handle(), false).empty());
  GlobalHandle back(ConvertPCXtoDIB(path_.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(DibPixels(back.get()), expected);
}

TEST_F(PcxWriter, RefusalsShowTheirMessages) {
  EXPECT_EQ(ConvertDIBtoPCXEx(path_.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(ConvertDIBtoPCX(path_.c_str(), nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(path_));

  Dib dib(4, 4, 8, Grey(256));
  const PCXStruct options{PCX_LIBRARY_VERSION, PCX_FILE_VERSION, 0, 8, 1};
  EXPECT_EQ(ConvertDIBtoPCXEx((dir_.path() / "no" / "x.pcx").c_str(), dib.handle(), &options), 0);
  EXPECT_EQ(ConvertDIBtoPCXEx("/dev/full", dib.handle(), &options), 0);
  EXPECT_EQ(boxes_.texts(),
            (std::vector<std::string>{"Keine DIB vorhanden!", "Keine DIB vorhanden!",
                                      "PCX-Datei konnte nicht erzeugt werden!", "Fehler beim Schreiben der PCX-Bilddaten!"}));

  struct Case {
    const char* name;
    void (*spoil)(BITMAPINFOHEADER&);
    std::string message;
  };
  const Case cases[] = {
      {"OS/2 header", [](BITMAPINFOHEADER& i) { i.biSize = 12; }, "Keine Unterstützung für OS/2-Bitmap!"},
      {"2 bits", [](BITMAPINFOHEADER& i) { i.biBitCount = 2; }, "Unbekanntes Farbformat in DIB!"},
      {"rows beyond the block", [](BITMAPINFOHEADER& i) { i.biHeight = 5; }, "Unbekanntes Farbformat in DIB!"},
      {"table beyond the block", [](BITMAPINFOHEADER& i) { i.biClrUsed = 300; }, "Unbekanntes Farbformat in DIB!"},
      {"no width", [](BITMAPINFOHEADER& i) { i.biWidth = 0; }, "Unbekanntes Farbformat in DIB!"},
      {"too wide for PCX", [](BITMAPINFOHEADER& i) { i.biWidth = 70000; i.biHeight = 1; i.biBitCount = 1; },
       "Unbekanntes Farbformat in DIB!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    Dib spoilt(4, 4, 8, Grey(256));
    {
      korva::GlobalLockGuard<BITMAPINFOHEADER> info(spoilt.handle());
      c.spoil(*info.get());
    }
    EXPECT_TRUE(Write(spoilt.handle(), false).empty());
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(std::filesystem::exists(path_));  // created before the DIB was looked at
  }
}

TEST_F(PcxWriter, NoMemoryForTheBuffers) {
  Dib dib(1000, 1000, 24);
  const std::size_t limit = korva::GlobalAllocLimit();
  // 1000 rows of 3000 bytes fit; twice that for the RLE codes does not.
  korva::SetGlobalAllocLimit(4'000'000);
  EXPECT_TRUE(Write(dib.handle(), true).empty());
  korva::SetGlobalAllocLimit(2'000'000);
  EXPECT_TRUE(Write(dib.handle(), false).empty());
  korva::SetGlobalAllocLimit(limit);
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"Zu wenig Speicher für die Dekomprimierung vorhanden!",
                                                      "Zu wenig Speicher für PCX-Bitmap vorhanden"}));
}

TEST_F(PcxWriter, FailedConversionsShowTheirMessages) {
  Dib rle(300, 300, 8, Grey(256));
  {
    korva::GlobalLockGuard<BITMAPINFOHEADER> info(rle.handle());
    info->biCompression = BI_RLE8;
  }
  Dib sixteen(300, 300, 16);
  Dib thirty_two(300, 300, 32);
  const std::size_t limit = korva::GlobalAllocLimit();
  korva::SetGlobalAllocLimit(50'000);  // no room for the converted DIBs
  const std::pair<HDIB, std::string> cases[] = {
      {rle.handle(), "Fehler in RLE-Bitmap!"},
      {sixteen.handle(), "Fehler in 16-Bit-DIB!"},
      {thirty_two.handle(), "Fehler in 32-Bit-DIB!"},
  };
  for (const auto& [dib, message] : cases) {
    boxes_.clear();
    EXPECT_TRUE(Write(dib, false).empty());
    const auto entries = boxes_.entries();
    ASSERT_EQ(entries.size(), 2u) << message;  // KORVA_DIB's own message first
    EXPECT_EQ(entries[0].caption, "KORVA_DIB.DLL");
    EXPECT_EQ(entries[1].text, message);
    EXPECT_EQ(entries[1].caption, "KORVA_PCX.DLL");
  }
  korva::SetGlobalAllocLimit(limit);
}

}  // namespace
