// The picture itself: a new frame, the close guard, and saving it as the
// program's BMP file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "picture/frame.h"
#include "picture/picture.h"
#include "picture/save.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {
namespace {

TEST(Picture, NewFrameIsGreyWithZeroSlackAndItsHeader) {
  CPicture picture;
  const BYTE* block = picture.Pixels();
  for (std::size_t i = 0; i < kFrameBytes; ++i) ASSERT_EQ(block[i], 0x30) << i;
  for (std::size_t i = kFrameBytes; i < kPixelBlockBytes; ++i) ASSERT_EQ(block[i], 0) << i;
  const BITMAPINFOHEADER& h = *picture.Header();
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 340);
  EXPECT_EQ(h.biHeight, 256);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, 0u);
  EXPECT_EQ(h.biSizeImage, 261120u);
  EXPECT_EQ(h.biXPelsPerMeter | h.biYPelsPerMeter | static_cast<LONG>(h.biClrUsed | h.biClrImportant), 0);
  EXPECT_EQ(picture.DataSize(), 261120u);
  EXPECT_EQ(picture.RollingPixels(), nullptr);

  BYTE* rolling = picture.CreateRollingFrame();
  ASSERT_NE(rolling, nullptr);
  EXPECT_EQ(rolling[0], 0x30);
  EXPECT_EQ(rolling[kFrameBytes - 1], 0x30);
  EXPECT_EQ(rolling[kFrameBytes], 0);
  picture.DiscardRollingFrame();
  EXPECT_EQ(picture.RollingPixels(), nullptr);
}

TEST(Picture, CloseGuardKeepsBusyWindowsOpen) {
  struct Case {
    int busy;
    bool sending, receiving;
    BOOL result;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {0, true, true, TRUE, std::nullopt},
      {1, true, false, FALSE, " Dieses Fenster wird gesendet"},
      {1, true, true, FALSE, " Dieses Fenster wird gesendet"},
      {1, false, true, FALSE, " In dieses Fenster wird empfangen"},
      {1, false, false, FALSE, std::nullopt},
  };
  for (const auto& c : cases) {
    CPicture picture;
    picture.busy = c.busy;
    MessageBoxRecorder messages;
    EXPECT_EQ(picture.CanClose(c.sending, c.receiving), c.result);
    const auto entries = messages.entries();
    if (c.message) {
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].text, *c.message);
      EXPECT_EQ(entries[0].type, MB_OK);
    } else {
      EXPECT_TRUE(entries.empty());
    }
  }
}

// A frame whose every byte differs from its neighbours'.
void Scribble(CPicture& picture) {
  for (std::size_t i = 0; i < kFrameBytes; ++i) picture.Pixels()[i] = static_cast<BYTE>(i * 7 + i / 1020);
}

TEST(Picture, SavedFileIsTheExactBmpOfTheFrame) {
  ScratchDir dir;
  CPicture picture;
  Scribble(picture);
  const std::string path = dir / "bild.bmp";
  MessageBoxRecorder messages;
  ASSERT_EQ(SavePicture(picture, path), TRUE);
  EXPECT_TRUE(messages.texts().empty());

  const auto file = ReadBytes(path);
  ASSERT_EQ(file.size(), 261174u);
  const unsigned char head[54] = {'B', 'M', 0x36, 0xFC, 0x03, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                  40, 0, 0, 0, 0x54, 0x01, 0, 0, 0, 1, 0, 0, 1, 0, 24, 0,  // size, 340, 256, 1, 24
                                  0, 0, 0, 0, 0, 0xFC, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // BI_RGB, 261120
                                  0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(file.data(), head, sizeof head), 0);
  EXPECT_EQ(std::memcmp(file.data() + 54, picture.Pixels(), kFrameBytes), 0);

  // ImageMagick reads the same picture: top row first, red, green, blue.
  const auto rgb = CommandOutput("convert '" + path + "' -depth 8 rgb:-");
  ASSERT_EQ(rgb.size(), kFrameBytes);
  for (int row = 0; row < kFrameHeight; ++row) {
    for (int column = 0; column < kFrameWidth; ++column) {
      const BYTE* ours = picture.Pixels() + row * kFrameRowBytes + column * 3;
      const unsigned char* theirs = rgb.data() + (kFrameHeight - 1 - row) * kFrameRowBytes + column * 3;
      ASSERT_TRUE(ours[0] == theirs[2] && ours[1] == theirs[1] && ours[2] == theirs[0]) << row << "," << column;
    }
  }
}

// A frame whose every pixel tells its row (from the bottom) and column.
void MarkEveryPixel(CPicture& picture) {
  for (int row = 0; row < kFrameHeight; ++row) {
    for (int column = 0; column < kFrameWidth; ++column) {
      BYTE* pixel = picture.Pixels() + row * kFrameRowBytes + column * 3;
      pixel[0] = static_cast<BYTE>(row);
      pixel[1] = static_cast<BYTE>(column);
      pixel[2] = static_cast<BYTE>(column >> 8);
    }
  }
}

TEST(Picture, TheWholeFrameGoesOutAsItsHeaderAndPixels) {
  CPicture picture;
  MarkEveryPixel(picture);
  GlobalHandle dib(picture.CreateDataSource());
  GlobalLockGuard<BYTE> bytes(dib.get());
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes.size(), 261160u);
  EXPECT_EQ(std::memcmp(bytes.get(), picture.Header(), 40), 0);
  EXPECT_EQ(std::memcmp(bytes.get() + 40, picture.Pixels(), kFrameBytes), 0);
}

TEST(Picture, ARectangleGoesOutAsA24BitDibOfTheLinesBelowItsTop) {
  struct Case {
    int left, top, right, bottom;
    int width, height;  // after cutting down to the frame; 0: nothing
    int firstColumn, lastLine;
  };
  const Case cases[] = {
      {10, 20, 15, 23, 5, 3, 10, 23},        // lines 21 to 23, columns 10 to 14
      {0, -1, 340, 255, 340, 256, 0, 255},   // all that it can hold
      {-5, -10, 3, 2, 3, 3, 0, 2},           // beyond the top-left corner
      {330, 250, 400, 300, 10, 5, 330, 255},  // beyond the bottom-right corner
      {340, 10, 400, 20, 0, 0, 0, 0},        // right of the frame
      {10, 20, 10, 30, 0, 0, 0, 0},          // no width
  };
  CPicture picture;
  MarkEveryPixel(picture);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.right) + "," +
                 std::to_string(c.bottom));
    GlobalHandle dib(picture.CreateRectDataSource(c.left, c.top, c.right, c.bottom));
    if (c.width == 0) {
      EXPECT_FALSE(dib);
      continue;
    }
    GlobalLockGuard<BYTE> bytes(dib.get());
    ASSERT_TRUE(bytes);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.get());
    const DWORD rowBytes = ((c.width * 24 + 31) / 32) * 4;
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biWidth, c.width);
    EXPECT_EQ(header->biHeight, c.height);
    EXPECT_EQ(header->biPlanes, 1);
    EXPECT_EQ(header->biBitCount, 24);
    EXPECT_EQ(header->biCompression, 0u);
    EXPECT_EQ(header->biSizeImage, rowBytes * c.height);
    EXPECT_EQ(header->biXPelsPerMeter | header->biYPelsPerMeter | static_cast<LONG>(header->biClrUsed), 0);
    ASSERT_EQ(bytes.size(), 40 + rowBytes * c.height);
    for (int k = 0; k < c.height; ++k) {
      for (int x = 0; x < c.width; ++x) {
        const BYTE* pixel = bytes.get() + 40 + k * rowBytes + x * 3;
        const int line = c.lastLine - k;  // DIB row 0 is the bottom one
        ASSERT_EQ(pixel[0], kFrameHeight - 1 - line) << k << "," << x;
        ASSERT_EQ(pixel[1] | pixel[2] << 8, c.firstColumn + x) << k << "," << x;
      }
    }
  }
}

TEST(Picture, SaveRefusesNamesWithoutBmpAndKeepsTheOldFile) {
  ScratchDir dir;
  CPicture picture;
  for (const std::string name : {"bild.tif", "bild.bm", "bmp"}) {
    const std::string path = dir / name;
    WriteBytes(path, {'o', 'l', 'd'});
    MessageBoxRecorder messages;
    EXPECT_EQ(SavePicture(picture, path), FALSE);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Falsches Fileformat"});
    EXPECT_EQ(ReadBytes(path), (std::vector<unsigned char>{'o', 'l', 'd'})) << name;
  }
  // ".BMP" anywhere in the name counts, in any case.
  MessageBoxRecorder messages;
  EXPECT_EQ(SavePicture(picture, dir / "Bild.Bmp.tif"), TRUE);
  EXPECT_EQ(ReadBytes(dir / "Bild.Bmp.tif").size(), 261174u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4) << "no leftovers";
}

TEST(Picture, SaveWritesThroughALinkAndKeepsTheFilesMode) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  CPicture picture;
  MessageBoxRecorder messages;
  fs::create_directory(dir / "pictures");
  const std::string target = dir / "pictures/bild.bmp";
  WriteBytes(target, {'o', 'l', 'd'});
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative link from another folder, as a file manager makes it.
  fs::create_directory(dir / "links");
  const std::string link = dir / "links/bild.bmp";
  fs::create_symlink("../pictures/bild.bmp", link);

  ASSERT_EQ(SavePicture(picture, link), TRUE);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(target).size(), 261174u);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "links"), {}), 1) << "no leftovers";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "pictures"), {}), 1) << "no leftovers";
  EXPECT_TRUE(messages.texts().empty());
}

TEST(Picture, FailedSaveSaysWriteErrorAndKeepsTheOldFile) {
  ScratchDir dir;
  CPicture picture;
  MessageBoxRecorder messages;
  EXPECT_EQ(SavePicture(picture, dir / "missing/bild.bmp"), FALSE);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"write error"});

  // The new file cannot be written beside the old one: the old one stays.
  const std::string path = dir / "bild.bmp";
  WriteBytes(path, {'o', 'l', 'd'});
  std::filesystem::create_directory(path + ".part" + std::to_string(::getpid()));
  messages.clear();
  EXPECT_EQ(SavePicture(picture, path), FALSE);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"write error"});
  EXPECT_EQ(ReadBytes(path), (std::vector<unsigned char>{'o', 'l', 'd'}));

  // A device that fills up while the frame is written.
  messages.clear();
  std::ofstream full("/dev/full", std::ios::binary);
  EXPECT_EQ(picture.WriteAsBMP(full), FALSE);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"write error"});
}

}  // namespace
}  // namespace korva::test
