/*
 * Tests a GDI model: the stock and created palettes, bitmaps made with CreateDIBitmap and read
 * back with GetDIBits at several depths, and the formats and sizes that are refused. Header builds
 * a bottom-up header with an optional compression. Sample makes a 2 x 2 bitmap from 24-bit data.
 * Read calls GetDIBits twice: first with no buffer, to fill the header and its image size, then to
 * copy the pixels into a buffer of that size. The live object count shows that created objects are
 * released again.
 */
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A header with room for 256 colours or three masks behind it.
struct Info {
  // The colour table or the masks must lie right after the header, because the pair is passed as
  // one BITMAPINFO.
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

Info Header(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB) {
  Info info{};
  info.header = {sizeof(BITMAPINFOHEADER), width, height, 1, bits, compression, 0, 0, 0, 0, 0};
  return info;
}

// A 2 x 2 screen bitmap: bottom row red, green; top row blue, white.
HBITMAP Sample(HDC dc) {
  Info info = Header(2, 2, 24);
  // 24-bit rows are padded to 4 bytes: two pixels take 6 bytes and are padded to 8, giving 16
  // bytes for the image.
  const BYTE bits[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  return CreateDIBitmap(dc, &info.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
}

std::vector<BYTE> Read(HDC dc, HBITMAP bitmap, WORD bits, DWORD compression, Info* info_out = nullptr) {
  Info info = Header(2, 2, bits, compression);
  // With a null buffer GetDIBits returns 1 and fills in the header, including biSizeImage.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 1);
  std::vector<BYTE> pixels(info.header.biSizeImage);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  if (info_out != nullptr) *info_out = info;
  return pixels;
}

TEST(Gdi, StockPaletteAndOwnPalettes) {
  const std::size_t live = korva::LiveGdiObjects();
  HPALETTE stock = GetStockObject(DEFAULT_PALETTE);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 256u);
  WORD count = 0;
  // For a palette, GetObject writes only the WORD entry count and returns 2 bytes.
  EXPECT_EQ(GetObject(stock, sizeof count, &count), 2);
  EXPECT_EQ(count, 256);
  // Deleting the stock palette reports success, yet the stock palette is still there afterwards.
  EXPECT_TRUE(DeleteObject(stock));
  EXPECT_EQ(GetPaletteEntries(GetStockObject(DEFAULT_PALETTE), 0, 0, nullptr), 256u);

  struct {
    LOGPALETTE head;
    PALETTEENTRY more[2];
  } log{{0x300, 3, {{1, 2, 3, 0}}}, {{4, 5, 6, 0}, {7, 8, 9, 0}}};
  HPALETTE own = CreatePalette(&log.head);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(korva::LiveGdiObjects(), live + 1);
  PALETTEENTRY entries[3] = {};
  // Asks for 5 entries from index 1, but only 2 exist, so 2 come back; entries[1] is palette index
  // 2.
  EXPECT_EQ(GetPaletteEntries(own, 1, 5, entries), 2u);
  EXPECT_EQ(entries[1].peBlue, 9);

  HDC dc = GetDC(nullptr);
  // SelectPalette returns the previous palette, and a fresh DC starts with the stock one.
  EXPECT_EQ(SelectPalette(dc, own, FALSE), stock);
  EXPECT_EQ(RealizePalette(dc), 3u);
  EXPECT_EQ(SelectPalette(dc, stock, FALSE), own);
  ReleaseDC(nullptr, dc);
  EXPECT_TRUE(DeleteObject(own));
  EXPECT_EQ(korva::LiveGdiObjects(), live);
}

TEST(Gdi, BitmapsDescribeThemselvesAtThirtyTwoBits) {
  HDC dc = GetDC(nullptr);
  HBITMAP bitmap = Sample(dc);
  BITMAP bm{};
  EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmPlanes, 1);
  // A screen bitmap is held at 32 bits even though it was made from 24-bit data.
  EXPECT_EQ(bm.bmBitsPixel, 32);
  Info own{};
  // A zeroed header is filled with the bitmap's own format: 32 bits and 2 * 2 * 4 = 16 bytes.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&own), DIB_RGB_COLORS), 1);
  EXPECT_EQ(own.header.biBitCount, 32);
  EXPECT_EQ(own.header.biSizeImage, 16u);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, dc);
}

TEST(Gdi, PixelsComeBackAtEveryDepth) {
  HDC dc = GetDC(nullptr);
  HBITMAP bitmap = Sample(dc);
  EXPECT_EQ(Read(dc, bitmap, 32, BI_RGB),
            (std::vector<BYTE>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0}));
  EXPECT_EQ(Read(dc, bitmap, 24, BI_RGB),
            (std::vector<BYTE>{0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}));
  // Plain 16-bit output is 5-5-5. With BI_BITFIELDS the three masks are written after the header,
  // and the red mask 0xF800 marks a 5-6-5 layout.
  EXPECT_EQ(Read(dc, bitmap, 16, BI_RGB), (std::vector<BYTE>{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}));
  Info fields;
  EXPECT_EQ(Read(dc, bitmap, 16, BI_BITFIELDS, &fields),
            (std::vector<BYTE>{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}));
  DWORD masks[3];
  std::memcpy(masks, fields.colours, sizeof masks);
  EXPECT_EQ(masks[0], 0xF800u);
  Info mono;
  // The 1-bit read also fills the two-entry colour table it uses.
  EXPECT_EQ(Read(dc, bitmap, 1, BI_RGB, &mono), (std::vector<BYTE>{0x00, 0, 0, 0, 0x40, 0, 0, 0}));
  EXPECT_EQ(mono.colours[1].rgbGreen, 255);
  // The default palette starts with the 16 VGA colours: 9 red, 10 green, 12 blue, 15 white.
  EXPECT_EQ(Read(dc, bitmap, 4, BI_RGB), (std::vector<BYTE>{0x9A, 0, 0, 0, 0xCF, 0, 0, 0}));
  EXPECT_EQ(Read(dc, bitmap, 8, BI_RGB), (std::vector<BYTE>{9, 10, 0, 0, 12, 15, 0, 0}));
  DeleteObject(bitmap);
  ReleaseDC(nullptr, dc);
}

TEST(Gdi, IndexedBitFieldAndTopDownSources) {
  HDC dc = GetDC(nullptr);
  Info indexed = Header(3, 1, 4);
  // biClrUsed limits the table to two entries; the three 4-bit pixels fill two bytes and are
  // padded to a 4-byte row.
  indexed.header.biClrUsed = 2;
  indexed.colours[1] = {10, 20, 30, 0};
  const BYTE nibbles[] = {0x12, 0x10, 0, 0};  // index 2 lies past the table: black
  HBITMAP a = CreateDIBitmap(dc, &indexed.header, CBM_INIT, nibbles, reinterpret_cast<BITMAPINFO*>(&indexed),
                             DIB_RGB_COLORS);
  // A negative height marks a top-down source.
  Info top_down = Header(1, -2, 32);
  const BYTE rows[] = {1, 1, 1, 0, 2, 2, 2, 0};
  HBITMAP b = CreateDIBitmap(dc, &top_down.header, CBM_INIT, rows, reinterpret_cast<BITMAPINFO*>(&top_down),
                             DIB_RGB_COLORS);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Info out = Header(3, 1, 24);
  std::vector<BYTE> pixels(12);
  EXPECT_EQ(GetDIBits(dc, a, 0, 1, pixels.data(), reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS), 1);
  EXPECT_EQ(pixels, (std::vector<BYTE>{10, 20, 30, 0, 0, 0, 10, 20, 30, 0, 0, 0}));
  out = Header(1, 2, 24);
  pixels.assign(8, 0);
  EXPECT_EQ(GetDIBits(dc, b, 1, 5, pixels.data() + 4, reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS), 1)
      << "only the lines the bitmap has";
  EXPECT_EQ(pixels[4], 1) << "the top row is the last stored row";
  DeleteObject(a);
  DeleteObject(b);
  ReleaseDC(nullptr, dc);
}

TEST(Gdi, WhatTheModelDoesNotTake) {
  HDC dc = GetDC(nullptr);
  HBITMAP bitmap = Sample(dc);
  Info rle = Header(2, 2, 8, BI_RLE8);
  BYTE buffer[64];
  // An RLE8 target yields an image size of 0, and the read into a buffer fails with 0.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&rle), DIB_RGB_COLORS), 1);
  EXPECT_EQ(rle.header.biSizeImage, 0u) << "nothing is compressed";
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, buffer, reinterpret_cast<BITMAPINFO*>(&rle), DIB_RGB_COLORS), 0);
  Info odd = Header(2, 2, 7);
  // An unsupported depth, a width that differs from the bitmap, 24-bit bitfields, an oversized
  // bitmap and a null bitmap are each refused.
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, buffer, reinterpret_cast<BITMAPINFO*>(&odd), DIB_RGB_COLORS), 0);
  Info wider = Header(3, 2, 8);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, buffer, reinterpret_cast<BITMAPINFO*>(&wider), DIB_RGB_COLORS), 0);
  Info fields24 = Header(2, 2, 24, BI_BITFIELDS);
  EXPECT_EQ(CreateDIBitmap(dc, &fields24.header, CBM_INIT, buffer, reinterpret_cast<BITMAPINFO*>(&fields24),
                           DIB_RGB_COLORS),
            nullptr);
  Info huge = Header(1 << 20, 1 << 20, 24);
  EXPECT_EQ(CreateDIBitmap(dc, &huge.header, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(GetDIBits(dc, nullptr, 0, 2, buffer, reinterpret_cast<BITMAPINFO*>(&odd), DIB_RGB_COLORS), 0);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, dc);
}

}  // namespace
