#include "server/operator.h"

#include <stdexcept>

#include "server/accounts.h"
#include "server/inventory.h"
#include "server/statistics.h"

namespace server {

void PrepareDatabase(Database& db, int64_t now, const std::filesystem::path& dataDir, engine::Log& log) {
  db.Migrate(now);
  db.Write([&](sql::Connection& c) {
    EnsureCustomIdKey(c);
    EnsureStatisticDefinitions(c, now);
    if (!dataDir.empty() && !ContentSeeded(c)) {
      const SeedReport report = SeedContent(c, dataDir);
      if (std::filesystem::is_directory(dataDir)) {
        MarkContentSeeded(c);
        log.Info("seeded from " + dataDir.string() + ": " + report.Describe());
      } else {
        log.Warning("no data folder " + dataDir.string() + "; its content is seeded once it exists");
      }
    }
  });
}

SeedReport OperatorSeed(Database& db, const std::filesystem::path& dataDir) {
  return db.Write([&](sql::Connection& c) {
    const SeedReport report = SeedContent(c, dataDir);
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
    for (const auto& id : items) {
      const auto item = FindCatalogItem(c, id);
      if (!item) throw std::runtime_error("no catalogue item " + id);
      for (auto& instance : GrantCatalogItem(c, player, *item, now, "granted by the operator"))
        granted.push_back(std::move(instance));
    }
    return granted;
  });
}

}  // namespace server
