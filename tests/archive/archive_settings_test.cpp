#include "archive/archive_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "scratch_dir.h"

namespace korva::test {
namespace {

// Sets environment variables for one test and puts them back.
class Environment {
 public:
  void Set(const char* name, const std::string& value) {
    Remember(name);
    ::setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    Remember(name);
    ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  void Remember(const char* name) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ArchiveSettings, ProfileKeysWithTheirDefaults) {
  ScratchDir dir;
  SetProfilePath(dir / "KORVA32.ini");
  ArchiveSettings settings = ReadArchiveSettings();
  EXPECT_TRUE(settings.active);
  EXPECT_EQ(settings.folder, "");
  EXPECT_EQ(settings.max_pictures, 0);

  WriteArchiveActive(false);
  WriteProfileString("Archiv", "Ordner", "/srv/sstv");
  WriteProfileInt("Archiv", "MaxBilder", -4);
  settings = ReadArchiveSettings();
  EXPECT_FALSE(settings.active);
  EXPECT_EQ(ArchiveFolder(settings), "/srv/sstv");
  EXPECT_EQ(settings.max_pictures, 0);
  EXPECT_EQ(GetProfileInt("Archiv", "Aktiv", 1), 0);
  SetProfilePath("");
}

TEST(ArchiveSettings, TheDefaultFolderIsInTheUsersPictures) {
  ScratchDir dir;
  Environment environment;
  environment.Set("HOME", "/home/op");
  environment.Set("XDG_CONFIG_HOME", dir.path().string());
  environment.Unset("XDG_PICTURES_DIR");
  EXPECT_EQ(DefaultArchiveFolder(), "/home/op/Pictures/KORVA32");

  const std::string dirs = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  WriteBytes(dir / "user-dirs.dirs", std::vector<unsigned char>(dirs.begin(), dirs.end()));
  EXPECT_EQ(DefaultArchiveFolder(), "/home/op/Bilder/KORVA32");

  environment.Set("XDG_PICTURES_DIR", "/data/fotos");
  EXPECT_EQ(DefaultArchiveFolder(), "/data/fotos/KORVA32");
  EXPECT_EQ(ArchiveFolder(ArchiveSettings{}), "/data/fotos/KORVA32");
}

}  // namespace
}  // namespace korva::test
