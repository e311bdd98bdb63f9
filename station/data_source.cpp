#include "station/data_source.h"

#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>

namespace korva {

std::string DataSourceName(const std::string& connect) {
  std::size_t at = 0;
  while (at < connect.size()) {
    const std::size_t end = std::min(connect.find(';', at), connect.size());
    const std::string part = connect.substr(at, end - at);
    if (part.size() > 4 && ::strncasecmp(part.c_str(), "DSN=", 4) == 0) return part.substr(4);
    at = end + 1;
  }
  return {};
}

bool OdbcKnowsDataSource(const std::string& name) {
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  bool known = false;
  SQLCHAR dsn[SQL_MAX_DSN_LENGTH + 1];
  SQLCHAR description[256];
  SQLSMALLINT dsnLength = 0, descriptionLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (!known && SQL_SUCCEEDED(SQLDataSources(env, direction, dsn, sizeof dsn, &dsnLength, description,
                                                sizeof description, &descriptionLength))) {
    // Data source names are not case-sensitive.
    known = ::strcasecmp(reinterpret_cast<const char*>(dsn), name.c_str()) == 0;
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return known;
}

std::string EmbeddedDatabasePath() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".local/share";
  }
  return base + "/KORVA32/Rufzeichen.sqlite";
}

DataSource StationDataSource(const std::string& connect) {
  const std::string dsn = DataSourceName(connect);
  if (!dsn.empty() && OdbcKnowsDataSource(dsn)) return {DataSource::Kind::Odbc, dsn};
  return {DataSource::Kind::Embedded, EmbeddedDatabasePath()};
}

}  // namespace korva
