// Data files, the command line and the about box's figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/about_figures.h"
#include "app/core/command_line.h"
#include "app/core/data_files.h"
#include "app/core/language.h"
#include "scratch_dir.h"

namespace korva::test {
namespace {

TEST(DataFiles, TheUsersFolderComesFirstThenTheShippedOne) {
  ScratchDir dir;
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string saved_value = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);

  // The build tree keeps the shipped files where an installation does.
  const std::string shipped = KORVA_BINARY_DIR "/share/korva32/tips.txt";
  EXPECT_EQ(FindDataFile("tips.txt"), shipped);
  EXPECT_EQ(TipsFileCandidates(), (std::vector<std::string>{"tips.txt", dir / "KORVA32/tips.txt", shipped}));
  // In English each place offers its English tips first, so that the
  // user's own tips.txt still comes before the English tips shipped.
  SetCurrentLanguage(Language::English);
  const std::string shipped_en = KORVA_BINARY_DIR "/share/korva32/tips.en.txt";
  EXPECT_EQ(TipsFileCandidates(), (std::vector<std::string>{"tips.en.txt", "tips.txt", dir / "KORVA32/tips.en.txt",
                                                            dir / "KORVA32/tips.txt", shipped_en, shipped}));
  EXPECT_EQ(FindDataFile("tips.en.txt"), shipped_en);
  SetCurrentLanguage(Language::German);

  std::filesystem::create_directories(dir.path() / "KORVA32");
  WriteBytes(dir / "KORVA32/tips.txt", {'x', '\n'});
  EXPECT_EQ(FindDataFile("tips.txt"), dir / "KORVA32/tips.txt");
  EXPECT_EQ(FindDataFile("no-such-file"), "");
  // The icon lies in the desktop's theme folder, as installed.
  EXPECT_EQ(FindIconFile("48x48/apps/korva32.png"), KORVA_BINARY_DIR "/share/icons/hicolor/48x48/apps/korva32.png");
  EXPECT_EQ(FindIconFile("48x48/apps/none.png"), "");

  if (saved) {
    ::setenv("XDG_DATA_HOME", saved_value.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

TEST(CommandLine, SplashOnlyForAnOrdinaryStartOnAScreen) {
  const struct {
    std::vector<std::string> arguments;
    const char* platform;
    bool splash;
  } cases[] = {
      {{}, "xcb", true},
      {{"picture.bmp"}, "wayland", true},
      {{"-nosplash"}, "xcb", false},
      {{"picture.bmp", "--nosplash"}, "xcb", false},
      {{}, "offscreen", false},
      {{}, "minimal", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.arguments, c.platform).show_splash, c.splash) << c.platform;
  }
}

TEST(CommandLine, OnlyFilesAfterOpenAreOpenedAndHelpAndVersionAreRequests) {
  using Files = std::vector<std::string>;
  const struct {
    std::vector<std::string> arguments;
    Files open;
    bool help, version, splash;
  } cases[] = {
      {{"picture.bmp"}, {}, false, false, true},
      // Everything after --open is a file, even what looks like an option.
      {{"-nosplash", "--open", "/a b.bmp", "-x.tif", "--help"}, {"/a b.bmp", "-x.tif", "--help"}, false, false, false},
      {{"--open"}, {}, false, false, true},
      {{"--help"}, {}, true, false, true},
      {{"-h", "--version"}, {}, true, true, true},
      {{"--version"}, {}, false, true, true},
  };
  for (const auto& c : cases) {
    const CommandLineInfo info = ParseCommandLine(c.arguments, "xcb");
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(info.open_files, c.open);
    EXPECT_EQ(info.show_help, c.help);
    EXPECT_EQ(info.show_version, c.version);
    EXPECT_EQ(info.show_splash, c.splash);
  }
}

TEST(Language, CommandLineThenProfileThenLocale) {
  const struct {
    std::vector<std::string> arguments;
    const char* profile;
    const char* locale;
    Language language;
  } cases[] = {
      {{}, "", "de-DE", Language::German},
      {{}, "", "de-AT", Language::German},
      {{}, "", "de", Language::German},
      {{}, "", "en-US", Language::English},
      {{}, "", "fr-FR", Language::English},
      {{}, "", "dsb-DE", Language::English},  // Lower Sorbian is not German
      {{}, "", "C", Language::English},
      {{}, "en", "de-DE", Language::English},
      {{}, "DE", "en-GB", Language::German},
      {{}, "fr", "de-CH", Language::German},  // an unknown profile value counts as none
      {{"--lang", "de"}, "en", "en-US", Language::German},
      {{"--lang=en"}, "de", "de-DE", Language::English},
      {{"--lang", "xx"}, "en", "de-DE", Language::English},
      {{"--open", "--lang", "en"}, "", "de-DE", Language::German},  // a file named --lang
  };
  for (const auto& c : cases) {
    const std::string option = ParseCommandLine(c.arguments, "xcb").language;
    SCOPED_TRACE(std::string(c.locale) + " " + c.profile + " " + option);
    EXPECT_EQ(ChooseLanguage(option, c.profile, c.locale), c.language);
  }
}

TEST(AboutFigures, FormatsAndFailures) {
  EXPECT_EQ(MemoryFigure(8123456), "8123456 KB");
  EXPECT_EQ(MemoryFigure(std::nullopt), "Unavailable");
  // 5 TiB free: far beyond what 32 bits hold.
  EXPECT_EQ(FreeSpaceFigure(5ULL << 30, 'C'), "5368709120 KB Free on C:");
  EXPECT_EQ(FreeSpaceFigure(std::nullopt, 'C'), "Unavailable");

  EXPECT_FALSE(FreeDiskKb("/no/such/folder").has_value());
  EXPECT_FALSE(FreeDiskKb("").has_value());
  ScratchDir dir;
  EXPECT_TRUE(FreeDiskKb(dir.path().string()).has_value());
  const auto memory = AvailableMemoryKb();
  ASSERT_TRUE(memory.has_value());
  EXPECT_GT(*memory, 0u);
}

}  // namespace
}  // namespace korva::test
