// Geometry and colours of decoded pictures, checked against values worked
// out here from the samples of crafted files.
#include <gtest/gtest.h>

#include <algorithm>

#include "korva/pcd.h"
#include "platform/global_memory.h"
#include "tests/pcd/pcd_test_support.h"

namespace {

using pcd_test::Rgb;
using pcd_test::Samples;

// The colour of source pixel (row r, column j): chrominance sits on even
// rows and columns; the rest averages the nearest samples, the bottom row
// pair and the right-most column repeating their own.
Rgb Expected(const Samples& s, int r, int j) {
  const int k = r / 2, c = j / 2;
  const int below = std::min(k + 1, 127), right = std::min(c + 1, 191);
  const auto chroma = [&](const auto& plane) {
    const int here = plane(k, c), beside = plane(k, right);
    if (r % 2 == 0) return j % 2 == 0 ? here : (here + beside) >> 1;
    const int under = plane(below, c), diagonal = plane(below, right);
    return j % 2 == 0 ? (here + under) >> 1 : (here + beside + under + diagonal) >> 2;
  };
  return pcd_test::YccToRgb(s.y(r, j), chroma(s.c1), chroma(s.c2));
}

// No two neighbours alike, and colours mostly inside the clamps.
const Samples kBusy{
    [](int r, int j) { return BYTE(40 + (r * 131 + j * 71 + (r * j) % 17) % 160); },
    [](int k, int c) { return BYTE(110 + (k * 37 + c * 11) % 90); },
    [](int k, int c) { return BYTE(95 + (k * 23 + c * 29) % 85); },
};

struct Orientation {
  BYTE byte;
  int width, height;
  // Picture position (x from the left, y from the top) of source pixel (r, j).
  std::pair<int, int> (*place)(int r, int j);
};

const Orientation kOrientations[] = {
    {0x00, 384, 256, [](int r, int j) { return std::pair{j, r}; }},
    {0x04, 384, 256, [](int r, int j) { return std::pair{j, r}; }},
    {0x01, 256, 384, [](int r, int j) { return std::pair{r, 383 - j}; }},
    {0x06, 384, 256, [](int r, int j) { return std::pair{j, 255 - r}; }},
    {0x07, 256, 384, [](int r, int j) { return std::pair{r, j}; }},
};

TEST(ReadPCD, PlacesEveryPixelByTheOrientationCodeWithItsColourFromTheFormulas) {
  pcd_test::TempDir dir;
  for (const Orientation& o : kOrientations) {
    SCOPED_TRACE(testing::Message() << "orientation byte " << int(o.byte));
    const auto path = dir.write("busy.pcd", pcd_test::MakeImagePack(kBusy, o.byte));
    const auto picture = pcd_test::TakeDib(ReadPCD(path.c_str()));

    const BITMAPINFOHEADER& h = picture.header;
    const int stride = (o.width * 3 + 3) / 4 * 4;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, o.width);
    ASSERT_EQ(h.biHeight, o.height);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, DWORD(stride * o.height));
    EXPECT_EQ(h.biXPelsPerMeter, 2953);
    EXPECT_EQ(h.biYPelsPerMeter, 2953);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);
    ASSERT_EQ(picture.block_size, 40u + stride * o.height);

    int wrong = 0;
    for (int r = 0; r < 256; ++r) {
      for (int j = 0; j < 384; ++j) {
        const auto [x, y] = o.place(r, j);
        if (picture.at(x, y) != Expected(kBusy, r, j) && ++wrong <= 3) {
          ADD_FAILURE() << "source row " << r << " column " << j;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_EQ(korva::LiveGlobalBlocks(), 0u);
}

TEST(ReadPCD, ConvertsColoursInFloatingPointTruncatingAndClamping) {
  struct Case {
    int y, c1, c2;
    Rgb rgb;
  };
  const Case cases[] = {
      {0, 156, 137, {0, 0, 0}},
      {255, 156, 137, {255, 255, 255}},  // 346.392 each
      {100, 156, 137, {135, 135, 135}},  // 135.84 each
      {100, 200, 100, {68, 151, 233}},   // 68.4445, 151.2123151, 233.4276
      {0, 0, 0, {0, 194, 0}},            // -249.5, 194.1411851, -346.0
      {200, 100, 180, {255, 255, 147}},  // 350.0045, 255.9080951, 147.4776
  };
  pcd_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Y " << c.y << " C1 " << c.c1 << " C2 " << c.c2);
    const Samples flat{[&](int, int) { return BYTE(c.y); }, [&](int, int) { return BYTE(c.c1); },
                       [&](int, int) { return BYTE(c.c2); }};
    const auto picture = pcd_test::TakeDib(ReadPCD(dir.write("flat.pcd", pcd_test::MakeImagePack(flat, 0)).c_str()));
    ASSERT_EQ(picture.width(), 384);
    for (auto [x, y] : {std::pair{0, 0}, {383, 255}, {191, 128}, {0, 255}, {383, 0}}) {
      EXPECT_EQ(picture.at(x, y), c.rgb) << x << "," << y;
    }
  }
}

TEST(ReadPCD, BottomRowPairAndRightColumnRepeatTheirOwnChrominance) {
  // Chrominance changes steeply between pairs and between half columns.
  const Samples steps{[](int, int) { return BYTE(120); }, [](int k, int c) { return BYTE(100 + (k % 4) * 20 + c % 3); },
                      [](int k, int c) { return BYTE(110 + (c % 4) * 15 + k % 2); }};
  pcd_test::TempDir dir;
  const auto picture = pcd_test::TakeDib(ReadPCD(dir.write("steps.pcd", pcd_test::MakeImagePack(steps, 0)).c_str()));
  ASSERT_EQ(picture.height(), 256);
  for (int x = 0; x < 384; ++x) EXPECT_EQ(picture.at(x, 255), picture.at(x, 254)) << x;
  for (int y = 0; y < 256; ++y) EXPECT_EQ(picture.at(383, y), picture.at(382, y)) << y;
  // Elsewhere the lower row and the odd column do differ.
  EXPECT_NE(picture.at(10, 253), picture.at(10, 252));
  EXPECT_NE(picture.at(381, 10), picture.at(380, 10));
}

}  // namespace
