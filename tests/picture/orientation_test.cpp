// Photos turned upright by the orientation their file records, against
// ImageMagick's -auto-orient of the same file: JPEGs with an EXIF block
// (both byte orders), TIFFs with the Orientation tag.
#include <gtest/gtest.h>

#include <string>

#include "picture/image_plugins.h"
#include "picture/import.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "tests/support/dib_pixels.h"
#include "tests/support/exif_orientation.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {
namespace {

// ImageMagick's names of the orientations 1 to 8.
const char* const kOrientationNames[] = {"",        "TopLeft",  "TopRight",    "BottomRight", "BottomLeft",
                                         "LeftTop", "RightTop", "RightBottom", "LeftBottom"};

class Orientation : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallImagePlugins();
    // A gradient with a red mark in the top left corner, wider than high.
    RunCommand("convert -size 48x30 gradient:navy-yellow -fill red -draw 'rectangle 0,0 9,5' '" + dir_ / "source.ppm" +
               "'");
  }

  // The picture the program reads, against ImageMagick's upright one;
  // returns the largest channel difference.
  int Compare(const std::string& path, bool sidesSwapped) {
    MessageBoxRecorder messages;
    GlobalHandle dib(ReadPictureFile(path));
    EXPECT_TRUE(messages.texts().empty());
    if (!dib) return -1;
    {
      GlobalLockGuard<BITMAPINFOHEADER> header(dib.get());
      EXPECT_EQ(header->biWidth, sidesSwapped ? 30 : 48);
      EXPECT_EQ(header->biHeight, sidesSwapped ? 48 : 30);
    }
    return MaxDifference(DibToRgb(dib.get()), CommandOutput("convert '" + path + "' -auto-orient -depth 8 rgb:-"));
  }

  ScratchDir dir_;
};

TEST_F(Orientation, JpegsTurnAsTheirExifSays) {
  RunCommand("convert '" + dir_ / "source.ppm" + "' -quality 95 '" + dir_ / "plain.jpg" + "'");
  const auto plain = ReadBytes(dir_ / "plain.jpg");
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(kOrientationNames[orientation]);
    const std::string path = dir_.write("photo.jpg", WithExifOrientation(plain, orientation, orientation % 2 == 0));
    const int difference = Compare(path, orientation >= 5);
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, 1);  // two decoders' rounding
  }
}

TEST_F(Orientation, TiffsTurnAsTheirOrientationTagSays) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(kOrientationNames[orientation]);
    const std::string path = dir_ / "scan.tif";
    RunCommand("convert '" + dir_ / "source.ppm" + "' -depth 8 -orient " + kOrientationNames[orientation] +
               " -compress lzw '" + path + "'");
    EXPECT_EQ(Compare(path, orientation >= 5), 0);
  }
}

}  // namespace
}  // namespace korva::test
