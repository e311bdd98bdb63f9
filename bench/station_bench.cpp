// The station form's lookup in a list of 100,000 stations, on the embedded
// SQLite file and on a PostgreSQL server behind unixODBC and psqlODBC (with
// and without an index on the call sign). Measured beside it, the walk
// through the table that the lookup replaced (first record, next, ... until
// the call sign matches), for a station in the middle of the list.
//
// The tables are built when the program starts: a SQLite file and a
// throwaway PostgreSQL server in temporary folders (under root the server
// runs as "nobody").
//
//   bench_station --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "station/daten.h"
#include "tests/support/postgres_server.h"

namespace {

using korva::DataSource;

constexpr int kStations = 100000;

std::string CallSign(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "S%06d", i);
  return text;
}

struct Setup {
  std::string dir;
  std::unique_ptr<korva::test::PostgresServer> server;
  DataSource embedded, postgres, postgresNoIndex;
  std::string problem;
};

Setup* g_setup = nullptr;

bool Exec(const DataSource& source, const std::vector<std::string>& statements, std::string& problem) {
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(source.kind == DataSource::Kind::Embedded ? "QSQLITE" : "QODBC",
                                                "bench-setup");
    db.setDatabaseName(QString::fromStdString(source.name));
    ok = db.open();
    if (!ok) problem = db.lastError().text().toStdString();
    QSqlQuery query(db);
    for (const std::string& sql : statements) {
      if (!ok) break;
      ok = query.exec(QString::fromStdString(sql));
      if (!ok) problem = sql + ": " + query.lastError().text().toStdString();
    }
  }
  QSqlDatabase::removeDatabase("bench-setup");
  return ok;
}

const std::string kColumns =
    "Rufzeichen VARCHAR(255), Name VARCHAR(255), QTH VARCHAR(255), DOK VARCHAR(255), DATUM VARCHAR(255), "
    "Bemerkung VARCHAR(255), Bild VARCHAR(255), Bild2 VARCHAR(255)";

bool BuildTables(Setup& s) {
  char pattern[] = "/tmp/korva-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return false;
  s.dir = pattern;

  // The embedded default makes its own table and index.
  s.embedded = {DataSource::Kind::Embedded, s.dir + "/Rufzeichen.sqlite"};
  {
    CDaten set;
    if (!set.Open(s.embedded)) {
      s.problem = set.LastError();
      return false;
    }
  }
  const std::string fillSqlite =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kStations) +
      ") INSERT INTO Rufzeichen SELECT printf('S%06d', i), 'Name ' || i, 'QTH ' || i, 'E' || (i % 50), "
      "'06 December 2026', '', 'C:\\TQBILDER\\S' || i || '.BMP', '' FROM n";
  if (!Exec(s.embedded, {fillSqlite}, s.problem)) return false;

  s.server = std::make_unique<korva::test::PostgresServer>();
  if (!s.server->Running()) {
    s.problem = s.server->Problem();
    return false;
  }
  std::ofstream(s.dir + "/odbcinst.ini") << "[KORVA PostgreSQL]\nDriver=" KORVA_ODBC_DRIVER_DIR "/psqlodbcw.so\n";
  std::ofstream(s.dir + "/odbc.ini");
  std::ofstream ini(s.dir + "/user-odbc.ini");
  for (const char* database : {"postgres", "ohneindex"}) {
    ini << "[Bench " << database << "]\nDriver=KORVA PostgreSQL\nServername=" << s.server->SocketDir()
        << "\nPort=" << korva::test::PostgresServer::kPort << "\nDatabase=" << database
        << "\nUsername=" << korva::test::PostgresServer::kUser << "\n\n";
  }
  ini.close();
  ::setenv("ODBCSYSINI", s.dir.c_str(), 1);
  ::setenv("ODBCINI", (s.dir + "/user-odbc.ini").c_str(), 1);
  s.postgres = {DataSource::Kind::Odbc, "Bench postgres"};
  s.postgresNoIndex = {DataSource::Kind::Odbc, "Bench ohneindex"};
  const std::string fillPostgres =
      "INSERT INTO Rufzeichen SELECT 'S' || lpad(i::text, 6, '0'), 'Name ' || i, 'QTH ' || i, 'E' || (i % 50), "
      "'06 December 2026', '', 'C:\\TQBILDER\\S' || i || '.BMP', '' FROM generate_series(1, " +
      std::to_string(kStations) + ") AS i";
  return Exec(s.postgres,
              {"CREATE DATABASE ohneindex", "CREATE TABLE Rufzeichen (" + kColumns + ")", fillPostgres,
               "CREATE INDEX RufzeichenIndex ON Rufzeichen (Rufzeichen)", "ANALYZE Rufzeichen"},
              s.problem) &&
         Exec(s.postgresNoIndex, {"CREATE TABLE Rufzeichen (" + kColumns + ")", fillPostgres, "ANALYZE Rufzeichen"},
              s.problem);
}

const DataSource& SourceOf(int which) {
  switch (which) {
    case 0:
      return g_setup->embedded;
    case 1:
      return g_setup->postgres;
    default:
      return g_setup->postgresNoIndex;
  }
}

const char* const kSourceNames[] = {"SQLite", "PostgreSQL", "PostgreSQL without index"};

void BM_Lookup(benchmark::State& state) {
  CDaten set;
  if (!set.Open(SourceOf(static_cast<int>(state.range(0))))) {
    state.SkipWithError(set.LastError().c_str());
    return;
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<int> station(1, kStations);
  for (auto _ : state) {
    const std::string callSign = CallSign(station(random));
    if (set.FindCallSign(callSign) != CDaten::Find::Found) {
      state.SkipWithError(("not found: " + callSign).c_str());
      break;
    }
  }
  state.SetLabel(kSourceNames[state.range(0)]);
}
BENCHMARK(BM_Lookup)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The walk the lookup replaced: every record up to the match comes over.
void BM_Walk(benchmark::State& state) {
  CDaten set;
  if (!set.Open(SourceOf(static_cast<int>(state.range(0))))) {
    state.SkipWithError(set.LastError().c_str());
    return;
  }
  const std::string callSign = CallSign(kStations / 2);
  for (auto _ : state) {
    bool ok = set.MoveFirst();
    while (ok && set.fields.callSign != callSign && !set.IsLastRecord()) ok = set.MoveNext();
    if (!ok || set.fields.callSign != callSign) {
      state.SkipWithError(set.LastError().c_str());
      break;
    }
  }
  state.SetLabel(kSourceNames[state.range(0)]);
}
BENCHMARK(BM_Walk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  Setup setup;
  g_setup = &setup;
  const bool built = BuildTables(setup);
  if (!built) std::fprintf(stderr, "cannot build the station tables: %s\n", setup.problem.c_str());
  if (built) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  setup.server.reset();
  std::error_code ec;
  if (!setup.dir.empty()) std::filesystem::remove_all(setup.dir, ec);
  return built ? 0 : 1;
}
