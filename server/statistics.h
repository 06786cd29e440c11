#pragma once
// Player statistics with versions. TotalCups and "TIE" start a new version each month (and when
// the operator starts a season); a player's value belongs to one version, so a new version starts
// empty. Only the current version's values are read.

#include <string>
#include <vector>

#include "server/context.h"

namespace server {

// The statistics the game keeps, then "TIE".
const std::vector<std::string>& StatisticNames();

// Adds the definitions that are missing, each at version 0 from now. Existing ones are kept.
void EnsureStatisticDefinitions(sql::Connection& db, int64_t now);
// Starts new versions of the monthly statistics whose current version began before this month.
void RollMonthlyVersions(Context& ctx);
// A new version of TotalCups and of "TIE" from now.
void StartNewSeason(sql::Connection& db, int64_t now);

// Adds to the player's value in the current version (grants of the server, not bounded).
int64_t AddToStatistic(sql::Connection& db, const std::string& player, const std::string& name, int64_t delta,
                       int64_t now, const std::string& source);
// name -> value of the current versions.
Json CurrentStatistics(sql::Connection& db, const std::string& player);

Json GetPlayerStatistics(Context& ctx, const Json& body);
Json UpdatePlayerStatistics(Context& ctx, const Json& body);
Json GetPlayerStatisticVersions(Context& ctx, const Json& body);

}  // namespace server
