#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using SmallSizeTest = DibTest;

TEST_F(SmallSizeTest, EvenPixelsOfEvenRows) {
  std::vector<BYTE> pixels;
  for (BYTE r = 0; r < 5; ++r) {
    for (BYTE x = 0; x < 5; ++x) pixels.push_back(BYTE(10 * r + x));
    pixels.insert(pixels.end(), {0, 0, 0});
  }
  GlobalHandle source(
      TestDib(5, 5, 8).colours(std::vector<RGBQUAD>(3)).pixels(pixels).pelsPerMeter(11, 22).make());
  GlobalHandle small(SmallSizeDIB(source.get()));
  ASSERT_TRUE(small);
  const BITMAPINFOHEADER h = HeaderOf(small.get());
  EXPECT_EQ(h.biWidth, 2);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biClrUsed, 3u);
  EXPECT_EQ(h.biClrImportant, 3u);
  EXPECT_EQ(h.biXPelsPerMeter, 11);
  EXPECT_EQ(PixelsOf(small.get()), (std::vector<BYTE>{0, 2, 0, 0, 20, 22, 0, 0}));
}

TEST_F(SmallSizeTest, OneBitMakesEveryOutputPixel) {
  // 20 x 2, every even pixel of row 0 set: the half has 10 pixels, all set.
  GlobalHandle source(
      TestDib(20, 2, 1).colours(std::vector<RGBQUAD>(2)).pixels({0xAA, 0xAA, 0xA0, 0, 0, 0, 0, 0}).make());
  GlobalHandle small(SmallSizeDIB(source.get()));
  ASSERT_TRUE(small);
  EXPECT_EQ(HeaderOf(small.get()).biWidth, 10);
  EXPECT_EQ(PixelsOf(small.get()), (std::vector<BYTE>{0xFF, 0xC0, 0, 0}));
}

TEST_F(SmallSizeTest, FourBitsKeepAnOddLastPixel) {
  // 6 x 2: pixels 1..6 in row 0; the half is 3 x 1 of pixels 1, 3, 5.
  GlobalHandle source(
      TestDib(6, 2, 4).colours(std::vector<RGBQUAD>(16)).pixels({0x12, 0x34, 0x56, 0, 0, 0, 0, 0}).make());
  GlobalHandle small(SmallSizeDIB(source.get()));
  ASSERT_TRUE(small);
  EXPECT_EQ(PixelsOf(small.get()), (std::vector<BYTE>{0x13, 0x50, 0, 0}));
}

TEST_F(SmallSizeTest, BitFieldPixelsAndMasksAreCopied) {
  GlobalHandle source(TestDib(2, 2, 32, BI_BITFIELDS)
                          .masks(0xFF, 0xFF00, 0xFF0000)
                          .pixels({1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9})
                          .make());
  GlobalHandle small(SmallSizeDIB(source.get()));
  ASSERT_TRUE(small);
  const auto block = BlockOf(small.get());
  ASSERT_EQ(block.size(), 40u + 12 + 4);
  EXPECT_EQ(block[40], 0xFF);
  EXPECT_EQ(std::vector<BYTE>(block.begin() + 52, block.end()), (std::vector<BYTE>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace korva::test
