// The statistics push against the local backend: deltas and values set on the device, versions
// and new seasons, forced names, the changes kept for the next sign-in; then one push at a time,
// changes made while a write is under way, and failed writes that keep the changes.

#include "backend/user_data_manager.h"
#include "match/model/game_configuration.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using engine::LogLevel;

class StatisticsTest : public BackendServiceTest {
 public:
  using BackendServiceTest::NewSeason;
  using BackendServiceTest::Raw;
  // A fresh account holding these backend values, signed in so that the profile knows them.
  void Account(const std::string& id, const std::map<std::string, int>& values) {
    GameConfiguration::playfabUseCustomAccount(true);
    GameConfiguration::playfabCustomAccount(id);
    ASSERT_TRUE(SignIn());
    Settle();
    if (!values.empty()) {
      json list = json::array();
      for (const auto& [name, value] : values) list.push_back({{"StatisticName", name}, {"Value", value}});
      ASSERT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", list}})["code"], 200);
      ASSERT_TRUE(SignIn());
      Settle();
    }
    user = manager()._user;
  }
  User::Stats& stats() { return user->UserStatistics; }
  int Shown(const std::string& name) {
    for (int i = 0; i < kUserStatTypeCount; ++i)
      if (ToString(static_cast<UserStatType>(i)) == name) return stats().Get(static_cast<UserStatType>(i));
    ADD_FAILURE() << "no statistic " << name;
    return 0;
  }
  // Pushes and waits for every answer; whether the callback ran.
  bool Push(const std::vector<std::string>& force = {}) {
    bool called = false;
    manager().PushStats(force, [&] { called = true; });
    Settle();
    return called;
  }
  json LastWrite() {
    auto writes = client_->Of("UpdatePlayerStatistics");
    return writes.empty() ? json() : writes.back().body["Statistics"];
  }
  UserPtr user;
};

TEST_F(StatisticsTest, APushAddsThePendingChangesToTheBackendsValues) {
  struct Case {
    const char* name;
    std::map<std::string, int> backend;
    std::function<void(StatisticsTest&)> change;
    bool newSeason;
    json written;                       // the UpdatePlayerStatistics list; null: no request at all
    std::map<std::string, int> shown;   // the profile's values afterwards
    std::map<std::string, int> pending; // the profile's pending changes afterwards
  };
  const Case cases[] = {
      {"deltas at known versions", {{"TotalCups", 500}, {"TotalGamesPlayed", 41}},
       [](StatisticsTest& t) {
         t.stats().Set(UserStatType::TotalCups, 530);
         t.stats().Set(UserStatType::TotalGamesPlayed, 42);
       },
       false, json::parse(R"([{"StatisticName":"TotalCups","Value":530},{"StatisticName":"TotalGamesPlayed","Value":42}])"),
       {{"TotalCups", 530}, {"TotalGamesPlayed", 42}}, {}},
      {"a value set on the device", {{"ConsecutiveWin", 4}},
       [](StatisticsTest& t) { t.stats().SetUserStat(UserStatType::ConsecutiveWin, 0); }, false,
       json::parse(R"([{"StatisticName":"ConsecutiveWin","Value":0}])"), {{"ConsecutiveWin", 0}}, {}},
      {"a sum below 0 is written as 0 and adopted as it is", {{"TotalGamesLost", 1}},
       [](StatisticsTest& t) { t.stats().Set(UserStatType::TotalGamesLost, -2); }, false,
       json::parse(R"([{"StatisticName":"TotalGamesLost","Value":0}])"), {{"TotalGamesLost", -2}}, {}},
      {"nothing to push", {{"TotalCups", 500}}, [](StatisticsTest&) {}, false, nullptr, {{"TotalCups", 500}}, {}},
      {"forced names only", {{"TotalCups", 500}}, [](StatisticsTest&) {}, false, json::array(), {{"TotalCups", 500}}, {}},
      {"a version the profile does not know", {{"TotalCups", 500}},
       [](StatisticsTest& t) {
         t.NewSeason();
         t.Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "TotalCups"}, {"Value", 7}}}}});
         t.stats().Set(UserStatType::TotalCups, 530);
       },
       false, json::parse(R"([{"StatisticName":"TotalCups","Value":0}])"), {{"TotalCups", 0}}, {}},
      {"no backend value in a new season", {{"TotalCups", 500}},
       [](StatisticsTest& t) { t.stats().Set(UserStatType::TotalCups, 530); }, true, json::array(), {},
       {{"TotalCups", 30}}},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Account("stats-" + std::to_string(round++), c.backend);
    UserDataManager::TopCupsChangedDetected().reset();
    if (c.newSeason) NewSeason();
    c.change(*this);
    const size_t before = client_->Of("GetPlayerStatistics").size();
    const bool forced = std::string(c.name) == "forced names only" || c.newSeason;
    bool called = Push(forced ? std::vector<std::string>{"TotalCups", "ForeverTotalCups"} : std::vector<std::string>{});
    if (c.written.is_null()) {
      EXPECT_EQ(client_->Of("GetPlayerStatistics").size(), before) << "no request";
      EXPECT_FALSE(called);
    } else {
      EXPECT_TRUE(called);
      EXPECT_EQ(LastWrite(), c.written);
    }
    for (const auto& [name, value] : c.shown) EXPECT_EQ(Shown(name), value) << name;
    EXPECT_EQ(stats().DataChange(), c.pending);
    EXPECT_TRUE(stats().GetClean().empty());
    if (c.newSeason) {
      EXPECT_EQ(UserDataManager::TopCupsChangedDetected(), 30);
      EXPECT_FALSE(stats().IsExist(UserStatType::TotalCups));
      EXPECT_TRUE(log().Contains(LogLevel::Error, "Detect stats flusher:3"));
    }
  }
}

TEST_F(StatisticsTest, AFailedReadKeepsTheChangesAndTheNextPushOrSignInSendsThemOnce) {
  Account("kept", {{"TotalCups", 500}});
  stats().Set(UserStatType::TotalCups, 530);
  server_->faults().SetStatus("GetPlayerStatistics", 503);
  EXPECT_TRUE(Push()) << "a failed read still calls back";
  server_->faults().Clear();
  EXPECT_TRUE(log().Contains("Error in saving stats"));
  EXPECT_EQ(json::parse(device()->settings().GetString("StatsChange")), json::parse(R"({"TotalCups":30})"));
  EXPECT_EQ(stats()[UserStatType::TotalCups], 530) << "still pending in the profile";

  // The next push sends them and clears what was kept, so the sign-in adds nothing again.
  Push();
  EXPECT_EQ(ServerStat("TotalCups"), 530);
  EXPECT_FALSE(device()->settings().HasKey("StatsChange"));
  ASSERT_TRUE(SignIn());
  Settle();
  EXPECT_EQ(ServerStat("TotalCups"), 530);

  // A failed read followed by a sign-in: the sign-in sends the kept change once.
  user = manager()._user;
  stats().Set(UserStatType::TotalCups, 560);
  server_->faults().SetStatus("GetPlayerStatistics", 503);
  Push();
  server_->faults().Clear();
  ASSERT_TRUE(SignIn());
  Settle();
  EXPECT_EQ(ServerStat("TotalCups"), 560);
  EXPECT_EQ(manager()._user->cups(), 560);
  EXPECT_FALSE(device()->settings().HasKey("StatsChange"));
  EXPECT_TRUE(log().Contains("Upload GetStatsChange:"));
}

TEST_F(StatisticsTest, OnePushAtATimeAndNoChangeIsLost) {
  Account("overlap", {{"TotalCups", 500}, {"TotalGamesPlayed", 10}});
  // A push asked while another one's write is under way runs after it, with what changed since.
  server_->faults().SetDelay("UpdatePlayerStatistics", 0.2);
  stats().Set(UserStatType::TotalCups, 530);
  int calls = 0;
  manager().PushStats({}, [&] { ++calls; });
  ASSERT_TRUE(StepUntil([&] { return client_->Of("UpdatePlayerStatistics").size() == 1; }));
  stats().Set(UserStatType::TotalCups, 540);
  manager().PushStats({}, [&] { ++calls; });
  Settle();
  server_->faults().Clear();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ServerStat("TotalCups"), 540);
  EXPECT_TRUE(stats().DataChange().empty());
  // Two asked together: the second caller's change goes with the first write.
  stats().Set(UserStatType::TotalCups, 550);
  manager().PushStats({}, [&] { ++calls; });
  manager().PushStats({}, [&] { ++calls; });
  Settle();
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(ServerStat("TotalCups"), 550);

  // A change made while a push's write is under way stays pending.
  server_->faults().SetDelay("UpdatePlayerStatistics", 0.3);
  stats().Set(UserStatType::TotalGamesPlayed, 11);
  const size_t writes = client_->Of("UpdatePlayerStatistics").size();
  manager().PushStats({}, nullptr);
  ASSERT_TRUE(StepUntil([&] { return client_->Of("UpdatePlayerStatistics").size() == writes + 1; }));
  stats().Set(UserStatType::TotalGamesPlayed, stats()[UserStatType::TotalGamesPlayed] + 1);
  Settle();
  server_->faults().Clear();
  EXPECT_EQ(ServerStat("TotalGamesPlayed"), 11);
  EXPECT_EQ(stats()[UserStatType::TotalGamesPlayed], 12);
  EXPECT_EQ(stats().DataChange().at("TotalGamesPlayed"), 1);
  Push();
  EXPECT_EQ(ServerStat("TotalGamesPlayed"), 12);

  // A write that fails keeps the changes for the next push.
  server_->faults().SetMidTransaction({"UpdatePlayerStatistics", 1, server::MidTransactionAction::Fail});
  stats().Set(UserStatType::TotalGamesPlayed, 15);
  EXPECT_FALSE(Push()) << "a failed write does not call back";
  server_->faults().Clear();
  EXPECT_EQ(ServerStat("TotalGamesPlayed"), 12);
  EXPECT_EQ(stats().DataChange().at("TotalGamesPlayed"), 3);
  Push();
  EXPECT_EQ(ServerStat("TotalGamesPlayed"), 15);
  EXPECT_EQ(stats()[UserStatType::TotalGamesPlayed], 15);
}

TEST_F(StatisticsTest, VersionsOfOneStatistic) {
  Account("versions", {{"TotalCups", 5}});
  std::optional<uint32_t> version = 99;
  manager().GetVersion("TotalCups", [&](std::optional<uint32_t> v) { version = v; });
  int versions = -1;
  manager().GetPlayerStatisticVersion("TotalCups", [&](int v) { versions = v; });
  Settle();
  EXPECT_EQ(version, 0u);
  EXPECT_EQ(versions, 0);
  NewSeason();
  manager().GetVersion("TotalCups", [&](std::optional<uint32_t> v) { version = v; });
  Settle();
  EXPECT_EQ(version, std::nullopt) << "no value in the new version";
}

}  // namespace
}  // namespace backendtest
