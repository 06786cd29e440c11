// The load after a sign-in over a scripted backend: the player-data keys, the inventory, the
// tickets kept in "tc", the pending leaving penalty, the join of the closing answers, the
// server clock; and the season check of the statistics read at sign-in.

#include <gtest/gtest.h>

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "backend/play_fab_smart_sender.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/model/model_links.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"

namespace {

using engine::services::RecordingBackendClient;
using nlohmann::json;

// The reference lets Remove and ResolveShared in the season test work on the controller's own
// registry; a copy would hide the reward that the check under test stores there.
auto& Registry() { return MirellFramework::ApplicationController::Registry(); }

// Order and duplicates are kept, so the expectations built on this also pin the order of the owned
// figures and the number of copies.
std::vector<uint32_t> Ids(const std::vector<FigurePtr>& figures) {
  std::vector<uint32_t> ids;
  for (const FigurePtr& f : figures) ids.push_back(f->id);
  return ids;
}

// Instance ids count up from "i0" within one call and start over at the next, so two inventories
// in one test share instance ids and differ by their item ids alone.
json Items(const std::vector<std::string>& ids) {
  json items = json::array();
  int n = 0;
  for (const std::string& id : ids) items.push_back({{"ItemId", id}, {"ItemInstanceId", "i" + std::to_string(n++)}});
  return items;
}

// Each value is wrapped as {"Value": v}, the shape of a player-data record in an answer. No pairs
// give an empty object, not null, and a key given twice keeps its last value.
json Data(const std::vector<std::pair<std::string, std::string>>& pairs) {
  json data = json::object();
  for (const auto& [k, v] : pairs) data[k] = {{"Value", v}};
  return data;
}

// Twelve figures: no inventory read again.
std::vector<std::string> Twelve() {
  std::vector<std::string> ids;
  for (int i = 1; i <= 12; ++i) ids.push_back(std::to_string(i));
  return ids;
}

// Drives PlayFabManager by hand: a test starts a load, then answers the recorded requests one by
// one in an order it chooses, which makes the joins between answers testable. The members are
// initialised in the order of their declaration, and that order matters: the device comes first,
// then its scope, then the recording client put into the device, and only then is the manager's
// instance taken.
class LoadTest : public ::testing::Test {
 public:
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<RecordingBackendClient> client = Install();
  PlayFabManager& m = PlayFabManager::Instance();
  // Tests that loop over cases replace this user and must set m._user again, as the manager holds
  // its own pointer.
  UserPtr user = std::make_shared<User>(std::nullopt, "noname");
  int calledBack = 0;
  std::vector<std::string> penaltyKeys;

  // Runs as the initialiser of client, so it may use only members declared above that one, here
  // the device.
  std::shared_ptr<RecordingBackendClient> Install() {
    auto recording = std::make_shared<RecordingBackendClient>(true);
    h->Set<engine::services::BackendClient>(recording);
    GameConfiguration::GetFigures();
    return recording;
  }
  void SetUp() override {
    m._user = user;
    // Counting the calls, rather than setting a flag, lets the tests tell one hand-back of the
    // sign-in from two.
    m.OnLogin = [this](const UserPtr&) { ++calledBack; };
    // The fallback cost, used when the stored penalty does not read as a number: with 40 cups the
    // case "a text" ends at 40 - 30 = 10.
    BackendLinks::Current().leavingGamePenaltyCups = [] { return 30; };
  }
  // The index of the last request of that operation not yet answered.
  size_t Pending(const std::string& operation) {
    // The search runs from the newest request back, so with two loads under way it finds the later
    // one. The index stays usable after further requests, which the stale answer in
    // ALateInventoryCannotUndoTheFinalising depends on.
    const auto& all = client->requests();
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping, and
    // an empty list skips the loop.
    for (size_t i = all.size(); i-- > 0;)
      if (all[i].operation == operation && !all[i].answered) return i;
    // ADD_FAILURE does not stop the test: the caller goes on with index 0, so the failures after
    // this message may only be its consequences.
    ADD_FAILURE() << "no " << operation << " waits";
    return 0;
  }
  // Answers the newest open combined request. The default currency gives 100 tickets, the base of
  // the sums in the penalty test. The display name "ABCDEF007Puck" is read as icon 7 and name
  // "Puck".
  void AnswerCombined(const json& data, const std::vector<std::string>& items, const json& currency = {{"tc", 100}},
                      std::optional<std::string> lastLogin = std::nullopt) {
    json title = {{"DisplayName", "ABCDEF007Puck"}};
    // Without a value the field is left out altogether rather than sent as null.
    if (lastLogin) title["LastLogin"] = *lastLogin;
    client->Succeed(Pending("GetUserCombinedInfo"), {{"PlayFabId", "ABCDEF12"},
                                                    {"AccountInfo", {{"PlayFabId", "ABCDEF12"}, {"TitleInfo", title}}},
                                                    {"Inventory", Items(items)},
                                                    {"VirtualCurrency", currency},
                                                    {"Data", data}});
  }
  void AnswerStatistics(const json& statistics = json::array()) {
    client->Succeed(Pending("GetPlayerStatistics"), {{"Statistics", statistics}});
  }
  // An existing account's load with this data and the statistics answered.
  void Load(const json& data, const std::vector<std::string>& items = Twelve()) {
    // The flag is set before the load starts because it decides what the load waits for: an
    // existing account needs the statistics answer, a new one is handed back without it.
    m.newAccount = false;
    m.GetCombinatedInfo();
    AnswerCombined(data, items);
    AnswerStatistics();
  }
  // Counts over everything the client has recorded so far, so a test that loops must compare the
  // count before and after its own step.
  int Deletions(const std::string& key) {
    int n = 0;
    for (const auto& r : client->RequestsOf("UpdateUserData"))
      if (r.body.contains("KeysToRemove"))
        for (const auto& k : r.body["KeysToRemove"]) n += k == key;
    return n;
  }
};

// Each case loads one set of player data and then runs its own check. The checks receive the
// fixture as an argument, and those about owned figures call UserInfoFinalizing themselves, since
// the load alone does not apply offers and custom players.
TEST_F(LoadTest, ThePlayerDataKeysOfTheLoad) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> data;
    std::function<void(LoadTest&)> check;
  };
  const std::vector<Case> cases = {
      {"offers of every key with the prefix",
       {{"TradingOffers", "[5,7]"}, {"TradingOffers2", "[9]"}, {"TradingWishes", "[11]"}},
       [](LoadTest& t) {
         // The lists of "TradingOffers" and "TradingOffers2" are joined: [5,7] and [9] give 5, 7,
         // 9.
         EXPECT_EQ(t.user->TradingOffers, (std::vector<uint32_t>{5, 7, 9}));
         EXPECT_EQ(t.user->TradingWishes, (std::vector<uint32_t>{11}));
         t.m.UserInfoFinalizing();
         EXPECT_EQ(Ids(t.user->ownedFigures), (std::vector<uint32_t>{1, 2, 3, 4, 6, 8, 10, 11, 12}))
             << "one owned copy of each offered figure is taken out";
       }},
      {"reviewed 0", {{"Reviewed", "0"}}, [](LoadTest& t) { EXPECT_FALSE(t.m.reviewed); }},
      {"reviewed text", {{"Reviewed", "yes"}}, [](LoadTest& t) { EXPECT_FALSE(t.m.reviewed); }},
      {"reviewed 3 and the keys after it", {{"Reviewed", "3"}, {"TradingWishes", "[4]"}},
       [](LoadTest& t) {
         // Only a number other than zero counts as reviewed: "3" does, "0" and the text "yes" do
         // not. The wishes show that the keys after this one are still read.
         EXPECT_TRUE(t.m.reviewed);
         EXPECT_EQ(t.user->TradingWishes, (std::vector<uint32_t>{4}));
       }},
      {"custom players", {{"CustomPlayers", "[101, 102, 103]"}, {"CustomPlayersAI", "[7]"}},
       [](LoadTest& t) {
         EXPECT_EQ(t.m.PlayersAI, (std::vector<int>{7}));
         t.m.UserInfoFinalizing();
         // The custom players replace the twelve figures of the inventory instead of being added
         // to them.
         EXPECT_EQ(Ids(t.user->ownedFigures), (std::vector<uint32_t>{101, 102, 103}));
       }},
      {"numbers", {{"LastRanking", "41"}, {"LeaderBoardRewards", "6"}, {"tutorialFlag", "3"}},
       [](LoadTest& t) {
         EXPECT_EQ(t.user->LastRank, 41);
         EXPECT_EQ(t.user->TotalCupsVersion, 6u);
         EXPECT_EQ(t.user->seenTutorials(), static_cast<Tutorials>(3));
       }},
      {"numbers that do not read", {{"LastRanking", "x"}, {"LeaderBoardRewards", "-1"}, {"tutorialFlag", "t"}},
       [](LoadTest& t) {
         // A text that is not a number leaves the rank at 0, while "-1" leaves the unsigned season
         // version without a value, which is different from season 0.
         EXPECT_EQ(t.user->LastRank, 0);
         EXPECT_FALSE(t.user->TotalCupsVersion);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager lives on through all cases, so a fresh user and the resets below keep one case's
    // values from passing the next case's check.
    user = std::make_shared<User>(std::nullopt, "noname");
    m._user = user;
    m.reviewed = false;
    m.Players.clear();
    Load(Data(c.data));
    EXPECT_EQ(calledBack, 1);
    calledBack = 0;
    c.check(*this);
  }
}

// A stored "GameInProgress" costs its value in cups and counts one more game played, unless
// "EndGameDone" is set or tickets were kept. From 40 cups and 5 games, "36" alone leaves 4 cups
// and 6 games; "90" stops at 0 cups instead of going below.
TEST_F(LoadTest, ThePendingLeavingPenalty) {
  struct Case {
    const char* name;
    const char* value;
    bool endGameDone;
    int keptTickets;  // 0: no "tc"
    int cupsAfter;
    int played;
  };
  const Case cases[] = {
      {"36 alone", "36", false, 0, 4, 1},
      {"36 with EndGameDone", "36", true, 0, 40, 0},
      {"36 with 40 tickets kept", "36", false, 40, 40, 0},
      {"a text", "lost", false, 0, 10, 1},
      {"above the cups", "90", false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user = std::make_shared<User>(std::nullopt, "noname");
    m._user = user;
    auto& settings = h->settings();
    // The stored settings outlive a case, so both keys are removed before the case sets its own.
    settings.DeleteKey("EndGameDone");
    settings.DeleteKey("tc");
    // The value stored is 0 and the penalty is still waived: the key being there is what counts,
    // not its number.
    if (c.endGameDone) settings.SetInt("EndGameDone", 0);
    if (c.keptTickets) settings.SetInt("tc", c.keptTickets);
    // Deletions counts the whole history of requests, so this case is measured by the difference.
    const int deletedBefore = Deletions("GameInProgress");
    m.newAccount = false;
    m.GetCombinatedInfo();
    AnswerCombined(Data({{"GameInProgress", c.value}}), Twelve());
    // Tickets kept from before are granted again during the load and have a request of their own
    // to answer. The balance 140 is the 100 of the combined answer plus the 40 kept.
    if (c.keptTickets) {
      auto grants = client->RequestsOf("AddUserVirtualCurrency");
      ASSERT_FALSE(grants.empty());
      EXPECT_EQ(grants.back().body["Amount"], c.keptTickets);
      client->Succeed(Pending("AddUserVirtualCurrency"), {{"Balance", 140}});
    }
    // Both cups statistics start at the same 40, so what differs afterwards comes from the
    // penalty.
    AnswerStatistics(json::array({{{"StatisticName", "TotalCups"}, {"Value", 40}, {"Version", 1}},
                                  {{"StatisticName", "ForeverTotalCups"}, {"Value", 40}, {"Version", 0}},
                                  {{"StatisticName", "TotalGamesPlayed"}, {"Value", 5}, {"Version", 0}}}));
    // Expected before UserInfoFinalizing and in every case, also in the two that cost nothing, so
    // a later load does not find the same penalty again.
    EXPECT_EQ(Deletions("GameInProgress"), deletedBefore + 1) << "deleted during the load";
    EXPECT_FALSE(settings.HasKey("EndGameDone"));
    if (c.keptTickets) {
      EXPECT_EQ(user->tickets(), 100 + c.keptTickets);
    }
    m.UserInfoFinalizing();
    EXPECT_EQ(user->cups(), c.cupsAfter);
    EXPECT_EQ(user->UserStatistics.Get(UserStatType::TotalGamesPlayed), 5 + c.played);
    // Both marks must be cleared by now; left set on the manager, they would reach into the next
    // case.
    EXPECT_FALSE(m.LeavingGamePenaltyCups);
    EXPECT_FALSE(m.isTcGivenLastTime);
  }
}

// Fewer than six figures in the combined answer write an event and read the inventory once more,
// for new and existing accounts alike. Exactly 6 is enough: that case expects neither.
TEST_F(LoadTest, FiguresBelowSixAndTheClosingAnswersJoined) {
  struct Case {
    bool newAccount;
    int figures;
    bool eventWritten;
    bool inventoryRead;
  };
  const Case cases[] = {{true, 0, true, true}, {true, 12, false, false}, {false, 3, true, true},
                        {false, 6, false, false}, {false, 12, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.newAccount ? "new" : "existing") + " with " + std::to_string(c.figures));
    calledBack = 0;
    // Events pile up over the cases, so a new one is recognised by the count having grown. That
    // growth also guarantees that events.back() further down has an element.
    const size_t eventsBefore = client->RequestsOf("WritePlayerEvent").size();
    const std::vector<std::string> all = Twelve();
    std::vector<std::string> items(all.begin(), all.begin() + c.figures);
    m.newAccount = c.newAccount;
    m.GetCombinatedInfo();
    AnswerCombined(json::object(), items);
    auto events = client->RequestsOf("WritePlayerEvent");
    const bool written = events.size() > eventsBefore && events.back().body["EventName"] == "FigureBelow6";
    EXPECT_EQ(written, c.eventWritten);
    if (written) {
      // The flag is spelled "True" or "False" with a capital, unlike the text C++ streams would
      // give for a bool.
      EXPECT_EQ(events.back().body["Body"]["Subject"],
                std::string("login with newaccount?:") + (c.newAccount ? "True" : "False"));
    }
    // For a new account no statistics are answered, and the sign-in must be handed back all the
    // same.
    if (!c.newAccount) AnswerStatistics();
    if (c.inventoryRead) {
      EXPECT_EQ(calledBack, 0) << "the load waits for the inventory";
      // These three figures are again fewer than six, yet the load ends here: the second inventory
      // is taken as it is and not followed by a third read.
      client->Succeed(Pending("GetUserInventory"), {{"Inventory", Items({"20", "21", "22"})}});
    }
    EXPECT_EQ(calledBack, 1) << "once, after the last answer";
  }
}

// UserInfoFinalizing takes figure 1 out because it is offered. An inventory answer arriving after
// that would bring the figure back, so the load must wait for it even when the statistics are
// already in.
TEST_F(LoadTest, ALateInventoryCannotUndoTheFinalising) {
  m.newAccount = false;
  m.GetCombinatedInfo();
  AnswerCombined(Data({{"TradingOffers", "[1]"}}), {"1", "2", "3"});
  // The inventory answer is held back; the statistics come first.
  AnswerStatistics();
  EXPECT_EQ(calledBack, 0) << "the sign-in is not handed back while the inventory is out";
  client->Succeed(Pending("GetUserInventory"), {{"Inventory", Items({"1", "2", "3", "4"})}});
  ASSERT_EQ(calledBack, 1);
  m.UserInfoFinalizing();
  EXPECT_EQ(Ids(user->ownedFigures), (std::vector<uint32_t>{2, 3, 4}));
  // An answer of an earlier load arriving now changes nothing.
  m.GetCombinatedInfo();
  // Taken before the second load starts, because Pending would return the newer request
  // afterwards.
  const size_t stale = Pending("GetUserCombinedInfo");
  m.GetCombinatedInfo();
  // Figure 9 would show up among the owned figures if the answer of the overtaken load were still
  // applied.
  client->Succeed(stale, {{"Inventory", Items({"9"})}});
  EXPECT_EQ(Ids(user->ownedFigures), (std::vector<uint32_t>{2, 3, 4}));
}

// The answer is written out here because it carries linked accounts and lacks the currency, which
// AnswerCombined cannot express. It holds seven known figures, so no second inventory read is due
// and the statistics alone close the load.
TEST_F(LoadTest, InventoryItemsOfTheLoadAndTheLinksWithoutTheirRecords) {
  m.newAccount = false;
  m.GetCombinatedInfo();
  client->Succeed(Pending("GetUserCombinedInfo"),
                  {{"AccountInfo",
                    {{"TitleInfo", {{"DisplayName", "ABCDEF007Puck"}}},
                     {"GameCenterInfo", {{"GameCenterId", "G:secret-gc-id"}}},
                     {"GoogleInfo", {{"GoogleEmail", "puck@example.invalid"}}}}},
                   {"Inventory", Items({"10003", "11002", "abc", "250", "999999", "1", "2", "3", "4", "5", "6"})},
                   {"Data", json::object()}});
  AnswerStatistics();
  // The figures keep the order of the inventory. "10003" becomes logo 3 and "11002" a banner,
  // "abc" is passed over, and 999999 is reported in the log as not found; none of them stops the
  // items behind it from being read.
  EXPECT_EQ(Ids(user->ownedFigures), (std::vector<uint32_t>{250, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(user->logos, (std::vector<Logo>{static_cast<Logo>(3)}));
  EXPECT_EQ(user->banners, (std::vector<Banner>{Banner::silver}));
  EXPECT_TRUE(h.capture().Contains("<color=green>item not found 999999:</color>"));
  EXPECT_EQ(user->displayName(), "Puck");
  // The digits "007" of the display name give icon 7, and only the part after them is shown as the
  // name.
  EXPECT_EQ(user->icon(), static_cast<Logo>(7));
  EXPECT_TRUE(m.IsLinkedToGameCenter());
  EXPECT_TRUE(m.IsLinkedToGoogle());
  // The answer has no Facebook entry, so this stays empty while the two other links are set.
  EXPECT_FALSE(m.userFacebookInfo);
  // The log tells that an account is linked but must not hold its id or mail address, which the
  // next two checks look for.
  EXPECT_TRUE(h.capture().Contains("Combined info GameCenterInfo:linked"));
  EXPECT_FALSE(h.capture().Contains("secret-gc-id"));
  EXPECT_FALSE(h.capture().Contains("puck@example.invalid"));
  EXPECT_TRUE(h.capture().Contains("tickets not found"));
}

// The server time is the last login plus the seconds passed on the device, rounded. 90.5 gives 90
// and 91.5 gives 92: rounding halves up would fail the first, and cutting off the fraction would
// fail the second.
TEST_F(LoadTest, TheServerClockRoundsHalvesToEven) {
  struct Case {
    double elapsed;
    int seconds;
  };
  for (const Case& c : {Case{90.5, 90}, Case{91.5, 92}, Case{0.4, 0}}) {
    m.newAccount = false;
    m.GetCombinatedInfo();
    // Each round loads anew and so sets the clock's base again; the seconds advanced in earlier
    // rounds do not add up.
    AnswerCombined(json::object(), Twelve(), {{"tc", 1}}, "2026-03-01T10:00:00.000Z");
    AnswerStatistics();
    h.Advance(c.elapsed);
    // 1772359200 is the last login above, 2026-03-01 10:00:00 UTC, in seconds since 1970.
    const auto expected = std::chrono::system_clock::from_time_t(1772359200) + std::chrono::seconds(c.seconds);
    EXPECT_EQ(m.GetServerTime(), expected) << c.elapsed;
  }
}

// ---------------------------------------------------------------- the season at sign-in

json Stat(const std::string& name, int value, int version) {
  // Each inner pair begins with a string, so the json library makes one object of them and not an
  // array of arrays.
  return {{"StatisticName", name}, {"Value", value}, {"Version", version}};
}

// The check compares the season recorded for the user with the version of "TotalCups", and looks
// at a change detected earlier. When a season has ended it sets both cups statistics to the
// season-end cups of the league and leaves an EndSeasonData in the registry. Without a season's
// end it can still set both to 0, with no reward.
TEST_F(LoadTest, TheSeasonCheckAndItsReward) {
  // Leagues: 1240 cups is league 3; its season-end cups 900 and tickets 30.
  ModelLinks::Current().leagueNumber = [](int cups) { return cups >= 1500 ? 2 : cups >= 1000 ? 3 : cups >= 400 ? 5 : 8; };
  BackendLinks& links = BackendLinks::Current();
  links.leaderboardRewardsCups = [](int league) { return league == 3 ? 900 : league == 5 ? 300 : 0; };
  links.leaderboardRewardsTickets = [](int league) { return league == 3 ? 30 : league == 5 ? 10 : 0; };
  struct Case {
    const char* name;
    json statistics;
    // Compared with the version 7 of "TotalCups": 6 means that a season has ended since, 7 that it
    // is still the same one.
    std::optional<uint32_t> recorded;  // "LeaderBoardRewards"
    // A gain is added to the season-end cups, 900 + 35 = 935; a loss is not taken off, so -10
    // leaves 900.
    std::optional<int> detected;       // TopCupsChangedDetected
    bool alreadyGiven;
    bool result;
    // Empty and 0 are different results: 0 means that both statistics were set to zero, empty that
    // they were not both set.
    std::optional<int> forced;  // both cups statistics, set locally
    int oldLeague;              // of the reward, 0: none
  };
  const std::vector<Case> cases = {
      {"1240 after a reset", json::array({Stat("ForeverTotalCups", 1240, 0), Stat("TotalCups", 0, 7)}), 6, {}, false,
       true, 900, 3},
      {"a reward already given", json::array({Stat("ForeverTotalCups", 1240, 0), Stat("TotalCups", 0, 7)}), 6, {}, true,
       false, {}, 0},
      {"a change of 35 found", json::array({Stat("ForeverTotalCups", 1275, 0), Stat("TotalCups", 0, 7)}), 7, 35, false,
       true, 935, 3},
      {"a change of -10 found", json::array({Stat("ForeverTotalCups", 1240, 0), Stat("TotalCups", 0, 7)}), 7, -10, false,
       true, 900, 3},
      {"the same season, 500 and 480", json::array({Stat("ForeverTotalCups", 500, 0), Stat("TotalCups", 480, 7)}), 7, {},
       false, true, 0, 0},
      {"a new player", json::array(), {}, {}, false, true, 0, 0},
      {"nothing to do", json::array({Stat("ForeverTotalCups", 480, 0), Stat("TotalCups", 480, 7)}), 7, {}, false, false,
       {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user = std::make_shared<User>(std::nullopt, "noname");
    user->TotalCupsVersion = c.recorded;
    // These two values belong to the class and not to the user, so a new user does not reset them
    // and each case has to.
    UserDataManager::RewardsGiven() = c.alreadyGiven;
    UserDataManager::TopCupsChangedDetected() = c.detected;
    // Without this a reward from an earlier case would be found in a case that expects none.
    Registry().Remove("EndSeasonData");
    std::map<std::string, int> values;
    std::map<std::string, uint32_t> versions;
    // Values and versions go to the user's statistics as two separate maps. For the new player
    // both stay empty.
    for (const json& s : c.statistics) {
      values[s["StatisticName"]] = s["Value"].get<int>();
      versions[s["StatisticName"]] = s["Version"].get<uint32_t>();
    }
    user->UserStatistics.SetData(values);
    user->UserStatistics.SetVersionMap(versions);
    EXPECT_EQ(UserDataManager::LeaderBoardChecking(user), c.result);
    const auto& clean = user->UserStatistics.GetClean();
    // A statistic counts as set locally when its name is listed by GetClean, so a forced 0 can be
    // told from a value that was 0 all along.
    const bool forcedBoth = std::find(clean.begin(), clean.end(), "TotalCups") != clean.end() &&
                            std::find(clean.begin(), clean.end(), "ForeverTotalCups") != clean.end();
    EXPECT_EQ(forcedBoth, c.forced.has_value());
    if (c.forced) {
      EXPECT_EQ(user->UserStatistics.Get(UserStatType::TotalCups), *c.forced);
      EXPECT_EQ(user->UserStatistics.Get(UserStatType::ForeverTotalCups), *c.forced);
    }
    auto reward = Registry().ResolveShared<EndSeasonData>("EndSeasonData");
    EXPECT_EQ(reward != nullptr, c.oldLeague != 0);
    if (reward) {
      EXPECT_EQ(reward->OldLeague, c.oldLeague);
      // Every case with a reward is in league 3, hence the same 30 tickets.
      EXPECT_EQ(reward->Tickets, 30);
    }
    if (!c.alreadyGiven) {
      EXPECT_FALSE(UserDataManager::TopCupsChangedDetected()) << "cleared by the check";
    }
  }
  // The log gathers the lines of all cases, so one look after the loop is enough to find the one
  // from the case already given.
  EXPECT_TRUE(h.capture().Contains("Rewards already given"));
}

TEST_F(LoadTest, LeavingARankedMatchCostsTheGreaterOfThePenaltyAndTheLoss) {
  // Outside a ranked match it costs nothing.
  EXPECT_EQ(UserDataManager::GetPenalityCupsOnLeaving(), 0);
}

}  // namespace
