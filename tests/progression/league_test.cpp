// Leagues from the remote thresholds, the cups and tickets of a result, the refusal of a bad
// "StepCups" record, and the profile's logos announced as LogoEvent.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "platform/engine/headless.h"
#include "progression/leagues/league_data.h"
#include "progression/logo_event.h"
#include "progression/progression_links.h"

namespace {

// Checks the rules that turn cups into leagues and match results into cups and tickets.
// SetStepCups parses a record such as this one and puts it in force; the league bounds, the
// compensation and the cup rewards are then read from it, so a test that needs them installs a
// record first. Further tests cover refused records and the built-in one that stands in for them.
// The last test follows the same rules from the user's profile, through the links that
// InstallProgressionLinks sets.
constexpr const char* kSteps = R"({"valueCups": 30, "stepCups": [3000, 2000, 1500, 1000, 600, 300, 100, 30],
    "stepRewardsCups": [80,70,60,50,40,30,20,10], "stepRewardsTickets": [800,700,600,500,400,300,200,100],
    "cupsadjstep": [50, 100, 200], "cupsadjvalue": [0, 5, 10]})";

// Installs no record itself, so each test decides which one is in force. The first test depends on
// starting without any.
class LeagueTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
};

TEST_F(LeagueTest, LeagueNumberAndTheBoundsOfEveryLeague) {
  // Without a record every number of cups falls into the last league.
  EXPECT_EQ(LeagueManager::LeagueNumber(5000), 8) << "no thresholds yet";
  LeagueData::SetStepCups(kSteps);
  struct Case {
    int cups, league;
  };
  // A threshold belongs to the better league: 1500 is league 2 and 1499 is league 3. The first
  // threshold, 3000, separates nothing, as 2000 and 3000 are both league 1. Anything below the
  // last threshold, even a negative number, is league 8.
  for (Case c : {Case{5000, 1}, {3000, 1}, {2000, 1}, {1999, 2}, {1500, 2}, {1499, 3}, {300, 5}, {299, 6}, {100, 6},
                 {99, 7}, {30, 7}, {29, 8}, {0, 8}, {-5, 8}})
    EXPECT_EQ(LeagueManager::LeagueNumber(c.cups), c.league) << c.cups;

  // Every league holds its lower bound and ends just below its upper bound (league 1 has none).
  struct Bounds {
    int league, min, max;
  };
  // Counting the thresholds from 0, league n runs from threshold n up to threshold n - 1: league 2
  // holds 1500 to 1999. League 8 has no threshold of its own and starts at 0.
  for (Bounds b : {Bounds{1, 2000, 3000}, {2, 1500, 2000}, {3, 1000, 1500}, {4, 600, 1000}, {5, 300, 600}, {6, 100, 300},
                   {7, 30, 100}, {8, 0, 30}}) {
    EXPECT_EQ(LeagueData::GetMinCupsOfLeague(b.league), b.min) << b.league;
    EXPECT_EQ(LeagueData::GetMaxCupsOfLeague(b.league), b.max) << b.league;
    EXPECT_EQ(LeagueManager::LeagueNumber(b.min), b.league) << b.league;
    // The upper bound already belongs to the next better league. League 1 is left out because
    // there is none above it, and 3000 cups stay in it.
    if (b.league > 1) {
      EXPECT_EQ(LeagueManager::LeagueNumber(b.max - 1), b.league) << b.league;
      EXPECT_EQ(LeagueManager::LeagueNumber(b.max), b.league - 1) << b.league;
    }
  }
  // The argument counts from 1, so 1 reads the first entry (80) and 8 the last (10). A 9 lies past
  // the eight entries and gives 0.
  EXPECT_EQ(LeagueData::LeaderboardRewardsCups(1), 80);
  EXPECT_EQ(LeagueData::LeaderboardRewardsCups(8), 10);
  EXPECT_EQ(LeagueData::LeaderboardRewardsTickets(3), 600);
  EXPECT_EQ(LeagueData::LeaderboardRewardsTickets(9), 0);
}

TEST_F(LeagueTest, CupsOfAResultWithTheCompensation) {
  LeagueData::SetStepCups(kSteps);
  struct Case {
    int difference, compensation;
  };
  // The first step that is not below the difference decides, and the steps include their own
  // value: 50 gives 0, 51 and 100 give 5, 150 gives 10. Differences above the last step keep the
  // last value, so 500 also gives 10.
  for (Case c : {Case{0, 0}, {40, 0}, {50, 0}, {51, 5}, {100, 5}, {150, 10}, {200, 10}, {500, 10}})
    EXPECT_EQ(LeagueData::Compensation(c.difference), c.compensation) << c.difference;

  struct Reward {
    const char* name;
    GameType type;
    PlayerType winner;
    // The difference is the owner's cups less the opponent's, so a negative one means a stronger
    // opponent.
    int diff, cups;
  };
  // Starts from 30 cups won or lost and shifts the result by the compensation, 10 for a difference
  // of 150. Against a stronger opponent a win brings 30 + 10 and a loss costs 30 - 10; against a
  // weaker one it is 20 and 40. Ties and games that aren't ranked move no cups, whatever the
  // difference.
  for (Reward r : {Reward{"win against 150 more cups", GameType::ranked, PlayerType::OWNER, -150, 40},
                   {"loss against 150 more cups", GameType::ranked, PlayerType::PROXY, -150, -20},
                   {"win with 150 more cups", GameType::ranked, PlayerType::OWNER, 150, 20},
                   {"loss with 150 more cups", GameType::ranked, PlayerType::PROXY, 150, -40},
                   {"win without compensation", GameType::ranked, PlayerType::OWNER, 40, 30},
                   {"tie", GameType::ranked, PlayerType::NONE, -500, 0},
                   {"training win", GameType::training, PlayerType::OWNER, -150, 0},
                   {"friendly loss", GameType::friendly, PlayerType::PROXY, 150, 0}})
    EXPECT_EQ(LeagueData::GetCupsReward(r.type, r.winner, r.diff), r.cups) << r.name;
  // The plain valueCups as a positive number, with no compensation.
  EXPECT_EQ(LeagueData::LeavingGamePenaltyCups(), 30);
}

TEST_F(LeagueTest, TicketTablesOfAResultAndOfTheMostValuableFigure) {
  struct Case {
    GameType type;
    PlayerType winner;
    int tickets;
  };
  // No record is installed in this test, so these amounts don't come from the remote thresholds. A
  // ranked tie pays 4, one more than a loss.
  for (Case c : {Case{GameType::ranked, PlayerType::OWNER, 8}, {GameType::ranked, PlayerType::PROXY, 3},
                 {GameType::ranked, PlayerType::NONE, 4}, {GameType::training, PlayerType::OWNER, 0},
                 {GameType::training, PlayerType::NONE, 0}, {GameType::friendly, PlayerType::OWNER, 0},
                 {GameType::friendly, PlayerType::PROXY, 0}})
    EXPECT_EQ(LeagueData::GetTicketsReward(c.type, c.winner), c.tickets)
        << static_cast<int>(c.type) << " " << static_cast<int>(c.winner);
  EXPECT_EQ(LeagueData::GetTicketsRewardForMVP(GameType::ranked), 1);
  EXPECT_EQ(LeagueData::GetTicketsRewardForMVP(GameType::training), 0);
  EXPECT_EQ(LeagueData::GetTicketsRewardForMVP(GameType::friendly), 0);
}

TEST_F(LeagueTest, StepCupsTextsGoodAndRefused) {
  const std::string good =
      R"({"valueCups": 25, "stepCups": [900, 800, 700, 600, 500, 400, 300, 200], "stepRewardsCups": [1,1,1,1,1,1,1,1],
          "stepRewardsTickets": [2,2,2,2,2,2,2,2], "cupsadjstep": [10], "cupsadjvalue": [3]})";
  struct Case {
    const char* name;
    std::string text;
    // A piece of the text that Parse has to give as its reason, so a record refused on other
    // grounds fails the test.
    const char* reason;
  };
  const Case refused[] = {
      {"unparsable", "{stepCups:", "not a JSON object"},
      {"short thresholds", R"({"stepCups": [3000, 2000, 1500], "stepRewardsCups": [1,1,1,1,1,1,1,1],
          "stepRewardsTickets": [2,2,2,2,2,2,2,2], "cupsadjstep": [10], "cupsadjvalue": [3]})", "\"stepCups\" holds 3"},
      {"thresholds not descending", R"({"stepCups": [900, 800, 800, 600, 500, 400, 300, 200],
          "stepRewardsCups": [1,1,1,1,1,1,1,1], "stepRewardsTickets": [2,2,2,2,2,2,2,2], "cupsadjstep": [10],
          "cupsadjvalue": [3]})", "not descending"},
      {"short rewards", R"({"stepCups": [900, 800, 700, 600, 500, 400, 300, 200], "stepRewardsCups": [1,1],
          "stepRewardsTickets": [2,2,2,2,2,2,2,2], "cupsadjstep": [10], "cupsadjvalue": [3]})", "\"stepRewardsCups\""},
      {"empty compensation", R"({"stepCups": [900, 800, 700, 600, 500, 400, 300, 200],
          "stepRewardsCups": [1,1,1,1,1,1,1,1], "stepRewardsTickets": [2,2,2,2,2,2,2,2], "cupsadjstep": [],
          "cupsadjvalue": []})", "\"cupsadjstep\" is empty"},
      {"compensation of another length", R"({"stepCups": [900, 800, 700, 600, 500, 400, 300, 200],
          "stepRewardsCups": [1,1,1,1,1,1,1,1], "stepRewardsTickets": [2,2,2,2,2,2,2,2], "cupsadjstep": [10, 20],
          "cupsadjvalue": [3]})", "\"cupsadjvalue\" holds 1"},
      {"missing tickets", R"({"stepCups": [900, 800, 700, 600, 500, 400, 300, 200],
          "stepRewardsCups": [1,1,1,1,1,1,1,1], "cupsadjstep": [10], "cupsadjvalue": [3]})", "\"stepRewardsTickets\""},
  };

  // Refused first: the built-in record applies, so no league function runs without one.
  LeagueData::SetStepCups(refused[0].text);
  EXPECT_TRUE(LeagueData::LeagueDataLoaded());
  ASSERT_TRUE(LeagueData::data().has_value());
  EXPECT_EQ(LeagueData::data()->stepCups, LeagueData::DefaultStep().stepCups);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "StepCups refused"));

  LeagueData::SetStepCups(good);
  EXPECT_EQ(LeagueManager::LeagueNumber(850), 1);
  // A difference of 0 lies within the first step of 10, so the compensation of 3 applies even
  // between equals.
  EXPECT_EQ(LeagueData::GetCupsReward(GameType::ranked, PlayerType::OWNER, 0), 25 + 3);
  // The table holds the base amount; the compensation of 3 is not part of it.
  EXPECT_EQ(LeagueData::gameTypeCupsRewardsPerWinnerType()[PlayerType::PROXY][1], -25);

  for (const Case& c : refused) {
    // Parse is called directly to get at its reason; SetStepCups below takes the same text to show
    // that refusing it changes nothing.
    std::string reason;
    EXPECT_FALSE(LeagueData::Parse(c.text, &reason)) << c.name;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    LeagueData::SetStepCups(c.text);
    // 850 cups reach the good record's second threshold of 800, which makes league 1. The
    // thresholds of kSteps would give league 4.
    EXPECT_EQ(LeagueManager::LeagueNumber(850), 1) << c.name << ": the record in force stays";
    EXPECT_EQ(LeagueData::LeavingGamePenaltyCups(), 25) << c.name;
  }
}

TEST_F(LeagueTest, TheBuiltInRecordIsTheShippedOne) {
  std::ifstream in(std::string(HOCKEY_DATA_DIR) + "/TitleData.json");
  const auto file = nlohmann::json::parse(in);
  // Parse takes text, so the member is turned back into JSON text first. The shipped record
  // thereby has to pass the same checks as a remote one.
  const auto shipped = LeagueData::Parse(file.at("StepCups").dump());
  ASSERT_TRUE(shipped);
  // The two copies are compared member by member: a change to the shipped thresholds or rewards
  // has to be made in DefaultStep as well.
  const LeagueData::SetStep built = LeagueData::DefaultStep();
  EXPECT_EQ(built.valueCups, shipped->valueCups);
  EXPECT_EQ(built.stepCups, shipped->stepCups);
  EXPECT_EQ(built.stepRewardsCups, shipped->stepRewardsCups);
  EXPECT_EQ(built.stepRewardsTickets, shipped->stepRewardsTickets);
  EXPECT_EQ(built.cupsadjstep, shipped->cupsadjstep);
  EXPECT_EQ(built.cupsadjvalue, shipped->cupsadjvalue);
}

TEST_F(LeagueTest, TheProfileReachesLeaguesAndAnnouncesItsLogos) {
  struct Logos : MirellFramework::IEventHandler<LogoEvent> {
    std::vector<std::vector<Logo>> got;
    const User* sender = nullptr;
    void Handle(LogoEvent& e) override {
      got.push_back(e.icons);
      // The sender is noted only when it really is a User, so the pointer stays null for any other
      // origin.
      if (auto s = e.SenderAs<User*>()) sender = *s;
    }
  } listener;
  MirellFramework::ApplicationController::Events().Subscribe<LogoEvent>(&listener);
  // Connects the profile's model to the league functions. It has to run before league() and the
  // ticket links below are used.
  InstallProgressionLinks();
  LeagueData::SetStepCups(kSteps);

  User u;
  u.setCups(1600);
  // 1600 lies between the thresholds 1500 and 2000.
  EXPECT_EQ(u.league(), 2);
  u.logosTogive({Logo::goldtrophy, Logo::club02});
  // Two logos given together arrive in a single event, in the order given.
  ASSERT_EQ(listener.got.size(), 1u);
  EXPECT_EQ(listener.got[0], (std::vector<Logo>{Logo::goldtrophy, Logo::club02}));
  EXPECT_EQ(listener.sender, &u);
  // The same 8 and 1 tickets as in the tables above, reached here through the model's links.
  EXPECT_EQ(ModelLinks::Current().getTicketsReward(GameType::ranked, PlayerType::OWNER), 8);
  EXPECT_EQ(ModelLinks::Current().getTicketsRewardForMVP(GameType::ranked), 1);
  // The dispatcher holds a pointer to a local object, which ends with this test.
  MirellFramework::ApplicationController::Events().Unsubscribe<LogoEvent>(&listener);
}

}  // namespace
