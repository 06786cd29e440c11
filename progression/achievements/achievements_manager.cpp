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
AchievementsState& State() { return engine::Device::Current().Get<AchievementsState>(); }
bool StartsWith(const std::string& key, const char* prefix) { return key.rfind(prefix, 0) == 0; }
}  // namespace

AchievementsManager* AchievementsManager::Instance() { return State().instance.Get(); }

void AchievementsManager::Awake() {
  State().instance = this;
  auto& settings = engine::Device::Current().settings();
  if (settings.HasKey("CurrentVersion")) CurrentVersion = settings.GetString("CurrentVersion");
  MirellFramework::ApplicationController::Events().Subscribe<PlayFabConnectionEvent>(this);
}

void AchievementsManager::OnDestroy() {
  MirellFramework::ApplicationController::Events().Unsubscribe<PlayFabConnectionEvent>(this);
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
  if (const std::string* v = value("AchievementVersion")) {
    serverVersion = *v;
    for (const auto& [key, config] : data)
      if (StartsWith(key, "Achievement") && key != "AchievementVersion") configurations[key.substr(11)] = config;
    CurrentVersion = serverVersion;
    engine::Device::Current().settings().SetString("CurrentVersion", CurrentVersion);
    achievementLoaded = true;
    auto buffered = std::move(buffered_);
    buffered_.clear();
    for (const auto& [key, json] : buffered) ApplyState(key, json);
  }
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

void AchievementsManager::UpdateAchievement(const std::string& key, const std::string& json) {
  if (!achievementLoaded) {
    buffered_.emplace_back(key, json);
    return;
  }
  ApplyState(key, json);
}

void AchievementsManager::ApplyState(const std::string& key, const std::string& json) {
  states[StartsWith(key, "Achievement") ? key.substr(11) : key] = json;
}

void AchievementsManager::SetState(const std::string& name, const std::string& json) {
  states[name] = json;
  changed.insert(name);
}

void AchievementsManager::SaveOnNetwork() {
  if (!IsSaveOnNetwork || !achievementLoaded || changed.empty()) return;
  std::vector<std::pair<std::string, std::string>> data;
  for (const std::string& name : changed) data.emplace_back("Achievement" + name, states[name]);
  changed.clear();
  PlayFabManager::Instance().SaveData(data, [] { UserDataManager::SetNeededUpdateAchievement(false); });
}

void AchievementsManager::LoadAchievements() {
  if (platformAchievementsLoaded || !engine::services::PlatformGameServices::Current().IsConnected()) return;
  platformAchievementsLoaded = true;
}
