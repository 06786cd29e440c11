/*
 * Fills the callback slots of ModelLinks, BackendLinks, OnlineLinks and ServiceLinks, so that
 * calls made through them end in the league, achievement and challenge code. League slots take
 * static functions directly. Achievement slots look up AchievementsManager at the moment of the
 * call and do nothing while there is none, whereas challenge slots go straight to the
 * ChallengeManager instance. Two slots run the other way and publish events, one with the user and
 * one with the language manager as sender.
 */
#include "progression/progression_links.h"

#include <chrono>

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
#include "progression/challenges/challenge_harness.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/leagues/bonus_manager.h"
#include "progression/leagues/league_data.h"
#include "progression/logo_event.h"

// The object is looked up through the current device at each call, so the slots belong to that
// device and not to the process.
ProgressionLinks& ProgressionLinks::Current() { return engine::Device::Current().Get<ProgressionLinks>(); }

// No lambda here captures anything, so no manager pointer is kept that could outlive its object.
// Running this again on the same device assigns the same functions anew.
void InstallProgressionLinks() {
  ModelLinks& links = ModelLinks::Current();
  links.leagueNumber = LeagueManager::LeagueNumber;
  links.minCupsOfLeague = LeagueData::GetMinCupsOfLeague;
  links.maxCupsOfLeague = LeagueData::GetMaxCupsOfLeague;
  links.getCupsReward = LeagueData::GetCupsReward;
  links.getTicketsReward = LeagueData::GetTicketsReward;
  links.getTicketsRewardForMVP = LeagueData::GetTicketsRewardForMVP;
  links.dailyBonusCheck = BonusManager::DailyBonusCheck;
  // The instance is tested when the slot is called, not when it is filled, so the slots may be
  // installed before an AchievementsManager exists; a save asked for before then is dropped.
  links.saveAchievements = [] {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->SaveOnNetwork();
  };
  // A check without a triggering event: no kind, no event object and an empty text. The trade slot
  // below calls the same method with a kind and an event.
  links.checkActiveChallenges = [] { ChallengeManager::Instance().CheckActiveChallenges(Challenge::Kind::None, nullptr, ""); };
  BackendLinks& backend = BackendLinks::Current();
  backend.leaderboardRewardsCups = LeagueData::LeaderboardRewardsCups;
  backend.leaderboardRewardsTickets = LeagueData::LeaderboardRewardsTickets;
  backend.leavingGamePenaltyCups = LeagueData::LeavingGamePenaltyCups;
  backend.leagueDataLoaded = LeagueData::LeagueDataLoaded;
  backend.setOwnedLifeTime = [](const std::vector<uint32_t>& ids) {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->SetOwnedLifeTime(ids);
  };
  // Without a manager the count is 0, so a caller cannot tell that case from an empty list.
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
  // The event takes its own copy of the list, so a listener that keeps the event does not depend
  // on the caller's vector.
  links.logosGiven = [](User& user, const std::vector<Logo>& logos) {
    MirellFramework::ObjectExtensions::Publish(&user, std::make_shared<LogoEvent>(logos));
  };
  OnlineLinks& online = OnlineLinks::Current();
  online.verifyVersion = [] {
    if (AchievementsManager* a = AchievementsManager::Instance()) a->VerifyVersion();
  };
  // The time since the clock's epoch as decimal text, cut to whole seconds: 1999 ms gives "1".
  online.challengeServerTime = [] {
    const auto t = ChallengeManager::Instance().ServerTime();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
  };
  // The ids keep the order of the loaded challenges; null entries are skipped.
  online.weeklyChallengeIds = [] {
    std::vector<std::string> ids;
    for (const ChallengePtr& c : ChallengeManager::Instance().LoadChallengeEntities())
      if (c && c->GetTimeFrame() == Challenge::TimeFrame::Weekly) ids.push_back(c->GetID());
    return ids;
  };
  // The developer keys' harness tests, on figures of our catalogue.
  online.developerHarness = [](int key) {
    ChallengeManagerTest& test = engine::Device::Current().Get<ChallengeManagerTest>();
    // Init runs before the first test and is not repeated on later key presses. A key without a
    // test still initialises the harness.
    if (!test.IsInit()) test.Init();
    if (key == 6) test.TestShutOutStraight("Linus Neskogard", false, "LinusNeskogard");
    if (key == 7) test.TestAction("Folke Fenniktor", ActionType::shot, true, "FolkeFenniktor");
    if (key == 12) test.TestDoubleDouble(true, true, "Marek Jorvobrann");
  };
  MirellFramework::ServiceLinks::Current().languageChangedByPlayer = [](MirellFramework::LanguageManager& manager) {
    MirellFramework::ObjectExtensions::Publish(&manager, std::make_shared<ChallengeEvent>(true));
  };
}
