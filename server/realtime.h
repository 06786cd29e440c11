#pragma once
// Tokens of the realtime relay. A signed-in player asks for one for a realtime application id;
// the server keeps its SHA-256 with the player, the id and an expiry (Settings::
// realtimeTokenSeconds), one per player and id, and the relay checks the pair the client
// presents.

#include <optional>
#include <string>

#include "server/context.h"
#include "server/database.h"

namespace server {

// PhotonApplicationId -> {"PhotonCustomAuthenticationToken"}.
Json GetPhotonAuthenticationToken(Context& ctx, const Json& body);

struct RealtimeGrant {
  std::string appId;
  int64_t expiresAt = 0;  // UTC ms
};

// The grant of a token that the player holds and that has not expired at nowMs; none otherwise.
std::optional<RealtimeGrant> CheckRealtimeToken(sql::Connection& db, const std::string& player,
                                                const std::string& token, int64_t nowMs);
// The same in a read transaction of its own, for the relay.
std::optional<RealtimeGrant> CheckRealtimeToken(Database& db, const std::string& player, const std::string& token,
                                                int64_t nowMs);

}  // namespace server
