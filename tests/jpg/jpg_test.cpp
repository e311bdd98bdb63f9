// The JPEG library against ImageMagick's decoding of the same files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korva/jpg.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "tests/support/dib_pixels.h"
#include "tests/support/exif_orientation.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {
namespace {

struct Made {
  const char* name;
  const char* convertArguments;  // ImageMagick, writing the file
  WORD bitCount;
};

const Made kFiles[] = {
    {"colour.jpg", "-size 97x61 gradient:red-blue -swirl 90 -quality 80", 24},
    {"colour444.jpg", "-size 64x48 plasma:fractal -seed 3 -quality 95 -sampling-factor 1x1", 24},
    {"progressive.jpg", "-size 120x90 gradient:yellow-navy -interlace JPEG", 24},
    {"cmyk.jpg", "-size 50x70 gradient:orange-teal -colorspace CMYK", 24},
    {"grey.jpg", "-size 33x17 gradient:white-black -colorspace Gray", 8},
};

TEST(Jpg, DecodesLikeImageMagick) {
  ScratchDir dir;
  const std::size_t blocksBefore = LiveGlobalBlocks();
  for (const auto& made : kFiles) {
    SCOPED_TRACE(made.name);
    const std::string path = dir / made.name;
    RunCommand(std::string("convert ") + made.convertArguments + " '" + path + "'");
    MessageBoxRecorder messages;
    ConvertJPGSetup(0);
    ASSERT_EQ(ConvertIsJPGFile(path.c_str()), TRUE);
    GlobalHandle dib(ConvertJPGtoDIB(path.c_str()));
    ASSERT_TRUE(dib);
    EXPECT_TRUE(messages.texts().empty());
    {
      GlobalLockGuard<BITMAPINFOHEADER> header(dib.get());
      EXPECT_EQ(header->biBitCount, made.bitCount);
      EXPECT_GT(header->biHeight, 0);
      EXPECT_EQ(header->biCompression, BI_RGB);
    }
    const auto theirs = CommandOutput("convert '" + path + "' -depth 8 rgb:-");
    const int difference = MaxDifference(DibToRgb(dib.get()), theirs);
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, 1);
    RecordProperty(made.name, difference);
  }
  EXPECT_EQ(LiveGlobalBlocks(), blocksBefore);
}

// Decoding at n/8 is what libjpeg-turbo's own djpeg gives at that scale,
// byte for byte, with each side rounded up.
TEST(Jpg, ScaledDecodingIsDjpegsAtTheSameScale) {
  ScratchDir dir;
  const std::size_t blocksBefore = LiveGlobalBlocks();
  for (const auto& made : kFiles) {
    if (std::string(made.name) == "cmyk.jpg") continue;  // djpeg writes no CMYK
    const std::string path = dir / made.name;
    RunCommand(std::string("convert ") + made.convertArguments + " '" + path + "'");
    JPGInfo info{};
    ASSERT_EQ(ConvertJPGInfo(path.c_str(), &info), TRUE);
    for (int eighths = 1; eighths <= 8; ++eighths) {
      SCOPED_TRACE(std::string(made.name) + " at " + std::to_string(eighths) + "/8");
      MessageBoxRecorder messages;
      GlobalHandle dib(ConvertJPGtoDIBScaled(path.c_str(), eighths));
      ASSERT_TRUE(dib);
      EXPECT_TRUE(messages.texts().empty());
      {
        GlobalLockGuard<BITMAPINFOHEADER> header(dib.get());
        EXPECT_EQ(header->biWidth, static_cast<LONG>((info.width * eighths + 7) / 8));
        EXPECT_EQ(header->biHeight, static_cast<LONG>((info.height * eighths + 7) / 8));
        EXPECT_EQ(header->biBitCount, made.bitCount);
      }
      const auto theirs =
          CommandOutput("djpeg -scale " + std::to_string(eighths) + "/8 '" + path + "' | convert - -depth 8 rgb:-");
      EXPECT_EQ(MaxDifference(DibToRgb(dib.get()), theirs), 0);
    }
  }
  EXPECT_EQ(LiveGlobalBlocks(), blocksBefore);
}

TEST(Jpg, InfoReadsTheSizeAndTheExifOrientationOnly) {
  ScratchDir dir;
  RunCommand("convert -size 45x23 gradient:red-blue '" + dir / "plain.jpg" + "'");
  const auto plain = ReadBytes(dir / "plain.jpg");
  auto brokenExif = WithExifOrientation(plain, 6, false);
  // The first directory's offset (after the start of image, the marker with
  // its length, "Exif\0\0" and "II", 42), its top byte: far outside.
  brokenExif[2 + 4 + 6 + 4 + 3] = 0xFF;
  struct Case {
    std::string name;
    std::vector<unsigned char> bytes;
    int orientation;
  };
  const Case cases[] = {
      {"no EXIF", plain, 1},
      {"6, little-endian", WithExifOrientation(plain, 6, false), 6},
      {"8, big-endian", WithExifOrientation(plain, 8, true), 8},
      {"3, big-endian", WithExifOrientation(plain, 3, true), 3},
      {"0, no orientation", WithExifOrientation(plain, 0, false), 1},
      {"9, no orientation", WithExifOrientation(plain, 9, true), 1},
      {"directory outside", brokenExif, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("x.jpg", c.bytes);
    MessageBoxRecorder messages;
    JPGInfo info{};
    ASSERT_EQ(ConvertJPGInfo(path.c_str(), &info), TRUE);
    EXPECT_EQ(info.width, 45u);
    EXPECT_EQ(info.height, 23u);
    EXPECT_EQ(info.orientation, c.orientation);
    EXPECT_TRUE(messages.texts().empty());
  }
  MessageBoxRecorder messages;
  JPGInfo info{7, 7, 7};
  for (const std::vector<unsigned char>& bytes :
       {std::vector<unsigned char>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02}, std::vector<unsigned char>{'B', 'M'}}) {
    EXPECT_EQ(ConvertJPGInfo(dir.write("bad.jpg", bytes).c_str(), &info), FALSE);
  }
  EXPECT_EQ(ConvertJPGInfo((dir / "missing.jpg").c_str(), &info), FALSE);
  EXPECT_EQ(info.orientation, 7);  // untouched
  EXPECT_TRUE(messages.texts().empty());
}

TEST(Jpg, GreyBecomes24BitWhenSetUpSo) {
  ScratchDir dir;
  const std::string path = dir / "grey.jpg";
  RunCommand("convert -size 33x17 gradient:white-black -colorspace Gray '" + path + "'");
  ConvertJPGSetup(JPG_GREY_AS_24_BIT);
  GlobalHandle wide(ConvertJPGtoDIB(path.c_str()));
  EXPECT_EQ(ConvertJPGSetup(0), JPG_GREY_AS_24_BIT);
  GlobalHandle narrow(ConvertJPGtoDIB(path.c_str()));
  ASSERT_TRUE(wide && narrow);
  EXPECT_EQ(GlobalLockGuard<BITMAPINFOHEADER>(wide.get())->biBitCount, 24);
  EXPECT_EQ(DibToRgb(wide.get()), DibToRgb(narrow.get()));
}

TEST(Jpg, FileTestLooksAtTheStartOnly) {
  ScratchDir dir;
  WriteBytes(dir / "soi.jpg", {0xFF, 0xD8, 0xFF});
  WriteBytes(dir / "short.jpg", {0xFF, 0xD8});
  WriteBytes(dir / "bmp.jpg", {'B', 'M', 0, 0, 0, 0});
  MessageBoxRecorder messages;
  EXPECT_EQ(ConvertIsJPGFile((dir / "soi.jpg").c_str()), TRUE);
  EXPECT_EQ(ConvertIsJPGFile((dir / "short.jpg").c_str()), FALSE);
  EXPECT_EQ(ConvertIsJPGFile((dir / "bmp.jpg").c_str()), FALSE);
  EXPECT_EQ(ConvertIsJPGFile((dir / "missing.jpg").c_str()), FALSE);
  EXPECT_EQ(ConvertIsJPGFile(nullptr), FALSE);
  EXPECT_TRUE(messages.texts().empty());
}

TEST(Jpg, DamagedFilesAreReportedAndNeverLeak) {
  ScratchDir dir;
  const std::string good = dir / "good.jpg";
  RunCommand("convert -size 200x150 plasma:fractal -seed 5 '" + good + "'");
  auto bytes = ReadBytes(good);
  auto truncated = bytes;
  truncated.resize(bytes.size() / 2);
  WriteBytes(dir / "truncated.jpg", truncated);
  auto garbage = std::vector<unsigned char>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34};
  WriteBytes(dir / "garbage.jpg", garbage);
  const std::size_t blocksBefore = LiveGlobalBlocks();

  struct Case {
    std::string file;
    bool returnsPicture;
    std::string messageStart;
  };
  const Case cases[] = {
      {"truncated.jpg", true, "ConvertJPGtoDIB: Die JPEG-Datei ist beschädigt"},
      {"garbage.jpg", false, "ConvertJPGtoDIB: Fehler beim Lesen der JPEG-Datei!"},
      {"missing.jpg", false, "ConvertJPGtoDIB: Fehler beim Öffnen der Datei!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    MessageBoxRecorder messages;
    GlobalHandle dib(ConvertJPGtoDIB((dir / c.file).c_str()));
    EXPECT_EQ(static_cast<bool>(dib), c.returnsPicture);
    const auto entries = messages.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text.rfind(c.messageStart, 0), 0u) << entries[0].text;
    EXPECT_EQ(entries[0].caption, "KORVA_JPG.DLL");
    EXPECT_EQ(entries[0].type, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  }
  EXPECT_EQ(LiveGlobalBlocks(), blocksBefore);
}

TEST(Jpg, PicturesAboveTheMemoryLimitAreRefused) {
  ScratchDir dir;
  for (const char* options : {"", "-interlace JPEG"}) {
    const std::string path = dir / "large.jpg";
    RunCommand(std::string("convert -size 1500x1000 xc:gray ") + options + " '" + path + "'");
    const std::size_t limit = GlobalAllocLimit();
    SetGlobalAllocLimit(1 << 20);
    MessageBoxRecorder messages;
    HDIB dib = ConvertJPGtoDIB(path.c_str());
    SetGlobalAllocLimit(limit);
    EXPECT_EQ(dib, nullptr);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"ConvertJPGtoDIB: Zu wenig Speicher für DIB vorhanden!"});
  }
}

}  // namespace
}  // namespace korva::test
