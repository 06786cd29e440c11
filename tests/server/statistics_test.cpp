// Statistics as the client's push sees them: values and versions read, sums written back.

#include "server/operator.h"
#include "server/statistics.h"
#include "server/time_format.h"
#include "server_harness.h"

namespace servertest {
namespace {

// Runs the statistics calls against a test server, one freshly logged-in player per test. SetUp
// keeps that player's ticket and id. Write sends new values, Read brings back value and version
// pairs, and Fresh builds the full expected map, so comparing the two also shows that nothing else
// changed. Time comes from the harness clock: tests move it forward, or call OperatorSeason
// directly, to open new versions of TotalCups and TIE. The idle limit of 100 days keeps the first
// ticket usable across those jumps.
class Statistics : public ServerTest {
 protected:
  void Configure(server::Settings& s) override {
    s.maxCupsIncreasePerWrite = 1000;
    s.sessionIdleSeconds = 100 * 86400;  // the clock moves by weeks here
  }
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("device", &player_);
  }
  // name -> {value, version} of the current versions.
  std::map<std::string, std::pair<int64_t, int64_t>> Read(const Json& names = nullptr) {
    // With no names the field is left out of the request, and the answer then covers every
    // statistic the player has in its current version.
    Json body = Json::object();
    if (!names.is_null()) body["StatisticNames"] = names;
    const Answer a = Call("GetPlayerStatistics", body, ticket_);
    EXPECT_EQ(a.status, 200) << a.json.dump();
    std::map<std::string, std::pair<int64_t, int64_t>> out;
    const Json statistics = a.data()["Statistics"];
    // A statistic without a row in its current version is missing from the map rather than zero,
    // which ANewVersionStartsEmpty relies on.
    for (const auto& s : statistics) out[s["StatisticName"]] = {s["Value"], s["Version"]};
    return out;
  }
  // Sends no Version, so the values go to whichever version is current. The status is left to the
  // caller, since several tests expect a refusal.
  Answer Write(const std::vector<std::pair<std::string, int64_t>>& values) {
    Json list = Json::array();
    for (const auto& [name, value] : values) list.push_back({{"StatisticName", name}, {"Value", value}});
    return Call("UpdatePlayerStatistics", {{"Statistics", list}}, ticket_);
  }
  Json Versions(const std::string& name) {
    return Call("GetPlayerStatisticVersions", {{"StatisticName", name}}, ticket_).data()["StatisticVersions"];
  }

  std::string ticket_, player_;
};

using Values = std::map<std::string, std::pair<int64_t, int64_t>>;

// Every statistic at 0 in version 0, as a new account starts, with these values instead.
Values Fresh(const Values& changed = {}) {
  Values out;
  // Starts from the server's own list of names, so a statistic added there is expected here
  // without a change to the tests.
  for (const auto& name : server::StatisticNames()) out[name] = {0, 0};
  for (const auto& [name, value] : changed) out[name] = value;
  return out;
}

TEST_F(Statistics, ANewAccountStartsEveryStatisticAtZeroInTheCurrentVersion) {
  EXPECT_EQ(Read(), Fresh());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM statistic_updates WHERE player_id = ? AND previous = 0 AND stored = 0",
                  player_),
            static_cast<int64_t>(server::StatisticNames().size()))
      << "each start is in the log of changes";

  // An account made after the month's end starts in the new versions, not in the closed ones.
  clock_.Advance(40 * 86400);
  std::string later;
  const std::string laterTicket = Login("later", &later);
  // Calls the server directly because Read uses the first player's ticket. The 40 days cross one
  // month's end, so the two seasonal statistics stand at version 1 while TotalGamesPlayed stays at
  // 0.
  const Answer a =
      Call("GetPlayerStatistics", {{"StatisticNames", {"TotalCups", "TIE", "TotalGamesPlayed"}}}, laterTicket);
  ASSERT_EQ(a.status, 200);
  Values read;
  const Json statistics = a.data()["Statistics"];
  for (const auto& s : statistics) read[s["StatisticName"]] = {s["Value"], s["Version"]};
  EXPECT_EQ(read, (Values{{"TotalCups", {0, 1}}, {"TIE", {0, 1}}, {"TotalGamesPlayed", {0, 0}}}));
}

TEST_F(Statistics, SameVersionSumsAndTheOmittedStatistic) {
  ASSERT_EQ(Write({{"TotalCups", 500}, {"TotalGamesPlayed", 41}}).status, 200);
  EXPECT_EQ(Read({"TotalCups", "TotalGamesPlayed", "TotalGamesTie"}),
            (Values{{"TotalCups", {500, 0}}, {"TotalGamesPlayed", {41, 0}}, {"TotalGamesTie", {0, 0}}}));
  ASSERT_EQ(Write({{"TotalCups", 530}, {"TotalGamesPlayed", 42}}).status, 200);
  // A written value is the new total and not an addition: 500 followed by 530 reads 530, not 1030.
  EXPECT_EQ(Read(), Fresh({{"TotalCups", {530, 0}}, {"TotalGamesPlayed", {42, 0}}}));
}

TEST_F(Statistics, AValueBelowZeroIsKeptAsZero) {
  ASSERT_EQ(Write({{"TotalGamesLost", 1}}).status, 200);
  // The negative value is accepted with 200 and stored as 0, so it doesn't fail the other values
  // of the same write.
  ASSERT_EQ(Write({{"TotalGamesLost", -2}, {"ConsecutiveWin", 0}}).status, 200);
  EXPECT_EQ(Read({"TotalGamesLost", "ConsecutiveWin"}),
            (Values{{"TotalGamesLost", {0, 0}}, {"ConsecutiveWin", {0, 0}}}));
}

TEST_F(Statistics, ANewVersionStartsEmpty) {
  ASSERT_EQ(Write({{"TotalCups", 80}, {"ForeverTotalCups", 80}}).status, 200);
  // Closes version 0 of TotalCups and TIE at the clock's present time. ForeverTotalCups has no
  // seasons, so its 80 stays in version 0.
  server::OperatorSeason(db(), clock_.UtcMilliseconds());
  Values kept = Fresh({{"ForeverTotalCups", {80, 0}}});
  kept.erase("TotalCups");
  kept.erase("TIE");
  EXPECT_EQ(Read(), kept) << "a player of the last season has no TotalCups nor TIE in version 1";

  // The first write after the season creates the missing row, in version 1.
  ASSERT_EQ(Write({{"TotalCups", 35}}).status, 200);
  EXPECT_EQ(Read({"TotalCups"}), (Values{{"TotalCups", {35, 1}}}));
  // Names the closed version explicitly, which Write can't do.
  const Json stale = {{"Statistics", {{{"StatisticName", "TotalCups"}, {"Value", 90}, {"Version", 0}}}}};
  EXPECT_EQ(Call("UpdatePlayerStatistics", stale, ticket_).error(), "StatisticVersionClosedForWrites");
}

TEST_F(Statistics, ARaiseOfCupsIsBoundedPerWrite) {
  ASSERT_EQ(Write({{"TotalCups", 60}, {"TotalGamesGoals", 5000}}).status, 200);
  // The bound counts from the stored value, for each cup statistic by itself: 60 may rise to 1060,
  // and ForeverTotalCups from 0 to 1000. The excess is cut off and the write still succeeds.
  ASSERT_EQ(Write({{"TotalCups", 2060}, {"ForeverTotalCups", 5000}}).status, 200);
  EXPECT_EQ(Read({"TotalCups", "ForeverTotalCups", "TotalGamesGoals"}),
            (Values{{"TotalCups", {1060, 0}}, {"ForeverTotalCups", {1000, 0}}, {"TotalGamesGoals", {5000, 0}}}))
      << "cups rise by at most 1000 per write; other statistics are not bounded";
  // The season's reward lowers the cups by any amount.
  ASSERT_EQ(Write({{"TotalCups", 0}}).status, 200);
  EXPECT_EQ(Read({"TotalCups"}), (Values{{"TotalCups", {0, 0}}}));
}

TEST_F(Statistics, OneRequestNamesAStatisticOnce) {
  ASSERT_EQ(Write({{"TotalCups", 1000}}).status, 200);
  std::vector<std::pair<std::string, int64_t>> hundred;
  // Builds 2000, 3000 and so on up to 101000. Each step is a raise of exactly 1000, so applying
  // the entries in turn would pass the bound each time and lift the cups by 100000 in one request.
  for (int i = 1; i <= 100; ++i) hundred.emplace_back("TotalCups", 1000 + 1000 * i);
  // Here the repeated name isn't adjacent and a valid TotalCups stands between, so the final read
  // also shows that 1500 was not stored.
  const std::vector<std::pair<std::string, int64_t>> twice = {{"TotalGamesWin", 1}, {"TotalCups", 1500}, {"TotalGamesWin", 2}};
  for (const auto& values : {hundred, twice}) {
    const Answer a = Write(values);
    EXPECT_EQ(a.status, 400);
    EXPECT_TRUE(a.json["errorDetails"].contains("Statistics"));
  }
  EXPECT_EQ(Read(), Fresh({{"TotalCups", {1000, 0}}})) << "nothing of a refused write is kept";
}

TEST_F(Statistics, ValuesOutsideThe32BitRangeAreRefused) {
  // Includes the nearest integers outside the range on both sides, and values that a narrowing
  // cast would disguise: 4294967296 would become 0 and 18446744073709551615 would become -1. A
  // fraction and a number in a string are refused as well.
  const Json values[] = {Json(18446744073709551615ull), Json(uint64_t{1} << 63), Json(2147483648ll),
                         Json(-2147483649ll), Json(4294967296ll), Json(1e300), Json(2.5), Json("7")};
  for (const auto& value : values) {
    const Answer a = Call("UpdatePlayerStatistics",
                          {{"Statistics", {{{"StatisticName", "TotalGamesGoals"}, {"Value", value}}}}}, ticket_);
    EXPECT_EQ(a.status, 400) << value.dump();
    EXPECT_EQ(a.error(), "InvalidParams") << value.dump();
    EXPECT_TRUE(a.json["errorDetails"].contains("Statistics")) << value.dump();
  }
  EXPECT_EQ(Read(), Fresh());
  // The largest 32-bit value is still accepted. TotalGamesGoals is used because the bound on cups
  // would cut such a raise.
  ASSERT_EQ(Write({{"TotalGamesGoals", 2147483647}}).status, 200);
  EXPECT_EQ(Read()["TotalGamesGoals"].first, 2147483647);
}

TEST_F(Statistics, UnknownNamesRefuseTheWholeWrite) {
  // The valid TotalCups comes first, so storing entries before all the names are checked would
  // show up in the read below.
  const Answer a = Write({{"TotalCups", 10}, {"Gold", 1}});
  EXPECT_EQ(a.status, 400);
  EXPECT_EQ(a.error(), "StatisticNotFound");
  EXPECT_EQ(Read(), Fresh());
  EXPECT_EQ(Call("GetPlayerStatisticVersions", {{"StatisticName", "Gold"}}, ticket_).error(), "StatisticNotFound");
}

TEST_F(Statistics, VersionsOfTheSeasonStatistic) {
  const int64_t start = clock_.UtcMilliseconds();
  clock_.Advance(10 * 86400);
  server::OperatorSeason(db(), clock_.UtcMilliseconds());
  // The clock stands still during the call, so this is the exact moment at which version 0 ends
  // and version 1 begins.
  const int64_t season = clock_.UtcMilliseconds();

  Json tie = Versions("TIE");
  ASSERT_EQ(tie.size(), 2u);
  EXPECT_EQ(tie[0]["Version"], 0);
  EXPECT_EQ(tie[0]["ActivationTime"], server::FormatUtc(start));
  EXPECT_EQ(tie[0]["DeactivationTime"], server::FormatUtc(season));
  EXPECT_EQ(tie[1]["Version"], 1);
  EXPECT_EQ(tie[1]["ActivationTime"], server::FormatUtc(season));
  // The current version is still open and therefore has no end time.
  EXPECT_FALSE(tie[1].contains("DeactivationTime"));
  EXPECT_EQ(Versions("TotalGamesPlayed").size(), 1u) << "only TotalCups and TIE have seasons";

  // The first request of a new month starts the monthly versions.
  clock_.Advance(25 * 86400);
  // This read is itself the first request after the month's end, so it opens version 2. Its
  // scheduled time is the start of the month, not the time of the request.
  const Json cups = Versions("TotalCups");
  ASSERT_EQ(cups.size(), 3u);
  EXPECT_EQ(cups[2]["ScheduledActivationTime"], "2026-02-01T00:00:00.000Z");
  EXPECT_EQ(Versions("TIE").size(), 3u);
  clock_.Advance(86400);
  EXPECT_EQ(Versions("TIE").size(), 3u) << "one new version per month";
}

TEST_F(Statistics, AnotherPlayersStatisticsArePublic) {
  ASSERT_EQ(Write({{"TotalCups", 250}, {"TotalGamesWin", 3}}).status, 200);
  const std::string other = Login("other");
  // The ticket belongs to the second player while the id in Params is the first player's.
  const Answer a = Call("RunCloudScript", {{"ActionId", "GetStats"}, {"Params", {{"playfabID", player_}}}}, other);
  ASSERT_EQ(a.status, 200) << a.json.dump();
  Json values = Json::object();
  // The script answers with plain values, so the versions are dropped. Statistics still at 0 are
  // expected too.
  for (const auto& [name, value] : Fresh({{"TotalCups", {250, 0}}, {"TotalGamesWin", {3, 0}}}))
    values[name] = value.first;
  const Json expected{{"PlayFabId", player_}, {"UserStatistics", values}};
  EXPECT_EQ(a.data()["Results"], expected);
  // The same result is also sent as a string of JSON, which must parse to an equal object.
  EXPECT_EQ(Json::parse(a.data()["ResultsEncoded"].get<std::string>()), expected);
  EXPECT_EQ(Call("RunCloudScript", {{"ActionId", "Other"}}, other).error(), "CloudScriptNotFound");
  EXPECT_EQ(Call("RunCloudScript", {{"ActionId", "GetStats"}, {"Params", {{"playfabID", "0000000000000000"}}}}, other)
                .error(),
            "AccountNotFound");
}

}  // namespace
}  // namespace servertest
