#include "server/database.h"

#include <string>

namespace server {

namespace {

// Each entry is one schema version. Plain SQL of types and clauses that PostgreSQL shares:
// TEXT and BIGINT columns, composite primary keys, ON CONFLICT upserts; no rowid tables,
// AUTOINCREMENT or SQLite-only functions. Times are UTC milliseconds.
const std::vector<std::string>& Migrations() {
  static const std::vector<std::string> migrations = {
      // 1: accounts, player data, statistics, currency, inventory, events, content.
      R"SQL(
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
)SQL",
  };
  return migrations;
}

}  // namespace

int SchemaVersion() { return static_cast<int>(Migrations().size()); }

Database::Database(std::filesystem::path path, int maxConnections)
    : path_(std::move(path)), maxConnections_(maxConnections < 1 ? 1 : maxConnections) {}

Database::~Database() = default;

Database::Lease::~Lease() {
  if (db_ && connection_) db_->Release(std::move(connection_));
}

Database::Lease Database::Acquire() {
  std::unique_lock lock(poolMutex_);
  for (;;) {
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    if (open_ < maxConnections_) {
      ++open_;
      lock.unlock();
      try {
        return Lease(*this, sql::Connection::Open(path_.string()));
      } catch (...) {
        lock.lock();
        --open_;
        throw;
      }
    }
    poolFree_.wait(lock);
  }
}

void Database::Release(std::unique_ptr<sql::Connection> connection) {
  connection->ClearWriteHook();
  std::lock_guard lock(poolMutex_);
  idle_.push_back(std::move(connection));
  poolFree_.notify_one();
}

int Database::CurrentSchemaVersion() {
  Lease lease = Acquire();
  auto versions = lease->Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  versions.Next();
  return static_cast<int>(versions.Int(0));
}

void Database::Migrate(int64_t nowMs) {
  Write([](sql::Connection& db) {
    db.ExecScript("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)");
  });
  const int current = CurrentSchemaVersion();
  const auto& migrations = Migrations();
  for (int version = current + 1; version <= static_cast<int>(migrations.size()); ++version) {
    Write([&](sql::Connection& db) {
      db.ExecScript(migrations[static_cast<size_t>(version - 1)]);
      db.Execute("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)", version, nowMs);
    });
  }
}

}  // namespace server
