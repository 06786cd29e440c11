#pragma once
// The platform game service as the backend sign-in sees it: the signed identity of a Game Center
// player, which goes with the player id of a Game Center sign-in or link. The desktop has no
// platform game service: it vouches for nobody. The scriptable double signs identities with a
// key and a bundle id, as the local backend checks them.

#include <optional>
#include <string>

#include "platform/services/identity_token.h"

namespace engine::services {

class PlatformGameServices {
 public:
  virtual ~PlatformGameServices() = default;
  // The signed identity of that Game Center player; none when the service cannot give one.
  virtual std::optional<GameCenterProof> GameCenterIdentity(const std::string& playerId) = 0;
  // The signed-in platform player's name; empty when there is none.
  virtual std::string PlayerName() const = 0;

  // The device's service, made on first use (set another with Device::Set<PlatformGameServices>).
  static PlatformGameServices& Current();
};

// The desktop: not connected.
class NoPlatformGameServices : public PlatformGameServices {
 public:
  std::optional<GameCenterProof> GameCenterIdentity(const std::string&) override { return std::nullopt; }
  std::string PlayerName() const override { return {}; }
};

// Test double: signs with `key` for `bundleId` at the device's UTC time; an empty key vouches
// for nobody.
class ScriptablePlatformGameServices : public PlatformGameServices {
 public:
  std::string key;
  std::string bundleId = "local.hockey";
  std::string playerName;
  int identitiesGiven = 0;
  std::optional<GameCenterProof> GameCenterIdentity(const std::string& playerId) override;
  std::string PlayerName() const override { return playerName; }
};

}  // namespace engine::services
