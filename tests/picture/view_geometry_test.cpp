// A picture view's editing arithmetic: selections as picture rectangles,
// where a placement lands, the size a drop opens at, the placement's aspect.
#include <gtest/gtest.h>

#include "picture/view_geometry.h"

namespace korva::test {
namespace {

TEST(ViewGeometry, APlacementTruncatesTheQuotientsDifference) {
  struct Case {
    ClientRect selection;
    float scale;
    Placement placed;
  };
  const Case cases[] = {
      {{21, 21, 201, 150}, 2.0f, {10, 10, 90}},  // trunc(100.5 - 10.5), not 100 - 10
      {{20, 30, 200, 150}, 2.0f, {10, 15, 90}},
      {{10, 10, 180, 138}, 400 * 0.0029411765f, {8, 8, 144}},
      {{-3, -3, 5, 5}, 2.0f, {-1, -1, 4}},  // truncated toward zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacementOf(c.selection, c.scale), c.placed) << c.selection.left << " " << c.scale;
  }
  EXPECT_EQ(PictureRectOf({21, 21, 201, 151}, 2.0f), (ClientRect{10, 10, 100, 75}));
  // A view that has not been measured yet has scale 0: large, but defined.
  const ClientRect unmeasured = PictureRectOf({10, 0, 20, -5}, 0.0f);
  EXPECT_GT(unmeasured.left, 1 << 28);
  EXPECT_EQ(unmeasured.top, 0);
  EXPECT_LT(unmeasured.bottom, -(1 << 28));
}

TEST(ViewGeometry, ADropOpensAFrameWidePictureAtHalfSizeAndOthersPixelForPixel) {
  struct Case {
    int width, height, clientWidth;
    ClientRect opened;
  };
  const Case cases[] = {
      {340, 256, 680, {10, 10, 350, 266}},  // s = 2.0: 340 x 256 client pixels, 170 x 128 frame pixels
      {200, 100, 680, {10, 10, 410, 210}},  // 400 x 200
      {340, 256, 400, {10, 10, 210, 160}},
      {100, 75, 400, {10, 10, 127, 98}},
      {1 << 30, 1 << 30, 680, {10, 10, (1 << 30) - 1, (1 << 30) - 1}},  // absurd sizes stay inside int
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DropRect(10, 10, c.width, c.height, c.clientWidth), c.opened) << c.width << "x" << c.height;
  }
}

TEST(ViewGeometry, ThePlacementKeepsThePicturesAspect) {
  EXPECT_EQ(AspectBottom({10, 10, 190, 500}, 340, 256), 10 + 180 * 256 / 340);
  EXPECT_EQ(AspectBottom({10, 10, 110, 20}, 200, 100), 60);
  EXPECT_EQ(AspectBottom({10, 10, 110, 20}, 0, 100), 20);  // no width: left as it is
}

}  // namespace
}  // namespace korva::test
