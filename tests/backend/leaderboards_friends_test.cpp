// Leaderboards and the season's time left, friends with their status, and the invitation
// scripts, against the local backend.

#include "backend/friend_entry.h"
#include "backend/play_fab_error_handler.h"
#include "platform/net/http_client.h"
#include "platform/services/recording_backend_client.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using engine::services::PlayerLeaderboardEntry;

// Starts each test with a signed-in player whose id is in me. Other players are made by direct
// HTTP requests, so they never touch the manager's session.
class SocialTest : public BackendServiceTest {
 protected:
  void SetUp() override {
    BackendServiceTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // session.
    ASSERT_TRUE(SignIn());
    // Lets the requests that follow a sign-in finish, so they don't mix with those a test is about
    // to make.
    Settle();
    me = manager().PlayFabUserNameID;
  }
  // A request to the server with a ticket of another player.
  json Post(const std::string& operation, const json& body, const std::string& ticket = "") {
    // Goes around the game's own client, so these requests don't show up in client_->sent and can
    // carry another player's ticket.
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = server_->baseUrl() + "/Client/" + operation;
    request.body = body.dump();
    if (!ticket.empty()) request.headers.emplace_back("X-Authorization", ticket);
    // With exceptions off, an answer that isn't JSON gives a discarded value and does not throw.
    return json::parse(engine::net::HttpClient::Perform(request).body, nullptr, false);
  }
  struct Player {
    std::string id, ticket;
  };
  // Makes the account on first use of customId. The optional separates "no statistic at all" from
  // "zero cups": a value of 0 is still written.
  Player Other(const std::string& customId, std::optional<int> cups, const std::string& displayName = "") {
    json login = Post("LoginWithCustomID", {{"TitleId", "1CE0"}, {"CustomId", customId}, {"CreateAccount", true}});
    Player p{login["data"]["PlayFabId"], login["data"]["SessionTicket"]};
    if (cups) {
      EXPECT_EQ(Post("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "TotalCups"}, {"Value", *cups}}}}}, p.ticket)["code"],
                200);
    }
    if (!displayName.empty()) {
      EXPECT_EQ(Post("UpdateUserTitleDisplayName", {{"DisplayName", displayName}}, p.ticket)["code"], 200);
    }
    return p;
  }
  std::string me;
};

TEST_F(SocialTest, TheThreeReadsAndTheirRequests) {
  Other("a", 300);
  Other("b", 200);
  Other("c", 100);
  // The order is now a 300, the player 250, b 200 and c 100. Positions count from 0, so the player
  // stands at position 1.
  ASSERT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "TotalCups"}, {"Value", 250}}}}})["code"], 200);
  std::vector<std::pair<LeaderboardType, std::vector<PlayerLeaderboardEntry>>> got;
  auto keep = [&](LeaderboardType t, const std::vector<PlayerLeaderboardEntry>& e) { got.emplace_back(t, e); };
  // Starting at position 1 skips a and leaves the player, b and c. Starting at 40 is past the end
  // and must still answer, with an empty page.
  manager().GetWorldLeaderBoard(LeaderboardType::WORLD, UserStatType::TotalCups, keep, 1);
  manager().GetWorldLeaderBoard(LeaderboardType::WORLD, UserStatType::TotalCups, keep, 40);
  manager().GetLeaderBoardAroundPlayer(LeaderboardType::YOU, UserStatType::TotalCups, keep, 100);
  manager().GetFriendsLeaderBoard(LeaderboardType::FRIEND, UserStatType::TotalCups, keep);
  Settle();
  // The world list asks for pages of 20 and the friends list for 15; only the read around the
  // player takes its size from the caller.
  EXPECT_EQ(client_->Of("GetLeaderboard")[1].body, json::parse(R"({"StatisticName":"TotalCups","StartPosition":40,"MaxResultsCount":20})"));
  EXPECT_EQ(client_->Of("GetLeaderboardAroundPlayer")[0].body,
            json({{"StatisticName", "TotalCups"}, {"MaxResultsCount", 100}, {"PlayFabId", me}}));
  EXPECT_EQ(client_->Of("GetFriendLeaderboard")[0].body, json::parse(R"({"StatisticName":"TotalCups","MaxResultsCount":15})"));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].first, LeaderboardType::WORLD);
  ASSERT_EQ(got[0].second.size(), 3u) << "from position 1";
  EXPECT_EQ(got[0].second[0].PlayFabId, me);
  EXPECT_EQ(got[0].second[0].Position, 1);
  EXPECT_EQ(got[0].second[0].StatValue, 250);
  EXPECT_TRUE(got[1].second.empty());
  EXPECT_EQ(got[2].first, LeaderboardType::YOU);
  EXPECT_EQ(got[2].second.size(), 4u);
  EXPECT_EQ(got[3].first, LeaderboardType::FRIEND);
  ASSERT_EQ(got[3].second.size(), 1u) << "no friend yet: the player alone";

  // A failure goes to the error handler and answers nothing.
  std::vector<std::string> order;
  Recorder<OnPlayFabError> errors(order, "OnPlayFabError");
  // The fault stays active for this operation until Clear, so it is removed before the test goes
  // on.
  server_->faults().SetStatus("GetLeaderboard", 500);
  manager().GetWorldLeaderBoard(LeaderboardType::WORLD, UserStatType::TotalCups, keep, 0);
  Settle();
  server_->faults().Clear();
  EXPECT_EQ(errors.count, 1);
  // Still the four answers from before: after a failure the callback is not run at all, not even
  // with an empty page.
  EXPECT_EQ(got.size(), 4u);

  // Signed out: an empty page at once, nothing sent.
  const size_t sent = client_->sent.size();
  client_->ForgetAllCredentials();
  // There is no Settle in this loop, so the callback has to run inside the call itself.
  for (LeaderboardType t : {LeaderboardType::WORLD, LeaderboardType::YOU, LeaderboardType::FRIEND}) {
    got.clear();
    if (t == LeaderboardType::WORLD) manager().GetWorldLeaderBoard(t, UserStatType::TotalCups, keep, 0);
    if (t == LeaderboardType::YOU) manager().GetLeaderBoardAroundPlayer(t, UserStatType::TotalCups, keep, 1);
    if (t == LeaderboardType::FRIEND) manager().GetFriendsLeaderBoard(t, UserStatType::TotalCups, keep);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, t);
    EXPECT_TRUE(got[0].second.empty());
  }
  EXPECT_EQ(client_->sent.size(), sent);
}

TEST_F(SocialTest, TheLastRankFollowsThePlayersPositionAroundIt) {
  struct Case {
    LeaderboardType type;
    int lastRank;
    std::vector<PlayerLeaderboardEntry> entries;
    int rankAfter;
    std::optional<std::string> saved;
  };
  auto row = [](std::string id, int position) { return PlayerLeaderboardEntry{std::move(id), "", 0, position}; };
  // Only the list around the player counts, so the WORLD row changes nothing although 7 differs
  // from 9. In the YOU rows an equal rank saves nothing, a move from 9 to 7 updates the rank and
  // queues "7", and a list without the player leaves 9 alone.
  const std::vector<Case> cases = {
      {LeaderboardType::WORLD, 9, {row(me, 7)}, 9, std::nullopt},
      {LeaderboardType::YOU, 7, {row("X1", 6), row(me, 7)}, 7, std::nullopt},
      {LeaderboardType::YOU, 9, {row("X1", 6), row(me, 7)}, 7, "7"},
      {LeaderboardType::YOU, 9, {row("X1", 6), row("X2", 8)}, 9, std::nullopt},
  };
  for (const Case& c : cases) {
    manager()._user->LastRank = c.lastRank;
    // Emptied and held again for each row: a held write stays in the queue where Find can see it,
    // and one from an earlier row can't be taken for this one.
    manager().dataTobeSaved.clear();
    manager().dataTobeSavedOK = false;
    manager().Callback(c.type, c.entries);
    EXPECT_EQ(manager()._user->LastRank, c.rankAfter);
    const std::string* saved = manager().dataTobeSaved.Find("LastRanking");
    EXPECT_EQ(saved ? std::optional<std::string>(*saved) : std::nullopt, c.saved);
  }
}

TEST_F(SocialTest, TheSeasonEndsSevenDaysAndAMonthAfterItsLastVersion) {
  using namespace std::chrono;
  // Gives midnight UTC of that day, which makes the expected dates exact.
  auto at = [](int y, unsigned m, unsigned d) { return system_clock::time_point(sys_days(year{y} / m / d)); };
  // The seven days are added first, then the calendar month: 25 January + 7 days is 1 February,
  // and one month later is 1 March.
  EXPECT_EQ(PlayFabManager::SeasonEnd(at(2024, 1, 25)), at(2024, 3, 1));
  EXPECT_EQ(PlayFabManager::SeasonEnd(at(2024, 1, 24)), at(2024, 2, 29)) << "31 January + 1 month, the leap day";
  // The same 31 January in a common year is cut to 28 February; the day must be clamped and not
  // spill over into March.
  EXPECT_EQ(PlayFabManager::SeasonEnd(at(2023, 1, 24)), at(2023, 2, 28));
  // 20 December + 7 days is 27 December, and the month crosses into the next year. The time of day
  // is carried through.
  EXPECT_EQ(PlayFabManager::SeasonEnd(at(2024, 12, 20) + hours(5)), at(2025, 1, 27) + hours(5));

  // The server's current version of "TIE" against the device clock.
  NewSeason();
  // The outer optional tells whether the callback ran, the inner one whether it was given a time
  // span.
  std::optional<std::optional<milliseconds>> left;
  manager().GetVersionsLeaderBoard([&](std::optional<milliseconds> span) { left = span; });
  Settle();
  ASSERT_TRUE(left && *left);
  const json versions = Raw("GetPlayerStatisticVersions", {{"StatisticName", "TIE"}})["data"]["StatisticVersions"];
  EXPECT_TRUE(log().Contains("ActivationTime:" + versions.back()["ActivationTime"].get<std::string>()));
  EXPECT_TRUE(log().Contains("time activation:"));
  // A season lasts at least 7 + 28 = 35 days, so 34 leaves a day for the difference between the
  // two clocks.
  EXPECT_GT(**left, hours(24 * 34)) << "the season began at the server's clock, the device's is the same day";

  // No version: no time span, and no failure.
  auto recording = std::make_shared<engine::services::RecordingBackendClient>();
  // The recording client replaces the one that talks to the server, so that an empty version list
  // can be given as the answer.
  device()->Set<engine::services::BackendClient>(recording);
  // Reset so that the answer of the first call can't pass for one to the second.
  left.reset();
  manager().GetVersionsLeaderBoard([&](std::optional<milliseconds> span) { left = span; });
  recording->Succeed(0, json::parse(R"({"StatisticVersions":[]})"));
  ASSERT_TRUE(left);
  EXPECT_FALSE(*left);
}

TEST_F(SocialTest, FriendsAreMergedOnceAndTheirStatusRead) {
  // The stored name is a prefix of nine characters, the last three of them the logo number,
  // followed by the visible name: here logo 19 and "Alice".
  const Player alice = Other("alice", 120, "abcdef019Alice");
  // A logo Bob does not own is stored as the starting logo.
  const Player bob = Other("bob", 7, "abcdef002Bob");
  ASSERT_EQ(Raw("AddFriend", {{"FriendPlayFabId", alice.id}})["code"], 200);
  // Puts a second between the two additions; the checks below rely on Alice being listed before
  // Bob.
  serverClock_.Advance(1);
  ASSERT_EQ(Raw("AddFriend", {{"FriendPlayFabId", bob.id}})["code"], 200);
  std::vector<FriendEntryPtr>* answered = nullptr;
  manager().GetFriend([&](std::vector<FriendEntryPtr>& list) { answered = &list; });
  Settle();
  EXPECT_EQ(client_->Of("GetFriendsList")[0].body, json::parse(R"({"IncludeFacebookFriends":false,"IncludeSteamFriends":false})"));
  ASSERT_EQ(answered, &FriendsList::Current().Friends) << "the shared list itself";
  ASSERT_EQ(answered->size(), 2u);
  // These copies of the shared pointers keep the two entries alive and let a later check see
  // whether the list still holds the same objects.
  const FriendEntryPtr a = (*answered)[0], b = (*answered)[1];
  EXPECT_EQ(a->infoPlayFab().FriendPlayFabId, alice.id);
  EXPECT_EQ(a->DisplayName, "Alice");
  EXPECT_EQ(a->icon, static_cast<Logo>(19));
  EXPECT_EQ(b->DisplayName, "Bob");
  EXPECT_EQ(b->icon, static_cast<Logo>(19));
  // A null callback is accepted: the list is merged all the same.
  manager().GetFriend(nullptr);
  Settle();
  EXPECT_EQ(FriendsList::Current().Friends.size(), 2u) << "known friends are not added again";
  // The same object as before, so a known entry is kept in place and not swapped for a new one
  // with equal contents.
  EXPECT_EQ(FriendsList::Current().Friends[0], a);

  // Alice made a request just now; Bob 40 s ago.
  serverClock_.Advance(40);
  // Made after the clock moved on, so Alice's last request is fresh while Bob's is 40 seconds old.
  // That difference alone makes one online and the other offline.
  ASSERT_EQ(Post("GetUserData", json::object(), alice.ticket)["code"], 200);
  bool heard = false;
  manager().GetFriendsStatus({a, b}, [&](std::vector<FriendEntryPtr>& list) { heard = list.size() == 2; });
  Settle();
  EXPECT_EQ(client_->Of("ExecuteCloudScript").back().body["FunctionParameter"], json({{"data", {alice.id, bob.id}}}));
  EXPECT_TRUE(heard);
  EXPECT_TRUE(a->status);
  // The cups arrive with the status, as part of the same script result.
  EXPECT_EQ(a->cups, 120u);
  EXPECT_FALSE(b->status);
  EXPECT_EQ(b->cups, 7u);
}

TEST_F(SocialTest, AStatusResultReadMemberByMember) {
  std::vector<FriendEntryPtr> list;
  for (const char* id : {"A1", "B2", "C3", "D4", "E5"}) {
    auto f = std::make_shared<FriendEntry>();
    f->setInfoPlayFab({id, std::nullopt});
    // A marker value: whoever still has 99 afterwards was not touched by the result.
    f->cups = 99;
    list.push_back(f);
  }
  // Each value is a word and a cup count. Only the exact word "Online" counts as online, so
  // "online 5" is offline but its 5 is still read. A missing number gives 0, E5 has no member and
  // keeps 99, and Z9 matches no friend and is ignored.
  PlayFabManager::ReadFriendsStatus(
      json::parse(R"({"A1":"Online 120","B2":"Offline 7","C3":"online 5","D4":"Online","Z9":"Online 3"})"), list);
  struct Expect {
    bool status;
    uint32_t cups;
  };
  const std::vector<Expect> expected = {{true, 120}, {false, 7}, {false, 5}, {true, 0}, {false, 99}};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->status, expected[i].status) << i;
    EXPECT_EQ(list[i]->cups, expected[i].cups) << i;
  }
  EXPECT_TRUE(log().Contains("item:\"A1\":\"Online 120\""));
}

TEST_F(SocialTest, PlatformIdsBecomeBackendIdsEvenForAnEmptyList) {
  auto recording = std::make_shared<engine::services::RecordingBackendClient>();
  device()->Set<engine::services::BackendClient>(recording);
  std::vector<std::vector<std::pair<std::string, std::string>>> answers;
  auto keep = [&](const std::vector<std::pair<std::string, std::string>>& pairs) { answers.push_back(pairs); };
  manager().GetPlayFabIDsFromGoogleIDs({}, keep);
  manager().GetPlayFabIDsFromGameCenterIDs({"g1", "g2"}, keep);
  ASSERT_EQ(recording->requests().size(), 2u) << "an empty list is still sent";
  EXPECT_EQ(recording->requests()[0].operation, "GetPlayFabIDsFromGoogleIDs");
  EXPECT_EQ(recording->requests()[0].body, json::parse(R"({"GoogleIDs":[]})"));
  EXPECT_EQ(recording->requests()[1].body, json::parse(R"({"GameCenterIDs":["g1","g2"]})"));
  // An empty answer still runs the callback, with an empty list, so a caller waiting for it can go
  // on.
  recording->Succeed(0, json::parse(R"({"Data":[]})"));
  // Only ids the server knows come back: g1 gets no pair and no placeholder, so callers must match
  // by id and not by index.
  recording->Succeed(1, json::parse(R"({"Data":[{"GameCenterId":"g2","PlayFabId":"P2"}]})"));
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(answers, (std::vector<Pairs>{{}, {{"g2", "P2"}}}));
  EXPECT_TRUE(log().Contains("GetPlayFabIDsFromGoogleIDs:0"));
  // The 2 is the number of ids asked for, as the answer held a single pair.
  EXPECT_TRUE(log().Contains("GetPlayFabIDsFromGameCenterIDs2"));
}

TEST(FriendEntryNames, TheFormsOfTheDisplayName) {
  struct Case {
    std::optional<std::string> title;
    std::string name;
    Logo icon;
  };
  // Two forms carry a logo: a nine-character prefix ending in three digits, or "name|logo" with
  // blanks trimmed and any third part ignored. An unusable logo (xyz, 999, nosuchlogo) falls back
  // to logo 1, yet the prefix is still cut. The ten-character name stays whole although it is
  // longer than a prefix. Only a missing title gives the blank logo.
  const std::vector<Case> cases = {
      {"abcdef019Alice", "Alice", static_cast<Logo>(19)},
      {"000000003Zoé Martin", "Zoé Martin", static_cast<Logo>(3)},
      {"abcdefxyzNoLogo", "NoLogo", static_cast<Logo>(1)},
      {"abcdef999Far", "Far", static_cast<Logo>(1)},
      {" Bob  | club02 ", "Bob", Logo::club02},
      {"Sam|club07", "Sam", Logo::club07},
      {"Eve|nosuchlogo", "Eve", static_cast<Logo>(1)},
      {"a|", "a", static_cast<Logo>(1)},
      {"Ann|club03|club05", "Ann", Logo::club03},
      {"short", "short", static_cast<Logo>(1)},
      {"tenletters", "tenletters", static_cast<Logo>(1)},
      {"", "", static_cast<Logo>(1)},
      {std::nullopt, "", Logo::blank},
  };
  for (const Case& c : cases) {
    // A new entry for each row, so that no icon or name is left over from the one before.
    FriendEntry f;
    f.setInfoPlayFab({"id", c.title});
    EXPECT_EQ(f.DisplayName, c.name) << c.title.value_or("none");
    EXPECT_EQ(f.icon, c.icon) << c.title.value_or("none");
  }
}

TEST_F(SocialTest, InvitationsAndAnswersGoToTheirScripts) {
  const Player friendOf = Other("friend", 0);
  ASSERT_EQ(Raw("AddFriend", {{"FriendPlayFabId", friendOf.id}})["code"], 200);
  manager().AddFriend(friendOf.id);
  Settle();
  // The friendship was already made by the raw request, so this looks only at the body the manager
  // sends.
  EXPECT_EQ(client_->Of("AddFriend")[0].body, json({{"FriendPlayFabId", friendOf.id}}));
  std::vector<std::string> order;
  // Subscribed after the AddFriend request has settled, so the count covers the invitation scripts
  // alone.
  Recorder<OnPlayFabError> errors(order, "OnPlayFabError");
  EXPECT_EQ(errors.count, 0);

  manager().SendInvitation(friendOf.id);
  Settle();
  // Read with the friend's own ticket, because the invitation is stored in the data of the invited
  // player; the sender's id must be somewhere in its value.
  const json mailbox = Post("GetUserData", {{"Keys", {"LookingForInvitation"}}}, friendOf.ticket)["data"]["Data"];
  EXPECT_NE(mailbox["LookingForInvitation"]["Value"].get<std::string>().find(me), std::string::npos);
  manager().CancelInvitation(friendOf.id);
  manager().SendAcceptation(friendOf.id, FriendInvitationCode::Yes);
  manager().SendAcceptation(friendOf.id, FriendInvitationCode::No);
  Settle();
  const auto scripts = client_->Of("ExecuteCloudScript");
  // The lines below step back four from the end, which needs at least four entries. Counting from
  // the end leaves out any scripts that ran earlier.
  ASSERT_GE(scripts.size(), 4u);
  auto at = scripts.end() - 4;
  EXPECT_EQ(at[0].body, json({{"FunctionName", "SetInvitation2"}, {"FunctionParameter", {{"data", friendOf.id}}}}));
  EXPECT_EQ(at[1].body, json({{"FunctionName", "CancelInvitation"}, {"FunctionParameter", {{"data", friendOf.id}}}}));
  // The answer is sent as text: Yes as "1" and, in the next request, No as "0".
  EXPECT_EQ(at[2].body["FunctionParameter"], json({{"data", {{"playfabid", friendOf.id}, {"answer", "1"}}}}));
  EXPECT_EQ(at[3].body["FunctionParameter"], json({{"data", {{"playfabid", friendOf.id}, {"answer", "0"}}}}));
  // No invitation from that player: the script refuses; only the result log shows it.
  EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "error code:JavascriptException"));
  EXPECT_EQ(errors.count, 0);
}

}  // namespace
}  // namespace backendtest
