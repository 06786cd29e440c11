#pragma once
// Leaderboards of the statistics: the players with a value in one version of a statistic (the
// current one unless an older is asked), by value from the highest, ties by backend id, positions
// from 0, at most 100 rows a page.

#include "server/context.h"

namespace server {

Json GetLeaderboard(Context& ctx, const Json& body);
// The window around the session's player, held at the top and the bottom of the board; a
// player without a value stands after everyone with one.
Json GetLeaderboardAroundPlayer(Context& ctx, const Json& body);
// The session's player and its friends, each with its value or 0.
Json GetFriendLeaderboard(Context& ctx, const Json& body);

}  // namespace server
