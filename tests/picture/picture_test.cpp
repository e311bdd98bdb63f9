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
