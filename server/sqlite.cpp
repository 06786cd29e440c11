/*
 * Runs SQL on one SQLite connection and keeps its prepared statements for reuse. Query binds the
 * values and returns a Cursor that steps on demand, while Execute goes through Run, which steps to
 * the end at once. Both take the statement from the cache in Prepare, so a cursor must be gone
 * before the same SQL text is used again and before its connection closes.
 */
#include "server/sqlite.h"

namespace server::sql {

Cursor::~Cursor() {
  // A moved-from cursor holds null and leaves the statement to its new owner. The reset also ends
  // the read that a half-stepped query keeps open.
  if (statement_) {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
}

bool Cursor::Next() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  connection_->Fail(rc, "step");
}

int64_t Cursor::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Cursor::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (!text) return {};
  // The byte count is asked for after the text, so it fits the UTF-8 form, and zero bytes inside
  // the value are kept.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Cursor::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::optional<int64_t> Cursor::OptionalInt(int column) const {
  if (IsNull(column)) return std::nullopt;
  return Int(column);
}

std::optional<std::string> Cursor::OptionalText(int column) const {
  if (IsNull(column)) return std::nullopt;
  return Text(column);
}

std::unique_ptr<Connection> Connection::Open(const std::string& path, int busyTimeoutMs) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw Error(rc, "cannot open the database: " + message);
  }
  std::unique_ptr<Connection> connection(new Connection(db));
  sqlite3_busy_timeout(db, busyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  connection->ExecScript("PRAGMA journal_mode=WAL");
  connection->ExecScript("PRAGMA synchronous=FULL");
  connection->ExecScript("PRAGMA foreign_keys=ON");
  return connection;
}

Connection::~Connection() {
  // sqlite3_close refuses while statements remain, so they go first.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void Connection::Fail(int code, std::string_view what) const {
  throw Error(code, std::string(what) + ": " + sqlite3_errmsg(db_));
}

void Connection::ExecScript(const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw Error(rc, text);
  }
}

sqlite3_stmt* Connection::Prepare(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement, nullptr);
  if (rc != SQLITE_OK) Fail(rc, "prepare");
  statements_.emplace(std::string(sql), statement);
  return statement;
}

int Connection::Run(sqlite3_stmt* statement) {
  Cursor cursor(*this, statement);
  while (cursor.Next()) {
  }
  const int changed = sqlite3_changes(db_);
  // The first call after SetWriteHook gets 1; without a hook nothing is counted.
  if (writeHook_) writeHook_(++writesSinceHook_);
  return changed;
}

void Connection::SetWriteHook(std::function<void(int)> hook) {
  writeHook_ = std::move(hook);
  writesSinceHook_ = 0;
}

void Connection::ClearWriteHook() {
  writeHook_ = nullptr;
  writesSinceHook_ = 0;
}

void Connection::Bind(sqlite3_stmt* s, int index, int64_t value) { sqlite3_bind_int64(s, index, value); }

void Connection::Bind(sqlite3_stmt* s, int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, because a cursor may be stepped after the
  // argument is gone.
  sqlite3_bind_text(s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void Connection::Bind(sqlite3_stmt* s, int index, Null) { sqlite3_bind_null(s, index); }

Transaction::Transaction(Connection& connection, TransactionKind kind) : connection_(connection) {
  // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not midway.
  connection_.ExecScript(kind == TransactionKind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  if (open_) {
    try {
      connection_.ExecScript("ROLLBACK");
    } catch (...) {
    }
  }
}

void Transaction::Commit() {
  connection_.ExecScript("COMMIT");
  // Reached only when COMMIT worked; after a failure the destructor still rolls back.
  open_ = false;
}

void Transaction::Rollback() {
  if (!open_) return;
  // Cleared first, so the destructor does not repeat a ROLLBACK that threw.
  open_ = false;
  connection_.ExecScript("ROLLBACK");
}

}  // namespace server::sql
