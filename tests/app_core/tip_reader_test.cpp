#include "app/core/tip_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/profile.h"
#include "scratch_dir.h"

namespace korva::test {
namespace {

const char kTips[] =
    "; comments, blank and indented lines are never shown\n"
    "Erster Tip.\n"
    "\n"
    "  eingerueckt\n"
    "\tmit Tab\n"
    "Zweiter Tip.\r\n"
    "\r\n"
    "Dritter Tip.";  // no line end at the very end

class TipReaderTest : public testing::Test {
 protected:
  void SetUp() override { SetProfilePath(dir_ / "KORVA32.ini"); }
  void TearDown() override { SetProfilePath(""); }

  std::string WriteTips(const std::string& text, const std::string& name = "tips.txt") {
    const std::string path = dir_ / name;
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
  }
  // The tips shown by one opening: the first and `more` after it.
  std::vector<std::string> Open(const std::vector<std::string>& candidates, int more) {
    TipReader reader(candidates);
    std::vector<std::string> shown = {reader.Tip()};
    for (int i = 0; i < more; ++i) {
      reader.NextTip();
      shown.push_back(reader.Tip());
    }
    return shown;
  }

  ScratchDir dir_;
  MessageBoxRecorder boxes_;
};

TEST_F(TipReaderTest, ShowsOnlyTipLinesWrapsAtTheEndAndContinuesNextTime) {
  const std::string tips = WriteTips(kTips);
  EXPECT_EQ(Open({tips}, 3), (std::vector<std::string>{"Erster Tip.\n", "Zweiter Tip.\n", "Dritter Tip.",
                                                        "Erster Tip.\n"}));
  // The next opening goes on after the last tip shown.
  EXPECT_EQ(Open({tips}, 0), (std::vector<std::string>{"Zweiter Tip.\n"}));
  EXPECT_EQ(Open({tips}, 0), (std::vector<std::string>{"Dritter Tip."}));
  EXPECT_EQ(Open({tips}, 0), (std::vector<std::string>{"Erster Tip.\n"}));
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(TipReaderTest, AnotherTimeStampStartsAtTheFirstTip) {
  const std::string tips = WriteTips(kTips);
  Open({tips}, 1);
  const std::string stamp = GetProfileString(kTipSection, "TimeStamp", "");
  EXPECT_FALSE(stamp.empty());
  EXPECT_TRUE(stamp.back() != '\n' && stamp.back() != ' ') << stamp;
  EXPECT_EQ(Open({tips}, 0).front(), "Dritter Tip.");

  // A replaced file: the position stored for the old one no longer counts.
  WriteProfileString(kTipSection, "TimeStamp", "Mon Jan  1 00:00:00 1990");
  EXPECT_EQ(Open({tips}, 0).front(), "Erster Tip.\n");
  EXPECT_EQ(GetProfileString(kTipSection, "TimeStamp", ""), stamp);
}

TEST_F(TipReaderTest, AFileWithNothingToShowSaysSoInsteadOfSearchingOn) {
  for (const std::string text : {"", "; nur Kommentare\n\n   \n\t;\n", "\r\n\r\n"}) {
    const std::string tips = WriteTips(text);
    WriteProfileInt(kTipSection, "FilePos", 5);
    EXPECT_EQ(Open({tips}, 2), (std::vector<std::string>(3, kTipsFileError))) << text;
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(TipReaderTest, LongLinesComeAsSeveralTips) {
  const std::string long_line(kMaxTipLine + 10, 'x');
  const std::string tips = WriteTips(long_line + "\nKurz.\n");
  const std::vector<std::string> shown = Open({tips}, 2);
  EXPECT_EQ(shown[0], std::string(kMaxTipLine, 'x'));
  EXPECT_EQ(shown[1], "xxxxxxxxxx\n");
  EXPECT_EQ(shown[2], "Kurz.\n");
}

TEST_F(TipReaderTest, LooksForTheFileInOrderAndSaysWhenThereIsNone) {
  const std::string second = WriteTips("Aus dem Datenordner.\n", "share.txt");
  std::filesystem::create_directories(dir_ / "folder");
  {
    TipReader reader({dir_ / "missing.txt", dir_ / "folder", second});
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.Tip(), "Aus dem Datenordner.\n");
  }
  WriteProfileInt(kTipSection, "FilePos", 7);
  {
    TipReader reader({dir_ / "missing.txt"});
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Tip(), kTipsFileMissing);
    reader.NextTip();
    EXPECT_EQ(reader.Tip(), kTipsFileMissing);
  }
  EXPECT_EQ(GetProfileInt(kTipSection, "FilePos", 0), 7);
}

TEST_F(TipReaderTest, APositionThatCannotBeReachedSaysReadError) {
  const std::string tips = WriteTips(kTips);
  Open({tips}, 0);  // the time stamp is now the file's
  WriteProfileInt(kTipSection, "FilePos", -5);
  Open({tips}, 0);
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{kTipsFileError}));
  EXPECT_EQ(Open({tips}, 0).front(), "Erster Tip.\n");
}

TEST_F(TipReaderTest, StartUpKeyFollowsTheCheckBox) {
  WriteTips(kTips);
  {
    TipReader reader({dir_ / "tips.txt"});
    EXPECT_TRUE(reader.ShowAtStartUp());
    reader.StoreShowAtStartUp(false);
  }
  EXPECT_EQ(GetProfileInt(kTipSection, "StartUp", 0), 1);
  TipReader reader({dir_ / "tips.txt"});
  EXPECT_FALSE(reader.ShowAtStartUp());
  reader.StoreShowAtStartUp(true);
  EXPECT_EQ(GetProfileInt(kTipSection, "StartUp", 1), 0);
}

}  // namespace
}  // namespace korva::test
