// Server-side functions: the daily bonus, grants, account deletion, unknown names.

#include <atomic>
#include <thread>

#include "server/time_format.h"
#include "server_harness.h"

namespace servertest {
namespace {

// Calls the server's script functions as a logged-in player and checks their answers together with
// the rows they leave behind. SetUp logs in one device; Stat, Tickets and ItemCount then ask the
// server afresh each time, so a check sees what a client would see. The bonus test moves clock_ to
// reach its limits, and another test calls from several threads. The deletion tests count rows by
// player id, and one of them makes the transaction fail at each statement in turn.
class Functions : public ServerTest {
 protected:
  void Configure(server::Settings& s) override {
    // Thirty days of idle time, so the session survives the many hours by which the bonus test
    // advances the clock.
    s.sessionIdleSeconds = 30 * 86400;
    s.dailyBonusCups = 10;
    s.dailyBonusTickets = 50;
    // Only GrantItem is expected to give this item; the logo 10003 is left off the list and must
    // be refused there.
    s.grantItemAllowList = {"11002"};
  }
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("device", &player_);
  }
  // Gives -1 when the player has no such statistic, so a check for 0 also proves that the
  // statistic exists.
  int64_t Stat(const std::string& name) {
    const Json statistics = Call("GetPlayerStatistics", Json::object(), ticket_).data()["Statistics"];
    for (const auto& s : statistics)
      if (s["StatisticName"] == name) return s["Value"];
    return -1;
  }
  int64_t Tickets() { return Call("GetUserInventory", Json::object(), ticket_).data()["VirtualCurrency"]["tc"]; }
  // Counts inventory entries, adding 1 for each match, so an item granted twice shows as 2.
  int ItemCount(const std::string& itemId) {
    int n = 0;
    const Json items = Call("GetUserInventory", Json::object(), ticket_).data()["Inventory"];
    for (const auto& item : items)
      n += item["ItemId"] == itemId;
    return n;
  }

  std::string ticket_, player_;
};

TEST_F(Functions, DailyBonusOnceIn24Hours) {
  clock_.Advance(21 * 3600);
  const Json first = Script(ticket_, "GetDailyBonus")["FunctionResult"];
  // NextTime carries the moment of the grant itself, not that moment plus 24 hours.
  EXPECT_EQ(first, (Json{{"Success", true}, {"Cups", 10}, {"Tickets", 50},
                         {"NextTime", server::FormatUtc(clock_.UtcMilliseconds())}}));
  EXPECT_EQ(Tickets(), 50) << "the tickets are added with the grant";
  EXPECT_EQ(Stat("TotalCups"), 0) << "the cups are the client's to push";

  // Past midnight, but not 24 hours later: refused, with the time of the grant.
  for (int hoursLater : {4, 23}) {
    // The steps add up: 4 hours, then 19 more, make 23 hours since the grant.
    clock_.Advance((hoursLater == 4 ? 4 : 19) * 3600);
    const Json again = Script(ticket_, "GetDailyBonus")["FunctionResult"];
    EXPECT_EQ(again["Success"], false) << hoursLater;
    EXPECT_EQ(again["NextTime"], first["NextTime"]) << hoursLater;
  }
  // 23 hours and 3599 seconds make 86399 seconds since the grant. The one second added afterwards
  // reaches 86400, where the bonus is given again: exactly 24 hours is enough.
  clock_.Advance(3600 - 1);
  EXPECT_EQ(Script(ticket_, "GetDailyBonus")["FunctionResult"]["Success"], false) << "a second short of 24 hours";
  clock_.Advance(1);
  EXPECT_EQ(Script(ticket_, "GetDailyBonus")["FunctionResult"]["Success"], true);
  EXPECT_EQ(Tickets(), 100);
  // Two grants, two ledger rows; the refused calls in between write none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM currency_ledger WHERE player_id = ?", player_), 2);
}

TEST_F(Functions, TwoDailyBonusCallsAtOnceGiveOneGrant) {
  // Four threads add to this counter, each 1 for a grant and 0 for a refusal, so it has to be
  // atomic. It is read after the joins, when no call is still running.
  std::atomic<int> granted{0};
  std::vector<std::thread> calls;
  for (int i = 0; i < 4; ++i)
    calls.emplace_back([&] { granted += Script(ticket_, "GetDailyBonus")["FunctionResult"]["Success"] == true; });
  for (auto& t : calls) t.join();
  EXPECT_EQ(granted.load(), 1);
  EXPECT_EQ(Tickets(), 50);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM currency_ledger WHERE player_id = ?", player_), 1);
}

TEST_F(Functions, GrantItemsGivesTeamLogosOnce) {
  struct Case {
    const char* name;
    Json argument;
    bool refused;
  };
  // The cases run in order on one account. The second relies on the first: 10003 is already owned
  // and is skipped without an error, while 10004 beside it is granted.
  const Case cases[] = {
      {"a logo", {{"data", {"10003"}}}, false},
      {"the same logo again", {{"data", {"10003", "10004"}}}, false},
      {"a figure among logos", {{"data", {"10005", "42"}}}, true},
      {"a logo the catalogue lacks", {{"data", {"10999"}}}, true},
      {"a banner", {{"data", {11002}}}, true},
      {"no list", {{"data", "10003"}}, true},
      {"empty list", {{"data", Json::array()}}, true},
  };
  for (const auto& c : cases) {
    const Json result = Script(ticket_, "GrantItems", c.argument);
    // One check for both outcomes: Error has to be present exactly when the case is marked as
    // refused.
    EXPECT_EQ(result.contains("Error"), c.refused) << c.name << ": " << result.dump();
    if (c.refused) {
      EXPECT_EQ(result["Error"]["Error"], "JavascriptException") << c.name;
    }
  }
  EXPECT_EQ(ItemCount("10003"), 1);
  EXPECT_EQ(ItemCount("10004"), 1);
  EXPECT_EQ(ItemCount("10005"), 0) << "nothing of a refused list is granted";
  // The account has 10004 from the second case, so it is reported as owned and the call still
  // succeeds.
  const Json second = Script(ticket_, "GrantItems", {{"data", {"10004"}}})["FunctionResult"];
  EXPECT_EQ(second["AlreadyGranted"], Json({"10004"}));
}

TEST_F(Functions, GrantItemGivesOnlyAllowedItems) {
  EXPECT_TRUE(Script(ticket_, "GrantItem", {{"data", "10003"}}).contains("Error"));
  EXPECT_EQ(Script(ticket_, "GrantItem", {{"data", "11002"}})["FunctionResult"]["Granted"], Json({"11002"}));
  // Asking again for an item already given succeeds with an empty list, and the count below stays
  // at 1.
  EXPECT_EQ(Script(ticket_, "GrantItem", {{"data", "11002"}})["FunctionResult"]["Granted"], Json::array());
  EXPECT_EQ(ItemCount("11002"), 1);
  EXPECT_EQ(ItemCount("10003"), 0);
}

TEST_F(Functions, UnknownNamesAreScriptErrors) {
  // Names have to match exactly: a different case or a path before a real name finds nothing. The
  // HTTP status stays 200, and the error travels inside the data.
  for (const char* name : {"MatchingTradeX", "getdailybonus", "../GetDailyBonus"}) {
    const Answer a = Call("ExecuteCloudScript", {{"FunctionName", name}}, ticket_);
    ASSERT_EQ(a.status, 200) << name;
    EXPECT_EQ(a.data()["Error"]["Error"], "CloudScriptNotFound") << name;
    EXPECT_FALSE(a.data().contains("FunctionResult"));
    EXPECT_TRUE(a.data()["ExecutionTimeSeconds"].is_number());
    EXPECT_TRUE(a.data()["Logs"].is_array());
  }
}

TEST_F(Functions, DeleteUsersRemovesTheWholeAccount) {
  // The calls before the deletion give the account user data, an event and a bonus with its ledger
  // row, so the zero counts below have something to prove.
  Call("UpdateUserData", {{"Data", {{"k", "v"}}}}, ticket_);
  Call("WritePlayerEvent", {{"EventName", "Login"}, {"Body", {{"Subject", "s"}, {"Body", ""}}}}, ticket_);
  Script(ticket_, "GetDailyBonus");
  const std::string friendTicket = Login("friend");

  const Json result = Script(ticket_, "DeleteUsers");
  EXPECT_FALSE(result["FunctionResult"].is_null());
  EXPECT_EQ(Call("GetUserData", Json::object(), ticket_).status, 401);
  EXPECT_EQ(Call("LoginWithCustomID", {{"TitleId", settings_.titleId}, {"CustomId", "device"}}).error(),
            "AccountNotFound");
  // SQL cannot bind a table name as a parameter, so the names come from this fixed list and are
  // joined into the text; the player id is bound.
  for (const char* table : {"players", "sessions", "identities", "user_data", "statistic_values", "currency_balances",
                            "currency_ledger", "inventory_items", "daily_bonus", "player_events", "item_grants",
                            "market_entries", "purchases", "realtime_tokens"})
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE player_id = ?", player_), 0) << table;
  EXPECT_EQ(Call("GetUserData", Json::object(), friendTicket).status, 200) << "other accounts stay";
}

TEST_F(Functions, AccountDeletionIsAllOrNothing) {
  // The player to delete is a friend both ways, ranked, on the market, inviting and answering.
  std::string other;
  const std::string otherTicket = Login("other", &other);
  // One edge in each direction, so the deletion has to remove rows where the player is the friend
  // as well as those the player owns.
  for (const auto& [from, to] : {std::pair{ticket_, other}, std::pair{otherTicket, player_}})
    ASSERT_EQ(Call("AddFriend", {{"FriendPlayFabId", to}}, from).status, 200);
  ASSERT_EQ(Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "TotalCups"}, {"Value", 70}}}}}, ticket_)
                .status,
            200);
  const std::string figure = [&] {
    const Json inventory = Call("GetUserInventory", Json::object(), ticket_).data()["Inventory"];
    return inventory[1]["ItemId"].get<std::string>();  // a figure of the starter bundle
  }();
  // One market entry of each kind; the first names a figure from the player's own inventory.
  for (const Json& data : {Json{{"Market", "Market" + figure}, {"Kind", "0"}, {"Id", figure}},
                           Json{{"Market", "Market12"}, {"Kind", "1"}, {"Id", "12"}}})
    ASSERT_FALSE(Script(ticket_, "MatchingTrade", {{"data", data}}).contains("Error"));
  // The invitation has to come before the answer, which is refused without one. The three calls
  // leave records that name the player in the other player's mailboxes.
  ASSERT_FALSE(Script(otherTicket, "SetInvitation2", {{"data", player_}}).contains("Error"));
  ASSERT_FALSE(Script(ticket_, "SetAcceptation2", {{"data", {{"playfabid", other}, {"answer", "1"}}}}).contains("Error"));
  ASSERT_FALSE(Script(ticket_, "SetInvitation2", {{"data", other}}).contains("Error"));
  ASSERT_EQ(Call("GetPhotonAuthenticationToken", {{"PhotonApplicationId", "app"}}, ticket_).status, 200);

  // Sums the rows that name the player in any of these roles: as owner, as someone's friend, as
  // invitee, or as an id inside the text of a mailbox record, which the LIKE pattern finds.
  auto rowsNaming = [&] {
    int64_t rows = 0;
    for (const char* sql : {"SELECT COUNT(*) FROM players WHERE player_id = ?",
                            "SELECT COUNT(*) FROM inventory_items WHERE player_id = ?",
                            "SELECT COUNT(*) FROM market_entries WHERE player_id = ?",
                            "SELECT COUNT(*) FROM friendships WHERE friend_id = ?",
                            "SELECT COUNT(*) FROM invitations WHERE invitee_id = ?",
                            "SELECT COUNT(*) FROM realtime_tokens WHERE player_id = ?",
                            "SELECT COUNT(*) FROM mailbox_records WHERE record LIKE '%' || ? || '%'"})
      rows += Count(sql, player_);
    return rows;
  };
  // What the other player sees through the public operations, so a change that leaves the row
  // counts equal is caught too.
  auto othersView = [&] {
    return Json{{"info", Call("GetUserCombinedInfo", Json::object(), otherTicket).data()},
                {"friends", Call("GetFriendsList", Json::object(), otherTicket).data()},
                {"board", Call("GetFriendLeaderboard", {{"StatisticName", "TotalCups"}}, otherTicket).data()},
                {"status", Script(otherTicket, "GetFriendsInfo", {{"data", {player_}}})["FunctionResult"]}};
  };
  othersView();  // the mailboxes' first reading is remembered
  const Json before = othersView();
  const int64_t rowsBefore = rowsNaming();
  ASSERT_GT(rowsBefore, 7);
  EXPECT_EQ(before["status"].size(), 1u);

  // Round n makes the deletion fail at its statement n. While there is such a statement the call
  // answers 500, and rows and views must equal those taken before. Once n is past the last
  // statement the fault no longer strikes, the call answers 200 and the loop ends with the account
  // gone. With 20 statements, rounds 1 to 20 would fail and round 21 succeed. The bound of 60
  // keeps the loop from running on forever.
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 60);
    server_->faults().SetMidTransaction({"ExecuteCloudScript", n, server::MidTransactionAction::Fail});
    const Answer a = Call("ExecuteCloudScript", {{"FunctionName", "DeleteUsers"}}, ticket_);
    // Cleared before the checks, because othersView sends an ExecuteCloudScript call of its own,
    // which the armed fault could hit.
    server_->faults().Clear();
    if (a.status == 200) break;
    ASSERT_EQ(a.status, 500) << n;
    ASSERT_EQ(rowsNaming(), rowsBefore) << "after statement " << n;
    ASSERT_EQ(othersView(), before) << "after statement " << n;
  }

  EXPECT_EQ(rowsNaming(), 0);
  const Json after = othersView();
  EXPECT_TRUE(after["friends"]["Friends"].empty());
  EXPECT_EQ(after["board"]["Leaderboard"].size(), 1u) << "the other player alone";
  EXPECT_EQ(after["status"], Json::object());
  // With its last record gone a mailbox disappears as a key; it does not stay behind as an empty
  // list.
  for (const char* mailbox : {"LookingForInvitation", "LookingForAcceptation"})
    EXPECT_FALSE(after["info"]["Data"].contains(mailbox)) << mailbox;
  const Json world = Call("GetLeaderboard", {{"StatisticName", "TotalCups"}}, otherTicket).data()["Leaderboard"];
  ASSERT_EQ(world.size(), 1u);
  EXPECT_EQ(world[0]["PlayFabId"], other);
}

TEST_F(Functions, SendPushNoteIsLogged) {
  const Json result = Script(ticket_, "SendPushNote", {{"Msg", "This is a test"}, {"Subject", "Testing Push"}});
  EXPECT_FALSE(result.contains("Error"));
  // The subject must turn up in the captured log; nothing is checked about a delivery.
  EXPECT_TRUE(capture_->Contains("Testing Push"));
}

}  // namespace
}  // namespace servertest
