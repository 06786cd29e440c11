#include "progression/progression_links.h"

#include "backend/backend_links.h"
#include "backend/trade_event.h"
#include "framework/core/object_extensions.h"
#include "framework/services/language_manager.h"
#include "framework/services/service_links.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "online/online_links.h"
#include "platform/engine/device.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/challenges/challenge_event.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/leagues/bonus_manager.h"
#include "progression/leagues/league_data.h"
#include "progression/logo_event.h"

ProgressionLinks& ProgressionLinks::Current() { return engine::Device::Current().Get<ProgressionLinks>(); }

void InstallProgressionLinks() {
  ModelLinks& links = ModelLinks::Current();
  links.leagueNumber = LeagueManager::LeagueNumber;
  links.minCupsOfLeague = LeagueData::GetMinCupsOfLeague;
  links.maxCupsOfLeague = LeagueData::GetMaxCupsOfLeague;
  links.getCupsReward = LeagueData::GetCupsReward;
  links.getTicketsReward = LeagueData::GetTicketsReward;
  links.getTicketsRewardForMVP = LeagueData::GetTicketsRewardForMVP;
  links.dailyBonusCheck = BonusManager::DailyBonusCheck;
  links.saveAchievements = [] {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->SaveOnNetwork();
  };
  links.checkActiveChallenges = [] { ChallengeManager::Instance().CheckActiveChallenges(Challenge::Kind::None, nullptr, ""); };
  BackendLinks& backend = BackendLinks::Current();
  backend.leaderboardRewardsCups = LeagueData::LeaderboardRewardsCups;
  backend.leaderboardRewardsTickets = LeagueData::LeaderboardRewardsTickets;
  backend.leavingGamePenaltyCups = LeagueData::LeavingGamePenaltyCups;
  backend.leagueDataLoaded = LeagueData::LeagueDataLoaded;
  backend.setOwnedLifeTime = [](const std::vector<uint32_t>& ids) {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->SetOwnedLifeTime(ids);
  };
  backend.ownedLifeTimeCount = []() -> size_t {
    AchievementsManager* a = AchievementsManager::Instance();
    return a ? a->OwnedLifeTime().size() : 0;
  };
  backend.saveOnNetwork = [] {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->SaveOnNetwork();
  };
  backend.setSaveOnNetwork = [](bool on) {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->IsSaveOnNetwork = on;
  };
  backend.updateAchievement = [](const std::string& key, const std::string& json) {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->UpdateAchievement(key, json);
  };
  backend.loadAchievements = [] {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->LoadAchievements();
  };
  backend.resetAchievement = [] {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->ResetAchievement();
  };
  backend.loadUserChallengeData = [](const std::string& json) { ChallengeManager::Instance().LoadUserChallengeData(json); };
  backend.loadUserChallengeDataDone = [] { ChallengeManager::Instance().LoadUserChallengeDataDone(); };
  backend.setChallengeConfig = [](const std::string& json) { ChallengeManager::Instance().SetConfig(json); };
  backend.checkTradeChallenges = [](TradeEvent& trade) {
    ChallengeManager::Instance().CheckActiveChallenges(Challenge::Kind::Trade, &trade, "");
  };
  links.logosGiven = [](User& user, const std::vector<Logo>& logos) {
    MirellFramework::ObjectExtensions::Publish(&user, std::make_shared<LogoEvent>(logos));
  };
  OnlineLinks::Current().verifyVersion = [] {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->VerifyVersion();
  };
  MirellFramework::ServiceLinks::Current().languageChangedByPlayer = [](MirellFramework::LanguageManager& manager) {
    MirellFramework::ObjectExtensions::Publish(&manager, std::make_shared<ChallengeEvent>(true));
  };
}
