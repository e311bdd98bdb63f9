#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using GrayTest = DibTest;

TEST_F(GrayTest, IndexedPicturesKeepTheirPixelsAndGetAGreyTable) {
  GlobalHandle source(TestDib(2, 1, 8).colours({{0, 0, 255, 0}, {10, 20, 30, 0}}).pixels({1, 0, 0, 0}).make());
  GlobalHandle grey(GrayDIB(source.get()));
  ASSERT_TRUE(grey);
  const auto colours = ColoursOf(grey.get(), 2);
  EXPECT_EQ(colours[0].rgbRed, 76);
  EXPECT_EQ(colours[0].rgbGreen, 76);
  EXPECT_EQ(colours[0].rgbBlue, 76);
  EXPECT_EQ(colours[1].rgbRed, (77 * 30 + 151 * 20 + 28 * 10) / 256);
  EXPECT_EQ(PixelsOf(grey.get()), PixelsOf(source.get()));
  EXPECT_EQ(GlobalSize(grey.get()), GlobalSize(source.get()));
}

TEST_F(GrayTest, TrueColourBecomesEightBitGrey) {
  // 2 x 1 at 24 bits: white, pure green.
  GlobalHandle source(TestDib(2, 1, 24).pixels({255, 255, 255, 0, 255, 0, 0, 0}).pelsPerMeter(9, 9).make());
  GlobalHandle grey(GrayDIB(source.get()));
  ASSERT_TRUE(grey);
  const BITMAPINFOHEADER h = HeaderOf(grey.get());
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biClrUsed, 256u);
  EXPECT_EQ(h.biSizeImage, 4u);
  EXPECT_EQ(h.biXPelsPerMeter, 2953);
  EXPECT_EQ(ColoursOf(grey.get(), 256)[200].rgbGreen, 200);
  EXPECT_EQ(PixelsOf(grey.get()), (std::vector<BYTE>{255, 150, 0, 0}));
}

TEST_F(GrayTest, SixteenAndThirtyTwoBitsGoThroughTheirMasks) {
  GlobalHandle sixteen(TestDib(1, 1, 16).pixels({0xFF, 0x7F, 0, 0}).make());
  GlobalHandle thirty_two(TestDib(1, 1, 32).pixels({0, 0, 0xFF, 0}).make());
  GlobalHandle grey16(GrayDIB(sixteen.get()));
  GlobalHandle grey32(GrayDIB(thirty_two.get()));
  EXPECT_EQ(PixelsOf(grey16.get())[0], 248);
  EXPECT_EQ(PixelsOf(grey32.get())[0], 76);
}

TEST_F(GrayTest, IndexedRefusalsComeAfterTheCopy) {
  GlobalHandle rle(TestDib(2, 1, 8, BI_RLE8).colours(std::vector<RGBQUAD>(256)).pixels({0, 1}).make());
  GlobalHandle os2(TestDib(2, 1, 8).headerSize(12).pixels(std::vector<BYTE>(4)).make());
  EXPECT_EQ(GrayDIB(rle.get()), nullptr);
  EXPECT_EQ(GrayDIB(os2.get()), nullptr);
  EXPECT_EQ(messages(), (std::vector<std::string>{"GrayDIB: Keine Unterstützung für RLE-Bitmaps!",
                                                  "GrayDIB: Keine Unterstützung für OS/2-Bitmaps!"}));
}

TEST_F(GrayTest, OnlyTheTableEntriesInsideTheBlockTurnGrey) {
  GlobalHandle source(TestDib(1, 1, 8).colours({{0, 0, 255, 0}}).clrUsed(1000000).make());
  GlobalHandle grey(GrayDIB(source.get()));
  ASSERT_TRUE(grey);
  EXPECT_EQ(ColoursOf(grey.get(), 1)[0].rgbBlue, 76);
}

}  // namespace
}  // namespace korva::test
