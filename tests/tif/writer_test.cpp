// ConvertDIBtoTIFEx: the file it lays out and the pictures it writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "korva/tif.h"
#include "platform/cursor.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "tif_test_support.h"

namespace {

using testing::ElementsAre;
using tif_test::Bytes;
using tif_test::MakeDib;

struct Entry {
  std::uint16_t tag, type;
  std::uint32_t count, value;
};

// A written file seen through its directory (always little-endian).
struct Written {
  Bytes bytes;
  std::uint32_t directory = 0;
  std::uint16_t entry_count = 0;
  std::vector<Entry> slots;  // all twenty 12-byte slots

  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8); }
  std::uint32_t u32(std::size_t at) const { return u16(at) | std::uint32_t{u16(at + 2)} << 16; }
  Entry entry(std::uint16_t tag) const {
    for (const Entry& e : slots) {
      if (e.tag == tag) return e;
    }
    ADD_FAILURE() << "no tag " << tag;
    return {};
  }
  std::uint16_t shortValue(std::uint16_t tag) const { return static_cast<std::uint16_t>(entry(tag).value & 0xFFFF); }
};

Written Parse(const std::string& path) {
  Written w;
  w.bytes = tif_test::ReadBytes(path);
  w.directory = w.u32(4);
  w.entry_count = w.u16(w.directory);
  for (std::size_t i = 0; i < 20; ++i) {
    const std::size_t at = w.directory + 2 + 12 * i;
    w.slots.push_back({w.u16(at), w.u16(at + 2), w.u32(at + 4), w.u32(at + 8)});
  }
  return w;
}

TIFStruct Options(DWORD compression, DWORD strip_size_kb = 10) {
  TIFStruct o{};
  o.wVersion = 0x0200;
  o.dwCompression = compression;
  o.dwStripSize = strip_size_kb;
  return o;
}

std::vector<Bytes> RandomRows(int rows, std::size_t row_bytes, std::uint32_t seed) {
  std::vector<Bytes> out;
  for (int r = 0; r < rows; ++r) out.push_back(tif_test::PseudoRandom(row_bytes, seed + static_cast<std::uint32_t>(r)));
  return out;
}

using tif_test::kBlack;
using tif_test::kWhite;
const RGBQUAD kRed{0, 0, 255, 0};

class Writer : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(korva::LiveGlobalBlocks(), blocks_before_); }

  // Writes the DIB (which it then frees) and expects success without a message.
  Written write(HDIB dib, TIFStruct options) {
    messages_.clear();
    EXPECT_EQ(ConvertDIBtoTIFEx(path_.c_str(), dib, &options), TRUE);
    EXPECT_THAT(messages_.texts(), testing::IsEmpty());
    bit_count_ = options.dwBitCount;
    GlobalFree(dib);
    return Parse(path_);
  }
  tif_test::DibView readBack() {
    HDIB dib = ConvertTIFtoDIB(path_.c_str());
    EXPECT_NE(dib, nullptr);
    return tif_test::TakeDib(dib);
  }
  std::vector<std::string> refusal(HDIB dib, TIFStruct options, const std::string& path) {
    messages_.clear();
    EXPECT_EQ(ConvertDIBtoTIFEx(path.c_str(), dib, &options), FALSE);
    if (dib != nullptr) GlobalFree(dib);
    return messages_.texts();
  }

  std::size_t blocks_before_ = korva::LiveGlobalBlocks();
  tif_test::TempDir dir_;
  std::string path_ = dir_ / "out.tif";
  korva::MessageBoxRecorder messages_;
  DWORD bit_count_ = 0;
};

TEST_F(Writer, RgbPictureInSeveralStrips) {
  // 100 pixels of 3 bytes: 10240 / 300 = 34 rows per strip, 80 rows in 3 strips.
  const Written w = write(MakeDib(100, RandomRows(80, 300, 1), 24), Options(1));
  EXPECT_EQ(bit_count_, 24u);
  EXPECT_EQ(Bytes(w.bytes.begin(), w.bytes.begin() + 4), (Bytes{'I', 'I', 42, 0}));
  const std::uint32_t p = w.directory;
  EXPECT_EQ(p, 8u + 80 * 300);
  EXPECT_EQ(w.entry_count, 19);

  std::vector<std::uint16_t> tags;
  for (const Entry& e : w.slots) tags.push_back(e.tag);
  EXPECT_THAT(tags, ElementsAre(254, 255, 256, 257, 258, 259, 262, 266, 273, 274, 277, 278, 279, 282, 283, 284, 296,
                                305, 306, 0));
  EXPECT_EQ(w.slots[19].type, 0);
  EXPECT_EQ(w.slots[19].count, 0u);
  EXPECT_EQ(w.slots[19].value, 0u);
  EXPECT_EQ(w.u32(p + 2 + 20 * 12), 0u);

  EXPECT_EQ(w.entry(254).type, tif_test::kLong);
  EXPECT_EQ(w.shortValue(255), 1);
  EXPECT_EQ(w.entry(256).value, 100u);
  EXPECT_EQ(w.entry(257).value, 80u);
  EXPECT_EQ(w.shortValue(259), 1);
  EXPECT_EQ(w.shortValue(262), 2);
  EXPECT_EQ(w.shortValue(266), 1);
  EXPECT_EQ(w.shortValue(274), 1);
  EXPECT_EQ(w.shortValue(277), 3);
  EXPECT_EQ(w.entry(278).type, tif_test::kShort);
  EXPECT_EQ(w.shortValue(278), 34);
  EXPECT_EQ(w.shortValue(284), 1);
  EXPECT_EQ(w.shortValue(296), 3);

  // The values behind the directory, in their order.
  const std::uint32_t v = p + 246;
  EXPECT_EQ(w.entry(258).count, 3u);
  EXPECT_EQ(w.entry(258).value, v);
  EXPECT_EQ(w.u16(v), 8);
  EXPECT_EQ(w.u16(v + 4), 8);
  EXPECT_EQ(w.entry(273).count, 3u);
  EXPECT_EQ(w.entry(273).value, v + 6);
  EXPECT_EQ(w.u32(v + 6), 8u);
  EXPECT_EQ(w.u32(v + 10), 8u + 34 * 300);
  EXPECT_EQ(w.entry(279).value, v + 18);
  EXPECT_EQ(w.u32(v + 18), 34u * 300);
  EXPECT_EQ(w.u32(v + 26), 12u * 300);
  EXPECT_EQ(w.entry(282).value, v + 30);
  EXPECT_EQ(w.u32(v + 30), 2953u);
  EXPECT_EQ(w.u32(v + 34), 100u);
  EXPECT_EQ(w.entry(283).value, v + 38);
  EXPECT_EQ(w.entry(305).count, 19u);
  EXPECT_EQ(w.entry(305).value, v + 46);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&w.bytes[v + 46])), "KORVA_TIF.DLL V2.0");
  EXPECT_EQ(w.entry(306).count, 20u);
  EXPECT_EQ(w.entry(306).value, v + 65);
  const std::string date(reinterpret_cast<const char*>(&w.bytes[v + 65]));
  EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}:\d\d:\d\d \d\d:\d\d:\d\d)"))) << date;
  EXPECT_EQ(w.bytes.size(), v + 85u);
}

TEST_F(Writer, PaletteInOneStripWithPaddingBeforeTheDirectory) {
  // 3 x 3 bytes: the strip ends on the odd offset 17.
  const Written w = write(MakeDib(3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 0}}, 8, {kRed, kWhite}), Options(1));
  EXPECT_EQ(w.entry(273).count, 1u);
  EXPECT_EQ(w.entry(273).value, 8u);
  EXPECT_EQ(w.entry(279).value, 9u);
  EXPECT_EQ(w.bytes[17], 0);
  EXPECT_EQ(w.directory, 18u);
  EXPECT_EQ(w.entry_count, 20);
  EXPECT_EQ(w.shortValue(262), 3);
  EXPECT_EQ(w.shortValue(258), 8);
  const Entry map = w.entry(320);
  EXPECT_EQ(map.type, tif_test::kShort);
  EXPECT_EQ(map.count, 768u);
  EXPECT_EQ(map.value, 18u + 246 + 16 + 19 + 20);
  EXPECT_EQ(w.bytes.size(), map.value + 1536u);
  // Reds, greens, blues; only the DIB's two colours, the rest 0.
  EXPECT_EQ(w.u16(map.value), 0xFF00);
  EXPECT_EQ(w.u16(map.value + 2), 0xFF00);
  EXPECT_EQ(w.u16(map.value + 4), 0);
  EXPECT_EQ(w.u16(map.value + 512), 0);
  EXPECT_EQ(w.u16(map.value + 514), 0xFF00);
  EXPECT_EQ(w.u16(map.value + 1024), 0);
  EXPECT_EQ(w.u16(map.value + 1026), 0xFF00);
}

TEST_F(Writer, BilevelPicturesAreGreyOrWidenedWhenColoured) {
  const std::vector<Bytes> rows = {{0xF0, 0x80}, {0x0F, 0x00}};
  EXPECT_EQ(write(MakeDib(9, rows, 1, {kBlack, kWhite}), Options(1)).shortValue(262), 1);
  EXPECT_EQ(write(MakeDib(9, rows, 1, {kWhite, kBlack}), Options(1)).shortValue(262), 0);
  EXPECT_EQ(readBack().row(1), (Bytes{0x0F, 0x00}));

  TIFStruct options = Options(1);
  EXPECT_EQ(ConvertDIBtoTIFEx(path_.c_str(), korva::GlobalHandle(MakeDib(9, rows, 1, {kRed, kWhite})).get(), &options),
            TRUE);
  EXPECT_THAT(messages_.texts(), ElementsAre("1-Bit-DIB enthält Farben!\nEs wird eine 4-Bit-TIFF-Grafik erzeugt!"));
  EXPECT_EQ(options.dwBitCount, 4u);
  const Written w = Parse(path_);
  EXPECT_EQ(w.shortValue(258), 4);
  EXPECT_EQ(w.shortValue(262), 3);
  const Entry map = w.entry(320);
  EXPECT_EQ(map.count, 48u);
  for (std::uint32_t i = 0; i < 16; ++i) {
    const std::uint16_t red = i == 0 || i == 1 ? 0xFF00 : 0;
    const std::uint16_t green_blue = i == 1 ? 0xFF00 : 0;
    EXPECT_EQ(w.u16(map.value + 2 * i), red) << i;
    EXPECT_EQ(w.u16(map.value + 32 + 2 * i), green_blue) << i;
    EXPECT_EQ(w.u16(map.value + 64 + 2 * i), green_blue) << i;
  }
  const auto back = readBack();
  EXPECT_EQ(back.row(0), (Bytes{0x11, 0x11, 0x00, 0x00, 0x10}));
  EXPECT_EQ(back.row(1), (Bytes{0x00, 0x00, 0x11, 0x11, 0x00}));
}

TEST_F(Writer, SixteenAndThirtyTwoBitPicturesBecomeRgbAndTheCallersDibStaysAsItWas) {
  struct Case {
    WORD bits;
    Bytes row;  // one pixel: pure red
    Bytes expected;  // blue, green, red as read back
  };
  for (const Case& c : std::vector<Case>{{16, {0x00, 0x7C}, {0, 0, 248}}, {32, {0, 0, 0xFF, 0}, {0, 0, 255}}}) {
    korva::GlobalHandle dib(MakeDib(1, {c.row}, c.bits));
    const Bytes before(static_cast<const std::uint8_t*>(GlobalLock(dib.get())),
                       static_cast<const std::uint8_t*>(GlobalLock(dib.get())) + GlobalSize(dib.get()));
    GlobalUnlock(dib.get());
    GlobalUnlock(dib.get());
    TIFStruct options = Options(TIF_COMPRESSION_LZW);
    EXPECT_EQ(ConvertDIBtoTIFEx(path_.c_str(), dib.get(), &options), TRUE);
    EXPECT_EQ(options.dwBitCount, 24u);
    const Bytes after(static_cast<const std::uint8_t*>(GlobalLock(dib.get())),
                      static_cast<const std::uint8_t*>(GlobalLock(dib.get())) + GlobalSize(dib.get()));
    GlobalUnlock(dib.get());
    GlobalUnlock(dib.get());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Parse(path_).shortValue(262), 2);
    EXPECT_EQ(readBack().row(0), c.expected);
  }
  EXPECT_THAT(messages_.texts(), testing::IsEmpty());
}

TEST_F(Writer, RleDibsAreUnpackedFirst) {
  // RLE8, 4 x 2: four 7s, end of line, four 9s, end of picture.
  const Bytes stream = {4, 7, 0, 0, 4, 9, 0, 1};
  HDIB dib = MakeDib(8, {stream}, 8, {kBlack, kWhite});
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  header->biWidth = 4;
  header->biHeight = 2;
  header->biCompression = BI_RLE8;
  header->biSizeImage = static_cast<DWORD>(stream.size());
  GlobalUnlock(dib);
  write(dib, Options(TIF_COMPRESSION_PACKBITS));
  const auto back = readBack();
  EXPECT_EQ(back.row(0), (Bytes{9, 9, 9, 9}));
  EXPECT_EQ(back.row(1), (Bytes{7, 7, 7, 7}));
}

TEST_F(Writer, TopDownDibsAreWrittenUpright) {
  HDIB dib = MakeDib(2, {{1, 2}, {3, 4}, {5, 6}}, 8, {kBlack, kWhite});
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  header->biHeight = -3;  // the stored rows now run from the top
  GlobalUnlock(dib);
  EXPECT_EQ(write(dib, Options(1)).entry(257).value, 3u);
  const auto back = readBack();
  EXPECT_EQ(back.row(0), (Bytes{5, 6}));
  EXPECT_EQ(back.row(2), (Bytes{1, 2}));
}

TEST_F(Writer, RowsPerStripBeyondAShortIsWrittenAsALong) {
  // One byte a row and 100 KB strips: 102400 rows per strip.
  const Written w = write(MakeDib(8, std::vector<Bytes>(3, Bytes{0x5A}), 1, {kBlack, kWhite}), Options(1, 100));
  EXPECT_EQ(w.entry(278).type, tif_test::kLong);
  EXPECT_EQ(w.entry(278).value, 102400u);
  EXPECT_EQ(readBack().row(2), Bytes{0x5A});
}

TEST_F(Writer, PicturesComeBackAsTheyWereWritten) {
  struct Format {
    WORD bits;
    std::vector<RGBQUAD> colors;
  };
  std::vector<RGBQUAD> palette16, palette256;
  for (std::uint32_t i = 0; i < 256; ++i) {
    const Bytes c = tif_test::PseudoRandom(3, i + 100);
    (i < 16 ? palette16 : palette256).push_back({c[0], c[1], c[2], 0});
  }
  palette256.insert(palette256.begin(), palette16.begin(), palette16.end());
  const std::vector<Format> formats = {
      {1, {kBlack, kWhite}}, {1, {kWhite, kBlack}}, {4, palette16}, {8, palette256}, {24, {}},
  };
  const int width = 37, height = 29;
  for (const Format& f : formats) {
    for (DWORD compression : {TIF_COMPRESSION_NONE, TIF_COMPRESSION_LZW, TIF_COMPRESSION_PACKBITS}) {
      for (DWORD strip_kb : {0u, 1u, 64u}) {
        SCOPED_TRACE(testing::Message() << f.bits << " bits, compression " << compression << ", " << strip_kb << " KB");
        const std::size_t row_bytes = (f.bits * width + 7) / 8;
        std::vector<Bytes> rows = RandomRows(height, row_bytes, f.bits * 1000 + compression);
        rows[3] = Bytes(row_bytes, 0x33);  // a row of runs among the noise
        write(MakeDib(width, rows, f.bits, f.colors), Options(compression, strip_kb));
        const auto back = readBack();
        ASSERT_EQ(back.header.biBitCount, f.bits);
        for (int y = 0; y < height; ++y) {
          ASSERT_EQ(back.row(y), rows[static_cast<std::size_t>(y)]) << "row " << y;
        }
        for (std::size_t i = 0; i < f.colors.size(); ++i) {
          EXPECT_EQ(std::memcmp(&back.colors[i], &f.colors[i], 4), 0) << "colour " << i;
        }
      }
    }
  }
}

TEST_F(Writer, RefusedCompressionsLeaveOneInTheFile) {
  struct Case {
    WORD bits;
    DWORD compression;
    const char* message;
  };
  const std::vector<Case> cases = {
      {8, TIF_COMPRESSION_CCITT, "Unbekanntes Komprimierungsformat!"},
      {1, TIF_COMPRESSION_CCITT, "CCITT-Komprimierung wird nicht unterstützt!"},
      {24, 7, "Unbekanntes Komprimierungsformat!"},
      {8, 0x10005, "Unbekanntes Komprimierungsformat!"},
  };
  for (const Case& c : cases) {
    HDIB dib = MakeDib(4, {Bytes((c.bits * 4 + 7) / 8, 1)}, c.bits, c.bits == 24 ? std::vector<RGBQUAD>{} : std::vector{kBlack, kWhite});
    EXPECT_THAT(refusal(dib, Options(c.compression), path_), ElementsAre(c.message, "Fehler beim Schreiben der TIFF-Datei"));
    EXPECT_EQ(Parse(path_).shortValue(259), 1);
  }
}

TEST_F(Writer, WaitCursorWhileTheStripsAreWritten) {
  using korva::CursorShape;
  std::vector<CursorShape> shapes;
  const korva::CursorHook previous = korva::SetCursorHook([&shapes](CursorShape s) { shapes.push_back(s); });
  write(MakeDib(1, {{0}}, 8, {kBlack}), Options(1));
  EXPECT_THAT(shapes, ElementsAre(CursorShape::Wait, CursorShape::Arrow));
  shapes.clear();
  refusal(MakeDib(1, {{0}}, 8, {kBlack}), Options(7), path_);
  EXPECT_THAT(shapes, ElementsAre(CursorShape::Wait, CursorShape::Arrow));
  shapes.clear();
  refusal(MakeDib(1, {{0}}, 8, {kBlack}), Options(1), dir_ / "no/such/dir.tif");
  EXPECT_THAT(shapes, testing::IsEmpty());
  korva::SetCursorHook(previous);
}

TEST_F(Writer, PicturesItCannotWriteAreRefused) {
  HDIB os2 = MakeDib(1, {{0}}, 8, {kBlack});
  static_cast<BITMAPINFOHEADER*>(GlobalLock(os2))->biSize = 12;
  GlobalUnlock(os2);
  HDIB short_block = GlobalAlloc(GHND, 40);
  *static_cast<BITMAPINFOHEADER*>(GlobalLock(short_block)) = {40, 100, 100, 1, 24, 0, 0, 0, 0, 0, 0};
  GlobalUnlock(short_block);
  HDIB two_bits = MakeDib(4, {{0}}, 2, {kBlack, kWhite, kRed, kWhite});

  EXPECT_THAT(refusal(nullptr, Options(1), path_), ElementsAre("Keine DIB vorhanden!"));
  EXPECT_THAT(refusal(os2, Options(1), path_), ElementsAre("Keine Unterstützung für OS/2-Bitmap!"));
  EXPECT_THAT(refusal(short_block, Options(1), path_), ElementsAre("Fehler in Bitmap!"));
  EXPECT_THAT(refusal(two_bits, Options(1), path_), ElementsAre("Fehler in Bitmap!"));

  korva::GlobalHandle dib(MakeDib(1, {{0}}, 8, {kBlack}));
  messages_.clear();
  EXPECT_EQ(ConvertDIBtoTIFEx(path_.c_str(), dib.get(), nullptr), FALSE);
  EXPECT_THAT(messages_.texts(), ElementsAre("Kein Zeiger auf lpTIFStruct vorhanden!"));
  EXPECT_THAT(refusal(MakeDib(1, {{0}}, 8, {kBlack}), Options(1), dir_ / "no/such/dir.tif"),
              ElementsAre("TIFF-Datei konnte nicht erzeugt werden!"));
  EXPECT_THAT(refusal(MakeDib(1, {{0}}, 8, {kBlack}), Options(1), "/dev/full"),
              ElementsAre("Fehler beim Schreiben der TIFF-Datei!"));
}

}  // namespace
