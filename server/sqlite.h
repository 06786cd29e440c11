#pragma once
// A thin layer over SQLite: connections with cached prepared statements, values bound by
// position only, and a hook after every statement that changes rows (used by fault injection).

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server::sql {

class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

struct Null {};

class Connection;

// A prepared statement in use; it is reset when the cursor goes.
class Cursor {
 public:
  Cursor(Connection& connection, sqlite3_stmt* statement) : connection_(&connection), statement_(statement) {}
  Cursor(Cursor&& other) noexcept : connection_(other.connection_), statement_(other.statement_) {
    other.statement_ = nullptr;
  }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;
  ~Cursor();

  // Steps to the next row; false when there is none.
  bool Next();
  int64_t Int(int column) const;
  std::string Text(int column) const;
  std::optional<int64_t> OptionalInt(int column) const;
  std::optional<std::string> OptionalText(int column) const;
  bool IsNull(int column) const;

 private:
  Connection* connection_;
  sqlite3_stmt* statement_;
};

class Connection {
 public:
  // Opens (creating) the file in WAL mode with synchronous=FULL and foreign keys on.
  static std::unique_ptr<Connection> Open(const std::string& path, int busyTimeoutMs = 5000);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Statements without parameters (schema, transaction control).
  void ExecScript(const std::string& sql);

  template <class... Args>
  Cursor Query(std::string_view sql, const Args&... args) {
    sqlite3_stmt* s = Prepare(sql);
    int index = 1;
    (Bind(s, index++, args), ...);
    return Cursor(*this, s);
  }

  // Runs a statement that changes rows; returns the number of rows changed.
  template <class... Args>
  int Execute(std::string_view sql, const Args&... args) {
    sqlite3_stmt* s = Prepare(sql);
    int index = 1;
    (Bind(s, index++, args), ...);
    return Run(s);
  }

  // Called after each statement run through Execute, with the number of such statements since
  // the hook was set.
  void SetWriteHook(std::function<void(int)> hook);
  void ClearWriteHook();

  sqlite3* raw() const { return db_; }
  [[noreturn]] void Fail(int code, std::string_view what) const;

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  sqlite3_stmt* Prepare(std::string_view sql);
  int Run(sqlite3_stmt* statement);

  static void Bind(sqlite3_stmt* s, int index, int64_t value);
  static void Bind(sqlite3_stmt* s, int index, int value) { Bind(s, index, static_cast<int64_t>(value)); }
  static void Bind(sqlite3_stmt* s, int index, std::string_view value);
  static void Bind(sqlite3_stmt* s, int index, const std::string& value) { Bind(s, index, std::string_view(value)); }
  static void Bind(sqlite3_stmt* s, int index, const char* value) { Bind(s, index, std::string_view(value)); }
  static void Bind(sqlite3_stmt* s, int index, Null);
  template <class T>
  static void Bind(sqlite3_stmt* s, int index, const std::optional<T>& value) {
    if (value) Bind(s, index, *value);
    else Bind(s, index, Null{});
  }

  sqlite3* db_;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
  std::function<void(int)> writeHook_;
  int writesSinceHook_ = 0;
};

enum class TransactionKind { Read, Write };

// BEGIN (deferred) or BEGIN IMMEDIATE; rolled back unless committed.
class Transaction {
 public:
  Transaction(Connection& connection, TransactionKind kind);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();
  void Rollback();

 private:
  Connection& connection_;
  bool open_ = true;
};

}  // namespace server::sql
