#include "progression/achievements/achievements_manager.h"

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/team_generator.h"
#include "platform/engine/device.h"
#include "platform/services/application_info.h"
#include "platform/services/platform_game_services.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/leagues/league_data.h"

namespace {
struct AchievementsState {
  engine::Ref<AchievementsManager> instance;
};
constexpr size_t kPrefix = 11;  // "Achievement"
AchievementsState& State() { return engine::Device::Current().Get<AchievementsState>(); }
bool StartsWith(const std::string& key, const char* prefix) { return key.rfind(prefix, 0) == 0; }
}  // namespace

AchievementsManager* AchievementsManager::Instance() { return State().instance.Get(); }

void AchievementsManager::Awake() {
  State().instance = this;
  Initialise();
  subscriptions_.Subscribe<PlayFabConnectionEvent>(this);
  subscriptions_.Subscribe<OnAchievementsLoaded>(this);
  subscriptions_.Subscribe<MirellFramework::OnLanguageChanged>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
  subscriptions_.Subscribe<MVPEvent>(this);
  subscriptions_.Subscribe<OnGoalEvent>(this);
  subscriptions_.Subscribe<OnGameActionResult>(this);
  subscriptions_.Subscribe<OnDiceRollDoneEvent>(this);
  subscriptions_.Subscribe<OnFriendlyEvent>(this);
  subscriptions_.Subscribe<TradeEvent>(this);
  subscriptions_.Subscribe<CollectEvent>(this);
  subscriptions_.Subscribe<BundleCollectEvent>(this);
  subscriptions_.Subscribe<LogoEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnLeagueChangeEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnEndSeasonReward>(this);
}

void AchievementsManager::OnDestroy() {
  subscriptions_.Clear();
  engine::services::PlatformGameServices::Current().onAchievementsLoaded = nullptr;
}

void AchievementsManager::Initialise() {
  serverVersion.clear();
  achievements_.clear();
  userAchievementsBuffer.clear();
  achievementLoaded = false;
  _ownedLifeTime.clear();
  _ownedLifeTimeFigure.clear();
  auto& settings = engine::Device::Current().settings();
  CurrentVersion = settings.HasKey("CurrentVersion") ? settings.GetString("CurrentVersion") : std::string();
  Manual = {Achievements::ChampionsRoad, Achievements::Training, Achievements::Bigfan};
  for (int i = 1; i <= kAchievementsCount; ++i) {
    const auto type = static_cast<Achievements>(i);
    achievements_[type] = Make(type);
  }
}

AchievementPtr AchievementsManager::Make(Achievements type) const {
  auto a = std::make_shared<Achievement>(type);
  a->Manual = Manual.count(type) != 0;
  a->currentState = Achievement::State::InProgress;
  a->Name = MirellFramework::LanguageManager::Text(a->TitleKey());
  return a;
}

AchievementPtr AchievementsManager::Find(Achievements type) const {
  auto it = achievements_.find(type);
  return it == achievements_.end() ? nullptr : it->second;
}

void AchievementsManager::Handle(PlayFabConnectionEvent& event) {
  if (!event.Connected) return;
  engine::LogInfo("Get new PlayFabConnectionEvent");
  engine::Ref<AchievementsManager> self(this);
  PlayFabManager::Instance().ClientGetTitleData(std::nullopt, [self](const std::map<std::string, std::string>& data) {
    if (AchievementsManager* manager = self.Get()) manager->CallbackTitleData(data);
  });
}

void AchievementsManager::CallbackTitleData(const std::map<std::string, std::string>& data) {
  auto value = [&](const char* key) -> const std::string* {
    auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
  };
  if (value("AchievementVersion")) UpdateAchievementFromServer(data);
  if (const std::string* v = value("GameConfiguration")) GameConfiguration::SetConfiguration(*v);
  if (const std::string* v = value("ArenaConfig")) GameConfiguration::SetArenaConfig(*v);
  if (const std::string* v = value("CenterPlayers")) GameConfiguration::SetConfigurationCenterPlayers(*v);
  if (const std::string* v = value("EditionToHide")) GameConfiguration::SetEditionToHide(*v);
  if (const std::string* v = value("RankingGameAIName")) GameConfiguration::SetRankingGameAIName(*v);
  if (const std::string* v = value("SwearWords")) GameConfiguration::SetSwearWords(*v);
  if (const std::string* v = value("UrlToCheckConnection")) GameConfiguration::SetUrlToCheckConnection(*v);
  if (const std::string* v = value("GameMessagesDuration")) GameConfiguration::SetGameMessagesDuration(*v);
  if (const std::string* v = value("GameVersion")) {
    GameConfiguration::SetGameVersion(*v);
    PlayFabManager::Instance().SaveData("Version", engine::services::ApplicationInfo::Current().version);
  }
  if (const std::string* v = value("UrlGameAndroid")) GameConfiguration::SetUrlGameAndroid(*v);
  if (const std::string* v = value("UrlGameIphone")) GameConfiguration::SetUrlGameIphone(*v);
  if (const std::string* v = value("StepCups")) LeagueData::SetStepCups(*v);
  if (const std::string* v = value("BonusPerGoal")) GameConfiguration::SetBonusPerGoal(*v);
  if (const std::string* v = value("AISetup")) TeamGenerator::SetAISetup(*v);
  if (const std::string* v = value("Emoticons"))
    if (auto* language = MirellFramework::LanguageManager::instance()) language->LoadEmoticonsData(*v);
  if (const std::string* v = value("MostWantedPlayers")) engine::Device::Current().settings().SetString("MostWantedPlayers", *v);
  ChallengeManager& challenges = ChallengeManager::Instance();
  if (const std::string* v = value("ChallengeConfig")) challenges.SetConfig(*v);
  for (const auto& [key, json] : data)
    if (StartsWith(key, "Challenges")) challenges.HandleChallenges(key, json);
  challenges.SetChallengeLoaded();
  if (const std::string* v = value("LeagueOneTeams")) TeamGenerator::SetLeagueOneTeams(*v);
  if (const std::string* v = value("HotAndCold")) GameConfiguration::HotAndCold(*v);
}

void AchievementsManager::UpdateAchievementFromServer(const std::map<std::string, std::string>& data) {
  auto version = data.find("AchievementVersion");
  if (version != data.end()) serverVersion = version->second;
  for (const auto& [key, json] : data)
    if (StartsWith(key, "Achievement") && key != "AchievementVersion") UpdateAchievementConfig(key, json);
  CurrentVersion = serverVersion;
  engine::Device::Current().settings().SetString("CurrentVersion", CurrentVersion);
  achievementLoaded = true;
  UpdateAchievementUser();
}

void AchievementsManager::UpdateAchievementConfig(const std::string& key, const std::string& json) {
  const std::string name = key.substr(std::min(key.size(), kPrefix));
  const auto type = AchievementsFromName(name);
  if (!type) {
    engine::LogError("UpdateAchievementConfig: " + name + " is not an achievement");
    return;
  }
  AchievementPtr& a = achievements_[*type];
  if (!a) a = Make(*type);
  a->UpdateConfig(json);
  engine::Device::Current().settings().SetString(key, json);
}

void AchievementsManager::UpdateAchievement(const std::string& key, const std::string& json) {
  UpdateAchievementUser(key, json);
  if (!AchievementsFromName(key.substr(std::min(key.size(), kPrefix)))) return;
  for (auto& [k, v] : userAchievementsBuffer)
    if (k == key) {
      v = json;
      return;
    }
  userAchievementsBuffer.emplace_back(key, json);
}

void AchievementsManager::UpdateAchievementUser(const std::string& key, const std::string& json) {
  const std::string name = key.substr(std::min(key.size(), kPrefix));
  const auto type = AchievementsFromName(name);
  if (!type) {
    engine::LogError("UpdateAchievementUser: " + name + " is not an achievement");
    return;
  }
  AchievementPtr& a = achievements_[*type];
  if (!a) a = Make(*type);
  a->UpdateUser(json);
}

void AchievementsManager::UpdateAchievementUser() {
  const auto buffer = userAchievementsBuffer;
  for (const auto& [key, json] : buffer) UpdateAchievementUser(key, json);
}

void AchievementsManager::SaveOnNetwork() {
  if (!IsSaveOnNetwork || !achievementLoaded) return;
  std::vector<std::pair<std::string, std::string>> data;
  std::vector<AchievementPtr> saved;
  for (const auto& [type, a] : achievements_)
    if (a && a->Changed) {
      data.emplace_back("Achievement" + ToString(type), a->Json());
      a->Changed = false;
      saved.push_back(a);
    }
  if (data.empty()) return;
  engine::LogInfo("save achievementLoaded");
  engine::Ref<AchievementsManager> self(this);
  PlayFabManager::Instance().SaveData(
      data,
      [self] {
        if (AchievementsManager* m = self.Get()) m->OnSaveData();
      },
      [saved] {
        // Written by the next save; a change made meanwhile is marked already.
        for (const AchievementPtr& a : saved) a->Changed = true;
      });
}

void AchievementsManager::OnSaveData() { UserDataManager::SetNeededUpdateAchievement(false); }

void AchievementsManager::ResetAchievement() { SaveOnNetwork(); }

void AchievementsManager::LoadAchievements() {
  auto& platform = engine::services::PlatformGameServices::Current();
  engine::LogInfo(std::string("LoadAchievements start JekSocial.Instance.IsConnected() :") +
                  (platform.IsConnected() ? "True" : "False"));
  engine::LogInfo(std::string("LoadAchievements start achievementLoaded :") + (achievementLoaded ? "True" : "False"));
  if (!platform.IsConnected() || achievementLoaded) return;
  engine::LogInfo("LoadAchievements start OnAchievmentsLoaded:");
  engine::Ref<AchievementsManager> self(this);
  platform.onAchievementsLoaded = [self](bool succeeded, int count) {
    if (AchievementsManager* m = self.Get()) m->OnAchievmentsLoaded(succeeded, count);
  };
  platform.LoadAchievements();
}

void AchievementsManager::OnAchievmentsLoaded(bool succeeded, int count) {
  engine::services::PlatformGameServices::Current().onAchievementsLoaded = nullptr;
  engine::LogInfo(std::string("OnAchievmentsLoaded result:") + (succeeded ? "True" : "False"));
  if (!succeeded) return;
  achievementLoaded = true;
  engine::LogInfo("OnAchievmentsLoaded achievements:" + std::to_string(count));
}

void AchievementsManager::Handle(OnAchievementsLoaded&) {
  engine::Ref<AchievementsManager> self(this);
  engine::services::PlatformGameServices::Current().onAchievementsLoaded = [self](bool succeeded, int count) {
    if (AchievementsManager* m = self.Get()) m->OnAchievmentsLoaded(succeeded, count);
  };
}

void AchievementsManager::Handle(MirellFramework::OnLanguageChanged&) {
  auto& settings = engine::Device::Current().settings();
  for (int i = 1; i <= kAchievementsCount; ++i) {
    const auto type = static_cast<Achievements>(i);
    const std::string key = "Achievement" + ToString(type);
    if (settings.HasKey(key)) {
      UpdateAchievementConfig(key, settings.GetString(key));
    } else if (!Find(type)) {
      achievements_[type] = Make(type);
    }
    const std::string userKey = "AchievementUser" + ToString(type);
    if (settings.HasKey(userKey)) UpdateAchievement(key, settings.GetString(userKey));
  }
}
