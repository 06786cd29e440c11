#pragma once
// The service's database: a pool of SQLite connections over one file, one writer at a time in
// this process, and the versioned schema.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/sqlite.h"

namespace server {

// The version the code expects; Migrate brings a file up to it.
int SchemaVersion();

class Database {
 public:
  explicit Database(std::filesystem::path path, int maxConnections = 32);
  ~Database();

  // Opens the file (made, with its WAL and shared-memory files, readable by the owner only) and
  // applies the migrations it lacks, each in its own transaction.
  void Migrate(int64_t nowMs);
  // After Migrate.
  int CurrentSchemaVersion();

  class Lease {
   public:
    Lease(Database& db, std::unique_ptr<sql::Connection> connection) : db_(&db), connection_(std::move(connection)) {}
    Lease(Lease&&) = default;
    ~Lease();
    sql::Connection& operator*() const { return *connection_; }
    sql::Connection* operator->() const { return connection_.get(); }

   private:
    Database* db_;
    std::unique_ptr<sql::Connection> connection_;
  };
  Lease Acquire();

  // Writers of this process take this lock before BEGIN IMMEDIATE, so they queue here rather
  // than in SQLite's busy loop.
  std::mutex& writeMutex() { return writeMutex_; }

  // Runs f(connection) in one write transaction and commits.
  template <class F>
  auto Write(F&& f) {
    Lease lease = Acquire();
    std::lock_guard lock(writeMutex_);
    sql::Transaction transaction(*lease, sql::TransactionKind::Write);
    if constexpr (std::is_void_v<decltype(f(*lease))>) {
      f(*lease);
      transaction.Commit();
    } else {
      auto result = f(*lease);
      transaction.Commit();
      return result;
    }
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  friend class Lease;
  void MakeOwnerOnly() const;
  void Release(std::unique_ptr<sql::Connection> connection);

  std::filesystem::path path_;
  int maxConnections_;
  std::mutex poolMutex_;
  std::condition_variable poolFree_;
  std::vector<std::unique_ptr<sql::Connection>> idle_;
  int open_ = 0;
  std::mutex writeMutex_;
};

}  // namespace server
