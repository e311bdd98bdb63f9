#include "platform/drives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/profile.h"

namespace {

class DrivesTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() / ("korva_drives_" + std::to_string(::getpid()) + ".ini")).string();
    std::filesystem::remove(path_);
    korva::SetProfilePath(path_);
    const char* home = std::getenv("HOME");
    saved_home_ = home ? home : "";
    ::setenv("HOME", "/home/op", 1);
  }
  void TearDown() override {
    ::setenv("HOME", saved_home_.c_str(), 1);
    korva::SetProfilePath("");
    std::filesystem::remove(path_);
  }
  std::string path_;
  std::string saved_home_;
};

TEST_F(DrivesTest, DriveCIsHomeUnlessTheProfileNamesAnotherRoot) {
  EXPECT_EQ(korva::DriveRoot('C'), "/home/op");
  EXPECT_EQ(korva::DriveRoot('c'), "/home/op");
  EXPECT_EQ(korva::DriveRoot('D'), "");
  WriteProfileString("Drives", "C", "/srv/station/");
  WriteProfileString("Drives", "D", "/media/cdrom");
  EXPECT_EQ(korva::DriveRoot('C'), "/srv/station/");
  EXPECT_EQ(korva::DriveRoot('d'), "/media/cdrom");
}

TEST_F(DrivesTest, PathsWithADriveLetterMapToItsFolder) {
  WriteProfileString("Drives", "D", "/media/cdrom");
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\TQBILDER\\DL1ABC.BMP", "/home/op/TQBILDER/DL1ABC.BMP"},
      {"c:/tqbilder/a.bmp", "/home/op/tqbilder/a.bmp"},
      {"D:\\PHOTO_CD\\IMAGES", "/media/cdrom/PHOTO_CD/IMAGES"},
      {"C:\\", "/home/op"},
      {"E:\\NOWHERE", ""},
      {"/tmp/native.bmp", "/tmp/native.bmp"},
      {"relative\\name.bmp", "relative\\name.bmp"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(korva::NativePath(c.path), c.expected) << c.path;
}

}  // namespace
