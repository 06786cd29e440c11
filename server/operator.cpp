/*
 * Brings a database and its settings into the state a server starts from, and carries out the
 * operator's commands. After the migration, work on the database goes through Database::Write, so
 * an exception thrown inside a lambda leaves nothing of that transaction behind. PrepareDatabase
 * belongs before the rest, which relies on the migrated schema.
 */
#include "server/operator.h"

#include <stdexcept>

#include "server/accounts.h"
#include "server/crypto.h"
#include "server/inventory.h"
#include "server/redeem.h"
#include "server/statistics.h"

namespace server {

void PrepareDatabase(Database& db, int64_t now, const std::filesystem::path& dataDir, engine::Log& log) {
  db.Migrate(now);
  db.Write([&](sql::Connection& c) {
    EnsureStatisticDefinitions(c, now);
    if (!dataDir.empty() && !ContentSeeded(c)) {
      const SeedReport report = SeedContent(c, dataDir);
      // The mark is set only if the folder exists, so a start with a missing folder tries again
      // next time, while one that found it is not repeated.
      if (std::filesystem::is_directory(dataDir)) {
        MarkContentSeeded(c);
        log.Info("seeded from " + dataDir.string() + ": " + report.Describe());
      } else {
        log.Warning("no data folder " + dataDir.string() + "; its content is seeded once it exists");
      }
    }
  });
}

void SettleKeys(Database& db, Settings& settings, const std::filesystem::path& settingsFile, engine::Log& log) {
  const bool persist = !settingsFile.empty();
  nlohmann::json made = nlohmann::json::object();
  const auto stored = db.Write([](sql::Connection& c) { return StoredCustomIdKey(c); });
  if (stored) {
    // The database's key wins even over a differing one in the settings, since accounts made with
    // it could not sign in otherwise.
    if (!settings.customIdKey.empty() && settings.customIdKey != *stored)
      log.Warning("accounts: the database's custom-id key replaces the one of the settings");
    settings.customIdKey = *stored;
    made["customIdKey"] = *stored;
  } else if (settings.customIdKey.empty()) {
    settings.customIdKey = RandomHex(32);
    made["customIdKey"] = settings.customIdKey;
  }
  if (settings.storeReceiptKey.empty()) {
    settings.storeReceiptKey = RandomHex(32);
    made["storeReceiptKey"] = settings.storeReceiptKey;
  }
  // Without a file the stored key serves this run but stays in the database, as the return comes
  // before ForgetStoredCustomIdKey. made is empty when the settings already had both keys and the
  // database held none.
  if (!persist || made.empty()) return;
  // The file holds the key before the database lets it go.
  UpdateSettingsFile(settingsFile, made);
  // If the run stops before this step, both places hold the key and the next start repeats the
  // move with the same value.
  if (stored) {
    db.Write([](sql::Connection& c) { ForgetStoredCustomIdKey(c); });
    log.Info("accounts: the custom-id key moved from the database to the settings file");
  }
}

void ApplySeasonSchedule(Database& db, const std::string& schedule) {
  db.Write([&](sql::Connection& c) { SetSeasonSchedule(c, schedule); });
}

SeedReport OperatorSeed(Database& db, const std::filesystem::path& dataDir) {
  return db.Write([&](sql::Connection& c) {
    const SeedReport report = SeedContent(c, dataDir);
    // After this mark PrepareDatabase leaves the content alone, so a later start does not load its
    // folder over it.
    MarkContentSeeded(c);
    return report;
  });
}

void OperatorSeason(Database& db, int64_t now) {
  db.Write([&](sql::Connection& c) { StartNewSeason(c, now); });
}

void OperatorFriends(Database& db, const std::string& a, const std::string& b, int64_t now) {
  if (a == b) throw std::runtime_error("a player cannot be a friend of itself");
  db.Write([&](sql::Connection& c) {
    for (const auto& player : {a, b})
      if (!PlayerExists(c, player)) throw std::runtime_error("no player " + player);
    // A friendship is two rows, one in each direction. An existing row keeps its first created_at,
    // so the command can be repeated and also completes a pair that has only one direction.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}})
      c.Execute(
          "INSERT INTO friendships (player_id, friend_id, created_at) VALUES (?, ?, ?) "
          "ON CONFLICT (player_id, friend_id) DO NOTHING",
          from, to, now);
  });
}

Json OperatorGrant(Database& db, const std::string& player, const std::vector<std::string>& items, int64_t now) {
  if (items.empty()) throw std::runtime_error("name at least one item");
  return db.Write([&](sql::Connection& c) {
    if (!PlayerExists(c, player)) throw std::runtime_error("no player " + player);
    Json granted = Json::array();
    // An id named twice is granted twice. An unknown id after good ones throws out of the lambda,
    // which undoes the grants already made in it.
    for (const auto& id : items) {
      const auto item = FindCatalogItem(c, id);
      if (!item) throw std::runtime_error("no catalogue item " + id);
      for (auto& instance : GrantCatalogItem(c, player, *item, now, "granted by the operator"))
        granted.push_back(std::move(instance));
    }
    return granted;
  });
}

void OperatorAddRedeemCode(Database& db, const std::string& code, int64_t reward, bool multiUse, int64_t now) {
  db.Write([&](sql::Connection& c) { AddRedeemCode(c, code, reward, multiUse, now); });
}

}  // namespace server
