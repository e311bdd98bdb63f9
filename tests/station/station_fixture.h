// The station list on real databases, set up by the tests themselves: the
// embedded SQLite file, a SQLite file behind the SQLite ODBC driver, and a
// throwaway PostgreSQL server behind its ODBC driver. unixODBC reads its
// drivers and data sources from files in a folder of the test process
// (ODBCSYSINI, ODBCINI).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "postgres_server.h"
#include "scratch_dir.h"
#include "station/data_source.h"

namespace korva::test {

enum class Backend { Embedded, SqliteOdbc, PostgresOdbc };
std::string BackendName(const testing::TestParamInfo<Backend>& info);

// The PostgreSQL server of this test process, started on first use.
PostgresServer& SharedPostgres();

// unixODBC's data sources for one test; none are left after it.
class OdbcConfig {
 public:
  OdbcConfig();
  ~OdbcConfig();
  // `options`: more lines of the data source, "Key=Value" each.
  void AddSqlite(const std::string& dsn, const std::string& file, const std::string& options = "");
  void AddPostgres(const std::string& dsn, const PostgresServer& server);
  // unixODBC keeps what it read about a data source for 20 seconds, so a
  // test process never gives one name a second meaning: each test names
  // its data sources afresh.
  static std::string UniqueName(const std::string& base);

 private:
  void Write() const;
  std::string dir_;
  std::string sources_;
};

// Statements and queries on the station table, beside the program's own
// connection.
class TableAccess {
 public:
  explicit TableAccess(const DataSource& source);
  ~TableAccess();
  bool Exec(const std::string& sql);
  // The first column of every row, NULL as "<null>".
  std::vector<std::string> Column(const std::string& sql);
  void CreateTable();
  // Inserts (call sign, name); a null call sign when `callSign` is null.
  void Insert(const char* callSign, const std::string& name);
  std::string LastError() const { return error_; }

 private:
  std::string connection_;
  std::string error_;
};

class StationFixture : public testing::Test {
 protected:
  // The data source of `backend`, with an empty table (the embedded file
  // makes its own on first use). Skips the test when PostgreSQL cannot run.
  DataSource Source(Backend backend);

  ScratchDir dir_;
  OdbcConfig odbc_;
  MessageBoxRecorder boxes_;
};

}  // namespace korva::test
