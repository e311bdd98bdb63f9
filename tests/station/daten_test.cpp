// The recordset on each of the three databases: the lookup against a walk
// through the table, edits that reach exactly one row, new records.
#include "station/daten.h"

#include <gtest/gtest.h>

#include "station_fixture.h"

namespace korva::test {
namespace {

class DatenTest : public StationFixture, public testing::WithParamInterface<Backend> {
 protected:
  // The recordset open on the backend's table, which holds `rows`.
  void OpenWith(const std::vector<std::pair<const char*, std::string>>& rows) {
    source_ = Source(GetParam());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(set_.Open(source_)) << set_.LastError();
    table_ = std::make_unique<TableAccess>(source_);
    for (const auto& [callSign, name] : rows) table_->Insert(callSign, name);
  }

  // What the form's lookup did before: walk from the first record until the
  // call sign matches or the last record is reached.
  std::string WalkFor(const std::string& callSign) {
    EXPECT_TRUE(set_.MoveFirst()) << set_.LastError();
    if (set_.IsEOF()) return "<none>";
    while (set_.fields.callSign != callSign && !set_.IsLastRecord()) EXPECT_TRUE(set_.MoveNext());
    return set_.fields.callSign == callSign ? set_.fields.name : "<none>";
  }

  std::string FindFor(const std::string& callSign) {
    switch (set_.FindCallSign(callSign)) {
      case CDaten::Find::Found:
        return set_.fields.name;
      case CDaten::Find::NotFound:
        return "<none>";
      case CDaten::Find::Failed:
        ADD_FAILURE() << set_.LastError();
    }
    return "<failed>";
  }

  DataSource source_;
  CDaten set_;
  std::unique_ptr<TableAccess> table_;
};

TEST_P(DatenTest, LookupFindsWhatAWalkThroughTheTableFinds) {
  OpenWith({{"DL1AB", "erster"},
            {"dl1ab", "klein"},
            {"DL1AB", "zweiter"},
            {"DL1AB ", "mit Leerzeichen"},
            {nullptr, "ohne Rufzeichen"},
            {"", "leer"},
            {"DK0ÄÖ", "Umlaute"}});
  const struct {
    const char* callSign;
    const char* name;
  } cases[] = {
      {"DL1AB", "erster"},  {"dl1ab", "klein"},  {"Dl1AB", "<none>"},           {"DL1AB ", "mit Leerzeichen"},
      {"DL1A", "<none>"},   {"DL1ABC", "<none>"}, {"", "ohne Rufzeichen"}, {"DK0ÄÖ", "Umlaute"},
      {"DK0äö", "<none>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindFor(c.callSign), c.name) << c.callSign;
    EXPECT_EQ(WalkFor(c.callSign), c.name) << c.callSign;
  }
  EXPECT_EQ(set_.GetTableName(), "Rufzeichen");
  EXPECT_FALSE(set_.GetDatabaseName().empty());
}

TEST_P(DatenTest, AnEmptyTableFindsNothingAndWalksToItsEnd) {
  OpenWith({});
  EXPECT_EQ(set_.FindCallSign("DL1AB"), CDaten::Find::NotFound);
  EXPECT_TRUE(set_.MoveFirst());
  EXPECT_TRUE(set_.IsEOF());
}

TEST_P(DatenTest, EditingChangesOnlyTheRowLookedUpAmongTwins) {
  OpenWith({{"DL2XY", "Otto"}, {"DL2XY", "Otto"}, {"DL3ZZ", "Paul"}});
  ASSERT_EQ(set_.FindCallSign("DL2XY"), CDaten::Find::Found);
  for (const char* name : {"Anna", "Berta"}) {  // twice: the row's address may move on the first
    ASSERT_TRUE(set_.Edit());
    set_.fields.name = name;
    set_.fields.remark = std::string(249, 'x');
    ASSERT_TRUE(set_.Update()) << set_.LastError();
    ASSERT_TRUE(set_.Requery()) << set_.LastError();
    EXPECT_EQ(set_.fields.name, name);
    EXPECT_EQ(table_->Column("SELECT Name FROM Rufzeichen ORDER BY Name"),
              (std::vector<std::string>{name, "Otto", "Paul"}));
  }
}

TEST_P(DatenTest, ANewRecordBecomesCurrentSoThatEditingItChangesIt) {
  OpenWith({{"DL3ZZ", "Paul"}});
  set_.AddNew();
  set_.fields = {"DL9NEU", "Neu", "Hamburg", "E01", "06 December 2026", "", "C:\\TQBILDER\\DL9NEU.BMP", ""};
  ASSERT_TRUE(set_.Update()) << set_.LastError();
  ASSERT_TRUE(set_.Requery()) << set_.LastError();
  EXPECT_EQ(set_.fields.qth, "Hamburg");
  ASSERT_TRUE(set_.Edit());
  set_.fields.qth = "Kiel";
  ASSERT_TRUE(set_.Update()) << set_.LastError();
  EXPECT_EQ(table_->Column("SELECT QTH FROM Rufzeichen WHERE Rufzeichen = 'DL9NEU'"),
            std::vector<std::string>{"Kiel"});
  EXPECT_EQ(table_->Column("SELECT Bild FROM Rufzeichen WHERE Rufzeichen = 'DL9NEU'"),
            std::vector<std::string>{"C:\\TQBILDER\\DL9NEU.BMP"});
  EXPECT_EQ(table_->Column("SELECT COUNT(*) FROM Rufzeichen"), std::vector<std::string>{"2"});
}

INSTANTIATE_TEST_SUITE_P(Databases, DatenTest,
                         testing::Values(Backend::Embedded, Backend::SqliteOdbc, Backend::PostgresOdbc), BackendName);

class DatenSourceTest : public StationFixture {};

TEST_F(DatenSourceTest, TheDataSourceIsUsedWhenConfiguredElseTheEmbeddedFile) {
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  DataSource chosen = StationDataSource();
  EXPECT_EQ(chosen.kind, DataSource::Kind::Embedded);
  EXPECT_EQ(chosen.name, dir_ / "data/KORVA32/Rufzeichen.sqlite");
  {
    // First use makes the file and its table.
    CDaten set;
    ASSERT_TRUE(set.Open()) << set.LastError();
    EXPECT_EQ(set.GetDatabaseName(), "Rufzeichen.sqlite");
    EXPECT_EQ(TableAccess(chosen).Column("SELECT COUNT(*) FROM Rufzeichen"), std::vector<std::string>{"0"});
  }

  odbc_.AddSqlite("rufzeichen registration", dir_ / "odbc.sqlite");
  chosen = StationDataSource();
  EXPECT_EQ(chosen.kind, DataSource::Kind::Odbc);
  EXPECT_EQ(DataSourceName(CDaten::GetDefaultConnect()), "Rufzeichen Registration");
  ::unsetenv("XDG_DATA_HOME");
}

TEST_F(DatenSourceTest, AMissingTableIsReportedAndTheRecordsetOpensOnceItIsThere) {
  const DataSource source{DataSource::Kind::Odbc, OdbcConfig::UniqueName("Stationen")};
  odbc_.AddSqlite(source.name, dir_ / "leer.sqlite");
  CDaten set;
  EXPECT_FALSE(set.Open(source));
  EXPECT_NE(set.LastError().find("no such table"), std::string::npos) << set.LastError();
  EXPECT_EQ(set.FindCallSign("DL1AB"), CDaten::Find::Failed);

  TableAccess(source).CreateTable();
  EXPECT_EQ(set.FindCallSign("DL1AB"), CDaten::Find::NotFound) << set.LastError();
  EXPECT_TRUE(set.IsOpen());
}

// A view has no row addresses: its rows are known by their values. Twins
// are left alone, the single row is edited. On PostgreSQL; and on a SQLite
// file behind its ODBC driver that only pretends to have transactions (it
// could take nothing back) with a view its trigger changes (the driver
// counts no row for such a change).
TEST_F(DatenSourceTest, WithoutRowAddressesTwinsAreLeftAloneAndTheSingleRowIsEdited) {
  for (const bool postgres : {true, false}) {
    SCOPED_TRACE(postgres ? "PostgreSQL" : "SQLite without transactions");
    DataSource source{DataSource::Kind::Odbc, OdbcConfig::UniqueName("Ohne Transaktionen")};
    if (postgres) {
      source = Source(Backend::PostgresOdbc);
      ASSERT_FALSE(HasFailure());
    } else {
      odbc_.AddSqlite(source.name, dir_ / "notxn.sqlite", "NoTXN=1\n");
      TableAccess(source).CreateTable();
    }
    TableAccess table(source);
    table.Insert("DL2XY", "Otto");
    table.Insert("DL2XY", "Otto");
    table.Insert("DL3ZZ", "Paul");
    ASSERT_TRUE(table.Exec("ALTER TABLE Rufzeichen RENAME TO Stationen"));
    ASSERT_TRUE(table.Exec("CREATE VIEW Rufzeichen AS SELECT * FROM Stationen"));
    if (!postgres) {
      ASSERT_TRUE(table.Exec("CREATE TRIGGER Aendern INSTEAD OF UPDATE ON Rufzeichen BEGIN "
                             "UPDATE Stationen SET Name = NEW.Name WHERE Rufzeichen = OLD.Rufzeichen; END"))
          << table.LastError();
    }

    CDaten set;
    ASSERT_TRUE(set.Open(source)) << set.LastError();
    ASSERT_EQ(set.FindCallSign("DL2XY"), CDaten::Find::Found);
    ASSERT_TRUE(set.Edit());
    set.fields.name = "Anna";
    EXPECT_FALSE(set.Update());
    EXPECT_NE(set.LastError().find("nicht eindeutig"), std::string::npos) << set.LastError();
    EXPECT_NE(set.LastError().find("Nichts wurde geändert"), std::string::npos) << set.LastError();
    EXPECT_EQ(table.Column("SELECT Name FROM Stationen ORDER BY Name"),
              (std::vector<std::string>{"Otto", "Otto", "Paul"}));

    ASSERT_EQ(set.FindCallSign("DL3ZZ"), CDaten::Find::Found);
    ASSERT_TRUE(set.Edit());
    set.fields.name = "Peter";
    EXPECT_TRUE(set.Update()) << set.LastError();
    EXPECT_EQ(table.Column("SELECT Name FROM Stationen ORDER BY Name"),
              (std::vector<std::string>{"Otto", "Otto", "Peter"}));
  }
}

}  // namespace
}  // namespace korva::test
