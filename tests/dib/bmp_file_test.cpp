#include <limits>

#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using BmpFileTest = DibTest;

const std::vector<BYTE> kTwoColours{0, 0, 0, 0, 255, 255, 255, 0};

struct IsBmpCase {
  const char* name;
  std::vector<BYTE> bytes;
  BOOL expected;
};

void PrintTo(const IsBmpCase& c, std::ostream* os) { *os << c.name; }

class IsBmpFileTest : public DibTest, public ::testing::WithParamInterface<IsBmpCase> {};

TEST_P(IsBmpFileTest, LooksAtTheFirst54Bytes) {
  const std::string path = Path("file");
  WriteBytes(path, GetParam().bytes);
  EXPECT_EQ(IsBMPFile(path.c_str()), GetParam().expected);
  EXPECT_TRUE(messages().empty());
}

Bytes CoreFile(std::size_t pixel_bytes) {
  Bytes b;
  b.u16(0x4D42).u32(0).u32(0).u32(14 + 12 + 6);
  b.u32(12).u16(8).u16(2).u16(1).u16(1).raw({0, 0, 0, 255, 255, 255});
  return b.zeros(pixel_bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, IsBmpFileTest,
    ::testing::Values(IsBmpCase{"WindowsHeader", BmpHeaders(54, 1, 1, 24).zeros(4).get(), TRUE},
                      IsBmpCase{"CoreHeaderOf54Bytes", CoreFile(22).get(), TRUE},
                      IsBmpCase{"CoreHeaderShorterThan54Bytes", CoreFile(8).get(), FALSE},
                      IsBmpCase{"NotBM", Bytes().u16(0x4D43).zeros(52).get(), FALSE},
                      IsBmpCase{"V5Header", Bytes().u16(0x4D42).zeros(12).u32(124).zeros(36).get(), FALSE},
                      IsBmpCase{"ShorterThanAFileHeader", Bytes().u16(0x4D42).zeros(11).get(), FALSE}),
    [](const auto& info) { return info.param.name; });

TEST_F(BmpFileTest, IsBmpFileOfMissingFilesAndNullPaths) {
  EXPECT_EQ(IsBMPFile(Path("missing").c_str()), FALSE);
  EXPECT_EQ(IsBMPFile(nullptr), FALSE);
  EXPECT_TRUE(messages().empty());
}

TEST_F(BmpFileTest, CoreHeaderFilesBecomeWindowsDibs) {
  // 8 x 4 at 1 bit, 3-byte table, pixel data behind a 6-byte gap.
  Bytes file;
  file.u16(0x4D42).u32(0).u32(0).u32(14 + 12 + 6 + 6);
  file.u32(12).u16(8).u16(4).u16(1).u16(1).raw({1, 2, 3, 4, 5, 6}).raw({9, 9, 9, 9, 9, 9});
  const std::vector<BYTE> pixels{0xF0, 0, 0, 0, 0x0F, 0, 0, 0, 0x3C, 0, 0, 0, 0xFF, 0, 0, 0};
  file.raw(pixels);
  const std::string path = Path("core.bmp");
  WriteBytes(path, file.get());
  GlobalHandle dib(ReadDIB(path.c_str()));
  ASSERT_TRUE(dib);
  const BITMAPINFOHEADER h = HeaderOf(dib.get());
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 8);
  EXPECT_EQ(h.biHeight, 4);
  EXPECT_EQ(h.biBitCount, 1);
  EXPECT_EQ(h.biClrUsed, 2u);
  EXPECT_EQ(h.biSizeImage, 16u);
  EXPECT_EQ(h.biXPelsPerMeter, 2953);
  EXPECT_EQ(h.biYPelsPerMeter, 2953);
  const auto colours = ColoursOf(dib.get(), 2);
  EXPECT_EQ(colours[0].rgbBlue, 1);
  EXPECT_EQ(colours[0].rgbRed, 3);
  EXPECT_EQ(colours[0].rgbReserved, 0);
  EXPECT_EQ(colours[1].rgbBlue, 4);
  EXPECT_EQ(colours[1].rgbRed, 6);
  EXPECT_EQ(PixelsOf(dib.get()), pixels);
}

TEST_F(BmpFileTest, UncompressedSizesAreComputedRleSizesKept) {
  const std::string plain = Path("plain.bmp"), rle = Path("rle.bmp");
  WriteBytes(plain, BmpHeaders(54, 3, 2, 24, BI_RGB, 5).raw(std::vector<BYTE>(24, 7)).get());
  WriteBytes(rle, BmpHeaders(54 + 1024, 3, 2, 8, BI_RLE8, 4).zeros(1024).raw({3, 1, 0, 1, 0xEE, 0xEE}).get());
  GlobalHandle plain_dib(ReadDIB(plain.c_str()));
  GlobalHandle rle_dib(ReadDIB(rle.c_str()));
  ASSERT_TRUE(plain_dib && rle_dib);
  EXPECT_EQ(HeaderOf(plain_dib.get()).biSizeImage, 24u);
  EXPECT_EQ(PixelsOf(plain_dib.get()), std::vector<BYTE>(24, 7));
  EXPECT_EQ(HeaderOf(rle_dib.get()).biCompression, BI_RLE8);
  EXPECT_EQ(HeaderOf(rle_dib.get()).biSizeImage, 4u);
  EXPECT_EQ(HeaderOf(rle_dib.get()).biClrUsed, 256u);
  EXPECT_EQ(PixelsOf(rle_dib.get()), (std::vector<BYTE>{3, 1, 0, 1}));
}

TEST_F(BmpFileTest, ShortFilesLoadWithZeroPixelsAndNoOffsetMeansBehindTheTable) {
  const std::string path = Path("short.bmp");
  WriteBytes(path, BmpHeaders(0, 2, 2, 1, BI_RGB, 0, 2).raw(kTwoColours).raw({0xC0, 0, 0}).get());
  GlobalHandle dib(ReadDIB(path.c_str()));
  ASSERT_TRUE(dib);
  EXPECT_EQ(PixelsOf(dib.get()), (std::vector<BYTE>{0xC0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(cursors_, (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Arrow}));
  EXPECT_TRUE(messages().empty());
}

TEST_F(BmpFileTest, TopDownFilesAreStoredBottomUp) {
  const std::string path = Path("top_down.bmp");
  WriteBytes(path, BmpHeaders(54, 1, -3, 32).raw({1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0}).get());
  GlobalHandle dib(ReadDIB(path.c_str()));
  ASSERT_TRUE(dib);
  EXPECT_EQ(HeaderOf(dib.get()).biHeight, 3);
  EXPECT_EQ(PixelsOf(dib.get()), (std::vector<BYTE>{3, 3, 3, 0, 2, 2, 2, 0, 1, 1, 1, 0}));
}

TEST_F(BmpFileTest, BitFieldMasksFollowTheTable) {
  const std::string path = Path("fields.bmp");
  WriteBytes(path, BmpHeaders(66, 1, 1, 16, BI_BITFIELDS).u32(0xF800).u32(0x07E0).u32(0x001F).raw({0xE0, 0x07, 0, 0})
                      .get());
  GlobalHandle dib(ReadDIB(path.c_str()));
  ASSERT_TRUE(dib);
  const auto block = BlockOf(dib.get());
  ASSERT_EQ(block.size(), 40u + 12 + 4);
  EXPECT_EQ(block[41], 0xF8);
  GlobalHandle wide(DIB16To24(dib.get()));
  EXPECT_EQ(PixelsOf(wide.get())[1], 252);
}

struct RefusedFile {
  const char* name;
  std::vector<BYTE> bytes;
  std::vector<std::string> messages;
};

void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.name; }

class RefusedFileTest : public DibTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedFileTest, IsReportedAndNothingLeaks) {
  const std::string path = Path("bad.bmp");
  WriteBytes(path, GetParam().bytes);
  EXPECT_EQ(ReadDIB(path.c_str()), nullptr);
  EXPECT_EQ(messages(), GetParam().messages);
}

const std::string kReadFailed = "ReadDIB: Fehler beim Lesen der BMP-Datei!";
const std::string kTooBig = "ReadDIB: Zu wenig Speicher für DIB vorhanden!";
const std::string kInfoBlock = "ReadDIBInfo: Fehler beim Lesen des DIB-Informationsblocks!";
const std::string kUnknown = "ReadDIBInfo: Unbekanntes DIB-Format!";

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(
        RefusedFile{"NotBM", Bytes().u16(0x4D43).zeros(60).get(),
                    {"ReadDIBInfo: Keine gültige BMP-Datei!", kReadFailed}},
        RefusedFile{"ShortFileHeader", Bytes().u16(0x4D42).zeros(4).get(),
                    {"ReadDIBInfo: Fehler beim Lesen des BMP-Dateikopfs!", kReadFailed}},
        RefusedFile{"ShortInformationHeader", Bytes().u16(0x4D42).zeros(12).u32(40).zeros(10).get(),
                    {kInfoBlock, kReadFailed}},
        RefusedFile{"V5Header", Bytes().u16(0x4D42).zeros(12).u32(124).zeros(120).get(), {kUnknown, kReadFailed}},
        RefusedFile{"NegativeWidth", BmpHeaders(54, -4, 1, 24).zeros(16).get(), {kUnknown, kReadFailed}},
        RefusedFile{"MostNegativeHeight", BmpHeaders(54, 1, std::numeric_limits<LONG>::min(), 24).get(),
                    {kUnknown, kReadFailed}},
        RefusedFile{"TopDownRle", BmpHeaders(0, 4, -4, 8, BI_RLE8, 2).zeros(1024).u16(0x0100).get(),
                    {kUnknown, kReadFailed}},
        RefusedFile{"TopDownOtherCompression", BmpHeaders(54, 4, -4, 24, 4, 8).zeros(8).get(), {kUnknown, kReadFailed}},
        RefusedFile{"TableBeyondTheFile", BmpHeaders(0, 4, 4, 8).zeros(1000).get(), {kInfoBlock, kReadFailed}},
        RefusedFile{"HugeColourCount", BmpHeaders(0, 4, 4, 24, BI_RGB, 0, 0xFFFFFFFF).zeros(100).get(),
                    {kInfoBlock, kReadFailed}},
        RefusedFile{"MasksBeyondTheFile", BmpHeaders(0, 4, 4, 16, BI_BITFIELDS).u32(0xF800).get(),
                    {kInfoBlock, kReadFailed}},
        RefusedFile{"PixelsBeyondTheAllocationLimit", BmpHeaders(54, 30000, 30000, 32).get(), {kTooBig}},
        RefusedFile{"PixelsBeyond32Bits", BmpHeaders(54, 0x7FFFFFFF, 0x7FFFFFFF, 32).get(), {kTooBig}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BmpFileTest, RleStreamsAreOnlyAsLongAsTheFile) {
  const std::string path = Path("cut.bmp");
  WriteBytes(path, BmpHeaders(0, 4, 4, 8, BI_RLE8, 0x7FFFFFF0).zeros(1024).raw({4, 1, 0, 1}).get());
  GlobalHandle dib(ReadDIB(path.c_str()));
  ASSERT_TRUE(dib);
  EXPECT_EQ(HeaderOf(dib.get()).biSizeImage, 4u);
  EXPECT_EQ(GlobalSize(dib.get()), 40u + 1024 + 4);
}

TEST_F(BmpFileTest, PixelOffsetsBeyondTheFileGiveZeroPixels) {
  const std::string path = Path("far.bmp");
  WriteBytes(path, BmpHeaders(0xFFFFFFF0u, 1, 1, 24).raw({1, 2, 3, 0}).get());
  GlobalHandle dib(ReadDIB(path.c_str()));
  ASSERT_TRUE(dib);
  EXPECT_EQ(PixelsOf(dib.get()), (std::vector<BYTE>{0, 0, 0, 0}));
}

TEST_F(BmpFileTest, ReadDibNamesAMissingPathOrFile) {
  EXPECT_EQ(ReadDIB(nullptr), nullptr);
  EXPECT_EQ(ReadDIB(Path("missing.bmp").c_str()), nullptr);
  EXPECT_EQ(messages(), (std::vector<std::string>{"ReadDIB: Keine Dateiname vorhanden!",
                                                  "ReadDIB: Fehler beim Öffnen der Datei!"}));
}

TEST_F(BmpFileTest, WrittenFilesReadBackTheSame) {
  std::vector<RGBQUAD> colours(256);
  for (int i = 0; i < 256; ++i) colours[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
  std::vector<BYTE> pixels(3 * 8);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = BYTE(i * 11);
  GlobalHandle dib(TestDib(5, 3, 8).colours(colours).pixels(pixels).pelsPerMeter(4000, 5000).make());
  const std::string path = Path("round.bmp");
  ASSERT_EQ(WriteDIB(path.c_str(), dib.get()), TRUE);
  EXPECT_EQ(cursors_, (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Arrow}));

  const auto file = ReadBytes(path);
  ASSERT_EQ(file.size(), 14 + GlobalSize(dib.get()));
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(file[2] | (file[3] << 8) | (file[4] << 16), int(file.size()));
  EXPECT_EQ(file[10] | (file[11] << 8), 1078);

  GlobalHandle back(ReadDIB(path.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(BlockOf(back.get()), BlockOf(dib.get()));
}

TEST_F(BmpFileTest, PixelOffsetsOfTrueColourAndBitFieldFiles) {
  GlobalHandle true_colour(TestDib(1, 1, 24).pixels({1, 2, 3, 0}).make());
  GlobalHandle fields(TestDib(1, 1, 16, BI_BITFIELDS).masks(0xF800, 0x07E0, 0x1F).pixels({1, 2, 0, 0}).make());
  const std::string a = Path("a.bmp"), b = Path("b.bmp");
  ASSERT_TRUE(WriteDIB(a.c_str(), true_colour.get()));
  ASSERT_TRUE(WriteDIB(b.c_str(), fields.get()));
  EXPECT_EQ(ReadBytes(a)[10], 54);
  EXPECT_EQ(ReadBytes(b)[10], 66);
}

TEST_F(BmpFileTest, WriteDibFailures) {
  GlobalHandle dib(TestDib(1, 1, 24).pixels({1, 2, 3, 0}).make());
  EXPECT_EQ(WriteDIB(Path("x.bmp").c_str(), nullptr), FALSE);
  EXPECT_EQ(WriteDIB(nullptr, dib.get()), FALSE);
  EXPECT_EQ(WriteDIB(Path("no/such/dir.bmp").c_str(), dib.get()), FALSE);
  EXPECT_TRUE(cursors_.empty());
  EXPECT_EQ(WriteDIB("/dev/full", dib.get()), FALSE);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "WriteDIB: Keine DIB vorhanden!", "WriteDIB: Keine Dateiname vorhanden!",
                            "WriteDIB: Fehler beim Erzeugen der Datei!", "WriteDIB: Fehler beim Schreiben in die Datei!"}));
  EXPECT_EQ(cursors_, (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Arrow}))
      << "a failed write gives the arrow back too";
}

}  // namespace
}  // namespace korva::test
