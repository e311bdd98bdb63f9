#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using DeviceBitmapTest = DibTest;

// 2 x 2 at 24 bits: bottom row red, blue; top row white, black.
HDIB Colourful() {
  return TestDib(2, 2, 24).pixels({0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}).make();
}

TEST_F(DeviceBitmapTest, RoundTripAtTheScreensOwnDepth) {
  GlobalHandle dib(Colourful());
  HBITMAP bitmap = DIBtoDDB(dib.get(), nullptr);
  ASSERT_NE(bitmap, nullptr);
  GlobalHandle back(DDBtoDIB(bitmap, nullptr, 0, BI_RGB));
  ASSERT_TRUE(back);
  const BITMAPINFOHEADER h = HeaderOf(back.get());
  EXPECT_EQ(h.biBitCount, 32);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(h.biXPelsPerMeter, 2953);
  EXPECT_EQ(GlobalSize(back.get()), 40u + 16);
  EXPECT_EQ(PixelsOf(back.get()),
            (std::vector<BYTE>{0, 0, 255, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}));
  DeleteObject(bitmap);
}

TEST_F(DeviceBitmapTest, EightBitsGetTheFullTableOfThePalette) {
  GlobalHandle dib(Colourful());
  HPALETTE palette = CreateDIBPalette(dib.get());
  HBITMAP bitmap = DIBtoDDB(dib.get(), palette);
  ASSERT_NE(bitmap, nullptr);
  GlobalHandle eight(DDBtoDIB(bitmap, palette, 8, BI_RGB));
  ASSERT_TRUE(eight);
  EXPECT_EQ(HeaderOf(eight.get()).biClrUsed, 256u);
  EXPECT_EQ(HeaderOf(eight.get()).biSizeImage, 8u);
  GlobalHandle wide(DIB8To24(eight.get()));
  // The fixed palette has red 224 at most, blue 192.
  EXPECT_EQ(PixelsOf(wide.get()), (std::vector<BYTE>{0, 0, 224, 192, 0, 0, 0, 0, 192, 224, 224, 0, 0, 0, 0, 0}));
  DeleteObject(bitmap);
  DeleteObject(palette);
}

TEST_F(DeviceBitmapTest, IndexedAndBitFieldDibsReachTheDevice) {
  GlobalHandle indexed(TestDib(2, 1, 4).colours({{1, 2, 3, 0}, {4, 5, 6, 0}}).pixels({0x10, 0, 0, 0}).make());
  GlobalHandle fields(TestDib(1, 1, 16, BI_BITFIELDS).masks(0xF800, 0x07E0, 0x001F).pixels({0x1F, 0xF8, 0, 0}).make());
  for (HDIB dib : {indexed.get(), fields.get()}) {
    HBITMAP bitmap = DIBtoDDB(dib, nullptr);
    ASSERT_NE(bitmap, nullptr);
    GlobalHandle back(DDBtoDIB(bitmap, nullptr, 24, BI_RGB));
    ASSERT_TRUE(back);
    const auto pixels = PixelsOf(back.get());
    if (dib == indexed.get()) {
      EXPECT_EQ(std::vector<BYTE>(pixels.begin(), pixels.begin() + 6), (std::vector<BYTE>{4, 5, 6, 1, 2, 3}));
    } else {
      EXPECT_EQ(std::vector<BYTE>(pixels.begin(), pixels.begin() + 3), (std::vector<BYTE>{255, 0, 255}));
    }
    DeleteObject(bitmap);
  }
}

TEST_F(DeviceBitmapTest, BitFieldRequestsKeepTheirMasksInFront) {
  GlobalHandle dib(TestDib(1, 1, 24).pixels({0, 255, 0, 0}).make());
  HBITMAP bitmap = DIBtoDDB(dib.get(), nullptr);
  GlobalHandle fields(DDBtoDIB(bitmap, nullptr, 16, BI_BITFIELDS));
  ASSERT_TRUE(fields);
  EXPECT_EQ(GlobalSize(fields.get()), 40u + 12 + 4);
  GlobalHandle wide(DIB16To24(fields.get()));
  EXPECT_EQ(PixelsOf(wide.get())[1], 252);
  DeleteObject(bitmap);
}

TEST_F(DeviceBitmapTest, DibsTheDeviceCannotTakeGiveNoBitmapAndNoMessage) {
  GlobalHandle rle(TestDib(2, 1, 8, BI_RLE8).colours(std::vector<RGBQUAD>(256)).pixels({0, 1}).make());
  GlobalHandle short_block(TestDib(100, 100, 24).pixels(std::vector<BYTE>(10)).make());
  EXPECT_EQ(DIBtoDDB(rle.get(), nullptr), nullptr);
  EXPECT_EQ(DIBtoDDB(short_block.get(), nullptr), nullptr);
  EXPECT_TRUE(messages().empty());
}

TEST_F(DeviceBitmapTest, Failures) {
  GlobalHandle dib(Colourful());
  HBITMAP bitmap = DIBtoDDB(dib.get(), nullptr);
  EXPECT_EQ(DIBtoDDB(nullptr, nullptr), nullptr);
  EXPECT_EQ(DDBtoDIB(nullptr, nullptr, 0, BI_RGB), nullptr);
  EXPECT_EQ(DDBtoDIB(bitmap, nullptr, 8, BI_RLE8), nullptr);
  EXPECT_EQ(DDBtoDIB(bitmap, nullptr, 7, BI_RGB), nullptr);
  const std::size_t limit = GlobalAllocLimit();
  SetGlobalAllocLimit(50);
  EXPECT_EQ(DDBtoDIB(bitmap, nullptr, 8, BI_RGB), nullptr);
  EXPECT_EQ(DDBtoDIB(bitmap, nullptr, 32, BI_RGB), nullptr);
  SetGlobalAllocLimit(limit);
  EXPECT_EQ(messages(), (std::vector<std::string>{"DIBtoDDB: Keine DIB vorhanden!", "DDBtoDIB: Keine DDB vorhanden!",
                                                  "DDBtoDIB: Fehler in GetDIBits bei RLE-DIBs!",
                                                  "DDBtoDIB: Fehler in GetDIBits bei Datenübertragung!",
                                                  "DDBtoDIB: Zu wenig Speicher für DIB vorhanden!",
                                                  "DDBtoDIB: Zu wenig Speicher für DIB vorhanden!"}));
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace korva::test
