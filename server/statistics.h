#pragma once
// Player statistics with versions. TotalCups and "TIE" start a new version each period of the
// season schedule (a month by default) and when the operator starts a season; a player's value
// belongs to one version, so a new version starts empty. Players read the current versions;
// leaderboards may read an older one.

#include <optional>
#include <string>
#include <vector>

#include "server/context.h"

namespace server {

// The statistics the game keeps, then "TIE".
const std::vector<std::string>& StatisticNames();

// Adds the definitions that are missing, each at version 0 from now. Existing ones are kept.
void EnsureStatisticDefinitions(sql::Connection& db, int64_t now);
// Starts new versions of the statistics with a reset interval whose current version began
// before the current period (day, week or month).
void RollSeasonVersions(Context& ctx);
// The reset interval of TotalCups and "TIE": "Day", "Week", "Month" or "Never".
void SetSeasonSchedule(sql::Connection& db, const std::string& schedule);
std::optional<int64_t> CurrentStatisticVersion(sql::Connection& db, const std::string& name);
// A new version of TotalCups and of "TIE" from now.
void StartNewSeason(sql::Connection& db, int64_t now);

// Adds to the player's value in the current version (grants of the server, not bounded).
int64_t AddToStatistic(sql::Connection& db, const std::string& player, const std::string& name, int64_t delta,
                       int64_t now, const std::string& source);
// Every statistic of the title at 0 in its current version, so that a new player's statistics
// exist; a missing value then only means that a new version began since the player's last write.
void StartStatisticsAtZero(sql::Connection& db, const std::string& player, int64_t now);
// name -> value of the current versions.
Json CurrentStatistics(sql::Connection& db, const std::string& player);

Json GetPlayerStatistics(Context& ctx, const Json& body);
Json UpdatePlayerStatistics(Context& ctx, const Json& body);
Json GetPlayerStatisticVersions(Context& ctx, const Json& body);

}  // namespace server
