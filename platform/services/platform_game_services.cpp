#include "platform/services/platform_game_services.h"

#include <algorithm>

#include "platform/engine/device.h"

namespace engine::services {

PlatformGameServices& PlatformGameServices::Current() {
  Device& device = Device::Current();
  if (PlatformGameServices* services = device.Find<PlatformGameServices>()) return *services;
  return device.Set<PlatformGameServices>(std::make_shared<NoPlatformGameServices>());
}

std::optional<GameCenterProof> ScriptablePlatformGameServices::GameCenterIdentity(const std::string& playerId) {
  if (key.empty()) return std::nullopt;
  ++identitiesGiven;
  Device& device = Device::Current();
  std::string salt;
  for (int i = 0; i < 12; ++i) salt += static_cast<char>('a' + device.shuffleRandom().Range(0, 26));
  return SignGameCenterProof(playerId, bundleId, key, device.time().UtcNowMilliseconds(), salt);
}

void ScriptablePlatformGameServices::Connect() {
  if (!connectSucceeds) {
    state = "DISCONNECTED";
    if (gameCenter) {
      if (onGameCenterAuthenticated) onGameCenterAuthenticated(false);
    } else if (onPlayerDisconnected) {
      onPlayerDisconnected();
    }
    return;
  }
  state = "CONNECTED";
  if (onPlayerConnected) onPlayerConnected();
  if (gameCenter && onGameCenterAuthenticated) onGameCenterAuthenticated(true);
}

void ScriptablePlatformGameServices::Disconnect() {
  if (state != "CONNECTED") return;
  state = "DISCONNECTED";
  if (onPlayerDisconnected) onPlayerDisconnected();
}

std::string ScriptablePlatformGameServices::Token() const {
  const int64_t now = Device::Current().time().UtcNowMilliseconds();
  IdentityClaims claims;
  claims.provider = IdentityProvider::Google;
  claims.subject = playerId;
  claims.name = playerName;
  claims.issuedAtMs = now;
  claims.expiresAtMs = now + tokenLifetimeMs;
  return SignIdentityToken(claims, key);
}

void ScriptablePlatformGameServices::RequestToken() {
  ++tokenRequests;
  if (!IsConnected() || key.empty()) return;
  if (onTokenLoaded) onTokenLoaded(Token());
}

void ScriptablePlatformGameServices::LoadFriends() {
  ++friendRequests;
  if (onFriendsLoaded) onFriendsLoaded(IsConnected(), IsConnected() ? friendIds : std::vector<std::string>{});
}

void ScriptablePlatformGameServices::UnlockAchievement(const std::string& id) {
  if (!IsConnected()) return;
  if (std::find(unlockedAchievements.begin(), unlockedAchievements.end(), id) == unlockedAchievements.end())
    unlockedAchievements.push_back(id);
}

void ScriptablePlatformGameServices::LoadAchievements() {
  ++achievementListRequests;
  if (onAchievementsLoaded) onAchievementsLoaded(IsConnected(), IsConnected() ? achievementCount : 0);
}

}  // namespace engine::services
