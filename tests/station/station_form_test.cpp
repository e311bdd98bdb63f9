// The station form's lookup, saving and previews, on the data source the
// program itself picks ("Rufzeichen Registration" when configured, else the
// embedded file), with drive C in a scratch home folder.
#include "station/station_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "picture/picture.h"
#include "picture/save.h"
#include "platform/profile.h"
#include "station/daten.h"
#include "station/sender_station.h"
#include "station_fixture.h"

namespace korva::test {
namespace {

constexpr std::time_t kSixthOfDecember2026 = 1796558400;  // 12:00 UTC

class StationFormTest : public StationFixture {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) home_ = home;
    ::setenv("HOME", dir_.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    SetProfilePath(dir_ / "KORVA32.ini");
    form_.clock = [] { return kSixthOfDecember2026; };
    std::filesystem::create_directories(dir_ / "TQBILDER");
  }
  void TearDown() override {
    ::setenv("HOME", home_.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    SetProfilePath("");
  }

  void Type(const std::string& callSign, const std::string& name) {
    form_.fields.callSign = callSign;
    form_.fields.name = name;
  }
  std::vector<std::string> Stored(const DataSource& source, const std::string& column) {
    return TableAccess(source).Column("SELECT " + column + " FROM Rufzeichen ORDER BY " + column);
  }

  std::string home_;
  StationForm form_;
};

TEST_F(StationFormTest, ANewCallSignGetsTodaysDateAndTheDefaultPicturesPreviewedWhenTheyAreBmps) {
  form_.fields = {"DL9ZZ", "getippt", "Bemerkung", "", "E01", "Kiel", "alt.bmp", "alt2.bmp"};
  form_.Lookup();
  EXPECT_EQ(form_.recordFound, 0);
  EXPECT_EQ(form_.fields.callSign, "DL9ZZ");
  EXPECT_EQ(form_.fields.name + form_.fields.remark + form_.fields.dok + form_.fields.qth, "");
  EXPECT_EQ(form_.fields.date, "06 December 2026");
  EXPECT_EQ(form_.fields.picture1, "C:\\TQBILDER\\DL9ZZ.BMP");
  EXPECT_EQ(form_.fields.picture2, "C:\\TQBILDER\\DL9ZZ_2.BMP");
  EXPECT_TRUE(form_.PreviewPicture(0).Empty());
  EXPECT_TRUE(form_.PreviewPicture(1).Empty());
  EXPECT_TRUE(boxes_.texts().empty());
  EXPECT_EQ(form_.Title(), "Rufzeichen.sqlite:Rufzeichen");

  // The default paths lead into drive C's folder: a BMP there is previewed,
  // a JPEG under a .BMP name is refused.
  CPicture picture;
  ASSERT_TRUE(SavePicture(picture, dir_ / "TQBILDER/DL9ZZ.BMP"));
  dir_.write("TQBILDER/DL9ZZ_2.BMP", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  form_.Lookup();
  EXPECT_EQ(form_.PreviewPicture(0).header.size(), 40u);
  EXPECT_EQ(form_.PreviewPicture(0).bits.size(), 261120u);
  EXPECT_TRUE(form_.PreviewPicture(1).Empty());
  EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"Invalid bitmap file"});
  EXPECT_EQ(form_.ReadablePicture(1), dir_ / "TQBILDER/DL9ZZ_2.BMP");

  form_.fields.picture1 = "C:\\TQBILDER";  // a folder is no picture
  form_.Preview(0);
  EXPECT_TRUE(form_.PreviewPicture(0).Empty());
  EXPECT_EQ(form_.ReadablePicture(0), "");
}

TEST_F(StationFormTest, SavingANewStationTwiceStoresItOnceAndTheLookupIsCaseSensitive) {
  Type("DL9ZZ", "");
  form_.Lookup();
  form_.fields.name = "Erna";
  form_.Save();
  form_.fields.name = "Erna Z";
  form_.Save();
  EXPECT_EQ(form_.recordFound, 1);
  const DataSource embedded = StationDataSource();
  EXPECT_EQ(Stored(embedded, "Name"), std::vector<std::string>{"Erna Z"});

  StationForm later;
  later.fields.callSign = "dl9zz";
  later.Lookup();
  EXPECT_EQ(later.recordFound, 0);
  EXPECT_EQ(later.fields.name, "");
  later.fields.callSign = "DL9ZZ";
  later.Lookup();
  EXPECT_EQ(later.recordFound, 1);
  EXPECT_EQ(later.fields.name, "Erna Z");
  EXPECT_EQ(later.fields.date, "06 December 2026");
  EXPECT_EQ(later.fields.picture2, "C:\\TQBILDER\\DL9ZZ_2.BMP");
  later.fields.remark = "QSL via Büro";
  later.Save();
  EXPECT_EQ(Stored(embedded, "Bemerkung"), std::vector<std::string>{"QSL via Büro"});
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(StationFormTest, DataSourceFailuresAreShownAndWhatWasTypedStays) {
  const DataSource club{DataSource::Kind::Odbc, OdbcConfig::UniqueName("Verein")};
  odbc_.AddSqlite(club.name, dir_ / "verein.sqlite");
  form_.connect = "ODBC;DSN=" + club.name;
  EXPECT_EQ(form_.Title(), "");  // the table is missing
  ASSERT_EQ(boxes_.texts().size(), 1u);
  EXPECT_NE(boxes_.texts()[0].find("no such table"), std::string::npos) << boxes_.texts()[0];

  Type("DL1AB", "Hans");
  form_.fields.qth = "Bonn";
  form_.Lookup();
  form_.Save();
  EXPECT_EQ(boxes_.texts().size(), 3u);
  EXPECT_EQ(form_.fields.name, "Hans");
  EXPECT_EQ(form_.fields.qth, "Bonn");
  EXPECT_EQ(form_.recordFound, 0);

  TableAccess(club).CreateTable();
  form_.Save();
  EXPECT_EQ(boxes_.texts().size(), 3u);
  EXPECT_EQ(Stored(club, "QTH"), std::vector<std::string>{"Bonn"});
  EXPECT_EQ(form_.Title(), dir_ / "verein.sqlite:Rufzeichen");
}

TEST_F(StationFormTest, AServerStoppedMidSessionGivesAMessageAndServesAgainWhenBack) {
  const DataSource club = Source(Backend::PostgresOdbc);
  ASSERT_FALSE(HasFailure());
  form_.connect = "ODBC;DSN=" + club.name;
  Type("DL1AB", "");
  form_.Lookup();
  form_.fields.name = "Hans";
  form_.Save();
  EXPECT_EQ(form_.Title(), "postgres:Rufzeichen");
  ASSERT_TRUE(boxes_.texts().empty()) << boxes_.texts()[0];

  SharedPostgres().Stop();
  form_.fields.name = "Hans Meier";
  form_.Save();
  form_.Lookup();
  EXPECT_EQ(boxes_.texts().size(), 2u);
  EXPECT_EQ(form_.fields.name, "Hans Meier");

  ASSERT_TRUE(SharedPostgres().Start()) << SharedPostgres().Problem();
  boxes_.clear();
  form_.Lookup();
  EXPECT_EQ(form_.recordFound, 1);
  EXPECT_EQ(form_.fields.name, "Hans");
  form_.fields.name = "Hans Meier";
  form_.Save();
  EXPECT_TRUE(boxes_.texts().empty());
  EXPECT_EQ(Stored(club, "Name"), std::vector<std::string>{"Hans Meier"});
}

// The sender of a picture, looked up as the form looks stations up: under
// its call sign, or the longest part of one with a prefix or suffix.
TEST_F(StationFormTest, ASendersStationIsFoundWithOrWithoutItsSuffixAndNamedInTheStatusBar) {
  form_.fields = {"DL1ABC", "Hans", "", "", "", "Berlin", "", ""};
  form_.Save();
  CDaten set;
  for (const char* call : {"DL1ABC", "DL1ABC/P", "EA8/DL1ABC"}) {
    const std::optional<StationRecord> station = FindSenderStation(set, call);
    ASSERT_TRUE(station) << call;
    EXPECT_EQ(SenderText(call, station), std::string("de ") + call + ": Hans, Berlin");
  }
  EXPECT_FALSE(FindSenderStation(set, "DK0XY/P"));
  EXPECT_EQ(SenderText("DK0XY/P", std::nullopt), "de DK0XY/P");
  StationRecord nameless;
  nameless.qth = "Kiel";
  EXPECT_EQ(SenderText("DK0XY", nameless), "de DK0XY: Kiel");
  EXPECT_TRUE(boxes_.texts().empty());
}

}  // namespace
}  // namespace korva::test
