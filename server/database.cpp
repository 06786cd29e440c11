/*
 * Keeps the schema and a bounded pool of connections to the one database file. Migrate first
 * restricts the file's permissions, then reads the recorded schema version and applies the missing
 * entries of the list in order, recording each one. Acquire lends a connection as a Lease, whose
 * destructor hands it back through Release. The pool's mutex guards the idle list and the count of
 * open connections, and a thread that finds neither an idle connection nor room for a new one
 * waits until one is returned.
 */
#include "server/database.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <tuple>

namespace server {

namespace {

// One step of the schema. A step with only SQL leaves the function pointer null, and Migrate then
// skips it.
struct Migration {
  std::string sql;
  // Work that SQL alone would do only with functions PostgreSQL lacks; runs after the SQL, in
  // the same transaction.
  void (*after)(sql::Connection&) = nullptr;
};

// The byte sizes of the player data written before they were kept.
void FillDataSizes(sql::Connection& db) {
  // The rows are collected first and updated afterwards, so that the table is not changed while a
  // query is still reading it. The inner block ends the query before the first update.
  std::vector<std::tuple<std::string, std::string, int64_t>> sizes;
  {
    auto row = db.Query("SELECT player_id, data_key, value FROM user_data");
    // The size counts the bytes of the key and the value together: key "abc" with value "hello"
    // gives 8. Bytes are counted, not characters, so a UTF-8 letter may count for more than one.
    while (row.Next())
      sizes.emplace_back(row.Text(0), row.Text(1), static_cast<int64_t>(row.Text(1).size() + row.Text(2).size()));
  }
  for (const auto& [player, key, size] : sizes)
    db.Execute("UPDATE user_data SET size_bytes = ? WHERE player_id = ? AND data_key = ?", size, player, key);
}

// Each entry is one schema version. Plain SQL of types and clauses that PostgreSQL shares:
// TEXT and BIGINT columns, composite primary keys, ON CONFLICT upserts; no rowid tables,
// AUTOINCREMENT or SQLite-only functions. Times are UTC milliseconds.
const std::vector<Migration>& Migrations() {
  // The position in this list is the version: the first entry is 1 and the last is what
  // SchemaVersion reports. New steps go at the end. An entry that was already applied is never run
  // again, so an edit to it would reach new databases only, and one inserted in the middle would
  // shift the numbers that existing databases have recorded. Tables must come before those that
  // refer to them, and a step may build on earlier ones, as the second does when it adds
  // size_bytes to user_data.
  static const std::vector<Migration> migrations = {
      // 1: accounts, player data, statistics, currency, inventory, events, content.
      {R"SQL(
CREATE TABLE meta (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE players (
  player_id TEXT PRIMARY KEY,
  created_at BIGINT NOT NULL,
  first_login BIGINT NOT NULL,
  last_login BIGINT NOT NULL,
  display_name TEXT,
  origination TEXT NOT NULL,
  data_version BIGINT NOT NULL
);
CREATE TABLE identities (
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players (player_id),
  shown_name TEXT NOT NULL,
  linked_at BIGINT NOT NULL,
  PRIMARY KEY (provider, subject)
);
CREATE UNIQUE INDEX identities_by_player ON identities (player_id, provider);
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players (player_id),
  created_at BIGINT NOT NULL,
  last_used BIGINT NOT NULL
);
CREATE INDEX sessions_by_player ON sessions (player_id);
CREATE TABLE user_data (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  data_key TEXT NOT NULL,
  value TEXT NOT NULL,
  permission TEXT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, data_key)
);
CREATE TABLE mailbox_records (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  mailbox TEXT NOT NULL,
  seq BIGINT NOT NULL,
  record TEXT NOT NULL,
  added_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, mailbox, seq)
);
CREATE TABLE mailbox_deliveries (
  ticket_hash TEXT NOT NULL REFERENCES sessions (ticket_hash) ON DELETE CASCADE,
  mailbox TEXT NOT NULL,
  last_seq BIGINT NOT NULL,
  PRIMARY KEY (ticket_hash, mailbox)
);
CREATE TABLE statistic_definitions (
  name TEXT PRIMARY KEY,
  reset_interval TEXT NOT NULL,
  current_version BIGINT NOT NULL
);
CREATE TABLE statistic_versions (
  name TEXT NOT NULL REFERENCES statistic_definitions (name),
  version BIGINT NOT NULL,
  scheduled_activation BIGINT,
  activated_at BIGINT NOT NULL,
  scheduled_deactivation BIGINT,
  deactivated_at BIGINT,
  PRIMARY KEY (name, version)
);
CREATE TABLE statistic_values (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  name TEXT NOT NULL REFERENCES statistic_definitions (name),
  version BIGINT NOT NULL,
  value BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, name, version)
);
CREATE TABLE statistic_updates (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  seq BIGINT NOT NULL,
  name TEXT NOT NULL,
  version BIGINT NOT NULL,
  previous BIGINT NOT NULL,
  requested BIGINT NOT NULL,
  stored BIGINT NOT NULL,
  source TEXT NOT NULL,
  changed_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, seq)
);
CREATE TABLE currency_balances (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  currency TEXT NOT NULL,
  balance BIGINT NOT NULL,
  PRIMARY KEY (player_id, currency)
);
CREATE TABLE currency_ledger (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  seq BIGINT NOT NULL,
  currency TEXT NOT NULL,
  amount BIGINT NOT NULL,
  balance BIGINT NOT NULL,
  reason TEXT NOT NULL,
  changed_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, seq)
);
CREATE TABLE inventory_items (
  item_instance_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players (player_id),
  seq BIGINT NOT NULL,
  item_id TEXT NOT NULL,
  item_class TEXT NOT NULL,
  catalog_version TEXT NOT NULL,
  display_name TEXT NOT NULL,
  bundle_parent TEXT,
  annotation TEXT NOT NULL,
  granted_at BIGINT NOT NULL
);
CREATE UNIQUE INDEX inventory_by_player ON inventory_items (player_id, seq);
CREATE TABLE item_grants (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  source TEXT NOT NULL,
  item_id TEXT NOT NULL,
  granted_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, source, item_id)
);
CREATE TABLE daily_bonus (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  bonus_day TEXT NOT NULL,
  cups BIGINT NOT NULL,
  tickets BIGINT NOT NULL,
  granted_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, bonus_day)
);
CREATE TABLE player_events (
  event_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players (player_id),
  event_name TEXT NOT NULL,
  client_timestamp TEXT NOT NULL,
  received_at BIGINT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL
);
CREATE INDEX player_events_by_player ON player_events (player_id, received_at);
CREATE TABLE push_registrations (
  player_id TEXT PRIMARY KEY REFERENCES players (player_id),
  platform TEXT NOT NULL,
  device_token TEXT NOT NULL,
  registered_at BIGINT NOT NULL
);
CREATE TABLE friendships (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  friend_id TEXT NOT NULL REFERENCES players (player_id),
  created_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, friend_id)
);
CREATE TABLE title_data (
  data_key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE title_news (
  news_id TEXT PRIMARY KEY,
  published_at BIGINT NOT NULL,
  title TEXT NOT NULL,
  body TEXT NOT NULL
);
CREATE TABLE catalog_items (
  catalog_version TEXT NOT NULL,
  item_id TEXT NOT NULL,
  item_class TEXT NOT NULL,
  display_name TEXT NOT NULL,
  bundled_items TEXT NOT NULL,
  item_json TEXT NOT NULL,
  PRIMARY KEY (catalog_version, item_id)
);
CREATE TABLE figures (
  figure_id BIGINT PRIMARY KEY,
  quality BIGINT NOT NULL
);
)SQL"},
      // 2: sizes of player data, leaderboard order, invitations, the market and its trades,
      // purchases, realtime tokens, the pools of bundles.
      {R"SQL(
ALTER TABLE user_data ADD COLUMN size_bytes BIGINT NOT NULL DEFAULT 0;
CREATE INDEX statistic_values_by_rank ON statistic_values (name, version, value DESC, player_id);
CREATE INDEX friendships_by_friend ON friendships (friend_id);
CREATE TABLE invitations (
  inviter_id TEXT NOT NULL REFERENCES players (player_id),
  invitee_id TEXT NOT NULL REFERENCES players (player_id),
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL,
  PRIMARY KEY (inviter_id, invitee_id)
);
CREATE INDEX invitations_by_invitee ON invitations (invitee_id);
CREATE TABLE market_entries (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  kind BIGINT NOT NULL,
  figure_id BIGINT NOT NULL,
  quality BIGINT NOT NULL,
  seq BIGINT NOT NULL,
  item_instance_id TEXT REFERENCES inventory_items (item_instance_id),
  created_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, kind, figure_id)
);
CREATE UNIQUE INDEX market_entries_by_seq ON market_entries (seq);
CREATE UNIQUE INDEX market_entries_by_instance ON market_entries (item_instance_id);
CREATE INDEX market_entries_by_figure ON market_entries (kind, figure_id, seq);
CREATE INDEX market_entries_by_quality ON market_entries (kind, quality, seq);
CREATE TABLE market_trades (
  seq BIGINT PRIMARY KEY,
  traded_at BIGINT NOT NULL,
  player_id TEXT NOT NULL,
  player_kind BIGINT NOT NULL,
  player_gives BIGINT NOT NULL,
  player_instance TEXT NOT NULL,
  other_id TEXT NOT NULL,
  other_gives BIGINT NOT NULL,
  other_instance TEXT NOT NULL
);
CREATE INDEX market_trades_by_player ON market_trades (player_id);
CREATE INDEX market_trades_by_other ON market_trades (other_id);
CREATE TABLE used_receipts (
  store TEXT NOT NULL,
  transaction_id TEXT NOT NULL,
  used_at BIGINT NOT NULL,
  PRIMARY KEY (store, transaction_id)
);
CREATE TABLE purchases (
  order_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players (player_id),
  store TEXT NOT NULL,
  transaction_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  currency_code TEXT NOT NULL,
  stated_price BIGINT NOT NULL,
  purchased_at BIGINT NOT NULL,
  validated_at BIGINT NOT NULL,
  items TEXT NOT NULL
);
CREATE INDEX purchases_by_player ON purchases (player_id);
CREATE TABLE realtime_tokens (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  app_id TEXT NOT NULL,
  token_hash TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, app_id)
);
CREATE TABLE bundle_pools (
  catalog_version TEXT NOT NULL,
  bundle_id TEXT NOT NULL,
  item_id TEXT NOT NULL,
  PRIMARY KEY (catalog_version, bundle_id, item_id)
);
)SQL",
       &FillDataSizes},
      // 3: the store's items and their prices, in the store's order.
      {R"SQL(
CREATE TABLE store_items (
  catalog_version TEXT NOT NULL,
  store_id TEXT NOT NULL,
  position BIGINT NOT NULL,
  item_id TEXT NOT NULL,
  prices TEXT NOT NULL,
  PRIMARY KEY (catalog_version, store_id, item_id)
);
)SQL"},
      // 4: orders paid with the virtual currency: started, paid (items granted), confirmed.
      {R"SQL(
CREATE TABLE orders (
  order_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players (player_id),
  items TEXT NOT NULL,
  currency TEXT,
  price BIGINT,
  status TEXT NOT NULL,
  started_at BIGINT NOT NULL,
  paid_at BIGINT,
  granted TEXT
);
CREATE INDEX orders_by_player ON orders (player_id);
)SQL"},
      // 5: promotional codes (SHA-256 of the code) and their uses, kept after an account goes.
      {R"SQL(
CREATE TABLE redeem_codes (
  code_hash TEXT PRIMARY KEY,
  code_tail TEXT NOT NULL,
  reward BIGINT NOT NULL,
  multi_use BIGINT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE TABLE redeem_uses (
  code_hash TEXT NOT NULL REFERENCES redeem_codes (code_hash),
  player_id TEXT NOT NULL,
  used_at BIGINT NOT NULL,
  granted TEXT NOT NULL,
  PRIMARY KEY (code_hash, player_id)
);
)SQL"},
  };
  return migrations;
}

}  // namespace

// Creates the file if it does not exist yet, so that it is private from its first moment. Call
// this before the process has connections to the file: closing any descriptor of a file drops the
// POSIX locks the process holds on it, and SQLite relies on those.
void Database::MakeOwnerOnly() const {
  // SQLite makes the WAL and shared-memory files with the permissions of the database file.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Only the creation was wanted, so the descriptor is closed at once. A failure is not reported
  // here; opening the database would then bring it up.
  if (fd >= 0) ::close(fd);
  // The mode given to open counts only for a new file, so files that are already there are set to
  // owner read and write here. The empty suffix is the database file itself, and the side files
  // may be absent.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::filesystem::path file = path_.string() + suffix;
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored))
      std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::replace, ignored);
  }
}

// The version this program brings a database to, which is the number of entries: 5 with the list
// above. CurrentSchemaVersion tells what the file has reached.
int SchemaVersion() { return static_cast<int>(Migrations().size()); }

// Opens nothing yet; connections are made when Acquire first needs them. A limit below 1 is raised
// to 1, since with 0 Acquire could neither open a connection nor ever be handed one.
Database::Database(std::filesystem::path path, int maxConnections)
    : path_(std::move(path)), maxConnections_(maxConnections < 1 ? 1 : maxConnections) {}

Database::~Database() = default;

Database::Lease::~Lease() {
  // A lease that has no connection gives nothing back. The Lease keeps a pointer to its Database,
  // so it must end before the Database does.
  if (db_ && connection_) db_->Release(std::move(connection_));
}

// Tries an idle connection first, then a new one while the limit allows it, and otherwise waits. A
// thread that already holds a lease and asks for another can wait on itself when the limit is
// reached.
Database::Lease Database::Acquire() {
  std::unique_lock lock(poolMutex_);
  for (;;) {
    if (!idle_.empty()) {
      // Taken from the back, where Release puts them, so the connection used last is used again
      // first.
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    if (open_ < maxConnections_) {
      // Counted before the lock is dropped, so that other threads see the place as taken. With a
      // limit of 2 and one connection open, a second caller arriving during the opening finds
      // open_ at 2 and waits.
      ++open_;
      // Opening a file can be slow, so it happens without the lock, and other threads can go on
      // taking and returning connections meanwhile.
      lock.unlock();
      try {
        return Lease(*this, sql::Connection::Open(path_.string()));
      } catch (...) {
        // The place is given up again under the lock before the error goes on to the caller.
        // Without this, each failed opening would shrink the pool for good.
        lock.lock();
        --open_;
        throw;
      }
    }
    // Waiting lets go of the mutex. The loop then checks again from the top, because a wakeup may
    // be spurious or another thread may have taken the connection first.
    poolFree_.wait(lock);
  }
}

void Database::Release(std::unique_ptr<sql::Connection> connection) {
  // The hook belongs to one request. Left in place, it would fire during the next request that
  // gets this connection. It is cleared before the connection becomes visible to others.
  connection->ClearWriteHook();
  std::lock_guard lock(poolMutex_);
  // The connection stays open, so open_ does not change. One connection came back, so one waiting
  // thread is woken.
  idle_.push_back(std::move(connection));
  poolFree_.notify_one();
}

// Gives 0 when no step has been recorded. The table itself must exist, which Migrate sees to
// first. It borrows a connection of its own, so the caller should not be holding the last one.
int Database::CurrentSchemaVersion() {
  Lease lease = Acquire();
  auto versions = lease->Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  // An aggregate without GROUP BY always yields exactly one row, so the result of Next needs no
  // check.
  versions.Next();
  return static_cast<int>(versions.Int(0));
}

void Database::Migrate(int64_t nowMs) {
  MakeOwnerOnly();
  Write([](sql::Connection& db) {
    // Made outside the numbered steps, because their numbers are recorded in it. IF NOT EXISTS
    // lets this run at each start.
    db.ExecScript("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)");
  });
  const int current = CurrentSchemaVersion();
  const auto& migrations = Migrations();
  // A file at version 2 with five entries in the list gets 3, 4 and 5 in turn; one at version 5 or
  // later gets nothing.
  for (int version = current + 1; version <= static_cast<int>(migrations.size()); ++version) {
    // Each step has its own Write, so when one fails the earlier ones stay recorded, and the next
    // call goes on from the one that failed.
    Write([&](sql::Connection& db) {
      // Versions count from 1 and the list from 0.
      const Migration& migration = migrations[static_cast<size_t>(version - 1)];
      db.ExecScript(migration.sql);
      // Runs after the SQL because it may need what that has just added: FillDataSizes writes to
      // the size_bytes column made by the same step.
      if (migration.after) migration.after(db);
      // Recorded in the same Write as the change itself, so that a version is never noted without
      // its tables, nor the tables kept without the note, which would make the next start create
      // them again and fail.
      db.Execute("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)", version, nowMs);
    });
  }
}

}  // namespace server
