// Reading PCX and SCR files into DIBs, from files put together byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korva/pcx.h"
#include "pcx_test_support.h"
#include "platform/cursor.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

using namespace pcx_test;
using korva::GlobalHandle;

class PcxReader : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(korva::LiveGlobalBlocks(), blocks_before_); }

  GlobalHandle Load(const PcxFile& file) { return Load(file.bytes()); }
  GlobalHandle Load(const Bytes& bytes) {
    WriteBytes(dir_.path() / "picture.pcx", bytes);
    return GlobalHandle(ConvertPCXtoDIB((dir_.path() / "picture.pcx").c_str()));
  }

  TempDir dir_;
  korva::MessageBoxRecorder boxes_;
  std::size_t blocks_before_ = korva::LiveGlobalBlocks();
};

BITMAPINFOHEADER InfoOf(HDIB dib) {
  korva::GlobalLockGuard<BITMAPINFOHEADER> info(dib);
  return *info.get();
}

bool SameColor(const RGBQUAD& a, BYTE r, BYTE g, BYTE b) {
  return a.rgbRed == r && a.rgbGreen == g && a.rgbBlue == b && a.rgbReserved == 0;
}

TEST_F(PcxReader, MonochromeRowsAreCopiedAndAZeroTableBecomesBlackAndWhite) {
  PcxFile f;
  f.bits_per_pixel = 1;
  f.width = 10;
  f.height = 2;
  f.bytes_per_line = 4;  // two bytes of padding after each line
  f.data = {0xA5, 0xC0, 0xEE, 0xEE, 0x0F, 0x40, 0xEE, 0xEE};
  GlobalHandle dib = Load(f);
  ASSERT_TRUE(dib);

  const BITMAPINFOHEADER info = InfoOf(dib.get());
  EXPECT_EQ(info.biSize, 40u);
  EXPECT_EQ(info.biWidth, 10);
  EXPECT_EQ(info.biHeight, 2);
  EXPECT_EQ(info.biPlanes, 1);
  EXPECT_EQ(info.biBitCount, 1);
  EXPECT_EQ(info.biCompression, BI_RGB);
  EXPECT_EQ(info.biSizeImage, 8u);
  EXPECT_EQ(info.biXPelsPerMeter, 2953);
  EXPECT_EQ(info.biYPelsPerMeter, 2953);
  EXPECT_EQ(info.biClrUsed, 2u);
  EXPECT_EQ(info.biClrImportant, 0u);

  const auto colors = DibColors(dib.get());
  EXPECT_TRUE(SameColor(colors[0], 0, 0, 0));
  EXPECT_TRUE(SameColor(colors[1], 255, 255, 255));
  korva::GlobalLockGuard<BYTE> bytes(dib.get());
  const BYTE* bits = bytes.get() + 48;
  EXPECT_EQ(bits[0], 0x0F);  // the bottom row is the file's second line
  EXPECT_EQ(bits[1], 0x40);
  EXPECT_EQ(bits[4], 0xA5);
  EXPECT_EQ(bits[5], 0xC0);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(PcxReader, ColourTablesOf1And4BitPictures) {
  std::array<BYTE, 48> ega{};
  for (int i = 0; i < 48; ++i) ega[i] = static_cast<BYTE>(3 * i + 1);
  struct Case {
    const char* name;
    BYTE version;
    BYTE planes;
    std::array<BYTE, 6> first;  // first two header entries
    std::array<BYTE, 6> expected;
  };
  const Case cases[] = {
      {"distinct entries are kept", 5, 1, {255, 0, 0, 0, 0, 255}, {255, 0, 0, 0, 0, 255}},
      {"equal entries become black and white", 5, 1, {7, 8, 9, 7, 8, 9}, {0, 0, 0, 255, 255, 255}},
      {"version 3 monochrome keeps its own", 3, 1, {255, 255, 255, 0, 0, 0}, {255, 255, 255, 0, 0, 0}},
      {"version 3 16 colours is built in", 3, 4, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 128}},
      {"version 5 16 colours from the header", 5, 4, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcxFile f;
    f.version = c.version;
    f.bits_per_pixel = 1;
    f.planes = c.planes;
    f.width = 8;
    f.bytes_per_line = 2;
    f.colormap = ega;
    std::copy(c.first.begin(), c.first.end(), f.colormap.begin());
    GlobalHandle dib = Load(f);
    ASSERT_TRUE(dib);
    const auto colors = DibColors(dib.get());
    ASSERT_EQ(colors.size(), c.planes == 4 ? 16u : 2u);
    EXPECT_TRUE(SameColor(colors[0], c.expected[0], c.expected[1], c.expected[2]));
    EXPECT_TRUE(SameColor(colors[1], c.expected[3], c.expected[4], c.expected[5]));
    if (c.planes == 4) {
      const RGBQUAD& last = colors[15];
      if (c.version == 3) {
        EXPECT_TRUE(SameColor(colors[8], 192, 192, 192));
        EXPECT_TRUE(SameColor(colors[12], 255, 0, 0));
        EXPECT_TRUE(SameColor(last, 255, 255, 255));
      } else {
        EXPECT_TRUE(SameColor(last, ega[45], ega[46], ega[47]));
      }
    }
  }
}

TEST_F(PcxReader, EgaPlanesCombineWithPlaneZeroAsTheLowestBit) {
  PcxFile f;
  f.bits_per_pixel = 1;
  f.planes = 4;
  f.width = 320;
  f.height = 2;
  f.bytes_per_line = 40;
  // Pixel x of row y has index (x + y) % 16.
  for (int y = 0; y < f.height; ++y) {
    for (int k = 0; k < 4; ++k) {
      for (int j = 0; j < 40; ++j) {
        BYTE b = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if (((8 * j + bit + y) % 16) & (1 << k)) b |= static_cast<BYTE>(0x80 >> bit);
        }
        f.data.push_back(b);
      }
    }
  }
  GlobalHandle dib = Load(f);
  ASSERT_TRUE(dib);
  EXPECT_EQ(InfoOf(dib.get()).biBitCount, 4);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(DibIndex(dib.get(), x, y), (x + y) % 16) << x << "," << y;
  }
}

TEST_F(PcxReader, EightBitUsesTheTableAtTheEnd) {
  PcxFile f;
  f.width = 3;
  f.height = 2;
  f.bytes_per_line = 4;
  f.encoding = 1;
  f.data = {0xC4, 0x02, 0xC1, 0xC7, 0x09, 0x10, 0x00};  // 2 2 2 2 | 0xC7 9 16 0
  f.tail = Palette256({{10, 20, 30}, {40, 50, 60}, {70, 80, 90}});
  GlobalHandle dib = Load(f);
  ASSERT_TRUE(dib);
  const BITMAPINFOHEADER info = InfoOf(dib.get());
  EXPECT_EQ(info.biClrUsed, 256u);
  EXPECT_EQ(info.biClrImportant, 256u);
  const auto colors = DibColors(dib.get());
  EXPECT_TRUE(SameColor(colors[2], 70, 80, 90));
  EXPECT_TRUE(SameColor(colors[200], 200, 55, 100));
  EXPECT_EQ(DibIndex(dib.get(), 0, 0), 2);
  EXPECT_EQ(DibIndex(dib.get(), 2, 0), 2);
  EXPECT_EQ(DibIndex(dib.get(), 0, 1), 0xC7);
  EXPECT_EQ(DibIndex(dib.get(), 1, 1), 9);
  EXPECT_EQ(DibIndex(dib.get(), 2, 1), 16);
}

TEST_F(PcxReader, TwentyFourBitPlanesAreRedGreenBlue) {
  PcxFile f;
  f.bits_per_pixel = 8;
  f.planes = 3;
  f.width = 3;
  f.height = 1;
  f.bytes_per_line = 4;
  f.data = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
  GlobalHandle dib = Load(f);
  ASSERT_TRUE(dib);
  EXPECT_EQ(InfoOf(dib.get()).biClrUsed, 0u);
  EXPECT_EQ(DibPixels(dib.get()).pixels, (Bytes{1, 4, 7, 2, 5, 8, 3, 6, 9}));
}

TEST_F(PcxReader, RleIsOneStreamAcrossPlanesPaddingAndLines) {
  PcxFile f;
  f.encoding = 1;
  f.bits_per_pixel = 8;
  f.planes = 3;
  f.width = 2;
  f.height = 2;
  f.bytes_per_line = 3;  // one byte of padding after each plane line
  // Runs reach from red into green, over the padding into blue, and from
  // the first scan line into the second.
  f.data = {0xC4, 0x11, 0xC6, 0x22, 0xC5, 0x33, 0xC3, 0x44};
  GlobalHandle dib = Load(f);
  ASSERT_TRUE(dib);
  EXPECT_EQ(DibPixels(dib.get()).pixels,
            (Bytes{0x11, 0x11, 0x22, 0x11, 0x22, 0x22, 0x22, 0x33, 0x44, 0x33, 0x33, 0x44}));
}

TEST_F(PcxReader, ScrLinesHaveNoPaddingWhateverBytesPerLineSays) {
  PcxFile f;
  f.manufacturer = 205;
  f.bits_per_pixel = 1;
  f.width = 10;
  f.height = 3;
  f.bytes_per_line = 40;
  f.data = {0xFF, 0xC0, 0x80, 0x00, 0x00, 0x40};
  GlobalHandle dib = Load(f);
  ASSERT_TRUE(dib);
  korva::GlobalLockGuard<BYTE> bytes(dib.get());
  const BYTE* bits = bytes.get() + 48;  // rows of 4 bytes, bottom up
  EXPECT_EQ(bits[8], 0xFF);
  EXPECT_EQ(bits[9], 0xC0);
  EXPECT_EQ(bits[4], 0x80);
  EXPECT_EQ(bits[5], 0x00);
  EXPECT_EQ(bits[0], 0x00);
  EXPECT_EQ(bits[1], 0x40);
}

TEST_F(PcxReader, DataShortOfTheWindowLeavesTheRestZero) {
  for (const BYTE encoding : {0, 1}) {
    SCOPED_TRACE(encoding);
    PcxFile f;
    f.encoding = encoding;
    f.width = 4;
    f.height = 3;
    f.bytes_per_line = 4;
    f.data = encoding ? Bytes{0xC6, 0x07} : Bytes{7, 7, 7, 7, 7, 7};
    f.tail = Palette256();
    GlobalHandle dib = Load(f);
    ASSERT_TRUE(dib);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(DibIndex(dib.get(), x, 0), 7);
      EXPECT_EQ(DibIndex(dib.get(), x, 1), x < 2 ? 7 : 0);
      EXPECT_EQ(DibIndex(dib.get(), x, 2), 0);
    }
  }
  // A run mark as the very last byte has nothing to repeat.
  PcxFile f;
  f.encoding = 1;
  f.width = 2;
  f.bytes_per_line = 2;
  f.data = {0x05, 0xC9};
  f.tail = Palette256();
  GlobalHandle dib = Load(f);
  ASSERT_TRUE(dib);
  EXPECT_EQ(DibIndex(dib.get(), 0, 0), 5);
  EXPECT_EQ(DibIndex(dib.get(), 1, 0), 0);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(PcxReader, RefusalsShowTheirMessages) {
  const std::string decode = "Fehler beim Dekodieren der PCX-Datei!";
  struct Case {
    const char* name;
    BYTE manufacturer, bits_per_pixel, planes;
    int xmin, width;
    WORD bytes_per_line;
    Bytes tail;
    std::vector<std::string> messages;
  };
  const Bytes bad_mark = [] {
    Bytes p = Palette256();
    p[0] = 13;
    return p;
  }();
  const Case cases[] = {
      {"not PCX", 11, 8, 1, 0, 4, 4, Palette256(), {"Keine PCX- oder SCR-Datei!"}},
      {"two bits", 10, 2, 1, 0, 4, 4, {}, {"Falsches Farbformat in der PCX-Datei!"}},
      {"sixteen bits", 10, 8, 2, 0, 4, 4, {}, {"Falsches Farbformat in der PCX-Datei!"}},
      {"four bits in one plane", 10, 4, 1, 0, 4, 4, {}, {"Unbekanntes 4-Bit-Format der PCX-Datei", decode}},
      {"eight bits as 2 x 4", 10, 2, 4, 0, 4, 4, Palette256(), {"Unbekanntes 8-Bit-Format der PCX-Datei", decode}},
      {"24 bits in one plane", 10, 24, 1, 0, 4, 12, {}, {"Unbekanntes 24-Bit-Format der PCX-Datei", decode}},
      {"palette mark not 12", 10, 8, 1, 0, 4, 4, bad_mark, {"Kennung der Farbpalette ist fehlerhaft!"}},
      {"line shorter than its pixels", 10, 8, 1, 0, 6, 4, Palette256(), {decode}},
      {"empty window", 10, 8, 1, 5, 0, 4, Palette256(), {decode}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    PcxFile f;
    f.manufacturer = c.manufacturer;
    f.bits_per_pixel = c.bits_per_pixel;
    f.planes = c.planes;
    f.xmin = c.xmin;
    f.width = c.width;
    f.bytes_per_line = c.bytes_per_line;
    f.data = Bytes(64, 1);
    f.tail = c.tail;
    EXPECT_FALSE(Load(f));
    EXPECT_EQ(boxes_.texts(), c.messages);
  }
  for (const auto& entry : boxes_.entries()) {
    EXPECT_EQ(entry.caption, "KORVA_PCX.DLL");
    EXPECT_EQ(entry.type, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  }
}

TEST_F(PcxReader, UnreadableAndShortFiles) {
  EXPECT_EQ(ConvertPCXtoDIB((dir_.path() / "missing.pcx").c_str()), nullptr);
  EXPECT_EQ(ConvertPCXtoDIB(nullptr), nullptr);
  EXPECT_EQ(ConvertPCXtoDIB(dir_.path().c_str()), nullptr);  // a directory opens but cannot be read
  PcxFile eight;
  eight.width = 2;
  eight.bytes_per_line = 2;
  eight.data = {1, 2};  // and no colour table
  EXPECT_FALSE(Load(eight));
  EXPECT_FALSE(Load(Bytes(127, 10)));
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"PCX-Datei nicht lesbar!", "PCX-Datei nicht lesbar!",
                                                       "Fehler beim Lesen der PCX-Datei!",
                                                       "Fehler beim Lesen der PCX-Datei!",
                                                       "Fehler beim Lesen der PCX-Datei!"}));
}

TEST_F(PcxReader, NoMemoryForTheDib) {
  PcxFile f;
  f.bits_per_pixel = 8;
  f.planes = 3;
  f.width = 65535;
  f.height = 65535;
  f.bytes_per_line = 65535;
  GlobalHandle dib = Load(f);
  EXPECT_FALSE(dib);
  EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Zu wenig Speicher für DIB vorhanden!"});
}

TEST_F(PcxReader, WaitCursorWhileDecoding) {
  std::vector<korva::CursorShape> shapes;
  auto previous = korva::SetCursorHook([&](korva::CursorShape s) { shapes.push_back(s); });
  PcxFile f;
  f.width = 2;
  f.bytes_per_line = 2;
  f.data = {1, 2};
  f.tail = Palette256();
  EXPECT_TRUE(Load(f));
  f.tail[0] = 0;
  EXPECT_FALSE(Load(f));
  korva::SetCursorHook(previous);
  using korva::CursorShape;
  EXPECT_EQ(shapes, (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Arrow, CursorShape::Wait,
                                              CursorShape::Arrow}));
}

TEST_F(PcxReader, IsPcxFileLooksAtTheFirstByteOfAWholeHeader) {
  struct Case {
    Bytes bytes;
    BOOL expected;
  };
  const Case cases[] = {
      {Bytes(128, 10), 1}, {Bytes(128, 205), 1}, {Bytes(128, 0), 0}, {Bytes(127, 10), 0}, {Bytes{}, 0},
  };
  for (const Case& c : cases) {
    WriteBytes(dir_.path() / "x.pcx", c.bytes);
    EXPECT_EQ(ConvertIsPCXFile((dir_.path() / "x.pcx").c_str()), c.expected) << c.bytes.size();
  }
  EXPECT_EQ(ConvertIsPCXFile((dir_.path() / "missing.pcx").c_str()), 0);
  EXPECT_EQ(ConvertIsPCXFile(nullptr), 0);
  EXPECT_TRUE(boxes_.texts().empty());
  EXPECT_EQ(WEP(0), 1);
}

}  // namespace
