#include "station/daten.h"

#include <sql.h>
#include <sqlext.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <array>
#include <filesystem>

#include "platform/translation.h"

using korva::DataSource;
using korva::StationRecord;

namespace {

const std::array<const char*, 8> kColumns = {"Rufzeichen", "Name", "QTH", "DOK", "DATUM", "Bemerkung", "Bild", "Bild2"};

constexpr int kColumnWidth = 255;  // characters of every text column

// Shown in a message box, which translates them.
const char* const kNoCurrentRecord = KORVA_TR_NOOP("Message", "Kein aktueller Datensatz.");
const char* const kNothingToWrite = KORVA_TR_NOOP("Message", "Kein neuer oder bearbeiteter Datensatz.");
const char* const kRecordGone = KORVA_TR_NOOP("Message",
                                              "Der Datensatz ist nicht mehr da: er wurde inzwischen geändert oder "
                                              "gelöscht. Bitte das Rufzeichen neu eingeben.");
const char* const kRecordNotUnique = KORVA_TR_NOOP(
    "Message", "Der Datensatz ist nicht eindeutig: mehrere Zeilen der Tabelle gleichen ihm. Nichts wurde geändert.");
// Translated here, since the number goes in.
const char* const kRecordNotUniqueChanged =
    KORVA_TR_NOOP("Message",
                  "Der Datensatz ist nicht eindeutig: mehrere Zeilen der Tabelle gleichen ihm. %1 Zeilen wurden "
                  "geändert; die Datenquelle kann das nicht zurücknehmen.");

QString Table() { return QString::fromLatin1(korva::kStationTable); }

QString ColumnList() {
  QStringList names;
  for (const char* c : kColumns) names << QString::fromLatin1(c);
  return names.join(QStringLiteral(", "));
}

// The record's fields in the order of kColumns.
template <typename Record>
auto FieldsOf(Record& r) {
  return std::array{&r.callSign, &r.name, &r.qth, &r.dok, &r.date, &r.remark, &r.picture1, &r.picture2};
}

QVariantList ValuesOf(const StationRecord& r) {
  QVariantList values;
  for (const std::string* s : FieldsOf(r)) values << QString::fromStdString(*s);
  return values;
}

// A NULL column reads as empty text.
StationRecord RecordOf(const QVariantList& values) {
  StationRecord r;
  const auto fields = FieldsOf(r);
  for (std::size_t i = 0; i < fields.size() && i < static_cast<std::size_t>(values.size()); ++i) {
    *fields[i] = values[i].isNull() ? std::string() : values[i].toString().toStdString();
  }
  return r;
}

std::string ErrorText(const QSqlError& error) {
  std::string text = error.databaseText().trimmed().toStdString();
  if (text.empty()) text = error.driverText().trimmed().toStdString();
  return text;
}

std::string OdbcInfo(const QSqlDatabase& db, SQLUSMALLINT what) {
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || handle.constData() == nullptr) return {};
  SQLHANDLE connection = *static_cast<const SQLHANDLE*>(handle.constData());
  if (connection == nullptr) return {};
  char text[512] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(connection, what, text, sizeof text, &length))) return {};
  return text;
}

int g_connection_count = 0;

}  // namespace

struct CDaten::Row {
  QVariant key;         // rowid or ctid; unused on other databases
  QVariantList values;  // the eight columns as read, NULLs kept
};

CDaten::CDaten() = default;

CDaten::~CDaten() { Close(); }

bool CDaten::Open() {
  if (!source_chosen_) {
    source_ = korva::StationDataSource();
    source_chosen_ = true;
  }
  return Open(source_);
}

bool CDaten::Open(const DataSource& source) {
  Close();
  source_ = source;
  source_chosen_ = true;
  return OpenConnection();
}

bool CDaten::IsOpen() const { return open_ && !broken_; }

void CDaten::Close() {
  scan_.reset();
  lookahead_.reset();
  open_ = false;
  broken_ = false;
  if (connection_.empty()) return;
  const QString name = QString::fromStdString(connection_);
  QSqlDatabase::database(name, false).close();
  QSqlDatabase::removeDatabase(name);
  connection_.clear();
}

bool CDaten::EnsureOpen() {
  if (IsOpen()) return true;
  if (!source_chosen_) return Open();
  Close();
  return OpenConnection();
}

bool CDaten::OpenConnection() {
  connection_ = "korva-station-" + std::to_string(++g_connection_count);
  const std::string error = Connect();
  if (!error.empty()) {
    Close();
    last_error_ = error;
    return false;
  }
  open_ = true;
  return ProbeTable();
}

// Opens the connection; the driver's message when that fails.
std::string CDaten::Connect() {
  const bool embedded = source_.kind == DataSource::Kind::Embedded;
  QSqlDatabase db = QSqlDatabase::addDatabase(embedded ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"),
                                              QString::fromStdString(connection_));
  if (embedded) {
    std::error_code ec;
    const std::filesystem::path file(source_.name);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    database_name_ = file.filename().string();
  }
  // QODBC makes "DSN=<name>" of a plain name.
  db.setDatabaseName(QString::fromStdString(source_.name));
  if (!db.open()) {
    const std::string text = ErrorText(db.lastError());
    return text.empty() ? korva::Arg(korva::Translated("Message", "Die Datenquelle \"%1\" kann nicht geöffnet werden."),
                                     source_.name)
                        : text;
  }
  if (!embedded) {
    const std::string dbms = OdbcInfo(db, SQL_DBMS_NAME);
    dialect_ = dbms.find("SQLite") != std::string::npos       ? Dialect::SQLite
               : dbms.find("PostgreSQL") != std::string::npos ? Dialect::PostgreSQL
                                                              : Dialect::Other;
    database_name_ = OdbcInfo(db, SQL_DATABASE_NAME);
    if (database_name_.empty()) database_name_ = source_.name;
    return {};
  }
  // The embedded default makes its table on first use, with an index for
  // the lookup.
  dialect_ = Dialect::SQLite;
  QStringList columns;
  for (const char* c : kColumns) columns << QStringLiteral("%1 VARCHAR(%2)").arg(QLatin1String(c)).arg(kColumnWidth);
  QSqlQuery create(db);
  if (!create.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(Table(), columns.join(QStringLiteral(", ")))) ||
      !create.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS RufzeichenIndex ON %1 (Rufzeichen)").arg(Table()))) {
    return ErrorText(create.lastError());
  }
  return {};
}

// The table must answer with its eight columns. Where it has no row
// address (a view, say) its records are known by their values.
bool CDaten::ProbeTable() {
  auto probe = [this](const QString& list, QSqlError* error) {
    QSqlQuery query = Query();
    if (query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(list, Table()))) return true;
    if (error != nullptr) *error = query.lastError();
    return false;
  };
  // SQLite answers a view's rowid with NULL rather than an error.
  if (dialect_ == Dialect::SQLite) {
    QSqlQuery type = Query();
    type.prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
    type.addBindValue(Table());
    if (type.exec() && type.next() && type.value(0).toString() == QStringLiteral("view")) dialect_ = Dialect::Other;
  }
  QSqlError error;
  if (probe(SelectList(), &error)) return true;
  if (dialect_ == Dialect::Other || !probe(ColumnList(), nullptr)) return Fail(error);
  dialect_ = Dialect::Other;
  return true;
}

bool CDaten::Fail(const QSqlError& error) {
  last_error_ = ErrorText(error);
  if (last_error_.empty()) {
    last_error_ = korva::Arg(korva::Translated("Message", "Die Datenquelle \"%1\" antwortet nicht."), source_.name);
  }
  broken_ = true;
  return false;
}

bool CDaten::Refuse(const char* message) {
  last_error_ = message;
  return false;
}

QString CDaten::KeyColumn() const {
  switch (dialect_) {
    case Dialect::SQLite:
      return QStringLiteral("rowid");
    case Dialect::PostgreSQL:
      return QStringLiteral("ctid");
    case Dialect::Other:
      break;
  }
  return {};
}

QString CDaten::KeyCondition() const {
  return dialect_ == Dialect::PostgreSQL ? QStringLiteral("ctid = CAST(? AS tid)") : KeyColumn() + " = ?";
}

QString CDaten::SelectList() const {
  const QString key = KeyColumn();
  return key.isEmpty() ? ColumnList() : key + ", " + ColumnList();
}

bool CDaten::NextScanRow(Row& row) {
  if (!scan_->next()) {
    if (scan_->lastError().isValid()) Fail(scan_->lastError());
    return false;
  }
  const int first = KeyColumn().isEmpty() ? 0 : 1;
  if (first == 1) row.key = scan_->value(0);
  row.values.clear();
  for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) row.values << scan_->value(first + i);
  return true;
}

void CDaten::MakeCurrent(std::unique_ptr<Row> row) {
  current_ = std::move(row);
  fields = current_ ? RecordOf(current_->values) : StationRecord{};
}

QSqlQuery CDaten::Query() const {
  QSqlQuery query(QSqlDatabase::database(QString::fromStdString(connection_), false));
  query.setForwardOnly(true);
  return query;
}

void CDaten::FetchLookahead() {
  auto row = std::make_unique<Row>();
  if (NextScanRow(*row)) {
    lookahead_ = std::move(row);
  } else {
    lookahead_.reset();
  }
}

bool CDaten::MoveFirst() {
  if (!EnsureOpen()) return false;
  MakeCurrent(nullptr);
  lookahead_.reset();
  scan_ = std::make_unique<QSqlQuery>(Query());
  const QString order = KeyColumn().isEmpty() ? QString() : " ORDER BY " + KeyColumn();
  if (!scan_->exec(QStringLiteral("SELECT %1 FROM %2%3").arg(SelectList(), Table(), order))) {
    return Fail(scan_->lastError());
  }
  FetchLookahead();
  return MoveNext();
}

bool CDaten::MoveNext() {
  if (!scan_ || !IsOpen()) return Refuse(kNoCurrentRecord);
  MakeCurrent(std::move(lookahead_));
  if (current_) FetchLookahead();
  return !broken_;
}

bool CDaten::IsEOF() const { return !current_; }

bool CDaten::IsLastRecord() const { return current_ && !lookahead_; }

CDaten::Find CDaten::FindCallSign(const std::string& callSign) {
  if (!EnsureOpen()) return Find::Failed;
  scan_.reset();
  lookahead_.reset();
  // The database narrows the rows down (its comparison may ignore case or
  // trailing blanks); the exact comparison is made here. A NULL call sign
  // counts as an empty one.
  QString where = QStringLiteral("Rufzeichen = ?");
  if (callSign.empty()) where += QStringLiteral(" OR Rufzeichen IS NULL");
  const QString order = KeyColumn().isEmpty() ? QString() : " ORDER BY " + KeyColumn();
  scan_ = std::make_unique<QSqlQuery>(Query());
  scan_->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4").arg(SelectList(), Table(), where, order));
  scan_->addBindValue(QString::fromStdString(callSign));
  if (!scan_->exec()) {
    Fail(scan_->lastError());
    return Find::Failed;
  }
  auto row = std::make_unique<Row>();
  while (NextScanRow(*row)) {
    if (RecordOf(row->values).callSign == callSign) {
      MakeCurrent(std::move(row));
      scan_.reset();
      return Find::Found;
    }
  }
  scan_.reset();
  MakeCurrent(nullptr);
  return broken_ ? Find::Failed : Find::NotFound;
}

void CDaten::AddNew() {
  mode_ = Mode::Adding;
  fields = StationRecord{};
}

bool CDaten::Edit() {
  if (!current_) return Refuse(kNoCurrentRecord);
  mode_ = Mode::Editing;
  return true;
}

bool CDaten::Update() {
  const Mode mode = mode_;
  mode_ = Mode::None;
  switch (mode) {
    case Mode::Adding:
      return Insert();
    case Mode::Editing:
      return UpdateCurrent();
    case Mode::None:
      break;
  }
  return Refuse(kNothingToWrite);
}

bool CDaten::Insert() {
  if (!EnsureOpen()) return false;
  scan_.reset();
  lookahead_.reset();
  auto row = std::make_unique<Row>();
  row->values = ValuesOf(fields);
  QSqlQuery insert = Query();
  insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)%3")
                     .arg(Table(), ColumnList(),
                          dialect_ == Dialect::PostgreSQL ? QStringLiteral(" RETURNING ctid") : QString()));
  for (const QVariant& value : row->values) insert.addBindValue(value);
  if (!insert.exec()) return Fail(insert.lastError());
  if (dialect_ == Dialect::PostgreSQL) {
    if (!insert.next()) return Fail(insert.lastError());
    row->key = insert.value(0);
  } else if (dialect_ == Dialect::SQLite) {
    QSqlQuery rowid = Query();
    if (!rowid.exec(QStringLiteral("SELECT last_insert_rowid()")) || !rowid.next()) return Fail(rowid.lastError());
    row->key = rowid.value(0);
  }
  current_ = std::move(row);
  return true;
}

// The condition that names the current record: its key, or its values.
QString CDaten::CurrentCondition(QVariantList& binds) const {
  if (!KeyColumn().isEmpty()) {
    binds << current_->key;
    return KeyCondition();
  }
  QStringList parts;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    const QVariant& value = current_->values[static_cast<int>(i)];
    if (value.isNull()) {
      parts << QStringLiteral("%1 IS NULL").arg(QLatin1String(kColumns[i]));
    } else {
      parts << QStringLiteral("%1 = ?").arg(QLatin1String(kColumns[i]));
      binds << value;
    }
  }
  return parts.join(QStringLiteral(" AND "));
}

bool CDaten::UpdateCurrent() {
  if (!current_) return Refuse(kNoCurrentRecord);
  if (!EnsureOpen()) return false;
  scan_.reset();
  lookahead_.reset();
  const QVariantList values = ValuesOf(fields);
  QStringList assignments;
  for (const char* c : kColumns) assignments << QStringLiteral("%1 = ?").arg(QLatin1String(c));
  QVariantList condition_binds;
  const QString where = CurrentCondition(condition_binds);
  QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(connection_), false);
  // Without a key the values may name more than this row. They are counted
  // first, so that twins are never touched: a data source without
  // transactions (or one that only pretends to have them) could not take
  // such a change back.
  const bool by_values = KeyColumn().isEmpty();
  const bool transaction = by_values && db.transaction();
  const auto fail = [&](const QSqlError& error) {
    if (transaction) db.rollback();
    return Fail(error);
  };
  if (by_values) {
    QSqlQuery count = Query();
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Table(), where));
    for (const QVariant& value : condition_binds) count.addBindValue(value);
    if (!count.exec() || !count.next()) return fail(count.lastError());
    const int matched = count.value(0).toInt();
    if (matched != 1) {
      if (transaction) db.rollback();
      return Refuse(matched == 0 ? kRecordGone : kRecordNotUnique);
    }
  }
  QSqlQuery update = Query();
  update.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3%4")
                     .arg(Table(), assignments.join(QStringLiteral(", ")), where,
                          dialect_ == Dialect::PostgreSQL ? QStringLiteral(" RETURNING ctid") : QString()));
  for (const QVariant& value : values) update.addBindValue(value);
  for (const QVariant& value : condition_binds) update.addBindValue(value);
  if (!update.exec()) return fail(update.lastError());
  int changed = 0;
  QVariant newKey = current_->key;
  if (dialect_ == Dialect::PostgreSQL) {
    // A changed row gets a new address.
    while (update.next()) {
      newKey = update.value(0);
      ++changed;
    }
  } else {
    changed = update.numRowsAffected();
    // A driver that cannot count answers -1, and a view changed by its
    // triggers counts nothing: the key, or the count before, names one row.
    // Only more than one is news.
    if (changed < 0 || (by_values && changed == 0)) changed = 1;
  }
  if (changed == 0) {
    if (transaction) db.rollback();
    return Refuse(kRecordGone);
  }
  if (changed > 1) {
    // Twins came in between the count and the change.
    if (transaction && db.rollback()) return Refuse(kRecordNotUnique);
    last_error_ = korva::Arg(korva::Translated("Message", kRecordNotUniqueChanged), std::to_string(changed));
    return false;
  }
  if (transaction && !db.commit()) return Fail(db.lastError());
  current_->key = newKey;
  current_->values = values;
  return true;
}

bool CDaten::Requery() {
  scan_.reset();
  lookahead_.reset();
  if (!current_) return true;
  if (!EnsureOpen()) return false;
  QVariantList binds;
  const QString where = CurrentCondition(binds);
  QSqlQuery select = Query();
  select.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(ColumnList(), Table(), where));
  for (const QVariant& value : binds) select.addBindValue(value);
  if (!select.exec()) return Fail(select.lastError());
  if (!select.next()) {
    if (select.lastError().isValid()) return Fail(select.lastError());
    MakeCurrent(nullptr);
    return true;
  }
  for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) current_->values[i] = select.value(i);
  fields = RecordOf(current_->values);
  return true;
}
