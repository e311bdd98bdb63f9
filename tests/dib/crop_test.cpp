#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using CropTest = DibTest;

TEST_F(CropTest, OneBitAtAnOddColumnShiftsTheBits) {
  // 16 x 1: pixels 3 and 10 set.
  GlobalHandle source(TestDib(16, 1, 1).colours(std::vector<RGBQUAD>(2)).pixels({0x10, 0x20, 0, 0}).make());
  GlobalHandle cut(CropDIB(source.get(), 3, 0, 9, 1));
  ASSERT_TRUE(cut);
  EXPECT_EQ(HeaderOf(cut.get()).biWidth, 9);
  const auto pixels = PixelsOf(cut.get());
  EXPECT_EQ(pixels[0], 0x81) << "output bit 7 is source pixel 3, bit 0 source pixel 10";
  EXPECT_EQ(pixels[1], 0x00);
}

TEST_F(CropTest, FourBitsAtEvenAndOddColumns) {
  std::vector<RGBQUAD> colours(16);
  GlobalHandle source(TestDib(6, 1, 4).colours(colours).pixels({0x12, 0x34, 0x56, 0}).make());
  GlobalHandle even(CropDIB(source.get(), 2, 0, 3, 1));  // copies whole bytes
  GlobalHandle odd(CropDIB(source.get(), 1, 0, 4, 1));
  EXPECT_EQ(PixelsOf(even.get()), (std::vector<BYTE>{0x34, 0x56, 0, 0}));
  EXPECT_EQ(PixelsOf(odd.get()), (std::vector<BYTE>{0x23, 0x45, 0, 0}));
}

TEST_F(CropTest, WholePixelsFromStoredRowsWithTheResultHeader) {
  // 3 x 3 at 24 bits; each pixel's bytes are (row, column, 7).
  std::vector<BYTE> pixels;
  for (BYTE r = 0; r < 3; ++r) {
    for (BYTE x = 0; x < 3; ++x) pixels.insert(pixels.end(), {r, x, 7});
    pixels.insert(pixels.end(), {0, 0, 0});
  }
  GlobalHandle source(TestDib(3, 3, 24).pixels(pixels).pelsPerMeter(100, 200).make());
  GlobalHandle cut(CropDIB(source.get(), 1, 1, 2, 2));
  ASSERT_TRUE(cut);
  const BITMAPINFOHEADER h = HeaderOf(cut.get());
  EXPECT_EQ(h.biWidth, 2);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biSizeImage, 16u);
  EXPECT_EQ(h.biXPelsPerMeter, 2953);
  EXPECT_EQ(PixelsOf(cut.get()), (std::vector<BYTE>{1, 1, 7, 1, 2, 7, 0, 0, 2, 1, 7, 2, 2, 7, 0, 0}));
}

TEST_F(CropTest, BitFieldMasksAndTheTableComeAlong) {
  GlobalHandle source(
      TestDib(2, 1, 16, BI_BITFIELDS).masks(0xF800, 0x07E0, 0x001F).pixels({0x11, 0x22, 0x33, 0x44}).make());
  GlobalHandle cut(CropDIB(source.get(), 1, 0, 1, 1));
  ASSERT_TRUE(cut);
  EXPECT_EQ(HeaderOf(cut.get()).biCompression, BI_BITFIELDS);
  const auto block = BlockOf(cut.get());
  ASSERT_EQ(block.size(), 40u + 12 + 4);
  EXPECT_EQ(block[40 + 1], 0xF8);
  EXPECT_EQ(block[52], 0x33);
  EXPECT_EQ(block[53], 0x44);
}

TEST_F(CropTest, HeightZeroGivesAnEmptyPicture) {
  GlobalHandle source(TestDib(2, 2, 8).colours(std::vector<RGBQUAD>(256)).pixels(std::vector<BYTE>(8)).make());
  GlobalHandle cut(CropDIB(source.get(), 0, 0, 2, 0));
  ASSERT_TRUE(cut);
  EXPECT_EQ(HeaderOf(cut.get()).biHeight, 0);
  EXPECT_EQ(HeaderOf(cut.get()).biSizeImage, 0u);
  EXPECT_EQ(GlobalSize(cut.get()), 40u + 1024);
}

TEST_F(CropTest, RectanglesReachingOutsideKeepTheirSizeWithZeroOutside) {
  std::vector<BYTE> pixels{1, 2, 3, 0, 4, 5, 6, 0};  // 3 x 2 at 8 bits
  GlobalHandle source(TestDib(3, 2, 8).colours(std::vector<RGBQUAD>(256)).pixels(pixels).make());
  GlobalHandle partly(CropDIB(source.get(), 2, 1, 3, 2));
  ASSERT_TRUE(partly);
  EXPECT_EQ(PixelsOf(partly.get()), (std::vector<BYTE>{6, 0, 0, 0, 0, 0, 0, 0}));
  GlobalHandle outside(CropDIB(source.get(), 0xFFFFFFF0u, 0xFFFFFFF0u, 4, 1));
  ASSERT_TRUE(outside);
  EXPECT_EQ(PixelsOf(outside.get()), (std::vector<BYTE>{0, 0, 0, 0}));
  EXPECT_EQ(CropDIB(source.get(), 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(messages(), std::vector<std::string>{"CropDIB: Zu wenig Speicher für DIB vorhanden!"});
}

TEST_F(CropTest, OneBitReadsNeverPassTheEndOfTheLastRow) {
  // 32 pixels fill the row exactly; the byte after it would lie outside the block.
  GlobalHandle source(TestDib(32, 1, 1).colours(std::vector<RGBQUAD>(2)).pixels({0, 0, 0, 0xFF}).make());
  GlobalHandle cut(CropDIB(source.get(), 1, 0, 31, 1));
  ASSERT_TRUE(cut);
  EXPECT_EQ(PixelsOf(cut.get())[3], 0xFE);
}

}  // namespace
}  // namespace korva::test
