#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("korva_profile_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    path_ = (dir_ / "KORVA32.ini").string();
    korva::SetProfilePath(path_);
  }
  void TearDown() override {
    korva::SetProfilePath("");
    std::filesystem::remove_all(dir_);
  }
  void WriteFile(const std::string& text) {
    std::filesystem::create_directories(dir_);
    std::ofstream(path_) << text;
    korva::SetProfilePath(path_);
  }
  std::string ReadFile() {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(ProfileTest, MissingFileGivesDefaultsAndWritesLiteralKeys) {
  EXPECT_EQ(GetProfileInt("Start", "Min. Bild", 180), 180);
  EXPECT_EQ(GetProfileString("Start", "Font", "Times New Roman"), "Times New Roman");
  EXPECT_TRUE(WriteProfileInt("Start", "Min. Bild", 200));
  EXPECT_TRUE(WriteProfileString("Start", "Rufzeichen", "DL0ÄÖ"));
  EXPECT_TRUE(WriteProfileInt("Start", "CallSchatten", -1));
  const std::string text = ReadFile();
  EXPECT_NE(text.find("[Start]"), std::string::npos);
  EXPECT_NE(text.find("Min. Bild=200"), std::string::npos) << text;
  // A fresh reader sees what was written.
  korva::SetProfilePath(path_);
  EXPECT_EQ(GetProfileInt("Start", "Min. Bild", 180), 200);
  EXPECT_EQ(GetProfileString("Start", "Rufzeichen", ""), "DL0ÄÖ");
  EXPECT_EQ(GetProfileInt("Start", "CallSchatten", 0), -1);
  EXPECT_EQ(GetProfileInt("Tip", "Min. Bild", 7), 7);  // sections stay apart
}

TEST_F(ProfileTest, OddIntegerValuesAreReadAsTheyStand) {
  WriteFile(
      "[Start]\nA=abc\nB= 42xyz\nC=-17\nD=4294967297\nE=\nF=+8\n");
  EXPECT_EQ(GetProfileInt("Start", "A", 5), 0);
  EXPECT_EQ(GetProfileInt("Start", "B", 5), 42);
  EXPECT_EQ(GetProfileInt("Start", "C", 5), -17);
  EXPECT_EQ(GetProfileInt("Start", "D", 5), 1);  // low 32 bits
  EXPECT_EQ(GetProfileInt("Start", "E", 5), 0);
  EXPECT_EQ(GetProfileInt("Start", "F", 5), 8);
}

TEST_F(ProfileTest, DefaultPathFollowsXdgConfigHome) {
  korva::SetProfilePath("");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  EXPECT_EQ(korva::ProfilePath(), (dir_ / "KORVA32" / "KORVA32.ini").string());
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_NE(korva::ProfilePath().find("/.config/KORVA32/KORVA32.ini"), std::string::npos);
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
