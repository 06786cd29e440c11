/*
 * Accepts a token only when the grant found for the player names the same application; an
 * exception counts as a refusal.
 */
#include "server/relay/backend_tokens.h"

#include "server/realtime.h"

namespace server::relay {

bool BackendTokenChecker::Check(const std::string& appId, const std::string& playerId, const std::string& token) {
  try {
    const auto grant = CheckRealtimeToken(db_, playerId, token, clock_.UtcMilliseconds());
    return grant && grant->appId == appId;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace server::relay
