// Opening files into a picture: the choice of library by name, the
// program's messages, the widening to 24 bits and what is freed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "coded_dib.h"
#include "picture/image_plugins.h"
#include "picture/import.h"
#include "picture/load_mode.h"
#include "picture/picture.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {
namespace {

TEST(Import, FormatIsTheFirstExtensionThatOccursAfterPositionOne) {
  struct Case {
    const char* path;
    PictureFormat format;
  };
  const Case cases[] = {
      {"C:\\BILD.BMP.JPG", PictureFormat::BMP}, {"/bilder/foto.jpg", PictureFormat::JPG},
      {"/b/a.tif.jpg", PictureFormat::JPG},     {"/b/a.TIFF", PictureFormat::TIF},
      {"/b.pcd/a.pcx", PictureFormat::PCD},     {"/b/a.Pcx", PictureFormat::PCX},
      {"/b/a.jpeg", PictureFormat::None},       {"a.bmp", PictureFormat::None},
      {"ab.bmp", PictureFormat::BMP},           {"/b/a.png", PictureFormat::None},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatOfPath(c.path), c.format) << c.path;
}

// Files made by ImageMagick, read through the libraries under names that
// decide which library reads them.
class ImportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallImagePlugins();
    LoadMode = kLoadStretch;
    RunCommand("convert -size 68x51 xc:'rgb(200,100,50)' BMP3:'" + dir_ / "red.bmp" + "'");
    RunCommand("convert -size 68x51 xc:'rgb(200,100,50)' -quality 100 '" + dir_ / "red.jpg" + "'");
  }
  void TearDown() override { LoadMode = kLoadWhole; }

  struct Outcome {
    int result;
    std::vector<MessageBoxRecorder::Entry> messages;
    bool frameGrey;
  };

  Outcome Import(const std::string& name) {
    CPicture picture;
    MessageBoxRecorder messages;
    const int result = ImportPictureFile(picture, dir_ / name);
    bool grey = true;
    for (std::size_t i = 0; i < kFrameBytes && grey; ++i) grey = picture.Pixels()[i] == kFrameFill;
    return {result, messages.entries(), grey};
  }

  void Copy(const std::string& from, const std::string& to) { WriteBytes(dir_ / to, ReadBytes(dir_ / from)); }

  ScratchDir dir_;
};

TEST_F(ImportFiles, ProgramMessagesNameTheRefusingTest) {
  WriteBytes(dir_ / "junk", std::vector<unsigned char>(300, 0x11));
  struct Case {
    const char* name;
    const char* lastMessage;  // the program's own, after any library message
  };
  const Case cases[] = {
      {"x.bmp", "Not a BMP File!"}, {"x.jpg", "Not a JPG File!"}, {"x.tif", "No TIF File"},
      {"x.pcd", "No PCD File"},     {"x.pcx", "No PCX File"},     {"x.png", "Falsches Fileformat"},
      {"x.jpeg", "Falsches Fileformat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Copy("junk", c.name);
    const Outcome outcome = Import(c.name);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_TRUE(outcome.frameGrey);
    ASSERT_FALSE(outcome.messages.empty());
    EXPECT_EQ(outcome.messages.back().text, c.lastMessage);
    EXPECT_EQ(outcome.messages.back().caption, "KORVA32");
    EXPECT_EQ(outcome.messages.back().type, MB_OK);
  }
}

TEST_F(ImportFiles, NamesDecideAndFilesOpenByTheirRealPath) {
  Copy("red.bmp", "BILD.BMP.JPG");  // ".BMP" is tested first
  Copy("red.jpg", "foto.jpg");      // lower case on a case-sensitive file system
  Copy("red.bmp", "bild.Bmp");
  Copy("red.jpg", "foto.jpeg");     // other names by content: a JPEG through the library
  Copy("red.bmp", "bild");          // and the rest through the image plugins
  for (const char* name : {"BILD.BMP.JPG", "foto.jpg", "bild.Bmp", "foto.jpeg", "bild"}) {
    SCOPED_TRACE(name);
    const Outcome outcome = Import(name);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_FALSE(outcome.frameGrey);
  }
}

TEST_F(ImportFiles, ADamagedPictureForTheImagePluginsGetsTheProgramsMessage) {
  RunCommand("convert -size 120x90 plasma:fractal -seed 2 '" + dir_ / "whole.png" + "'");
  const auto whole = ReadBytes(dir_ / "whole.png");
  ASSERT_GT(whole.size(), 2000u);
  // Cut short inside the pixel data, and pixel data overwritten.
  WriteBytes(dir_ / "short.png", std::vector<unsigned char>(whole.begin(), whole.begin() + 1500));
  auto overwritten = whole;
  for (std::size_t i = 200; i < 700; ++i) overwritten[i] ^= 0x5A;
  WriteBytes(dir_ / "overwritten.png", overwritten);
  for (const char* name : {"short.png", "overwritten.png"}) {
    SCOPED_TRACE(name);
    const Outcome outcome = Import(name);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_TRUE(outcome.frameGrey);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text, "Falsches Fileformat");
  }
  EXPECT_EQ(Import("whole.png").result, 1);
}

TEST_F(ImportFiles, AConversionThatFailsAfterItsTestAddsNoProgramMessage) {
  WriteBytes(dir_ / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34});
  const Outcome outcome = Import("broken.jpg");
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.frameGrey);
  ASSERT_EQ(outcome.messages.size(), 1u);
  EXPECT_EQ(outcome.messages[0].caption, "KORVA_JPG.DLL");
}

// DIBs of every bit count the program widens, each of one colour: blue 40,
// green 80, red 120 (16-bit: the 5-bit values 5, 10, 15).
HDIB OneColourDIB(WORD bitCount, DWORD compression = BI_RGB, DWORD tableEntries = 0) {
  const int width = 21, height = 5;
  const DWORD colours = bitCount <= 8 ? (1u << bitCount) : tableEntries;
  const std::size_t stride = ((width * bitCount + 31) / 32) * 4;
  HDIB dib = GlobalAlloc(GHND, 40 + colours * 4 + stride * height);
  auto* block = static_cast<BYTE*>(GlobalLock(dib));
  BITMAPINFOHEADER h{40, width, height, 1, bitCount, compression, static_cast<DWORD>(stride * height), 0, 0,
                     bitCount <= 8 ? 0 : tableEntries, 0};
  std::memcpy(block, &h, 40);
  BYTE* table = block + 40;
  for (DWORD i = 0; i < colours; ++i) std::memset(table + i * 4, 0xEE, 3);  // decoys
  BYTE* bits = table + colours * 4;
  if (bitCount <= 8) {
    const BYTE colour[4] = {40, 80, 120, 0};
    std::memcpy(table + 4 * ((1u << bitCount) - 1), colour, 4);  // the last entry; pixels all ones
    for (int y = 0; y < height; ++y) std::memset(bits + y * stride, 0xFF, (width * bitCount + 7) / 8);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      BYTE* p = bits + y * stride + x * bitCount / 8;
      if (bitCount == 16) {
        const WORD value = (15 << 10) | (10 << 5) | 5;
        std::memcpy(p, &value, 2);
      } else if (bitCount == 24 || bitCount == 32) {
        p[0] = 40, p[1] = 80, p[2] = 120;
      }
    }
  }
  GlobalUnlock(dib);
  return dib;
}

TEST(ImportDIB, EveryAcceptedBitCountIsWidenedFittedAndFreed) {
  LoadMode = kLoadStretch;
  struct Case {
    WORD bitCount;
    DWORD tableEntries;
  };
  const Case cases[] = {{1, 0}, {4, 0}, {8, 0}, {16, 0}, {24, 0}, {32, 0}, {24, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bitCount) + " bits, table " + std::to_string(c.tableEntries));
    const std::size_t blocksBefore = LiveGlobalBlocks();
    CPicture picture;
    MessageBoxRecorder messages;
    EXPECT_EQ(ImportDIB(picture, OneColourDIB(c.bitCount, BI_RGB, c.tableEntries)), 1);
    EXPECT_TRUE(messages.texts().empty());
    const BYTE want[3] = {40, 80, 120};
    for (std::size_t i = 0; i < kFrameBytes; i += 3) ASSERT_EQ(std::memcmp(picture.Pixels() + i, want, 3), 0) << i;
    EXPECT_EQ(LiveGlobalBlocks(), blocksBefore);
  }
  LoadMode = kLoadWhole;
}

TEST(ImportDIB, UnwidenableDIBsLeaveTheFrameAndAreFreed) {
  struct Case {
    std::string name;
    HDIB dib;
    bool libraryMessage;
  };
  Case cases[] = {{"2 bits", OneColourDIB(2), false},
                  {"unknown compression", OneColourDIB(4, 5), true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t blocksBefore = LiveGlobalBlocks() - 1;
    CPicture picture;
    MessageBoxRecorder messages;
    EXPECT_EQ(ImportDIB(picture, c.dib), 0);
    const auto entries = messages.entries();
    EXPECT_EQ(entries.size(), c.libraryMessage ? 1u : 0u);
    for (const auto& e : entries) EXPECT_EQ(e.caption, "KORVA_DIB.DLL");
    for (std::size_t i = 0; i < kFrameBytes; ++i) ASSERT_EQ(picture.Pixels()[i], kFrameFill) << i;
    EXPECT_EQ(LiveGlobalBlocks(), blocksBefore);
  }
}

// An RLE DIB of one colour: every row a run of the last colour index.
HDIB OneColourRleDIB(WORD bitCount) {
  const int width = 21, height = 5;
  const DWORD colours = 1u << bitCount;
  std::vector<BYTE> stream;
  for (int y = 0; y < height; ++y) {
    stream.insert(stream.end(), {static_cast<BYTE>(width), 0xFF, 0, 0});  // RLE4: both nibbles 15
  }
  stream.insert(stream.end(), {0, 1});
  HDIB dib = GlobalAlloc(GHND, 40 + colours * 4 + stream.size());
  auto* block = static_cast<BYTE*>(GlobalLock(dib));
  const BITMAPINFOHEADER h{40, width, height, 1, bitCount, bitCount == 8 ? BI_RLE8 : BI_RLE4,
                           static_cast<DWORD>(stream.size()), 0, 0, 0, 0};
  std::memcpy(block, &h, 40);
  const BYTE colour[4] = {40, 80, 120, 0};
  std::memcpy(block + 40 + 4 * (colours - 1), colour, 4);
  std::memcpy(block + 40 + colours * 4, stream.data(), stream.size());
  GlobalUnlock(dib);
  return dib;
}

TEST(ImportDIB, RleDIBsAreUnpackedBeforeTheyAreWidened) {
  LoadMode = kLoadStretch;
  for (WORD bitCount : {WORD{4}, WORD{8}}) {
    SCOPED_TRACE(std::to_string(bitCount) + " bits");
    const std::size_t blocksBefore = LiveGlobalBlocks();
    CPicture picture;
    MessageBoxRecorder messages;
    EXPECT_EQ(ImportDIB(picture, OneColourRleDIB(bitCount)), 1);
    EXPECT_TRUE(messages.texts().empty());
    const BYTE want[3] = {40, 80, 120};
    for (std::size_t i = 0; i < kFrameBytes; i += 3) ASSERT_EQ(std::memcmp(picture.Pixels() + i, want, 3), 0) << i;
    EXPECT_EQ(LiveGlobalBlocks(), blocksBefore);
  }
  LoadMode = kLoadWhole;
}

}  // namespace
}  // namespace korva::test
