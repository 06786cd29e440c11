// Claims with their rewards, the time left of a period and the day monitor, on a virtual server
// clock.

#include <gtest/gtest.h>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/challenges/challenge_monitor.h"

namespace {

using engine::services::RecordingBackendClient;
using namespace std::chrono;

// The fixture signs a player in to a manager with one daily and one weekly slot, on a server clock
// that the tests set and the device time carries forward. Claims are checked through the owner's
// cups and tickets, the recorded player events and the placeholder left in the slot. The day
// monitor then has to fill that slot again when the clock passes midnight.
class ChallengeClaimTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  // Members are built in this order, so the device scope is in place before the two Instance()
  // calls below.
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<RecordingBackendClient> client = std::make_shared<RecordingBackendClient>();
  ChallengeManager& cm = ChallengeManager::Instance();
  PlayFabManager& backend = PlayFabManager::Instance();
  std::shared_ptr<User> owner = std::make_shared<User>(std::string("me"));

  void SetUp() override {
    h->Set<engine::services::BackendClient>(client);
    MirellFramework::ApplicationController::Registry().Register<User>(owner, "OWNER");
  }
  // Pairs the wanted server time with the present device time, so the clock reads day + t now and
  // moves on as the device advances.
  void SetTime(sys_days day, seconds t) {
    backend.LoginDate = day + t;
    backend.realtimeSinceLogin = static_cast<float>(h->time().realtimeSinceStartup());
  }
  std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& r : client->RequestsOf("WritePlayerEvent"))
      if (r.body["EventName"] == name) out.push_back(r.body["Body"]);
    return out;
  }
  // Period indexes of the active daily entries.
  std::vector<int> DailyIndexes() {
    std::vector<int> out;
    for (const auto& e : cm.UserChallengeDataEntities)
      if (e->IsActive() && cm.LoadedTimeFrame(e->ID) == Challenge::TimeFrame::Daily) out.push_back(e->IndexTime);
    return out;
  }
  // The clock comes first because the challenges are chosen for the current day, and the
  // definitions have to be there before the player's data is reported as loaded. D1 and D2 name no
  // time frame and count as daily; two of them for one slot leave a choice.
  void SignIn() {
    SetTime(sys_days{2026y / April / 10}, hours{12});
    cm.SetConfig(R"({"Enabled": true, "Daily": 1, "Weekly": 1})");
    cm.HandleChallenges("ChallengesBatch", R"({
        "a": {"Type": "Match", "ID": "D1", "Cups": 2, "Tickets": 0},
        "b": {"Type": "Match", "ID": "D2", "Tickets": 5},
        "c": {"Type": "Match", "ID": "W1", "TimeFrame": "Weekly"}})");
    cm.SetChallengeLoaded();
    cm.LoadUserChallengeDataDone();
  }
};

TEST_F(ChallengeClaimTest, TimeLeftOfTheDayAndOfTheIsoWeek) {
  SignIn();
  UserChallengeData daily, weekly, other;
  daily.ID = "D1";
  weekly.ID = "W1";
  other.ID = "unknown";
  struct Case {
    sys_days day;
    seconds at;
    // The day ends at midnight and the week at midnight between Sunday and Monday. Wednesday noon
    // leaves 12 hours of that day plus four whole days; Monday at midnight already belongs to the
    // new period, so it gives the full length and not zero. The change of year does not cut a week
    // short.
    seconds dailyLeft, weeklyLeft;
  } cases[] = {
      {sys_days{2026y / April / 8}, hours{12}, hours{12}, days{4} + hours{12}},  // a Wednesday
      {sys_days{2026y / April / 12}, hours{23}, hours{1}, hours{1}},              // a Sunday
      {sys_days{2026y / April / 13}, seconds{0}, seconds{86400}, days{7}},        // a Monday at midnight
      {sys_days{2026y / December / 31}, hours{18}, hours{6}, days{3} + hours{6}}, // a Thursday, across the year
  };
  for (const auto& c : cases) {
    SetTime(c.day, c.at);
    EXPECT_EQ(duration_cast<seconds>(cm.GetTimeLeft(daily)), c.dailyLeft);
    EXPECT_EQ(duration_cast<seconds>(cm.GetTimeLeft(weekly)), c.weeklyLeft);
    // An ID without a definition has no period, so nothing is left of it.
    EXPECT_EQ(cm.GetTimeLeft(other), ChallengeManager::Clock::duration::zero());
  }
}

TEST_F(ChallengeClaimTest, ClaimGivesRewardsSavesAndHoldsTheSlot) {
  SignIn();
  owner->setCups(10);
  owner->SetTickets(3);
  ASSERT_EQ(cm.UserChallengeDataEntities.size(), 2u);
  // The order of the entries and the choice between D1 and D2 are left open, so the daily entry is
  // found by its first letter and its rewards are read from its definition.
  UserChallengeDataPtr daily = cm.UserChallengeDataEntities[0]->ID[0] == 'D' ? cm.UserChallengeDataEntities[0]
                                                                               : cm.UserChallengeDataEntities[1];
  const std::string id = daily->ID;
  const int cups = cm.GetChallenge(id)->GetCups();
  const int tickets = cm.GetChallenge(id)->GetTickets();
  daily->SetCompleted();
  // Completing may already have saved, so the claim has to add to this count.
  const size_t saves = Events("ChallengeDataEvent").size();
  cm.SetClaimed(id);

  EXPECT_TRUE(daily->IsClaimed());
  EXPECT_EQ(owner->cups(), 10 + cups);
  EXPECT_EQ(owner->tickets(), 3 + tickets);
  ASSERT_EQ(Events("AddCurrency").size(), 1u) << "written also for 0 tickets";
  EXPECT_NE(Events("AddCurrency")[0].dump().find("ticketsAmount : " + std::to_string(tickets) +
                                                 " information: Give Rewards about Challenge :" + id),
            std::string::npos);
  ASSERT_EQ(Events("ChallengeClaimed").size(), 1u);
  EXPECT_EQ(Events("ChallengeClaimed")[0]["Body"], id);
  EXPECT_GT(Events("ChallengeDataEvent").size(), saves);
  EXPECT_TRUE(cm.HasChallenge(ChallengeManager::PlaceHolderID(Challenge::TimeFrame::Daily)));
  bool held = false;
  for (const auto& e : cm.UserChallengeDataEntities) held |= e->IsPlaceHolder();
  EXPECT_TRUE(held) << "a placeholder holds the slot until the next day";

  // An unknown ID changes nothing; rewards of an unknown definition give nothing.
  const size_t events = client->RequestsOf("WritePlayerEvent").size();
  // The total of all player events is compared, so even a needless save would show.
  cm.SetClaimed("nobody");
  cm.GiveRewards("nobody");
  EXPECT_EQ(client->RequestsOf("WritePlayerEvent").size(), events);
  EXPECT_EQ(owner->cups(), 10 + cups);
}

TEST_F(ChallengeClaimTest, TheDayMonitorArmsOnceCancelsAndReArmsItself) {
  SignIn();
  ChallengeMonitor* monitor = cm.Monitor();
  ASSERT_NE(monitor, nullptr);
  SetTime(sys_days{2026y / April / 10}, hours{23});
  monitor->PanelChanged(true);
  monitor->PanelChanged(true);
  EXPECT_TRUE(monitor->dayOverEnabled);
  EXPECT_TRUE(monitor->IsInvoking(ChallengeMonitor::kEndOfDay));

  // One closing cancels the timer although the panel was opened twice: openings are not counted.
  monitor->PanelChanged(false);
  EXPECT_FALSE(monitor->dayOverEnabled);
  EXPECT_FALSE(monitor->IsInvoking(ChallengeMonitor::kEndOfDay));

  // At the end of the day the list is topped up and the next day armed.
  const UserChallengeDataPtr daily = cm.UserChallengeDataEntities[0];
  ASSERT_EQ(cm.LoadedTimeFrame(daily->ID), Challenge::TimeFrame::Daily);
  daily->SetCompleted();
  cm.SetClaimed(daily->ID);
  EXPECT_TRUE(DailyIndexes().empty()) << "a placeholder holds the slot";
  monitor->PanelChanged(true);
  // At 4 frames a second the 3601 seconds take 14404 frames. They lead from 23:00 to one second
  // past midnight.
  h.SetFramesPerSecond(4);
  h.Advance(3601);
  // April 11 is day 101 of 2026: 31 + 28 + 31 + 11.
  EXPECT_EQ(DailyIndexes(), (std::vector<int>{101})) << "the claimed slot gets the new day's challenge";
  EXPECT_TRUE(monitor->dayOverEnabled);
  EXPECT_TRUE(monitor->IsInvoking(ChallengeMonitor::kEndOfDay));

  cm.DisableMonitor();
  EXPECT_FALSE(monitor->IsInvoking(ChallengeMonitor::kEndOfDay));
}

}  // namespace
