// korva frame on files that ImageMagick writes, in every load mode: each
// frame pixel must be the source pixel that the geometry of the load mode
// names (fit_model.h), as ImageMagick decodes the source file. JPEGs are
// decoded at the scale the frame needs, which djpeg gives as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "korva_program.h"
#include "fit_model.h"
#include "picture/frame.h"
#include "tests/picture/coded_dib.h"
#include "tests/support/exif_orientation.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {
namespace {

// A PPM whose pixels all differ (the coding of coded_dib.h), so that a
// lossless format shows any misplaced pixel.
void WriteCodedPpm(const std::string& path, int width, int height) {
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      BYTE bgr[3];
      EncodePosition(bgr, height - 1 - y, x);
      ppm += {static_cast<char>(bgr[2]), static_cast<char>(bgr[1]), static_cast<char>(bgr[0])};
    }
  }
  WriteBytes(path, std::vector<unsigned char>(ppm.begin(), ppm.end()));
}

struct Format {
  const char* name;
  const char* extension;
  const char* writeOptions;  // ImageMagick options before the output name
  const char* writePrefix;   // ImageMagick format prefix of the output
  int tolerance;             // largest channel difference allowed
  std::size_t sizes;         // how many of kSizes (quantising in ImageMagick is slow)
  bool scaled;               // a JPEG, decoded at the scale the frame needs
};

struct Size {
  int width, height;
};

// 4:3 (counts as tall), 2:1, small and enlarged, 4:3 again, portrait, just
// tall and just wide of 4:3 at frame size, 16:9, and row runs that spill into the
// left bar of the next row.
const Size kSizes[] = {{640, 480}, {1000, 500}, {97, 61},   {800, 600}, {300, 400},
                       {341, 256}, {342, 256},  {1280, 720}, {294, 222}};

// The file whose decoding (by ImageMagick) gives the source pixels for one
// load mode.
using Reference = std::function<std::string(int mode)>;

// Compares `korva frame` of `source` with the model in the three modes,
// taking the source pixels from ImageMagick's decoding of the reference;
// returns the largest channel difference seen.
int CheckFrames(const ScratchDir& dir, const std::string& source, const Reference& reference, int tolerance) {
  int most = 0;
  for (int mode = 1; mode <= 3; ++mode) {
    const std::string decoded = reference(mode);
    const std::string geometry = [&] {
      const auto text = CommandOutput("convert '" + decoded + "' -format '%w %h' info:");
      return std::string(text.begin(), text.end());
    }();
    const int width = std::atoi(geometry.c_str());
    const int height = std::atoi(geometry.c_str() + geometry.find(' ') + 1);
    const auto rgb = CommandOutput("convert '" + decoded + "' -depth 8 rgb:-");
    EXPECT_EQ(rgb.size(), static_cast<std::size_t>(width) * height * 3);
    if (rgb.size() != static_cast<std::size_t>(width) * height * 3) return -1;

    SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(width) + "x" + std::to_string(height));
    const std::string out = dir / "frame.bmp";
    static const char* const kFit[] = {"", "whole", "crop", "stretch"};
    RunCommand(kKorva + " frame '" + source + "' '" + out + "' --fit " + kFit[mode]);
    const auto file = ReadBytes(out);
    EXPECT_EQ(file.size(), kFrameFileBytes);
    if (file.size() != kFrameFileBytes) return -1;
    int wrong = 0;
    for (int row = 0; row < kFrameHeight; ++row) {
      for (int column = 0; column < kFrameWidth; ++column) {
        const unsigned char* got = file.data() + 54 + row * kFrameRowBytes + column * 3;  // blue, green, red
        const SourcePixel from = ModelSource(width, height, mode, column, row);
        unsigned char want[3] = {kFrameFill, kFrameFill, kFrameFill};
        if (from && (from->first < 0 || from->first >= width || from->second < 0 || from->second >= height)) {
          ADD_FAILURE() << "the model names source pixel " << from->first << "," << from->second;
          return -1;
        }
        if (from) {
          const unsigned char* p = rgb.data() + (from->second * width + from->first) * 3;
          want[0] = p[2], want[1] = p[1], want[2] = p[0];
        }
        int difference = 0;
        for (int i = 0; i < 3; ++i) difference = std::max(difference, std::abs(got[i] - want[i]));
        most = std::max(most, difference);
        if (difference > tolerance && ++wrong <= 3) {
          ADD_FAILURE() << "frame row " << row << " column " << column << " differs by " << difference;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  return most;
}

class FramePeer : public ::testing::TestWithParam<Format> {};

TEST_P(FramePeer, EveryLoadModeMatchesTheGeometry) {
  const Format& format = GetParam();
  ScratchDir dir;
  int most = 0;
  for (std::size_t i = 0; i < format.sizes; ++i) {
    const Size& size = kSizes[i];
    const std::string ppm = dir / "coded.ppm";
    const std::string source = dir / (std::string("source") + format.extension);
    WriteCodedPpm(ppm, size.width, size.height);
    RunCommand(std::string("convert '") + ppm + "' " + format.writeOptions + " " + format.writePrefix + "'" + source +
               "'");
    const Reference reference = [&](int mode) {
      if (!format.scaled) return source;
      // djpeg decodes as the program does, at the scale given.
      const std::string scaled = dir / "scaled.ppm";
      RunCommand("djpeg -scale " + std::to_string(ModelEighths(size.width, size.height, mode)) + "/8 '" + source +
                 "' > '" + scaled + "'");
      return scaled;
    };
    most = std::max(most, CheckFrames(dir, source, reference, format.tolerance));
  }
  RecordProperty("largest_difference", most);
  std::printf("%s: largest channel difference %d\n", format.name, most);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FramePeer,
    ::testing::Values(Format{"BMP", ".bmp", "", "BMP3:", 0, std::size(kSizes), false},
                      Format{"TIFF", ".tif", "-compress LZW", "", 0, std::size(kSizes), false},
                      Format{"PCX", ".pcx", "", "", 0, std::size(kSizes), false},
                      Format{"JPEG", ".jpg", "-quality 90", "", 0, std::size(kSizes), true},
                      Format{"JPEGprogressive", ".jpg", "-quality 75 -interlace JPEG", "", 0, 3, true},
                      Format{"BMP8", ".bmp", "-colors 200 -type Palette -compress None", "BMP3:", 0, 3, false},
                      Format{"PCX8", ".pcx", "-colors 100 -type Palette", "", 0, 3, false},
                      Format{"TIFFbilevel", ".tif", "-monochrome", "", 0, 3, false},
                      Format{"PNG", ".png", "", "", 0, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Photo CD files are always written at 768 x 512; the library reads the
// 384 x 256 picture of the pack. ImageMagick converts Photo CD colours
// differently, so the reference is the library's own picture, written as a
// BMP by korva convert and decoded by ImageMagick.
TEST(FramePeerPhotoCD, EveryLoadModeMatchesTheGeometry) {
  ScratchDir dir;
  const std::string ppm = dir / "coded.ppm";
  const std::string source = dir / "source.pcd";
  const std::string reference = dir / "reference.bmp";
  WriteCodedPpm(ppm, 768, 512);
  RunCommand("convert '" + ppm + "' '" + source + "'");
  RunCommand(kKorva + " convert '" + source + "' '" + reference + "'");
  EXPECT_EQ(CheckFrames(dir, source, [&](int) { return reference; }, 0), 0);
}

// A portrait photo as phones store it: the sensor's landscape picture with
// the EXIF orientation "turn 90 degrees clockwise". It is fitted upright,
// decoded at the scale its upright sides need.
TEST(FramePeerPhoto, APortraitPhotoIsFittedUpright) {
  ScratchDir dir;
  const std::string ppm = dir / "coded.ppm";
  WriteCodedPpm(ppm, 1280, 960);
  RunCommand("convert '" + ppm + "' -quality 90 '" + dir / "landscape.jpg" + "'");
  const std::string source = dir.write("portrait.jpg", WithExifOrientation(ReadBytes(dir / "landscape.jpg"), 6, false));
  const Reference upright = [&](int mode) {
    const std::string turned = dir / "upright.ppm";
    RunCommand("djpeg -scale " + std::to_string(ModelEighths(960, 1280, mode)) + "/8 '" + source +
               "' | convert - -rotate 90 '" + turned + "'");
    return turned;
  };
  EXPECT_EQ(CheckFrames(dir, source, upright, 0), 0);
}

}  // namespace
}  // namespace korva::test
