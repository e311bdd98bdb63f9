// CDaten: the recordset of the station list, over Qt Sql. It binds the
// eight text columns of the table "Rufzeichen" and keeps one current
// record: the one a walk through the table or a call-sign lookup reached,
// or the one just added. Edits and updates always go to that record, also
// when another row holds the same values: on SQLite it is known by its
// rowid, on PostgreSQL by its row address (ctid), on other databases by
// its column values, where an update that would touch more than that one
// row is refused.
//
// Every operation reports failure as false (Find::Failed) with the driver's
// message in LastError(); a failure also drops the connection, and the next
// operation opens it again, so a server that comes back is used again.
#pragma once

#include <QVariant>

#include <memory>
#include <string>

#include "station/data_source.h"
#include "station/station_record.h"

class QSqlQuery;
class QSqlError;

class CDaten {
 public:
  CDaten();
  ~CDaten();
  CDaten(const CDaten&) = delete;
  CDaten& operator=(const CDaten&) = delete;

  // The bound columns: the current record, or the one being added or edited.
  korva::StationRecord fields;

  static std::string GetDefaultConnect() { return korva::kStationConnect; }

  // Opens the configured data source, or `source`. The embedded default's
  // file and table are made when they are missing; elsewhere the table
  // must exist with its eight columns.
  bool Open();
  bool Open(const korva::DataSource& source);
  bool IsOpen() const;
  void Close();

  // The table in its own order (SQLite: rowid; PostgreSQL: row address).
  // IsEOF() after MoveFirst: the table is empty; after MoveNext: past the end.
  bool MoveFirst();
  bool MoveNext();
  bool IsEOF() const;
  bool IsLastRecord() const;

  // Makes the first record in table order whose call sign is `callSign`,
  // byte for byte, the current record. Only the rows the database matches
  // for the call sign are read, not the table.
  enum class Find { Found, NotFound, Failed };
  Find FindCallSign(const std::string& callSign);

  // AddNew empties the fields for a new record; Edit takes the current one
  // (false without one). Update writes the fields: a new record becomes the
  // current record.
  void AddNew();
  bool Edit();
  bool Update();
  // Reads the current record again (it stays current); false on a failure.
  bool Requery();

  // The database the data source leads to (the file name of the embedded
  // default), and the table.
  std::string GetDatabaseName() const { return database_name_; }
  std::string GetTableName() const { return korva::kStationTable; }
  const std::string& LastError() const { return last_error_; }

 private:
  struct Row;
  enum class Dialect { SQLite, PostgreSQL, Other };
  enum class Mode { None, Adding, Editing };

  bool EnsureOpen();
  bool OpenConnection();
  std::string Connect();
  bool ProbeTable();
  // A failure of the data source: the connection is dropped before the next use.
  bool Fail(const QSqlError& error);
  // A refusal of this recordset's own: the connection stays.
  bool Refuse(const char* message);
  QString KeyColumn() const;
  QString KeyCondition() const;
  QString SelectList() const;
  QSqlQuery Query() const;
  bool NextScanRow(Row& row);
  void FetchLookahead();
  QString CurrentCondition(QVariantList& binds) const;
  void MakeCurrent(std::unique_ptr<Row> row);
  bool Insert();
  bool UpdateCurrent();

  korva::DataSource source_;
  bool source_chosen_ = false;
  std::string connection_;
  bool open_ = false;
  bool broken_ = false;
  Dialect dialect_ = Dialect::Other;
  std::string database_name_;
  std::string last_error_;
  Mode mode_ = Mode::None;
  std::unique_ptr<Row> current_;    // null: no current record
  std::unique_ptr<Row> lookahead_;  // the walk's next row
  std::unique_ptr<QSqlQuery> scan_;
};
