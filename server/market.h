#pragma once
// The trading market. An entry is a player's offer or wish of one figure, with the figure's
// quality class from the server's figure table and its place in line. An offer holds in escrow
// the instance it offers: the instance stays in the player's inventory, marked by the entry, and
// cannot be offered again, traded twice or taken away while it is.
//
// "MatchingTrade" trades at once with the player longest in line whose entries fit (for an offer
// of A: a wish of A and an offer of a figure of A's class that the caller wishes; for a wish of A:
// an offer of A and a wish of a figure of A's class that the caller offers), else lists the entry.
// A trade moves both instances (ids kept), removes the entries it used, rewrites both players'
// "TradingOffers" and "TradingWishes", logs the trade and tells the other player through its
// "AcceptedTrades" mailbox, all in the request's transaction.

#include <string>

#include "server/functions.h"

namespace server {

inline constexpr int64_t kOfferKind = 0;
inline constexpr int64_t kWishKind = 1;

// {"data": {"Market": "Market<Id>", "Kind", "Id", "figureClass"}} -> {"result": "FOUND", "id",
// "otherId", "kind"} or {"result": "LISTED"}; "figureClass" is not read.
Json MatchingTrade(Context& ctx, const Json& argument, ScriptLog& log);
// {"data": {"Kind", "Id", "figureClass"}} -> {"result": "REMOVED"} when one of the caller's
// entries went, no result when there was none.
Json RemoveTradeFromMarket(Context& ctx, const Json& argument, ScriptLog& log);

// Whether the instance is held in escrow by a market entry.
bool InEscrow(sql::Connection& db, const std::string& itemInstanceId);
// Removes the player's entries (their instances leave escrow).
void RemoveMarketEntries(sql::Connection& db, const std::string& player);

}  // namespace server
