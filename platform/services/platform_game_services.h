#pragma once
// The platform game service (the phone's games service) as the game sees it: its connection and
// player, the reports of a player connecting or leaving, the sign-in token, the friends list, and
// the signed identity of a Game Center player for a sign-in or link. The desktop has no platform
// game service: it is never connected and vouches for nobody. The scriptable stand-in has a
// configurable player, name and friends, and signs its tokens with a key, as the local backend
// checks them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/identity_token.h"

namespace engine::services {

class PlatformGameServices {
 public:
  virtual ~PlatformGameServices() = default;
  // The signed identity of that Game Center player; none when the service cannot give one.
  virtual std::optional<GameCenterProof> GameCenterIdentity(const std::string& playerId) = 0;
  // The signed-in platform player's name; empty when there is none.
  virtual std::string PlayerName() const = 0;
  // The signed-in platform player's id; empty when there is none.
  virtual std::string PlayerId() const { return {}; }

  // "UNDEFINED", "CONNECTING", "CONNECTED" or "DISCONNECTED".
  virtual std::string ConnectionState() const { return "DISCONNECTED"; }
  bool IsConnected() const { return ConnectionState() == "CONNECTED"; }
  // Asks the service to sign the player in; the outcome comes through the reports below.
  virtual void Connect() {}
  virtual void Disconnect() {}
  // Asks for the sign-in token (the Google sign-in); it comes through onTokenLoaded.
  virtual void RequestToken() {}
  // Asks for the friends list; it comes through onFriendsLoaded.
  virtual void LoadFriends() {
    if (onFriendsLoaded) onFriendsLoaded(false, {});
  }

  // Unlocks a platform achievement by its identifier (repeats are ignored by the service).
  virtual void UnlockAchievement(const std::string&) {}
  // Asks for the service's achievement list; it comes through onAchievementsLoaded.
  virtual void LoadAchievements() {
    if (onAchievementsLoaded) onAchievementsLoaded(false, 0);
  }

  // Reports, on the main thread.
  std::function<void()> onPlayerConnected;
  // The achievement list's end: whether it loaded, and how many achievements it holds.
  std::function<void(bool succeeded, int count)> onAchievementsLoaded;
  std::function<void()> onPlayerDisconnected;
  std::function<void(const std::string& token)> onTokenLoaded;
  // The Game Center sign-in's end: none when it gave no result, else whether it succeeded.
  std::function<void(std::optional<bool> succeeded)> onGameCenterAuthenticated;
  std::function<void(bool succeeded, const std::vector<std::string>& friendIds)> onFriendsLoaded;

  // The device's service, made on first use (set another with Device::Set<PlatformGameServices>).
  static PlatformGameServices& Current();
};

// The desktop: not connected.
class NoPlatformGameServices : public PlatformGameServices {
 public:
  std::optional<GameCenterProof> GameCenterIdentity(const std::string&) override { return std::nullopt; }
  std::string PlayerName() const override { return {}; }
};

// Stand-in of a phone's service: signs with `key` (an empty key vouches for nobody) for
// `bundleId` at the device's UTC time. `gameCenter` picks the iOS road (a Game Center
// authentication report), else the Android one (a Google token on request). Google tokens are
// valid for tokenLifetimeMs, longer than a run of the game, since the sign-in scene keeps its
// token for the whole run; every Game Center sign-in asks for a fresh signed identity.
class ScriptablePlatformGameServices : public PlatformGameServices {
 public:
  std::string key;
  std::string bundleId = "local.hockey";
  std::string playerId = "platform-player-1";
  std::string playerName;
  std::vector<std::string> friendIds;
  bool gameCenter = false;
  // Connect succeeds (false: the player cancels, which reports a disconnection or a failure).
  bool connectSucceeds = true;
  int64_t tokenLifetimeMs = 30LL * 24 * 3600 * 1000;
  int identitiesGiven = 0;
  int tokenRequests = 0;
  int friendRequests = 0;
  std::string state = "UNDEFINED";
  // The achievement identifiers unlocked, in order, once each; the size of its list.
  std::vector<std::string> unlockedAchievements;
  int achievementCount = 60;
  int achievementListRequests = 0;

  std::optional<GameCenterProof> GameCenterIdentity(const std::string& playerId) override;
  std::string PlayerName() const override { return playerName; }
  std::string PlayerId() const override { return playerId; }
  std::string ConnectionState() const override { return state; }
  void Connect() override;
  void Disconnect() override;
  void RequestToken() override;
  void LoadFriends() override;
  // Recorded only while connected, as the service would.
  void UnlockAchievement(const std::string& id) override;
  void LoadAchievements() override;
  // A token of this player, as RequestToken gives it.
  std::string Token() const;
};

}  // namespace engine::services
