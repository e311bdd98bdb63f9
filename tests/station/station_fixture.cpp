#include "station_fixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace korva::test {

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  switch (info.param) {
    case Backend::Embedded:
      return "Embedded";
    case Backend::SqliteOdbc:
      return "SqliteOdbc";
    case Backend::PostgresOdbc:
      return "PostgresOdbc";
  }
  return "Unknown";
}

PostgresServer& SharedPostgres() {
  static PostgresServer server;
  return server;
}

namespace {

// unixODBC reads where its files are once per process: the folder stays,
// each test writes its own data sources into it.
struct OdbcFolder {
  OdbcFolder() : path("/tmp/korva-odbc-" + std::to_string(::getpid())) {
    std::filesystem::create_directories(path);
    std::ofstream(path + "/odbcinst.ini") << "[KORVA SQLite3]\nDriver=" KORVA_ODBC_DRIVER_DIR "/libsqlite3odbc.so\n\n"
                                          << "[KORVA PostgreSQL]\nDriver=" KORVA_ODBC_DRIVER_DIR "/psqlodbcw.so\n";
    std::ofstream(path + "/odbc.ini");  // no system data sources
    ::setenv("ODBCSYSINI", path.c_str(), 1);
    ::setenv("ODBCINI", (path + "/user-odbc.ini").c_str(), 1);
  }
  ~OdbcFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace

OdbcConfig::OdbcConfig() {
  static OdbcFolder folder;
  dir_ = folder.path;
  Write();
}

OdbcConfig::~OdbcConfig() {
  sources_.clear();
  Write();
}

void OdbcConfig::AddSqlite(const std::string& dsn, const std::string& file, const std::string& options) {
  sources_ += "[" + dsn + "]\nDriver=KORVA SQLite3\nDatabase=" + file + "\n" + options + "\n";
  Write();
}

void OdbcConfig::AddPostgres(const std::string& dsn, const PostgresServer& server) {
  sources_ += "[" + dsn + "]\nDriver=KORVA PostgreSQL\nServername=" + server.SocketDir() +
              "\nPort=" + std::to_string(PostgresServer::kPort) + "\nDatabase=" + PostgresServer::kDatabase +
              "\nUsername=" + PostgresServer::kUser + "\n\n";
  Write();
}

void OdbcConfig::Write() const { std::ofstream(dir_ + "/user-odbc.ini") << sources_; }

std::string OdbcConfig::UniqueName(const std::string& base) {
  static int count = 0;
  return base + " " + std::to_string(++count);
}

TableAccess::TableAccess(const DataSource& source) {
  static int count = 0;
  connection_ = "korva-test-" + std::to_string(++count);
  const bool embedded = source.kind == DataSource::Kind::Embedded;
  QSqlDatabase db = QSqlDatabase::addDatabase(embedded ? "QSQLITE" : "QODBC", QString::fromStdString(connection_));
  db.setDatabaseName(QString::fromStdString(source.name));
  if (!db.open()) ADD_FAILURE() << "cannot open " << source.name << ": " << db.lastError().text().toStdString();
}

TableAccess::~TableAccess() {
  QSqlDatabase::database(QString::fromStdString(connection_), false).close();
  QSqlDatabase::removeDatabase(QString::fromStdString(connection_));
}

bool TableAccess::Exec(const std::string& sql) {
  QSqlQuery query(QSqlDatabase::database(QString::fromStdString(connection_), false));
  if (query.exec(QString::fromStdString(sql))) return true;
  error_ = query.lastError().text().toStdString();
  return false;
}

std::vector<std::string> TableAccess::Column(const std::string& sql) {
  std::vector<std::string> values;
  QSqlQuery query(QSqlDatabase::database(QString::fromStdString(connection_), false));
  if (!query.exec(QString::fromStdString(sql))) {
    ADD_FAILURE() << sql << ": " << query.lastError().text().toStdString();
    return values;
  }
  while (query.next()) values.push_back(query.value(0).isNull() ? "<null>" : query.value(0).toString().toStdString());
  return values;
}

// As a club would make it: eight text columns, no key.
void TableAccess::CreateTable() {
  ASSERT_TRUE(Exec("CREATE TABLE Rufzeichen (Rufzeichen VARCHAR(255), Name VARCHAR(255), QTH VARCHAR(255), "
                   "DOK VARCHAR(255), DATUM VARCHAR(255), Bemerkung VARCHAR(255), Bild VARCHAR(255), "
                   "Bild2 VARCHAR(255))"))
      << error_;
}

void TableAccess::Insert(const char* callSign, const std::string& name) {
  QSqlQuery query(QSqlDatabase::database(QString::fromStdString(connection_), false));
  query.prepare("INSERT INTO Rufzeichen (Rufzeichen, Name, QTH) VALUES (?, ?, ?)");
  query.addBindValue(callSign ? QVariant(QString::fromUtf8(callSign)) : QVariant(QMetaType(QMetaType::QString)));
  query.addBindValue(QString::fromStdString(name));
  query.addBindValue(QStringLiteral("Q"));
  ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
}

DataSource StationFixture::Source(Backend backend) {
  switch (backend) {
    case Backend::Embedded: {
      const DataSource source{DataSource::Kind::Embedded, dir_ / "data/KORVA32/Rufzeichen.sqlite"};
      return source;
    }
    case Backend::SqliteOdbc: {
      const DataSource source{DataSource::Kind::Odbc, OdbcConfig::UniqueName("Stationen SQLite")};
      odbc_.AddSqlite(source.name, dir_ / "odbc.sqlite");
      TableAccess(source).CreateTable();
      return source;
    }
    case Backend::PostgresOdbc: {
      PostgresServer& server = SharedPostgres();
      if (!server.Running() && !server.Start()) {
        ADD_FAILURE() << "no PostgreSQL server: " << server.Problem();
        return {};
      }
      const DataSource source{DataSource::Kind::Odbc, OdbcConfig::UniqueName("Stationen PostgreSQL")};
      odbc_.AddPostgres(source.name, server);
      TableAccess table(source);
      table.Exec("DROP VIEW IF EXISTS Rufzeichen");
      table.Exec("DROP TABLE IF EXISTS Rufzeichen");
      table.Exec("DROP TABLE IF EXISTS Stationen");
      table.CreateTable();
      return source;
    }
  }
  return {};
}

}  // namespace korva::test
