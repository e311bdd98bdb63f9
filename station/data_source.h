// Where the station list lives. The program asks for the ODBC data source
// "Rufzeichen Registration"; when unixODBC knows that name (odbc.ini,
// ~/.odbc.ini) the list is there, on whatever database the data source
// leads to. Otherwise it is the embedded default, a SQLite file in the
// user's data folder, whose table is made on first use.
#pragma once

#include <string>

namespace korva {

inline constexpr const char* kStationConnect = "ODBC;DSN=Rufzeichen Registration";
inline constexpr const char* kStationTable = "Rufzeichen";

struct DataSource {
  enum class Kind { Odbc, Embedded };
  Kind kind = Kind::Embedded;
  std::string name;  // the data source name, or the SQLite file
};

// The data source name of an ODBC connect string ("ODBC;DSN=x;..." gives x).
std::string DataSourceName(const std::string& connect);

// Whether unixODBC has a user or system data source of that name.
bool OdbcKnowsDataSource(const std::string& name);

// $XDG_DATA_HOME/KORVA32/Rufzeichen.sqlite (~/.local/share/... without it).
std::string EmbeddedDatabasePath();

// The data source of `connect` when it is configured, else the embedded default.
DataSource StationDataSource(const std::string& connect = kStationConnect);

}  // namespace korva
