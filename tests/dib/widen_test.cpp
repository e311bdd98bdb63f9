#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using WidenTest = DibTest;

const RGBQUAD kBlack{0, 0, 0, 0};
const RGBQUAD kWhite{255, 255, 255, 0};

TEST_F(WidenTest, OneBitBlackAndWhiteBecomes24BitsKeepingTheResolutions) {
  // 10 x 2: row 0 = 1010101011, row 1 = 0000000001
  GlobalHandle source(TestDib(10, 2, 1)
                          .colours({kBlack, kWhite})
                          .pixels({0xAA, 0xC0, 0, 0, 0x00, 0x40, 0, 0})
                          .pelsPerMeter(1234, 5678)
                          .make());
  GlobalHandle wide(DIB1To24(source.get()));
  ASSERT_TRUE(wide);
  const BITMAPINFOHEADER h = HeaderOf(wide.get());
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(h.biXPelsPerMeter, 1234);
  EXPECT_EQ(h.biYPelsPerMeter, 5678);
  EXPECT_EQ(h.biSizeImage, 2u * 32);
  const auto pixels = PixelsOf(wide.get());
  ASSERT_EQ(pixels.size(), 64u);
  const char* rows[] = {"1010101011", "0000000001"};
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 10; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(pixels[r * 32 + 3 * x + c], rows[r][x] == '1' ? 255 : 0) << r << "," << x;
  EXPECT_EQ(pixels[30], 0) << "row padding stays 0";
  EXPECT_TRUE(messages().empty());
}

TEST_F(WidenTest, OneToFourSpreadsBitsIntoNibblesAndPadsTheTable) {
  GlobalHandle source(TestDib(9, 1, 1).colours({{1, 2, 3, 0}, {4, 5, 6, 0}}).pixels({0x5A, 0x80, 0, 0}).make());
  GlobalHandle four(DIB1To4(source.get()));
  ASSERT_TRUE(four);
  const BITMAPINFOHEADER h = HeaderOf(four.get());
  EXPECT_EQ(h.biBitCount, 4);
  EXPECT_EQ(h.biClrUsed, 16u);
  EXPECT_EQ(h.biClrImportant, 2u);
  EXPECT_EQ(h.biSizeImage, 8u);
  const auto colours = ColoursOf(four.get(), 16);
  EXPECT_EQ(colours[1].rgbRed, 6);
  EXPECT_EQ(colours[2].rgbRed, 0);
  EXPECT_EQ(PixelsOf(four.get()), (std::vector<BYTE>{0x01, 0x01, 0x10, 0x10, 0x10, 0x00, 0x00, 0x00}));
}

TEST_F(WidenTest, FourToEightSplitsNibblesHighFirst) {
  std::vector<RGBQUAD> colours(16, kBlack);
  GlobalHandle source(TestDib(3, 2, 4).colours(colours).pixels({0x12, 0x30, 0, 0, 0xFE, 0xD0, 0, 0}).make());
  GlobalHandle eight(DIB4To8(source.get()));
  ASSERT_TRUE(eight);
  EXPECT_EQ(HeaderOf(eight.get()).biClrUsed, 256u);
  EXPECT_EQ(HeaderOf(eight.get()).biClrImportant, 16u);
  EXPECT_EQ(PixelsOf(eight.get()), (std::vector<BYTE>{1, 2, 3, 0, 15, 14, 13, 0}));
}

TEST_F(WidenTest, OneToEightCarriesSixteenTableEntries) {
  GlobalHandle source(TestDib(8, 1, 1).colours({kWhite, {9, 8, 7, 0}}).pixels({0x0F, 0, 0, 0}).make());
  GlobalHandle eight(DIB1To8(source.get()));
  ASSERT_TRUE(eight);
  EXPECT_EQ(HeaderOf(eight.get()).biClrImportant, 16u);
  EXPECT_EQ(ColoursOf(eight.get(), 2)[1].rgbBlue, 9);
  EXPECT_EQ(PixelsOf(eight.get()), (std::vector<BYTE>{0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(WidenTest, EightBitIndicesPastTheTableGiveBlack) {
  GlobalHandle source(TestDib(3, 1, 8).colours({{10, 20, 30, 0}, {40, 50, 60, 0}}).pixels({1, 0, 200, 0}).make());
  GlobalHandle wide(DIB8To24(source.get()));
  ASSERT_TRUE(wide);
  EXPECT_EQ(PixelsOf(wide.get()), (std::vector<BYTE>{40, 50, 60, 10, 20, 30, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WidenTest, FourToTwentyFourChainsBothSteps) {
  std::vector<RGBQUAD> colours(16, kBlack);
  colours[5] = {1, 2, 3, 0};
  GlobalHandle source(TestDib(2, 1, 4).colours(colours).pixels({0x50, 0, 0, 0}).make());
  GlobalHandle wide(DIB4To24(source.get()));
  ASSERT_TRUE(wide);
  EXPECT_EQ(PixelsOf(wide.get()), (std::vector<BYTE>{1, 2, 3, 0, 0, 0, 0, 0}));
}

struct MaskedCase {
  const char* name;
  WORD bit_count;
  bool bit_fields;
  DWORD masks[3];
  DWORD pixel;
  BYTE blue, green, red;
};

void PrintTo(const MaskedCase& c, std::ostream* os) { *os << c.name; }

class MaskedWidenTest : public DibTest, public ::testing::WithParamInterface<MaskedCase> {};

TEST_P(MaskedWidenTest, ChannelsKeepTheirTopBits) {
  const MaskedCase& c = GetParam();
  std::vector<BYTE> pixels(4, 0);
  for (int i = 0; i < c.bit_count / 8; ++i) pixels[i] = BYTE(c.pixel >> (8 * i));
  TestDib dib(1, 1, c.bit_count, c.bit_fields ? BI_BITFIELDS : BI_RGB);
  if (c.bit_fields) dib.masks(c.masks[0], c.masks[1], c.masks[2]);
  GlobalHandle source(dib.pixels(pixels).make());
  GlobalHandle wide(c.bit_count == 16 ? DIB16To24(source.get()) : DIB32To24(source.get()));
  ASSERT_TRUE(wide);
  const auto out = PixelsOf(wide.get());
  EXPECT_EQ(out[0], c.blue);
  EXPECT_EQ(out[1], c.green);
  EXPECT_EQ(out[2], c.red);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, MaskedWidenTest,
    ::testing::Values(MaskedCase{"White555", 16, false, {}, 0x7FFF, 248, 248, 248},
                      MaskedCase{"Red555", 16, false, {}, 0x7C00, 0, 0, 248},
                      MaskedCase{"Green565", 16, true, {0xF800, 0x07E0, 0x001F}, 0x07E0, 0, 252, 0},
                      MaskedCase{"Mixed565", 16, true, {0xF800, 0x07E0, 0x001F}, 0x8421, 8, 132, 128},
                      MaskedCase{"ZeroMaskGivesZero", 16, true, {0, 0x07E0, 0x001F}, 0xFFFF, 248, 252, 0},
                      MaskedCase{"Default32", 32, false, {}, 0x00123456, 0x56, 0x34, 0x12},
                      MaskedCase{"BitFields32", 32, true, {0xFF, 0xFF00, 0xFF0000}, 0x00123456, 0x12, 0x34,
                                 0x56},
                      MaskedCase{"AllZeroMasks32", 32, true, {0, 0, 0}, 0xFFFFFFFF, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(WidenTest, SingleStepsShowTheWaitCursorUntilDone) {
  GlobalHandle source(TestDib(1, 1, 32).pixels({1, 2, 3, 0}).make());
  GlobalHandle wide(DIB32To24(source.get()));
  EXPECT_EQ(cursors_, (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Arrow}));
}

TEST_F(WidenTest, SixteenBitRowsAdvanceByTheirPaddedStride) {
  // 3 x 2 at 16 bits: 6 bytes of pixels and 2 of padding per row.
  GlobalHandle source(TestDib(3, 2, 16)
                          .pixels({0x1F, 0, 0, 0, 0, 0, 0xEE, 0xEE, 0, 0, 0, 0, 0x00, 0x7C, 0, 0})
                          .make());
  GlobalHandle wide(DIB16To24(source.get()));
  ASSERT_TRUE(wide);
  const auto out = PixelsOf(wide.get());
  ASSERT_EQ(out.size(), 24u);
  EXPECT_EQ(out[0], 248);   // row 0, pixel 0: blue
  EXPECT_EQ(out[12 + 8], 248);  // row 1, pixel 2: red
  EXPECT_EQ(out[9], 0);     // padding stays 0
}

}  // namespace
}  // namespace korva::test
