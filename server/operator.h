#pragma once
// Preparing a database and the operator's commands. Each command is one transaction.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "server/database.h"
#include "server/errors.h"
#include "server/seed.h"
#include "server/settings.h"

namespace server {

// Migrates the schema, makes the statistic definitions, and seeds the content from dataDir when
// it was never seeded (dataDir may be empty: nothing is seeded).
void PrepareDatabase(Database& db, int64_t now, const std::filesystem::path& dataDir, engine::Log& log);
// The keys of the settings before a server starts: the custom-id key that an older database
// holds moves into the settings file (so every account keeps signing in) and leaves the
// database; a key still missing is made. Without a file (empty path) the keys stay as they are
// and only live in this run's settings.
void SettleKeys(Database& db, Settings& settings, const std::filesystem::path& settingsFile, engine::Log& log);
// When TotalCups and "TIE" start their new versions (Settings::seasonSchedule).
void ApplySeasonSchedule(Database& db, const std::string& schedule);

// "seed": loads or replaces the content.
SeedReport OperatorSeed(Database& db, const std::filesystem::path& dataDir);
// "season": a new version of TotalCups and of "TIE".
void OperatorSeason(Database& db, int64_t now);
// "friends A B": makes the two players friends of each other. Throws std::runtime_error.
void OperatorFriends(Database& db, const std::string& a, const std::string& b, int64_t now);
// "grant PLAYER ITEM...": grants catalogue items (bundles with their contents); returns the
// instances. Throws std::runtime_error, granting nothing, when the player or an item is unknown.
Json OperatorGrant(Database& db, const std::string& player, const std::vector<std::string>& items, int64_t now);

// "redeem-add CODE REWARD [multi]": a promotional code whose reward is a figure or a ticket
// bundle of the catalogue, single-use unless "multi". Throws std::runtime_error.
void OperatorAddRedeemCode(Database& db, const std::string& code, int64_t reward, bool multiUse, int64_t now);

}  // namespace server
