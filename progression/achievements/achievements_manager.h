#pragma once
// The achievements manager: one component for the run. It receives the remote configuration
// after each sign-in and hands each key to its owner, holds the twenty achievements with their
// configuration and the player's states, saves those that changed, counts the events of matches,
// the collection, logos, leagues and seasons, and keeps the figures ever owned.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backend/collect_events.h"
#include "backend/play_fab_error_handler.h"
#include "backend/trade_event.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "match/flow/match_events.h"
#include "match/model/figure.h"
#include "match/scene/end_game_presentation_panel.h"
#include "platform/engine/object.h"
#include "progression/achievements/achievement.h"
#include "progression/logo_event.h"

class AchievementsManager : public engine::Behaviour,
                            public MirellFramework::IEventHandler<PlayFabConnectionEvent>,
                            public MirellFramework::IEventHandler<OnAchievementsLoaded>,
                            public MirellFramework::IEventHandler<MirellFramework::OnLanguageChanged>,
                            public MirellFramework::IEventHandler<EndGameEvent>,
                            public MirellFramework::IEventHandler<MVPEvent>,
                            public MirellFramework::IEventHandler<OnGoalEvent>,
                            public MirellFramework::IEventHandler<OnGameActionResult>,
                            public MirellFramework::IEventHandler<OnDiceRollDoneEvent>,
                            public MirellFramework::IEventHandler<OnFriendlyEvent>,
                            public MirellFramework::IEventHandler<TradeEvent>,
                            public MirellFramework::IEventHandler<CollectEvent>,
                            public MirellFramework::IEventHandler<BundleCollectEvent>,
                            public MirellFramework::IEventHandler<LogoEvent>,
                            public MirellFramework::IEventHandler<MirellFramework::OnLeagueChangeEvent>,
                            public MirellFramework::IEventHandler<MirellFramework::OnEndSeasonReward> {
 public:
  static AchievementsManager* Instance();

  // While false, SaveOnNetwork does nothing.
  bool IsSaveOnNetwork = true;
  // The achievement configuration (or the platform's achievement list) has arrived.
  bool achievementLoaded = false;
  std::string CurrentVersion;
  std::string serverVersion;
  // Player-data key -> state text, in the order received; replayed after each configuration.
  std::vector<std::pair<std::string, std::string>> userAchievementsBuffer;
  // The achievements made with Manual set.
  std::set<Achievements> Manual;

  // ---- the achievements
  const std::map<Achievements, AchievementPtr>& Get() const { return achievements_; }
  // None when the map lacks it.
  AchievementPtr Find(Achievements type) const;
  // The changed achievements as the player data "Achievement" + name, in one save; after a
  // failed save they are marked again for the next one.
  void SaveOnNetwork();
  // The completion of a save.
  void OnSaveData();
  // Applies every achievement configuration of the title data, then replays the buffered states.
  void UpdateAchievementFromServer(const std::map<std::string, std::string>& data);
  void UpdateAchievementConfig(const std::string& key, const std::string& json);
  // One saved state ("Achievement" + name), applied and kept in the buffer.
  void UpdateAchievement(const std::string& key, const std::string& json);
  void UpdateAchievementUser(const std::string& key, const std::string& json);
  void UpdateAchievementUser();
  // Saves the changed achievements (the account is being deleted).
  void ResetAchievement();
  // Asks the platform game service for its achievement list, once, while it is signed in.
  void LoadAchievements();
  void OnAchievmentsLoaded(bool succeeded, int count);

  // ---- the remote configuration
  void Handle(PlayFabConnectionEvent& event) override;
  // The full dispatch of the title data, key by key to its owner, in the fixed order. A step
  // that fails is logged with its key and the dispatch goes on.
  void CallbackTitleData(const std::map<std::string, std::string>& data);
  // Signed in: reads the title data again for the version check alone.
  void VerifyVersion();
  // Applies "GameVersion" and runs the version check; every other key is ignored.
  void CallbackTitleDataLight(const std::map<std::string, std::string>& data);
  // Opens the forced-update window, or marks it pending until the menu has loaded.
  void DoUpdateApplicationNeeded(const std::string& gameVersion);
  // The update window's action: opens the store page of the platform and quits.
  void Close();
  // Whether the remote version asks the application to update: "off" in any case never; two
  // version numbers (dot-separated whole numbers, a missing part counting 0) by their order;
  // otherwise any difference of the texts.
  static bool UpdateNeeded(const std::string& remote, const std::string& application);

  // ---- counting
  // Adds to an achievement's progress when the map holds it.
  void TryIncreaseAchievementCurrentValue(Achievements type, int amount);
  void UpdateStatsAndAchievementsWithCollectedFigure(const void* user, const std::vector<FigurePtr>& figures);
  // Every figure the player has ever owned; set from the player data, then recounted.
  const std::vector<uint32_t>& OwnedLifeTime() const { return _ownedLifeTime; }
  void SetOwnedLifeTime(const std::vector<uint32_t>& ids);
  const std::vector<FigurePtr>& OwnedLifeTimeFigure() const { return _ownedLifeTimeFigure; }
  // The recount of the figures ever owned and of the collection achievements.
  void OwnedLifeTimeData();
  // The trade achievements kept in step with the trade logs, from the baselines of the trading
  // layer's TradesCount (taken at the first recount that finds logged trades).
  void PatchCountTrades();

  void Handle(OnAchievementsLoaded& event) override;
  void Handle(MirellFramework::OnLanguageChanged& event) override;
  void Handle(EndGameEvent& event) override;
  void Handle(MVPEvent& event) override;
  void Handle(OnGoalEvent& event) override;
  void Handle(OnGameActionResult& event) override;
  void Handle(OnDiceRollDoneEvent& event) override;
  void Handle(OnFriendlyEvent& event) override;
  void Handle(TradeEvent& event) override;
  void Handle(CollectEvent& event) override;
  void Handle(BundleCollectEvent& event) override;
  void Handle(LogoEvent& event) override;
  void Handle(MirellFramework::OnLeagueChangeEvent& event) override;
  void Handle(MirellFramework::OnEndSeasonReward& event) override;

  const char* TypeName() const override { return "AchievementsManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Initialise();
  void ApplyGameVersion(const std::string& remote);
  AchievementPtr Make(Achievements type) const;
  // Plus one when the map holds it.
  void Increment(Achievements type);

  std::map<Achievements, AchievementPtr> achievements_;
  std::vector<uint32_t> _ownedLifeTime;
  std::vector<FigurePtr> _ownedLifeTimeFigure;
  MirellFramework::Subscriptions subscriptions_;
};
