// Image packs written by ImageMagick and decoded at 384 x 256 both by us and
// by ImageMagick. ImageMagick's colour conversion differs from ours (it shows
// luminance 140 as grey 140, we as 190), so the sample planes it decodes are
// compared exactly and its colours only loosely; the geometry must agree.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "korva/pcd.h"
#include "tests/pcd/pcd_test_support.h"

namespace {

constexpr int kWidth = 384, kHeight = 256;

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<BYTE> rgb;  // top row first
  int at(int x, int y, int channel) const { return rgb[(std::size_t(y) * width + x) * 3 + channel]; }
};

// Blocks of strong colours, off-centre so that every turn or mirror shows,
// a thin line and a grey ramp; every pixel drawn as a 2 x 2 square, since
// ImageMagick halves a 768 x 512 picture for the 384 x 256 one.
RgbPicture Blocks() {
  RgbPicture p{2 * kWidth, 2 * kHeight, {}};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int u = x / 2, v = y / 2;
      std::array<int, 3> c{128, 128, 128};
      if (u >= 10 && u < 100 && v >= 12 && v < 60) c = {220, 30, 30};
      if (u >= 200 && u < 380 && v >= 30 && v < 101) c = {20, 40, 210};
      if (u < 51 && v >= 200) c = {240, 230, 20};
      if (u >= 300 && v >= 150) c = {250, 250, 250};
      if (u >= 120 && u < 200 && v >= 150) c = {u - 60, u - 60, u - 60};
      if (u == 150 && v < 140) c = {0, 0, 0};
      p.rgb.insert(p.rgb.end(), {BYTE(c[0]), BYTE(c[1]), BYTE(c[2])});
    }
  }
  return p;
}

void WritePpm(const std::string& path, const RgbPicture& p) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << ' ' << p.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(p.rgb.data()), p.rgb.size());
}

RgbPicture ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  RgbPicture p;
  in >> magic >> p.width >> p.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255) return {};
  p.rgb.resize(std::size_t(p.width) * p.height * 3);
  in.read(reinterpret_cast<char*>(p.rgb.data()), p.rgb.size());
  return in ? p : RgbPicture{};
}

RgbPicture FromDib(const pcd_test::Picture& dib) {
  RgbPicture p{dib.width(), dib.height(), {}};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const auto c = dib.at(x, y);
      p.rgb.insert(p.rgb.end(), {BYTE(c.r), BYTE(c.g), BYTE(c.b)});
    }
  }
  return p;
}

// Decodes the pack's 384 x 256 picture with ImageMagick; `options` after reading.
RgbPicture PeerDecode(const std::string& pack, const std::string& options) {
  const std::string out = pack + ".ppm";
  const std::string command = "convert -size 384x256 'PCD:" + pack + "' " + options + " 'PPM:" + out + "'";
  return std::system(command.c_str()) == 0 ? ReadPpm(out) : RgbPicture{};
}

struct Difference {
  double mean[3] = {};
  int most[3] = {};
};

Difference Compare(const RgbPicture& a, const RgbPicture& b) {
  Difference d;
  for (int i = 0; i < 3; ++i) {
    double sum = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int delta = std::abs(a.at(x, y, i) - b.at(x, y, i));
        sum += delta;
        d.most[i] = std::max(d.most[i], delta);
      }
    }
    d.mean[i] = sum / (kWidth * kHeight);
  }
  return d;
}

std::string Describe(const Difference& d) {
  std::ostringstream text;
  for (int i = 0; i < 3; ++i) text << "RGB"[i] << " mean " << d.mean[i] << " max " << d.most[i] << "; ";
  return text.str();
}

// Correlation of ours, read through `map`, with the peer's picture, over all
// three channels: blind to the two colour conversions, not to misplacement.
template <typename Map>
double Correlation(const RgbPicture& ours, const RgbPicture& peer, Map map) {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto [u, v] = map(x, y);
      for (int i = 0; i < 3; ++i) {
        const double a = ours.at(u, v, i), b = peer.at(x, y, i);
        sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
      }
    }
  }
  const double n = 3.0 * kWidth * kHeight;
  return (sab - sa * sb / n) / std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
}

class PeerImagePack : public testing::Test {
 protected:
  void SetUp() override {
    const std::string source = (dir_.path() / "blocks.ppm").string();
    pack_ = (dir_.path() / "blocks.pcd").string();
    WritePpm(source, Blocks());
    ASSERT_EQ(std::system(("convert '" + source + "' 'PCD:" + pack_ + "'").c_str()), 0)
        << "ImageMagick cannot write Photo CD image packs";
    ASSERT_EQ(ConvertIsPCDFile(pack_.c_str()), 1);
    ours_ = FromDib(pcd_test::TakeDib(ReadPCD(pack_.c_str())));
    ASSERT_EQ(ours_.width, kWidth);
    ASSERT_EQ(ours_.height, kHeight);
  }

  pcd_test::TempDir dir_;
  std::string pack_;
  RgbPicture ours_;
};

TEST_F(PeerImagePack, OurColoursFollowFromTheSamplesImageMagickDecodes) {
  // Relabelling the decoded picture as RGB keeps ImageMagick from converting
  // it: the channels hold luminance and both chrominances, the latter
  // interpolated by ImageMagick's own rounding.
  const RgbPicture samples = PeerDecode(pack_, "-set colorspace sRGB");
  ASSERT_EQ(samples.width, kWidth);
  ASSERT_EQ(samples.height, kHeight);
  RgbPicture expected{kWidth, kHeight, {}};
  for (std::size_t i = 0; i < samples.rgb.size(); i += 3) {
    const auto c = pcd_test::YccToRgb(samples.rgb[i], samples.rgb[i + 1], samples.rgb[i + 2]);
    expected.rgb.insert(expected.rgb.end(), {BYTE(c.r), BYTE(c.g), BYTE(c.b)});
  }
  const Difference d = Compare(ours_, expected);
  std::cout << "difference to our conversion of ImageMagick's samples: " << Describe(d) << '\n';
  for (int i = 0; i < 3; ++i) {
    EXPECT_LT(d.mean[i], 0.5) << "RGB"[i];
    EXPECT_LE(d.most[i], 3) << "RGB"[i];  // one step of chrominance rounding
  }
}

TEST_F(PeerImagePack, OurPictureLinesUpWithImageMagicksOwnDecode) {
  const RgbPicture peer = PeerDecode(pack_, "");
  ASSERT_EQ(peer.width, kWidth);
  ASSERT_EQ(peer.height, kHeight);
  const Difference d = Compare(ours_, peer);
  std::cout << "difference to ImageMagick's decode: " << Describe(d) << '\n';
  RecordProperty("difference", Describe(d));
  for (int i = 0; i < 3; ++i) EXPECT_LT(d.mean[i], 50) << "RGB"[i];

  const double aligned = Correlation(ours_, peer, [](int x, int y) { return std::pair{x, y}; });
  EXPECT_GT(aligned, 0.9);
  const auto clampX = [](int x) { return std::clamp(x, 0, kWidth - 1); };
  const auto clampY = [](int y) { return std::clamp(y, 0, kHeight - 1); };
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const double shifted =
          Correlation(ours_, peer, [&](int x, int y) { return std::pair{clampX(x + dx), clampY(y + dy)}; });
      EXPECT_LT(shifted, aligned) << "shift " << dx << "," << dy;
    }
  }
  EXPECT_LT(Correlation(ours_, peer, [](int x, int y) { return std::pair{kWidth - 1 - x, y}; }), 0.5);
  EXPECT_LT(Correlation(ours_, peer, [](int x, int y) { return std::pair{x, kHeight - 1 - y}; }), 0.5);
}

}  // namespace
