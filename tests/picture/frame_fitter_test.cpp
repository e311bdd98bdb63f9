// The fitter's geometry on the sizes where its arithmetic shows: aspect
// classification, bars, the run spill into the slack, crop offsets,
// placements, and the refusals.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coded_dib.h"
#include "picture/load_mode.h"
#include "picture/picture.h"
#include "platform/message_box.h"

namespace korva::test {
namespace {

using Position = std::optional<std::pair<int, int>>;  // source row, column; none: grey

struct FitCase {
  std::string name;
  int width;
  int height;
  int loadMode;
  int placeMode;
  int x, y, w;
  std::function<Position(int row, int column)> expected;  // row counted from the bottom
};

Position At(int row, int column) { return std::make_pair(row, column); }

const std::vector<FitCase>& Cases() {
  static const std::vector<FitCase> cases = {
      {"640x480 whole: 4:3 counts as tall and fills the frame", 640, 480, 1, 0, 0, 0, 340,
       [](int r, int c) { return At(r * 15 / 8, c * 15 / 8); }},
      {"340x256 whole: one to one", 340, 256, 1, 0, 0, 0, 340, [](int r, int c) { return At(r, c); }},
      {"680x256 whole: wide, band in rows 63..190", 680, 256, 1, 0, 0, 0, 340,
       [](int r, int c) { return r >= 63 && r <= 190 ? At(2 * (r - 63), 2 * c) : Position{}; }},
      {"340x512 whole: tall, columns 85..254", 340, 512, 1, 0, 0, 0, 340,
       [](int r, int c) { return c >= 85 && c <= 254 ? At(2 * r, 2 * (c - 85)) : Position{}; }},
      {"top-down 640x480 whole: same as bottom-up", 640, -480, 1, 0, 0, 0, 340,
       [](int r, int c) { return At(r * 15 / 8, c * 15 / 8); }},
      {"680x256 crop: wide, columns from 169", 680, 256, 2, 0, 0, 0, 340, [](int r, int c) { return At(r, 169 + c); }},
      // s is a hair above 640/340: the top frame row steps onto row 480, just
      // above the source; the top source row is taken instead.
      {"640x480 crop: the top row stays inside the source", 640, 480, 2, 0, 0, 0, 340,
       [](int r, int c) { return At(std::min(r * 32 / 17, 479), c * 32 / 17); }},
      {"340x512 crop: tall, rows from 128", 340, 512, 2, 0, 0, 0, 340, [](int r, int c) { return At(r + 128, c); }},
      {"680x256 stretch: every second column", 680, 256, 3, 0, 0, 0, 340, [](int r, int c) { return At(r, 2 * c); }},
      {"170x512 stretch: every second row, columns doubled", 170, 512, 3, 0, 0, 0, 340,
       [](int r, int c) { return At(2 * r, c / 2); }},
      {"placement 340x256 at 10,10 width 170", 340, 256, 1, 1, 10, 10, 170,
       [](int r, int c) {
         return r >= 118 && r <= 245 && c >= 10 && c <= 179 ? At(2 * (r - 118), 2 * (c - 10)) : Position{};
       }},
      {"placement from the top keeps the top line", 340, 256, 1, 1, 0, 0, 340,
       [](int r, int c) { return r <= 254 ? At(r, c) : Position{}; }},
      {"placement ignores the load mode", 340, 256, 7, 1, 0, 0, 340,
       [](int r, int c) { return r <= 254 ? At(r, c) : Position{}; }},
      // s = 3.4, 75 rows high, of which the 56 lowest lie inside the frame
      {"placement partly outside the frame", 340, 256, 1, 1, 300, 200, 100,
       [](int r, int c) { return r <= 55 && c >= 300 ? At((r + 19) * 34 / 10, (c - 300) * 34 / 10) : Position{}; }},
  };
  return cases;
}

class FitTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FitTable, FramePixelsComeFromTheExpectedSourcePixels) {
  const FitCase& fit = Cases()[GetParam()];
  SCOPED_TRACE(fit.name);
  LoadMode = fit.loadMode;
  CPicture picture;
  const auto dib = CodedDIB(fit.width, fit.height);
  MessageBoxRecorder messages;
  picture.FitDIB(HeaderOf(dib), dib.size(), fit.placeMode, fit.x, fit.y, fit.w);
  EXPECT_TRUE(messages.texts().empty());
  int wrong = 0;
  for (int r = 0; r < kFrameHeight; ++r) {
    for (int c = 0; c < kFrameWidth; ++c) {
      const BYTE* pixel = FramePixel(picture.Pixels(), r, c);
      const Position want = fit.expected(r, c);
      const bool ok = want ? !IsGrey(pixel) && DecodePosition(pixel) == *want : IsGrey(pixel);
      if (!ok && ++wrong <= 3) {
        ADD_FAILURE() << "frame row " << r << " column " << c << ": got " << DecodePosition(pixel).first << ","
                      << DecodePosition(pixel).second << (IsGrey(pixel) ? " (grey)" : "");
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  LoadMode = kLoadWhole;
}

INSTANTIATE_TEST_SUITE_P(Cases, FitTable, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& info) {
                           std::string name;
                           for (char c : Cases()[info.param].name.substr(0, Cases()[info.param].name.find(':'))) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name + "_" + std::to_string(info.param);
                         });

TEST(FrameFitter, RunsOfTheTopRowSpillIntoTheSlackOnly) {
  LoadMode = kLoadWhole;
  CPicture picture;
  const auto dib = CodedDIB(640, 480);
  picture.FitDIB(HeaderOf(dib), dib.size(), 0, 0, 0, 340);
  const BYTE* slack = picture.Pixels() + kFrameBytes;
  EXPECT_EQ(DecodePosition(slack), std::make_pair(478, 637));  // i = 340 of row 255
  EXPECT_EQ(DecodePosition(slack + 3), std::make_pair(478, 639));
  for (std::size_t i = 6; i < kPixelBlockBytes - kFrameBytes; ++i) ASSERT_EQ(slack[i], 0) << i;
}

struct Refusal {
  std::string name;
  std::vector<BYTE> dib;
  std::size_t blockBytes;  // 0: the whole vector
  int loadMode;
  int placeMode, w;
  std::vector<std::string> messages;
};

TEST(FrameFitter, RefusedSourcesLeaveTheFrameAsItWas) {
  auto truncated = CodedDIB(64, 64);
  const std::vector<Refusal> refusals = {
      {"8-bit source", CodedDIB(64, 64, 8), 0, 1, 0, 340, {" Bit"}},
      {"compressed source", CodedDIB(64, 64, 24, BI_RLE8), 0, 1, 0, 340, {" DIB is Compress"}},
      {"load mode 4", CodedDIB(64, 64), 0, 4, 0, 340, {}},
      {"load mode 0", CodedDIB(64, 64), 0, 0, 0, 340, {}},
      {"placement too narrow for one row", CodedDIB(340, 256), 0, 1, 1, 1, {}},
      {"placement width 0", CodedDIB(340, 256), 0, 1, 1, 0, {}},
      {"rows beyond the block", truncated, truncated.size() - 1, 1, 0, 340, {}},
      {"block shorter than a header", truncated, 39, 1, 0, 340, {}},
      {"width 0", CodedDIB(0, 64), 0, 1, 0, 340, {}},
      {"height 0", CodedDIB(64, 0), 0, 1, 0, 340, {}},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    LoadMode = refusal.loadMode;
    CPicture picture;
    std::memset(picture.Pixels(), 0x5A, kPixelBlockBytes);
    MessageBoxRecorder messages;
    const std::size_t size = refusal.blockBytes != 0 ? refusal.blockBytes : refusal.dib.size();
    EXPECT_EQ(picture.FitDIB(HeaderOf(refusal.dib), size, refusal.placeMode, 10, 10, refusal.w), 0);
    EXPECT_EQ(messages.texts(), refusal.messages);
    for (std::size_t i = 0; i < kPixelBlockBytes; ++i) ASSERT_EQ(picture.Pixels()[i], 0x5A) << i;
  }
  LoadMode = kLoadWhole;
}

// Extreme shapes and placements: every frame pixel must still come from
// inside the source, and the sanitizers watch every access.
TEST(FrameFitter, ExtremeShapesStayInsideSourceAndBlock) {
  const std::pair<int, int> shapes[] = {{1, 1},     {1, 3000}, {3000, 1}, {4, 3},     {3, 4},
                                        {401, 300}, {300, 401}, {4000, 2}, {2, 4000}, {1025, 767}};
  struct Place { int x, y, w; };
  const Place places[] = {{-1000, -1000, 5000}, {339, 255, 1}, {0, 0, INT_MAX}, {-5, 300, 1000},
                          {INT_MIN, INT_MIN, 7}, {INT_MAX, 0, INT_MAX}, {0, -300, 3}};
  for (const auto& [width, height] : shapes) {
    const auto dib = CodedDIB(width, height);
    auto check = [&](const CPicture& picture) {
      for (int r = 0; r < kFrameHeight; ++r) {
        for (int c = 0; c < kFrameWidth; ++c) {
          const BYTE* pixel = FramePixel(picture.Pixels(), r, c);
          if (IsGrey(pixel)) continue;
          const auto [row, column] = DecodePosition(pixel);
          ASSERT_TRUE(row < height && column < width) << width << "x" << height << " at " << r << "," << c;
        }
      }
    };
    for (int mode = 1; mode <= 3; ++mode) {
      LoadMode = mode;
      CPicture picture;
      EXPECT_EQ(picture.FitDIB(HeaderOf(dib), dib.size(), 0, 0, 0, 340), 1);
      check(picture);
    }
    for (const auto& place : places) {
      CPicture picture;
      picture.FitDIB(HeaderOf(dib), dib.size(), 1, place.x, place.y, place.w);
      check(picture);
    }
  }
  LoadMode = kLoadWhole;
}

}  // namespace
}  // namespace korva::test
