// League numbers from the remote thresholds, and the profile's logos announced as LogoEvent.

#include <gtest/gtest.h>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "platform/engine/headless.h"
#include "progression/league_data.h"
#include "progression/logo_event.h"
#include "progression/progression_links.h"

namespace {

class LeagueTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  const char* steps = R"({"valueCups": 25, "stepCups": [3000, 2000, 1500, 1000, 600, 300, 100, 30],
      "stepRewardsCups": [0,0,0,0,0,0,0,0], "stepRewardsTickets": [0,0,0,0,0,0,0,0],
      "cupsadjstep": [50, 100, 200], "cupsadjvalue": [0, 5, 10]})";
};

TEST_F(LeagueTest, LeagueNumberFromTheThresholds) {
  EXPECT_EQ(LeagueManager::LeagueNumber(5000), 8) << "no thresholds yet";
  LeagueData::SetStepCups(steps);
  struct Case {
    int cups, league;
  };
  for (Case c : {Case{5000, 1}, {3000, 1}, {2000, 1}, {1999, 2}, {1500, 2}, {1499, 3}, {300, 5}, {299, 6}, {100, 6}, {99, 7}, {30, 7},
                 {29, 8}, {0, 8}, {-4, 8}})
    EXPECT_EQ(LeagueManager::LeagueNumber(c.cups), c.league) << c.cups;
  EXPECT_EQ(LeagueData::gameTypeCupsRewardsPerWinnerType()[PlayerType::PROXY][1], -25);

  // An unreadable record leaves the one in force.
  LeagueData::SetStepCups(R"({"stepCups": "many"})");
  EXPECT_TRUE(LeagueData::LeagueDataLoaded());
  EXPECT_EQ(LeagueManager::LeagueNumber(1999), 2);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "StepCups ignored"));
}

TEST_F(LeagueTest, TheProfileReachesLeaguesAndAnnouncesItsLogos) {
  struct Logos : MirellFramework::IEventHandler<LogoEvent> {
    std::vector<std::vector<Logo>> got;
    const User* sender = nullptr;
    void Handle(LogoEvent& e) override {
      got.push_back(e.icons);
      if (auto s = e.SenderAs<User*>()) sender = *s;
    }
  } listener;
  MirellFramework::ApplicationController::Events().Subscribe<LogoEvent>(&listener);
  InstallProgressionLinks();
  LeagueData::SetStepCups(steps);

  User u;
  u.setCups(1600);
  EXPECT_EQ(u.league(), 2);
  u.logosTogive({Logo::goldtrophy, Logo::club02});
  ASSERT_EQ(listener.got.size(), 1u);
  EXPECT_EQ(listener.got[0], (std::vector<Logo>{Logo::goldtrophy, Logo::club02}));
  EXPECT_EQ(listener.sender, &u);
  MirellFramework::ApplicationController::Events().Unsubscribe<LogoEvent>(&listener);
}

}  // namespace
