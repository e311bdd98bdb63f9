#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using RleTest = DibTest;

HDIB Rle(LONG width, LONG height, WORD bits, std::vector<BYTE> stream) {
  return TestDib(width, height, bits, bits == 8 ? BI_RLE8 : BI_RLE4)
      .colours(std::vector<RGBQUAD>(std::size_t{1} << bits))
      .pixels(std::move(stream))
      .make();
}

std::vector<BYTE> Unpacked(HDIB rle) {
  GlobalHandle plain(RLEtoDIB(rle));
  return plain ? PixelsOf(plain.get()) : std::vector<BYTE>{};
}

TEST_F(RleTest, Rle8RunsAbsoluteRunsWithPaddingAndEndCodes) {
  GlobalHandle rle(Rle(6, 2, 8, {0x03, 0x05, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
  GlobalHandle plain(RLEtoDIB(rle.get()));
  ASSERT_TRUE(plain);
  const BITMAPINFOHEADER h = HeaderOf(plain.get());
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biSizeImage, 16u);
  EXPECT_EQ(h.biClrUsed, 256u);
  EXPECT_EQ(h.biXPelsPerMeter, 2953);
  EXPECT_EQ(PixelsOf(plain.get()), (std::vector<BYTE>{5, 5, 5, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RleTest, Rle4AlternatesNibbles) {
  GlobalHandle rle(Rle(5, 1, 4, {0x05, 0x12, 0x00, 0x01}));
  EXPECT_EQ(Unpacked(rle.get()), (std::vector<BYTE>{0x12, 0x12, 0x10, 0x00}));
}

TEST_F(RleTest, Rle4AbsoluteRunsSkipToTheNextWord) {
  // Absolute run of 5 nibbles: 3 data bytes padded to 4; then a run of 2 x 7.
  GlobalHandle rle(Rle(8, 1, 4, {0x00, 0x05, 0xAB, 0xCD, 0xE0, 0x00, 0x02, 0x77, 0x00, 0x01}));
  EXPECT_EQ(Unpacked(rle.get()), (std::vector<BYTE>{0xAB, 0xCD, 0xE7, 0x70}));
}

TEST_F(RleTest, DeltasMoveRightAndUp) {
  GlobalHandle rle(Rle(4, 3, 8, {0x00, 0x02, 0x01, 0x02, 0x01, 0x09, 0x00, 0x01}));
  EXPECT_EQ(Unpacked(rle.get()), (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0}));
}

TEST_F(RleTest, TheReservedTableRoomFollowsThePixels) {
  GlobalHandle rle(TestDib(4, 1, 8, BI_RLE8).colours({{1, 2, 3, 0}, {4, 5, 6, 0}}).pixels({0x04, 0x01}).make());
  GlobalHandle plain(RLEtoDIB(rle.get()));
  ASSERT_TRUE(plain);
  EXPECT_EQ(HeaderOf(plain.get()).biClrUsed, 2u);
  EXPECT_EQ(GlobalSize(plain.get()), 40u + 8 + 4 + 4 * 254);
  EXPECT_EQ(ColoursOf(plain.get(), 2)[1].rgbGreen, 5);
  const auto pixels = PixelsOf(plain.get());
  EXPECT_EQ(std::vector<BYTE>(pixels.begin(), pixels.begin() + 4), (std::vector<BYTE>{1, 1, 1, 1}));
}

// Streams that break the picture's bounds are cut, never followed outside it.
struct BoundsCase {
  const char* name;
  WORD bits;
  std::vector<BYTE> stream;
  std::vector<BYTE> pixels;  // 4 x 2 picture
};

void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class RleBoundsTest : public DibTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(RleBoundsTest, IsCutSafely) {
  const BoundsCase& c = GetParam();
  GlobalHandle rle(Rle(4, 2, c.bits, c.stream));
  EXPECT_EQ(Unpacked(rle.get()), c.pixels);
  EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RleBoundsTest,
    ::testing::Values(
        BoundsCase{"RunPastTheRowDoesNotWrap", 8, {0xFF, 0x07, 0x00, 0x00, 0x02, 0x01}, {7, 7, 7, 7, 1, 1, 0, 0}},
        BoundsCase{"NoEndOfPicture", 8, {0x02, 0x03}, {3, 3, 0, 0, 0, 0, 0, 0}},
        BoundsCase{"HalfAPairAtTheEnd", 8, {0x02, 0x03, 0x05}, {3, 3, 0, 0, 0, 0, 0, 0}},
        BoundsCase{"AbsoluteRunCutByTheStream", 8, {0x00, 0x06, 0x01, 0x02}, {1, 2, 0, 0, 0, 0, 0, 0}},
        BoundsCase{"AbsoluteRunPastTheRow", 8, {0x00, 0x06, 1, 2, 3, 4, 5, 6, 0x01, 0x08, 0x00, 0x00, 0x01, 0x09},
                   {1, 2, 3, 4, 9, 0, 0, 0}},
        BoundsCase{"DeltaPastThePicture", 8, {0x00, 0x02, 0x00, 0xFF, 0x01, 0x04}, {0, 0, 0, 0, 0, 0, 0, 0}},
        BoundsCase{"DeltaCutByTheStream", 8, {0x01, 0x04, 0x00, 0x02, 0x01}, {4, 0, 0, 0, 0, 0, 0, 0}},
        BoundsCase{"DeltaPastTheRow", 8, {0x00, 0x02, 0xFF, 0x00, 0x01, 0x04, 0x00, 0x00, 0x01, 0x06},
                   {0, 0, 0, 0, 6, 0, 0, 0}},
        BoundsCase{"EndOfLinePastTheLastRow", 8, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03}, {0, 0, 0, 0, 0, 0, 0, 0}},
        BoundsCase{"Rle4RunPastTheRow", 4, {0xFF, 0x12, 0x00, 0x00, 0x03, 0x45}, {0x12, 0x12, 0, 0, 0x45, 0x40, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(RleTest, AStreamLongerThanItsBlockIsCutAtTheBlock) {
  GlobalHandle rle(TestDib(4, 1, 8, BI_RLE8)
                       .colours(std::vector<RGBQUAD>(256))
                       .pixels({0x02, 0x09, 0x02})
                       .sizeImage(1000000)
                       .make());
  EXPECT_EQ(Unpacked(rle.get()), (std::vector<BYTE>{9, 9, 0, 0}));
}

TEST_F(RleTest, RleOnOneBitPicturesStaysInsideTheRows) {
  // Decoded as RLE4 into rows that hold 32 one-bit pixels, i.e. 8 nibbles.
  GlobalHandle rle(TestDib(100, 1, 1, BI_RLE4).colours(std::vector<RGBQUAD>(2)).pixels({0xFF, 0x11, 0x00, 0x01}).make());
  const auto pixels = Unpacked(rle.get());
  ASSERT_EQ(pixels.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(pixels[i], 0x11) << i;
}

}  // namespace
}  // namespace korva::test
