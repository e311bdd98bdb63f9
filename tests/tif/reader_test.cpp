// ConvertIsTIFFile and ConvertTIFtoDIB on hand-made files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using tif_test::kLong;
using tif_test::kRational;
using tif_test::kShort;
using tif_test::PlainTiff;
using tif_test::TiffBuilder;

// PhotometricInterpretation values as TIFF defines them, written into tag 262 by the tests.
constexpr std::uint16_t kWhiteIsZero = 0;
constexpr std::uint16_t kBlackIsZero = 1;
constexpr std::uint16_t kRgb = 2;
constexpr std::uint16_t kPalette = 3;

// Every save writes the same picture.tif, so each case overwrites the last; TearDown requires that
// no global block outlives the test, and messages_ records the message boxes the reader shows.
class Reader : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(korva::LiveGlobalBlocks(), blocks_before_); }

  std::string save(const Bytes& bytes) {
    const std::string path = dir_ / "picture.tif";
    tif_test::WriteBytes(path, bytes);
    return path;
  }
  std::string save(const TiffBuilder& b) { return save(b.build()); }
  // Reads the file, which must give a picture, with no message.
  tif_test::DibView read(const TiffBuilder& b) {
    messages_.clear();
    HDIB dib = ConvertTIFtoDIB(save(b).c_str());
    EXPECT_NE(dib, nullptr);
    EXPECT_THAT(messages_.texts(), testing::IsEmpty());
    return tif_test::TakeDib(dib);
  }
  // Reads the file, which must be refused; returns the messages shown.
  std::vector<std::string> refusal(const Bytes& bytes) {
    messages_.clear();
    HDIB dib = ConvertTIFtoDIB(save(bytes).c_str());
    EXPECT_EQ(dib, nullptr);
    // Freeing an unexpected picture keeps the leak check in TearDown from failing on top of the
    // EXPECT above.
    if (dib != nullptr) GlobalFree(dib);
    return messages_.texts();
  }

  std::size_t blocks_before_ = korva::LiveGlobalBlocks();
  tif_test::TempDir dir_;
  korva::MessageBoxRecorder messages_;
};

// Each int is cut to its low byte, so character literals such as 'I' give their codes.
Bytes Row(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

TEST_F(Reader, IsTIFFileLooksAtTheFirstEightBytesOnly) {
  struct Case {
    Bytes bytes;
    BOOL expected;
  };
  // Little-endian files need II then 42, 0 and big-endian ones MM then 0, 42. The magic bytes in
  // the other order, 43, mixed II/MM or a seven-byte file all fail, as do a missing file and a
  // null path, none of them with a message.
  const std::vector<Case> cases = {
      {Row({'I', 'I', 42, 0, 0, 0, 0, 0}), TRUE},
      {Row({'M', 'M', 0, 42, 0, 0, 0, 0}), TRUE},
      {Row({'M', 'M', 42, 0, 0, 0, 0, 0}), FALSE},
      {Row({'I', 'I', 43, 0, 0, 0, 0, 0}), FALSE},
      {Row({'I', 'M', 42, 0, 0, 0, 0, 0}), FALSE},
      {Row({'I', 'I', 42, 0, 0, 0, 0}), FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertIsTIFFile(save(c.bytes).c_str()), c.expected);
  EXPECT_EQ(ConvertIsTIFFile((dir_ / "missing.tif").c_str()), FALSE);
  EXPECT_EQ(ConvertIsTIFFile(nullptr), FALSE);
  EXPECT_THAT(messages_.texts(), testing::IsEmpty());
}

TEST_F(Reader, BrokenHeadersAreRefusedWithTheirMessage) {
  struct Case {
    Bytes bytes;
    const char* message;
  };
  // In order: an empty file and a BM header fail on byte order, 43 on the magic number, a zero
  // offset and a four-byte header on the missing directory, offset 0xF0 lies past the eight-byte
  // file, and a directory with width and height but no strips has no data area.
  const std::vector<Case> cases = {
      {{}, "Falsche Byte-Reihenfolge!\nKeine TIFF-Datei!"},
      {Row({'B', 'M', 42, 0, 8, 0, 0, 0}), "Falsche Byte-Reihenfolge!\nKeine TIFF-Datei!"},
      {Row({'I', 'I', 43, 0, 8, 0, 0, 0}), "Falsche TIFF-Kennung!"},
      {Row({'I', 'I', 42, 0, 0, 0, 0, 0}), "Kein IFD-Eintrag!"},
      {Row({'I', 'I', 42, 0}), "Kein IFD-Eintrag!"},
      {Row({'I', 'I', 42, 0, 0xF0, 0, 0, 0}), "IFD liegt außerhalb der TIFF-Datei!"},
      {TiffBuilder().longEntry(256, 1).longEntry(257, 1).build(), "TIFF-Datenbereich ist nicht vorhanden!"},
  };
  for (const Case& c : cases) EXPECT_THAT(refusal(c.bytes), ElementsAre(c.message));

  messages_.clear();
  EXPECT_EQ(ConvertTIFtoDIB((dir_ / "missing.tif").c_str()), nullptr);
  EXPECT_THAT(messages_.texts(), ElementsAre("TIFF-Datei nicht lesbar!"));
  messages_.clear();
  EXPECT_EQ(ConvertTIFtoDIB((dir_ / "").c_str()), nullptr);  // a directory
  EXPECT_THAT(messages_.texts(), ElementsAre("TIFF-Datei nicht lesbar!"));
}

TEST_F(Reader, EveryUnsupportedPropertyIsNamedBeforeTheFileIsRefused) {
  // A valid 8 by 1 grey picture plus one extra short entry, so the only thing wrong is that entry.
  auto with = [](std::uint16_t tag, std::uint16_t value) {
    return PlainTiff(8, 1, 8, 1, kBlackIsZero, {Bytes(8)}).shortEntry(tag, value).build();
  };
  struct Case {
    Bytes bytes;
    std::vector<std::string> messages;
  };
  // Tag 259 is Compression, 266 FillOrder, 338 ExtraSamples, 322 TileWidth, 317 Predictor and 284
  // PlanarConfiguration. The Group 4 case carries two faults and expects both messages,
  // Compression's first. The last case has strip offset and count entries holding zero values,
  // which the reader reports as a tiled image.
  const std::vector<Case> cases = {
      {with(259, 3), {"Gruppe 3 Fax-Format wird nicht unterstützt!"}},
      {with(259, 6), {"JPEG-Format wird nicht unterstützt!"}},
      {with(266, 2), {"Dieser Datenaufbau (Fillorder != 1) wird nicht unterstützt!"}},
      {with(338, 2), {"ExtraSamples werden nicht unterstützt!"}},
      {with(322, 16), {"Dieser Bildaufbau (Tiled Image) wird nicht unterstützt!"}},
      {PlainTiff(8, 1, 4, 1, kBlackIsZero, {Bytes(4)}).shortEntry(317, 2).build(),
       {"Predictor wird für dieses Farbformat nicht unterstützt!"}},
      {PlainTiff(8, 1, 8, 1, kBlackIsZero, {Bytes(8)}).shortEntry(259, 4).shortEntry(284, 2).build(),
       {"Gruppe 4 Fax-Format wird nicht unterstützt!", "Die Aufteilung in Farbebenen wird nicht unterstützt!"}},
      {TiffBuilder().longEntry(256, 8).longEntry(257, 1).entry(273, kLong, 0, 0).entry(279, kLong, 0, 0).build(),
       {"Dieser Bildaufbau (Tiled Image) wird nicht unterstützt!"}},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.bytes), c.messages);
}

TEST_F(Reader, ColourFormatsOutsideTheSupportedOnesAreRefused) {
  struct Case {
    std::uint16_t photometric, bits, samples;
    const char* message;
  };
  // Photometric 4, 5, 6 and 8 get their own message. Photometric 7 and depths or sample counts the
  // reader does not take (2-bit grey, 3-sample grey, 16-bit or 4-sample RGB, 1-bit palette) get
  // the generic one; an 8-bit palette without tag 320 is refused for its missing ColorMap.
  const std::vector<Case> cases = {
      {4, 1, 1, "Transparenzmasken-Farbformat wird nicht unterstützt!"},
      {5, 8, 4, "CMYK-Farbformat wird nicht unterstützt!"},
      {6, 8, 3, "YCbCr-Farbformat wird nicht unterstützt!"},
      {8, 8, 3, "CIE L*a*b*-Farbformat wird nicht unterstützt!"},
      {7, 8, 1, "Falsches Farbformat in der TIFF-Datei!"},
      {kBlackIsZero, 2, 1, "Falsches Farbformat in der TIFF-Datei!"},
      {kBlackIsZero, 8, 3, "Falsches Farbformat in der TIFF-Datei!"},
      {kRgb, 16, 3, "Falsches Farbformat in der TIFF-Datei!"},
      {kRgb, 8, 4, "Falsches Farbformat in der TIFF-Datei!"},
      {kPalette, 1, 1, "Falsches Farbformat in der TIFF-Datei!"},
      {kPalette, 8, 1, "Farbpalette (ColorMap) fehlt in der TIFF-Datei!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // 64 bytes of data are more than any of these 4 by 1 pictures needs, at most 16 bytes at 8
    // bits and 4 samples.
    EXPECT_THAT(refusal(PlainTiff(4, 1, c.bits, c.samples, c.photometric, {Bytes(64)}).build()),
                ElementsAre(c.message));
  }
}

TEST_F(Reader, GreyPicturesGetAGreyColourTable) {
  {
    // White is zero at 1 bit: entry 0 white, entry 1 black, bits unchanged.
    const auto dib = read(PlainTiff(10, 2, 1, 1, kWhiteIsZero, {Row({0xA5, 0xC0, 0x0F, 0x40})}));
    EXPECT_EQ(dib.header.biBitCount, 1);
    EXPECT_EQ(dib.header.biClrUsed, 2u);
    EXPECT_EQ(dib.colors[0].rgbRed, 255);
    EXPECT_EQ(dib.colors[0].rgbGreen, 255);
    EXPECT_EQ(dib.colors[1].rgbBlue, 0);
    // Ten pixels at 1 bit need two bytes per row, so the four bytes give rows 0xA5 0xC0 and 0x0F
    // 0x40.
    EXPECT_EQ(dib.row(0), Row({0xA5, 0xC0}));
    EXPECT_EQ(dib.row(1), Row({0x0F, 0x40}));
  }
  {
    const auto dib = read(PlainTiff(2, 1, 4, 1, kBlackIsZero, {Row({0x0F})}));
    ASSERT_EQ(dib.colors.size(), 16u);
    for (int i = 0; i < 16; ++i) {
      // Sixteen evenly spaced levels: 255 / 15 = 17 per step.
      EXPECT_EQ(dib.colors[static_cast<std::size_t>(i)].rgbGreen, 17 * i);
      EXPECT_EQ(dib.colors[static_cast<std::size_t>(i)].rgbReserved, 0);
    }
  }
  {
    const auto dib = read(PlainTiff(1, 1, 8, 1, kWhiteIsZero, {Row({3})}));
    ASSERT_EQ(dib.colors.size(), 256u);
    EXPECT_EQ(dib.colors[0].rgbRed, 255);
    EXPECT_EQ(dib.colors[255].rgbRed, 0);
    // White-is-zero at 8 bits reverses the table: entry i is 255 - i, so entry 3 is 252.
    EXPECT_EQ(dib.colors[3].rgbBlue, 252);
  }
}

TEST_F(Reader, PaletteComesFromTheHighBytesOfColorMap) {
  // ColorMap layout: 256 reds, then 256 greens, then 256 blues.
  std::vector<std::uint16_t> map(3 * 256, 0);
  map[1] = 0xFF00;             // red of index 1
  map[256 + 2] = 0x12FF;       // green of index 2
  map[512 + 255] = 0x8000;     // blue of index 255
  TiffBuilder b = PlainTiff(3, 1, 8, 1, kPalette, {Row({1, 2, 255})});
  b.entry(320, kShort, 3 * 256, b.appendShorts(map));
  const auto dib = read(b);
  EXPECT_EQ(dib.header.biBitCount, 8);
  EXPECT_EQ(dib.colors[1].rgbRed, 255);
  // Only the high byte is kept, with no rounding: 0x12FF gives 0x12, not 0x13.
  EXPECT_EQ(dib.colors[2].rgbGreen, 0x12);
  EXPECT_EQ(dib.colors[255].rgbBlue, 0x80);
  EXPECT_EQ(dib.row(0), Row({1, 2, 255}));
}

TEST_F(Reader, RgbRowsArePaddedFlippedAndTurnedToBlueGreenRed) {
  // Three pixels of three bytes are 9 bytes, padded to 12 per DIB row, so two rows give
  // biSizeImage 24.
  const auto dib = read(PlainTiff(3, 2, 8, 3, kRgb, {Row({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19})}));
  EXPECT_EQ(dib.header.biBitCount, 24);
  EXPECT_EQ(dib.header.biClrUsed, 0u);
  EXPECT_EQ(dib.header.biSizeImage, 24u);
  ASSERT_EQ(dib.bits.size(), 24u);
  // The first file row is the last stored row.
  EXPECT_EQ(Bytes(dib.bits.begin() + 12, dib.bits.end()), Row({3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
  // The second file row, bytes 9 to 17 of the strip data, fills the first 12 DIB bytes.
  EXPECT_EQ(Bytes(dib.bits.begin(), dib.bits.begin() + 12), Row({13, 12, 11, 16, 15, 14, 19, 18, 17, 0, 0, 0}));
}

// Rows 0..39 of an 8-bit picture one byte wide hold their own number.
std::vector<Bytes> NumberedStrips(int rows, int rows_per_strip) {
  // Strips hold rows_per_strip rows each, the last one fewer: 40 rows by 16 give strips of 16, 16
  // and 8 bytes.
  std::vector<Bytes> strips;
  for (int r = 0; r < rows; r += rows_per_strip) {
    Bytes s;
    for (int j = r; j < std::min(rows, r + rows_per_strip); ++j) s.push_back(static_cast<std::uint8_t>(j));
    strips.push_back(s);
  }
  return strips;
}

TEST_F(Reader, StripsFollowRowsPerStrip) {
  struct Case {
    std::uint32_t rows_per_strip;  // 0: tag absent
    int strip_rows;                // how the strips are cut
  };
  // An absent tag (0) and 0xFFFFFFFF both mean one strip for all 40 rows, as does 40; 1 gives 40
  // one-byte strips.
  for (const Case& c : std::vector<Case>{{16, 16}, {0, 40}, {40, 40}, {0xFFFFFFFF, 40}, {1, 1}}) {
    SCOPED_TRACE(c.rows_per_strip);
    const auto dib = read(PlainTiff(1, 40, 8, 1, kBlackIsZero, NumberedStrips(40, c.strip_rows), c.rows_per_strip));
    for (int y = 0; y < 40; ++y) EXPECT_EQ(dib.row(y), Row({y}));
  }
}

TEST_F(Reader, BigEndianFilesHaveEveryNumberSwapped) {
  // The last two arguments ask for 2 rows per strip and big-endian order, so the strips hold 12
  // and 6 bytes.
  TiffBuilder b = PlainTiff(2, 3, 8, 3, kRgb, {Row({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), Row({13, 14, 15, 16, 17, 18})},
                            2, true);
  // With unit 3, centimetres, 300 per cm is 30000 per metre and 1/2 per cm is 50.
  b.entry(282, kRational, 1, b.appendRational(300, 1));
  b.entry(283, kRational, 1, b.appendRational(1, 2));
  b.shortEntry(296, 3);
  const Bytes bytes = b.build();
  EXPECT_EQ(ConvertIsTIFFile(save(bytes).c_str()), TRUE);
  const auto dib = read(b);
  EXPECT_EQ(dib.header.biWidth, 2);
  EXPECT_EQ(dib.header.biHeight, 3);
  EXPECT_EQ(dib.header.biXPelsPerMeter, 30000);
  EXPECT_EQ(dib.header.biYPelsPerMeter, 50);
  EXPECT_EQ(dib.row(0), Row({3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(dib.row(2), Row({15, 14, 13, 18, 17, 16}));
}

TEST_F(Reader, StripTablesOfShortsAndSingleValues) {
  for (bool big_endian : {false, true}) {
    TiffBuilder b(big_endian);
    // Height 4 sits as a single SHORT inside its entry, and strips with kShort writes the offset
    // and count tables as SHORTs, in both byte orders.
    b.longEntry(256, 1).entry(257, kShort, 1, 4).shortEntry(258, 8).shortEntry(262, kBlackIsZero);
    b.entry(278, kShort, 1, 2).strips(NumberedStrips(4, 2), kShort);
    const auto dib = read(b);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(dib.row(y), Row({y}));
  }
}

TEST_F(Reader, ResolutionsInPixelsPerMetre) {
  struct Case {
    int unit;  // 0: tag absent (inch)
    std::uint32_t numerator, denominator;  // 0/0: tags absent
    LONG expected;
  };
  // 72 per inch is 72 / 0.0254 = 2834.6 per metre, kept as 2834, and an absent unit counts as
  // inch; unit 3 with 150/2 is 75 per cm, so 7500. Unit 1 reads a usable rational like inches but
  // gives 2953 when the rationals are absent or have a zero denominator, where unit 2 gives 0. A
  // per-cm value of 0xFFFFFFFF saturates at 0x7FFFFFFF.
  const std::vector<Case> cases = {
      {2, 72, 1, 2834}, {0, 72, 1, 2834},    {3, 150, 2, 7500},          {1, 72, 1, 2834},
      {1, 0, 0, 2953},  {2, 0, 0, 0},        {2, 72, 0, 0},              {1, 72, 0, 2953},
      {3, 0xFFFFFFFF, 1, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.numerator << "/" << c.denominator);
    TiffBuilder b = PlainTiff(1, 1, 8, 1, kBlackIsZero, {Row({0})});
    if (c.unit != 0) b.shortEntry(296, static_cast<std::uint16_t>(c.unit));
    if (c.numerator != 0 || c.denominator != 0) {
      b.entry(282, kRational, 1, b.appendRational(c.numerator, c.denominator));
      b.entry(283, kRational, 1, b.appendRational(c.numerator, c.denominator));
    }
    const auto dib = read(b);
    EXPECT_EQ(dib.header.biXPelsPerMeter, c.expected);
    EXPECT_EQ(dib.header.biYPelsPerMeter, c.expected);
  }
}

TEST_F(Reader, PredictorTwoAddsUpEachSampleAlongTheRow) {
  TiffBuilder grey = PlainTiff(4, 2, 8, 1, kBlackIsZero, {tif_test::LiteralLzw(Row({1, 1, 1, 255, 10, 20, 30, 40}))});
  grey.shortEntry(259, 5).shortEntry(317, 2);
  const auto g = read(grey);
  // Each byte adds to the decoded one before it, modulo 256 and restarting at each row: 1, 1+1,
  // 2+1, then 3+255 = 258 wraps to 2; row 1 gives 10, 30, 60, 100.
  EXPECT_EQ(g.row(0), Row({1, 2, 3, 2}));
  EXPECT_EQ(g.row(1), Row({10, 30, 60, 100}));

  TiffBuilder rgb = PlainTiff(3, 1, 8, 3, kRgb, {tif_test::LiteralLzw(Row({10, 20, 30, 1, 2, 3, 250, 0, 1}))});
  rgb.shortEntry(259, 5).shortEntry(317, 2);
  // RGB adds per channel: red 10, 11, then 11+250 = 261 wraps to 5; green 20, 22, 22; blue 30, 33,
  // 34; then each pixel turns to blue, green, red.
  EXPECT_EQ(read(rgb).row(0), Row({30, 20, 10, 33, 22, 11, 34, 22, 5}));

  TiffBuilder other = PlainTiff(2, 1, 8, 1, kBlackIsZero, {Row({5, 6})});
  other.shortEntry(317, 3);
  // With predictor 3 the bytes come out exactly as stored.
  EXPECT_EQ(read(other).row(0), Row({5, 6}));
}

TEST_F(Reader, PackBitsStripsAreDecodedAsOneStream) {
  // The runs cross from one row into the next.
  TiffBuilder b = PlainTiff(3, 2, 8, 1, kBlackIsZero, {Row({0xFE, 7, 0x80, 0x02, 1, 2, 3})});
  // 32773 is PackBits: 0xFE repeats 7 three times, filling row 0, 0x80 is a no-op and 0x02 copies
  // the next three bytes into row 1.
  b.shortEntry(259, 32773);
  const auto dib = read(b);
  EXPECT_EQ(dib.row(0), Row({7, 7, 7}));
  EXPECT_EQ(dib.row(1), Row({1, 2, 3}));
}

TEST_F(Reader, AnInvalidLzwCodeOnlySpoilsTheRestOfItsStrip) {
  // Strip 0: Clear, 5, 300 (invalid); strip 1: literal codes.
  const Bytes bad = tif_test::NineBitCodes({256, 5, 300, 6});
  TiffBuilder b = PlainTiff(2, 2, 8, 1, kBlackIsZero, {bad, tif_test::LiteralLzw(Row({8, 9}))}, 1);
  b.shortEntry(259, 5);
  HDIB dib = ConvertTIFtoDIB(save(b).c_str());
  ASSERT_NE(dib, nullptr);
  EXPECT_THAT(messages_.texts(), ElementsAre("Ungültiger LZW-Code 300!"));
  const auto view = tif_test::TakeDib(dib);
  // Row 0 keeps the 5 decoded before the bad code and the rest stays zero; the message is shown,
  // yet the picture is still returned.
  EXPECT_EQ(view.row(0), Row({5, 0}));
  EXPECT_EQ(view.row(1), Row({8, 9}));
}

TEST_F(Reader, LzwStripsThatDecodeToMoreThanTheirRowsAreCutOff) {
  // The strip decodes to 5000 bytes where two rows need 4; one row per strip asks for two strips
  // but only one is given.
  TiffBuilder b = PlainTiff(2, 2, 8, 1, kBlackIsZero, {tif_test::LiteralLzw(tif_test::PseudoRandom(5000, 3))}, 1);
  b.shortEntry(259, 5);
  // One strip named for two: the strip table is short.
  EXPECT_THAT(refusal(b.build()),
              ElementsAre("Streifentabelle der TIFF-Datei ist fehlerhaft!", "Fehler beim Dekodieren der TIFF-Datei!"));

  TiffBuilder whole = PlainTiff(2, 2, 8, 1, kBlackIsZero, {tif_test::LiteralLzw(tif_test::PseudoRandom(5000, 3))});
  whole.shortEntry(259, 5);
  const auto dib = read(whole);
  // Only the first four decoded bytes are used, split into two rows of two.
  const Bytes expected = tif_test::PseudoRandom(4, 3);
  EXPECT_EQ(dib.row(0), Bytes(expected.begin(), expected.begin() + 2));
  EXPECT_EQ(dib.row(1), Bytes(expected.begin() + 2, expected.end()));
}

TEST_F(Reader, CompressionsItCannotDecodeEndDecoding) {
  struct Case {
    std::uint16_t bits, compression;
    const char* message;
  };
  // Compression 2 at 1 bit gets the CCITT message; at 8 bits, 2 and 8 are unknown; each adds the
  // generic decode error.
  const std::vector<Case> cases = {
      {1, 2, "CCITT-Komprimierung wird nicht unterstützt!"},
      {8, 2, "Unbekanntes Komprimierungsformat!"},
      {8, 8, "Unbekanntes Komprimierungsformat!"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(refusal(PlainTiff(8, 1, c.bits, 1, kBlackIsZero, {Bytes(8)}).shortEntry(259, c.compression).build()),
                ElementsAre(c.message, "Fehler beim Dekodieren der TIFF-Datei!"));
  }
}

TEST_F(Reader, FilesThatPointOutsideThemselvesAreRefused) {
  const char* kStrip = "TIFF-Streifen liegt außerhalb der Datei!";
  const char* kTable = "Streifentabelle der TIFF-Datei ist fehlerhaft!";
  const char* kDecode = "Fehler beim Dekodieren der TIFF-Datei!";
  auto picture = [](std::uint16_t compression) {
    TiffBuilder b;
    b.longEntry(256, 4).longEntry(257, 4).shortEntry(258, 8).shortEntry(262, kBlackIsZero);
    b.shortEntry(259, compression);
    return b;
  };
  struct Case {
    Bytes bytes;
    std::vector<std::string> messages;
  };
  std::vector<Case> cases;
  // Uncompressed rows beyond the end of the file.
  cases.push_back({picture(1).longEntry(273, 0x100).longEntry(279, 16).build(), {kStrip, kDecode}});
  // A compressed strip whose byte count runs past the end.
  cases.push_back({picture(5).longEntry(273, 8).longEntry(279, 0x7FFFFFFF).build(), {kStrip, kDecode}});
  // Offset 0xFFFFFFF0 plus 100 bytes goes past 2^32, and the reader still reports the strip as
  // outside the file.
  cases.push_back({picture(32773).longEntry(273, 0xFFFFFFF0).longEntry(279, 100).build(), {kStrip, kDecode}});
  // Strip tables whose arrays lie outside the file.
  cases.push_back({picture(1).longEntry(278, 1).entry(273, kLong, 4, 0x10000).entry(279, kLong, 4, 8).build(),
                   {kTable, kDecode}});
  cases.push_back({picture(1).longEntry(278, 1).entry(273, kLong, 4, 8).entry(279, kShort, 4, 0xFFFFFFFE).build(),
                   {kTable, kDecode}});
  // A ColorMap that does not fit.
  cases.push_back({PlainTiff(1, 1, 8, 1, kPalette, {Bytes(1)}).entry(320, kShort, 768, 8).build(),
                   {"Farbpalette (ColorMap) fehlt in der TIFF-Datei!"}});
  // Sizes that no DIB can have.
  cases.push_back({PlainTiff(0, 1, 8, 1, kBlackIsZero, {Bytes(1)}).build(), {"Falsche Bildgröße in der TIFF-Datei!"}});
  // A width of 0 and a height of 0x80000000, beyond the largest positive LONG for biHeight, are
  // refused as wrong sizes; the 0x7FFFFFFF square RGB picture passes that check but its DIB cannot
  // be allocated.
  cases.push_back(
      {PlainTiff(1, 0x80000000, 8, 1, kBlackIsZero, {Bytes(1)}).build(), {"Falsche Bildgröße in der TIFF-Datei!"}});
  cases.push_back(
      {PlainTiff(0x7FFFFFFF, 0x7FFFFFFF, 8, 3, kRgb, {Bytes(1)}).build(), {"Zu wenig Speicher für DIB vorhanden!"}});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(refusal(cases[i].bytes), cases[i].messages);
  }
}

TEST_F(Reader, WaitCursorFromTheNewDibToTheEndOfDecoding) {
  std::vector<korva::CursorShape> shapes;
  // The hook records every cursor change; the old hook is restored at the end.
  const korva::CursorHook previous = korva::SetCursorHook([&shapes](korva::CursorShape s) { shapes.push_back(s); });
  using korva::CursorShape;
  HDIB dib = ConvertTIFtoDIB(save(PlainTiff(1, 1, 8, 1, kBlackIsZero, {Row({0})})).c_str());
  GlobalFree(dib);
  EXPECT_THAT(shapes, ElementsAre(CursorShape::Wait, CursorShape::Arrow));
  shapes.clear();
  // Compression 7 is refused while decoding, after the DIB exists, so the wait cursor still comes
  // and goes; a bad magic number is refused earlier and never changes the cursor.
  refusal(PlainTiff(1, 1, 8, 1, kBlackIsZero, {Row({0})}).shortEntry(259, 7).build());
  EXPECT_THAT(shapes, ElementsAre(CursorShape::Wait, CursorShape::Arrow));
  shapes.clear();
  refusal(Row({'I', 'I', 43, 0}));
  EXPECT_THAT(shapes, testing::IsEmpty());
  korva::SetCursorHook(previous);
}

TEST_F(Reader, EntriesPastTheEndOfTheFileAreLeftOut) {
  // A directory that claims more entries than the file holds: the entries
  // that fit still make a picture.
  Bytes bytes = PlainTiff(2, 1, 8, 1, kBlackIsZero, {Row({4, 5})}).build();
  // The directory offset comes from header bytes 4 and 5, little-endian, and the directory's first
  // byte, the low byte of its entry count, becomes 0xFF.
  const std::size_t directory = bytes[4] | bytes[5] << 8;
  bytes[directory] = 0xFF;
  // Seven bytes are cut and three zero bytes added back, so the file ends four bytes earlier with
  // its last three bytes zero.
  bytes.resize(bytes.size() - 4 - 3);  // no next-directory offset, a partial last entry
  bytes.insert(bytes.end(), {0, 0, 0});
  HDIB dib = ConvertTIFtoDIB(save(bytes).c_str());
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(tif_test::TakeDib(dib).row(0), Row({4, 5}));
}

}  // namespace
