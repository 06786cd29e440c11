#pragma once
// The achievements manager: one component for the run. It receives the remote configuration
// after each sign-in and hands each key to its owner, keeps the figures ever owned, applies the
// achievement states saved in the player data and saves those that changed. This holds what the
// sign-in uses so far; the achievements' own rules come with the rest of progression.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/play_fab_error_handler.h"
#include "framework/core/event_dispatcher.h"
#include "platform/engine/object.h"

class AchievementsManager : public engine::Behaviour, public MirellFramework::IEventHandler<PlayFabConnectionEvent> {
 public:
  static AchievementsManager* Instance();

  // While false, SaveOnNetwork does nothing.
  bool IsSaveOnNetwork = true;
  // The achievement configuration has arrived.
  bool achievementLoaded = false;
  // The platform service's achievements were loaded.
  bool platformAchievementsLoaded = false;
  std::string CurrentVersion;
  std::string serverVersion;
  // Every figure the player has ever owned.
  std::vector<uint32_t> OwnedLifeTime;
  // Achievement configurations and the player's states, by name.
  std::map<std::string, std::string> configurations;
  std::map<std::string, std::string> states;
  // Names whose state changed since the last save.
  std::set<std::string> changed;

  void Handle(PlayFabConnectionEvent& event) override;
  // The full dispatch of the title data, key by key to its owner, in the fixed order.
  void CallbackTitleData(const std::map<std::string, std::string>& data);
  // The changed states as the player data "Achievement" + name, in one save.
  void SaveOnNetwork();
  void LoadAchievements();
  // One saved state ("Achievement" + name); kept until the configuration has arrived.
  void UpdateAchievement(const std::string& key, const std::string& json);
  // A state changed on this device.
  void SetState(const std::string& name, const std::string& json);

  const char* TypeName() const override { return "AchievementsManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ApplyState(const std::string& key, const std::string& json);
  std::vector<std::pair<std::string, std::string>> buffered_;
};
