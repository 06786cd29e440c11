#pragma once
// The relay's check of realtime tokens against the backend's database, in the same process.

#include "platform/engine/time.h"
#include "server/database.h"
#include "server/relay/relay_core.h"

namespace server::relay {

class BackendTokenChecker : public TokenChecker {
 public:
  BackendTokenChecker(Database& db, const engine::ClockSource& clock) : db_(db), clock_(clock) {}
  bool Check(const std::string& appId, const std::string& playerId, const std::string& token) override;

 private:
  Database& db_;
  const engine::ClockSource& clock_;
};

}  // namespace server::relay
