#pragma once
// Preparing a database and the operator's commands. Each command is one transaction.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "server/database.h"
#include "server/errors.h"
#include "server/seed.h"

namespace server {

// Migrates the schema, makes the custom-id key and the statistic definitions, and seeds the
// content from dataDir when it was never seeded (dataDir may be empty: nothing is seeded).
void PrepareDatabase(Database& db, int64_t now, const std::filesystem::path& dataDir, engine::Log& log);

// "seed": loads or replaces the content.
SeedReport OperatorSeed(Database& db, const std::filesystem::path& dataDir);
// "season": a new version of TotalCups and of "TIE".
void OperatorSeason(Database& db, int64_t now);
// "friends A B": makes the two players friends of each other. Throws std::runtime_error.
void OperatorFriends(Database& db, const std::string& a, const std::string& b, int64_t now);
// "grant PLAYER ITEM...": grants catalogue items (bundles with their contents); returns the
// instances. Throws std::runtime_error, granting nothing, when the player or an item is unknown.
Json OperatorGrant(Database& db, const std::string& player, const std::vector<std::string>& items, int64_t now);

}  // namespace server
