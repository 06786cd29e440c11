// Leaderboards: the world board, the window around the player, the friends board, and seasons.

#include <algorithm>

#include "server/operator.h"
#include "server_harness.h"

namespace servertest {
namespace {

// Builds players with chosen values through the public calls, then compares the boards the server
// returns. Sessions may idle for 400 days because tests move the clock by weeks or months and go
// on using the tickets they got before.
class Leaderboards : public ServerTest {
 protected:
  void Configure(server::Settings& s) override { s.sessionIdleSeconds = 400 * 86400; }

  struct Player {
    std::string id, ticket;
  };
  // A signed-in player with these values (none written when negative: the new account's 0).
  Player Make(const std::string& name, int64_t cups, int64_t forever = -1) {
    Player p;
    p.ticket = Login(name, &p.id);
    Json list = Json::array();
    if (cups >= 0) list.push_back({{"StatisticName", "TotalCups"}, {"Value", cups}});
    if (forever >= 0) list.push_back({{"StatisticName", "ForeverTotalCups"}, {"Value", forever}});
    if (!list.empty()) {
      // A function that returns a value cannot use ASSERT, so a failed update is reported here and
      // the test goes on.
      EXPECT_EQ(Call("UpdatePlayerStatistics", {{"Statistics", list}}, p.ticket).status, 200);
    }
    return p;
  }
  // The body is taken by value so that the usual statistic can be filled in without touching the
  // caller's Json. Calls that should be refused go through Call instead, because this helper
  // expects status 200.
  Json Board(const std::string& operation, const std::string& ticket, Json body) {
    if (!body.contains("StatisticName")) body["StatisticName"] = "TotalCups";
    const Answer a = Call(operation, body, ticket);
    EXPECT_EQ(a.status, 200) << a.json.dump();
    return a.data()["Leaderboard"];
  }
  // (player id, value, position) of each row.
  static std::vector<std::tuple<std::string, int64_t, int64_t>> Rows(const Json& board) {
    std::vector<std::tuple<std::string, int64_t, int64_t>> rows;
    // Position is the server's own number, not the row's index here, so pages and windows can be
    // checked for their true place on the board.
    for (const auto& r : board) rows.emplace_back(r["PlayFabId"], r["StatValue"], r["Position"]);
    return rows;
  }
};

TEST_F(Leaderboards, TheWorldBoardFromPosition0WithTiesInAStableOrder) {
  // A player of the last season has no value in the new one.
  const Player unranked = Make("unranked", 40);
  // The season must change after "unranked" is made and before the others are: its 40 cups stay in
  // the old season, while its ticket still serves to read the new board.
  server::OperatorSeason(db(), clock_.UtcMilliseconds());
  // Three players tie at 80. The last one has a written 0 and is ranked, unlike the player without
  // any value.
  const int64_t values[] = {50, 80, 80, 20, 80, 0};
  std::vector<Player> players;
  for (size_t i = 0; i < std::size(values); ++i) players.push_back(Make("p" + std::to_string(i), values[i]));
  // Only this player gets a display name; the loop below checks that the other rows leave the
  // field out.
  ASSERT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "A1B2C3019Ace"}}, players[1].ticket).status, 200);

  std::vector<std::pair<int64_t, std::string>> expected;  // value descending, then id
  for (size_t i = 0; i < players.size(); ++i) expected.emplace_back(values[i], players[i].id);
  // Expected order: the three 80s by id at positions 0 to 2, then 50, 20 and 0 at positions 3 to
  // 5.
  std::sort(expected.begin(), expected.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });

  const Json board = Board("GetLeaderboard", unranked.ticket, {{"MaxResultsCount", 20}, {"StartPosition", 0}});
  ASSERT_EQ(board.size(), expected.size()) << "a player without a value is not ranked";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(board[i]["Position"], i);
    EXPECT_EQ(board[i]["PlayFabId"], expected[i].second);
    EXPECT_EQ(board[i]["StatValue"], expected[i].first);
    EXPECT_EQ(board[i].contains("DisplayName"), expected[i].second == players[1].id);
  }
  // Leaving out StartPosition must mean the same as 0.
  EXPECT_EQ(Board("GetLeaderboard", unranked.ticket, {{"MaxResultsCount", 20}}), board) << "the same order again";
  // Two rows from position 4 are the 20 and the 0. They keep their positions 4 and 5 and are not
  // counted again from 0.
  const Json page = Board("GetLeaderboard", unranked.ticket, {{"MaxResultsCount", 2}, {"StartPosition", 4}});
  EXPECT_EQ(Rows(page), (decltype(Rows(page)){{expected[4].second, expected[4].first, 4},
                                              {expected[5].second, expected[5].first, 5}}));

  // 101 rows is one too many; a later test asks for 100 and gets them served.
  EXPECT_EQ(Call("GetLeaderboard", {{"StatisticName", "TotalCups"}, {"MaxResultsCount", 101}}, unranked.ticket).error(),
            "InvalidParams");
  EXPECT_EQ(Call("GetLeaderboard", {{"StatisticName", "Gold"}}, unranked.ticket).error(), "StatisticNotFound");
}

TEST_F(Leaderboards, TheWindowAroundThePlayerAtTheTopAndTheBottom) {
  // A player of the last season: no value in the new one.
  const Player none = Make("none", 200);
  server::OperatorSeason(db(), clock_.UtcMilliseconds());
  std::vector<Player> players;  // players[i] has 100 - 10 i cups: position i
  // The values run 100, 90 and so on down to 10, without ties, so each player's position is known
  // in advance.
  for (int i = 0; i < 10; ++i) players.push_back(Make("p" + std::to_string(i), 100 - 10 * i));
  auto positions = [&](const Player& p, int rows) {
    std::vector<int64_t> out;
    for (const auto& r : Board("GetLeaderboardAroundPlayer", p.ticket, {{"MaxResultsCount", rows}}))
      out.push_back(r["Position"]);
    return out;
  };
  // Five rows put two players on either side: position 5 gives 3 to 7. At an end the window slides
  // and does not shrink, so position 0 gives 0 to 4 and position 9 gives 5 to 9.
  EXPECT_EQ(positions(players[0], 5), (std::vector<int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(positions(players[9], 5), (std::vector<int64_t>{5, 6, 7, 8, 9}));
  EXPECT_EQ(positions(players[5], 5), (std::vector<int64_t>{3, 4, 5, 6, 7}));
  // A window larger than the board gives the ten ranked players and no row for the one without a
  // value.
  EXPECT_EQ(positions(players[5], 100), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const Json own = Board("GetLeaderboardAroundPlayer", players[7].ticket, {{"MaxResultsCount", 1}});
  // With one row only the player itself is left: 100 - 10 * 7 = 30 at position 7.
  EXPECT_EQ(Rows(own), (decltype(Rows(own)){{players[7].id, 30, 7}}));

  // Without a value, the player stands after everyone.
  const Json last = Board("GetLeaderboardAroundPlayer", none.ticket, {{"MaxResultsCount", 3}});
  // Ten players are ranked at 0 to 9, so the caller gets position 10 and value 0, shown only in
  // its own window, with the two lowest above it.
  EXPECT_EQ(Rows(last), (decltype(Rows(last)){{players[8].id, 20, 8}, {players[9].id, 10, 9}, {none.id, 0, 10}}));

  // With ties about, every window is the slice of the world board around its player.
  for (int i = 0; i < 4; ++i) players.push_back(Make("tie" + std::to_string(i), 50));
  const Json world = Board("GetLeaderboard", none.ticket, {{"MaxResultsCount", 100}});
  for (const auto& p : players)
    for (const int rows : {1, 4, 5}) {
      const Json window = Board("GetLeaderboardAroundPlayer", p.ticket, {{"MaxResultsCount", rows}});
      ASSERT_EQ(window.size(), static_cast<size_t>(rows));
      // The first row's position tells where the window starts on the world board; from there the
      // rows must be equal in full.
      const int64_t first = window[0]["Position"];
      for (int k = 0; k < rows; ++k) EXPECT_EQ(window[k], world[first + k]) << p.id << " " << rows;
      // The slice check alone would also pass for a window around somebody else.
      EXPECT_TRUE(std::any_of(window.begin(), window.end(), [&](const Json& r) { return r["PlayFabId"] == p.id; }));
    }
}

TEST_F(Leaderboards, TheFriendsBoardHoldsTheCallerAndItsFriends) {
  const Player me = Make("me", 40);
  const Player high = Make("high", 90);
  // Nothing is written for this player, yet it shows on the friends board with the 0 of a new
  // account.
  const Player without = Make("without", -1);
  const Player stranger = Make("stranger", 500);
  for (const auto* f : {&high, &without})
    ASSERT_EQ(Call("AddFriend", {{"FriendPlayFabId", f->id}}, me.ticket).status, 200);
  const Json board = Board("GetFriendLeaderboard", me.ticket, {{"MaxResultsCount", 15}});
  // Positions count within the friends board: high stands at 0 although the stranger has 500 cups.
  EXPECT_EQ(Rows(board), (decltype(Rows(board)){{high.id, 90, 0}, {me.id, 40, 1}, {without.id, 0, 2}}));
  // The edge is one-way: the friend's board holds only itself.
  EXPECT_EQ(Board("GetFriendLeaderboard", high.ticket, Json::object()).size(), 1u);
}

TEST_F(Leaderboards, ANewSeasonEmptiesTotalCupsAndKeepsForeverTotalCups) {
  // The two statistics rank the players in opposite order, so a mix-up between them would show.
  const Player a = Make("a", 300, 300);
  const Player b = Make("b", 200, 900);
  server::OperatorSeason(db(), clock_.UtcMilliseconds());
  // No one has a value in the new season yet, so the board is empty and does not list zeros.
  EXPECT_TRUE(Board("GetLeaderboard", a.ticket, Json::object()).empty());
  const Json forever = Board("GetLeaderboard", a.ticket, {{"StatisticName", "ForeverTotalCups"}});
  EXPECT_EQ(Rows(forever), (decltype(Rows(forever)){{b.id, 900, 0}, {a.id, 300, 1}}));
  // The last season stays readable.
  const Json last = Board("GetLeaderboard", a.ticket, {{"Version", 0}});
  EXPECT_EQ(Rows(last), (decltype(Rows(last)){{a.id, 300, 0}, {b.id, 200, 1}}));
  // Versions count from 0: the past season is 0, the present one 1, and 2 does not exist.
  EXPECT_EQ(Call("GetLeaderboard", {{"StatisticName", "TotalCups"}, {"Version", 2}}, a.ticket).error(), "InvalidParams");

  // The month's roll as well; ForeverTotalCups has one version for ever.
  clock_.Advance(40 * 86400.0);
  EXPECT_TRUE(Board("GetLeaderboard", a.ticket, Json::object()).empty());
  EXPECT_EQ(Board("GetLeaderboard", a.ticket, {{"StatisticName", "ForeverTotalCups"}}), forever);
  const Json versions =
      Call("GetPlayerStatisticVersions", {{"StatisticName", "ForeverTotalCups"}}, a.ticket).data()["StatisticVersions"];
  EXPECT_EQ(versions.size(), 1u);
}

TEST_F(Leaderboards, TheSeasonScheduleOfTheSettings) {
  // The clock starts on Thursday 2026-01-01.
  struct Case {
    const char* schedule;
    double quietDays;  // still the same season after these
    double moreDays;   // and a new one after these more
  };
  // From the Thursday, 3.5 days reach Sunday and one more reaches Monday, where the week turns.
  // 30.5 days reach 31 January and one more 1 February. "Never" adds no days and expects no new
  // season.
  const Case cases[] = {{"Day", 0.9, 0.2}, {"Week", 3.5, 1}, {"Month", 30.5, 1}, {"Never", 100, 0}};
  const int64_t start = clock_.UtcMilliseconds();
  for (const auto& c : cases) {
    // Each case from the same date.
    clock_.SetUtcStart(start - static_cast<int64_t>(clock_.MonotonicSeconds() * 1000));
    settings_.seasonSchedule = c.schedule;
    // The server is restarted after the setting and the date are in place, and the login follows
    // the restart.
    Restart();
    const std::string ticket = Login("device");
    auto versions = [&] {
      return Call("GetPlayerStatisticVersions", {{"StatisticName", "TIE"}}, ticket).data()["StatisticVersions"].size();
    };
    // Counted anew for each case, so versions left by earlier schedules do not disturb the
    // comparison.
    const size_t before = versions();
    clock_.Advance(c.quietDays * 86400);
    EXPECT_EQ(versions(), before) << c.schedule;
    clock_.Advance(c.moreDays * 86400);
    // Exactly one version more is expected, which also catches a roll that happens twice.
    EXPECT_EQ(versions(), before + (c.moreDays > 0 ? 1 : 0)) << c.schedule;
  }
}

}  // namespace
}  // namespace servertest
