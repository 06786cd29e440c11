// Sign-ins, tickets, platform proofs and links, display names, realtime tokens, the custom-id key.

#include <algorithm>
#include <fstream>

#include "server/realtime.h"
#include "server/settings.h"
#include "server/time_format.h"
#include "server_harness.h"

namespace servertest {
namespace {

// Adds nothing to ServerTest but a suite name. The tests share its hand-moved clock, its settings
// and its helpers for signing in and calling operations; the custom-id key test at the end stands
// outside it because it starts servers of its own.
class Accounts : public ServerTest {};

TEST_F(Accounts, TicketsAgainstOperations) {
  // The order matters: this ticket is issued first, the clock then passes the idle limit by one
  // second, and the valid ticket is issued at the new time. Signing in both before the advance
  // would expire both.
  const std::string stale = Login("device-stale");
  clock_.Advance(settings_.sessionIdleSeconds + 1);
  const std::string valid = Login("device-valid");

  struct Case {
    const char* name;
    std::string ticket;
    int status;
    const char* error;
  };
  // An empty ticket has an error of its own, while an unknown and an expired one get the same
  // answer, so a caller cannot tell from it whether the ticket ever existed.
  const Case tickets[] = {
      {"none", "", 401, "NotAuthenticated"},
      {"unknown", std::string(64, 'a'), 401, "InvalidSessionTicket"},
      {"expired", stale, 401, "InvalidSessionTicket"},
      {"valid", valid, 200, ""},
  };
  // Each body is one its operation accepts, as the valid ticket must get 200 with it. A 401
  // therefore comes from the ticket and not from the parameters.
  const std::pair<const char*, Json> operations[] = {
      {"GetUserData", Json::object()},
      {"UpdateUserData", {{"Data", {{"k", "v"}}}}},
      {"GetPlayerStatistics", Json::object()},
      {"AddUserVirtualCurrency", {{"VirtualCurrency", "tc"}, {"Amount", 5}}},
      {"ExecuteCloudScript", {{"FunctionName", "GetDailyBonus"}}},
  };
  for (const auto& t : tickets)
    for (const auto& [operation, body] : operations) {
      const Answer a = Call(operation, body, t.ticket);
      EXPECT_EQ(a.status, t.status) << t.name << " ticket, " << operation;
      EXPECT_EQ(a.error(), t.error) << t.name << " ticket, " << operation;
    }
}

TEST_F(Accounts, UseKeepsATicketAlive) {
  const std::string ticket = Login("device");
  // Each accepted call restarts the idle period. The three waits together are well past the limit,
  // so a lifetime counted from the sign-in would fail within the loop.
  for (int i = 0; i < 3; ++i) {
    clock_.Advance(settings_.sessionIdleSeconds - 1);
    EXPECT_EQ(Call("GetUserData", Json::object(), ticket).status, 200) << "after " << i + 1 << " idle periods";
  }
  // Exactly the limit is already too long: one second less passed in the loop, so a ticket lives
  // while its idle time is below sessionIdleSeconds.
  clock_.Advance(settings_.sessionIdleSeconds);
  EXPECT_EQ(Call("GetUserData", Json::object(), ticket).status, 401);
}

TEST_F(Accounts, ABodyNamingAnotherPlayerChangesNothingOfThem) {
  std::string alice, bob;
  const std::string aliceTicket = Login("alice", &alice);
  const std::string bobTicket = Login("bob", &bob);
  // Gives Bob a value under the same key that Alice writes next, so an overwrite would show.
  ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"k", "bob's"}}}}, bobTicket).status, 200);

  // The statuses of these three calls are left unchecked on purpose: what counts is whose data
  // changed, which the reads below settle.
  Call("UpdateUserData", {{"PlayFabId", bob}, {"Data", {{"k", "alice's"}}}}, aliceTicket);
  Call("AddUserVirtualCurrency", {{"PlayFabId", bob}, {"VirtualCurrency", "tc"}, {"Amount", 9}}, aliceTicket);
  Call("UpdatePlayerStatistics", {{"PlayFabId", bob}, {"Statistics", {{{"StatisticName", "TotalCups"}, {"Value", 90}}}}},
       aliceTicket);
  // Names Bob but must return Alice's value, which shows two things at once: her write went to her
  // own account, and the read ignored the id in the body.
  const Answer read = Call("GetUserData", {{"PlayFabId", bob}}, aliceTicket);
  EXPECT_EQ(read.data()["Data"]["k"]["Value"], "alice's") << "a read names the session's player only";

  const Answer bobs = Call("GetUserCombinedInfo", Json::object(), bobTicket);
  EXPECT_EQ(bobs.data()["Data"]["k"]["Value"], "bob's");
  // A new account starts with no tc, so the 9 that Alice tried to add would appear here.
  EXPECT_EQ(bobs.data()["VirtualCurrency"]["tc"], 0);
  const Json statistics = Call("GetPlayerStatistics", Json::object(), bobTicket).data()["Statistics"];
  for (const auto& s : statistics) EXPECT_EQ(s["Value"], 0) << s.dump();
}

TEST_F(Accounts, CustomIdSignIn) {
  // Has no CreateAccount, so it serves as the refused sign-in of an unknown device and then, with
  // the flag added, as the one that makes the account.
  const Json base{{"TitleId", settings_.titleId}, {"CustomId", "device-1"}};
  struct Case {
    const char* name;
    Json body;
    const char* error;
    const char* detail;
  };
  // The first three set CreateAccount, so their refusal comes from the missing or wrong field and
  // not from an account that does not exist.
  const Case refused[] = {
      {"no title", {{"CustomId", "device-1"}, {"CreateAccount", true}}, "InvalidParams", "TitleId"},
      {"other title", {{"TitleId", "FFFF"}, {"CustomId", "device-1"}, {"CreateAccount", true}}, "InvalidTitleId", "TitleId"},
      {"no custom id", {{"TitleId", settings_.titleId}, {"CreateAccount", true}}, "InvalidParams", "CustomId"},
      {"unknown, not created", base, "AccountNotFound", nullptr},
  };
  for (const auto& c : refused) {
    const Answer a = Call("LoginWithCustomID", c.body);
    EXPECT_EQ(a.status, 400) << c.name;
    EXPECT_EQ(a.error(), c.error) << c.name;
    // An unknown account is no fault of a single field, so that case has no detail to look for.
    if (c.detail) {
      EXPECT_TRUE(a.json["errorDetails"].contains(c.detail)) << c.name << ": " << a.json.dump();
    }
  }

  Json create = base;
  create["CreateAccount"] = true;
  const Answer first = Call("LoginWithCustomID", create);
  ASSERT_EQ(first.status, 200);
  // Also shows that the refused calls before it, three of which used this same custom id, left no
  // account behind.
  EXPECT_TRUE(first.data()["NewlyCreated"]);
  const std::string id = first.data()["PlayFabId"];
  // The player id is 16 upper-case hexadecimal digits.
  EXPECT_TRUE(id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
              }))
      << id;
  EXPECT_GE(first.data()["SessionTicket"].get<std::string>().size(), 32u);

  // The hour must be no shorter than sessionIdleSeconds, because the first ticket is expected to
  // have expired after it. Raising that setting above 3600 would break the check on the first
  // ticket. The hour also sets the two sign-in times apart for LastLogin.
  clock_.Advance(3600);
  const Answer second = Call("LoginWithCustomID", create);
  ASSERT_EQ(second.status, 200);
  // CreateAccount is still set here: for a known custom id it makes no second account, so a client
  // can send it every time.
  EXPECT_FALSE(second.data()["NewlyCreated"]);
  EXPECT_EQ(second.data()["PlayFabId"], id);
  EXPECT_NE(second.data()["SessionTicket"], first.data()["SessionTicket"]);
  EXPECT_EQ(Call("GetUserData", Json::object(), first.data()["SessionTicket"]).status, 401)
      << "the first ticket went idle during the hour";

  const Answer info = Call("GetUserCombinedInfo", Json::object(), second.data()["SessionTicket"]);
  // The clock has not been moved since the second sign-in, so its present time is the expected
  // value; the first sign-in would be an hour earlier.
  EXPECT_EQ(info.data()["AccountInfo"]["TitleInfo"]["LastLogin"], server::FormatUtc(clock_.UtcMilliseconds()))
      << "LastLogin is the time of the current sign-in";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM identities WHERE subject = ?", "device-1"), 0) << "custom ids are hashed";
}

TEST_F(Accounts, PlatformSignInsNeedASignedProof) {
  Json gameCenter{{"TitleId", settings_.titleId}, {"PlayerId", "G:1001"}, {"CreateAccount", true}};
  // Copied while the body still has no proof, so each copy gets its own faulty proof and
  // gameCenter stays a bare id for its case in the table.
  Json staleGameCenter = gameCenter, forgedGameCenter = gameCenter;
  // The age is given in milliseconds: the allowed seconds plus five, times 1000, is five seconds
  // too old.
  staleGameCenter.update(GameCenterFields("G:1001", (settings_.identityMaxAgeSeconds + 5) * 1000));
  // The body claims G:1001 while its proof was made for G:2002. A proof must fit the player it is
  // sent for, not merely be well signed.
  forgedGameCenter.update(GameCenterFields("G:2002"));
  auto google = [&](const std::string& token) {
    return Json{{"TitleId", settings_.titleId}, {"AccessToken", token}, {"CreateAccount", true}};
  };
  struct Case {
    const char* name;
    const char* operation;
    Json body;
    const char* error;
  };
  // Game Center has two errors: a missing proof makes the request invalid, while a proof that is
  // present but does not hold fails authentication. The Facebook case has a good token and asks
  // for an account, yet gets AccountNotFound, since that sign-in works through an existing link.
  const Case refused[] = {
      {"bare Google id", "LoginWithGoogleAccount", google("g-100"), "InvalidGoogleToken"},
      {"Google token of another key", "LoginWithGoogleAccount", google(GoogleToken("g-100", "other-key")),
       "InvalidGoogleToken"},
      {"Facebook token for Google", "LoginWithGoogleAccount", google(FacebookToken("g-100")), "InvalidGoogleToken"},
      {"bare Game Center id", "LoginWithGameCenter", gameCenter, "InvalidGameCenterAuthRequest"},
      {"stale Game Center proof", "LoginWithGameCenter", staleGameCenter, "GameCenterAuthenticationFailed"},
      {"proof of another player", "LoginWithGameCenter", forgedGameCenter, "GameCenterAuthenticationFailed"},
      {"Facebook never creates", "LoginWithFacebook",
       {{"TitleId", settings_.titleId}, {"AccessToken", FacebookToken("f-1")}, {"CreateAccount", true}},
       "AccountNotFound"},
      {"no passwords here", "LoginWithPlayFab",
       {{"TitleId", settings_.titleId}, {"Username", "someone"}, {"Password", "secret"}}, "AccountNotFound"},
  };
  for (const auto& c : refused) {
    const Answer a = Call(c.operation, c.body);
    EXPECT_EQ(a.status, 400) << c.name;
    EXPECT_EQ(a.error(), c.error) << c.name << ": " << a.json.dump();
  }
  // Has to come before the successful sign-ins below, which do add players.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM players WHERE player_id <> ?", ""), 0) << "no refused sign-in made an account";

  const Answer g = Call("LoginWithGoogleAccount", google(GoogleToken("g-100")));
  ASSERT_EQ(g.status, 200) << g.json.dump();
  EXPECT_TRUE(g.data()["NewlyCreated"]);
  // Completes the bare body with a fresh proof for the same player. The table holds its own copy,
  // so nothing checked above changes.
  gameCenter.update(GameCenterFields("G:1001"));
  const Answer gc = Call("LoginWithGameCenter", gameCenter);
  ASSERT_EQ(gc.status, 200) << gc.json.dump();
  // Without a link between them, identities of two platforms belong to two accounts.
  EXPECT_NE(gc.data()["PlayFabId"], g.data()["PlayFabId"]);
  // A second sign-in with the same Google id finds the account again, although the body still asks
  // to create one.
  EXPECT_EQ(Call("LoginWithGoogleAccount", google(GoogleToken("g-100"))).data()["PlayFabId"], g.data()["PlayFabId"]);
}

TEST_F(Accounts, LinksAndLookups) {
  std::string alice, bob;
  const std::string aliceTicket = Login("alice", &alice);
  const std::string bobTicket = Login("bob", &bob);

  // Asserted, because the sign-in, the lookups and the unlinking further down all build on these
  // links.
  ASSERT_EQ(Call("LinkFacebookAccount", {{"AccessToken", FacebookToken("f-alice")}}, aliceTicket).status, 200);
  ASSERT_EQ(Call("LinkGoogleAccount", {{"AccessToken", GoogleToken("g-alice")}}, aliceTicket).status, 200);
  // Two different conflicts: here the Facebook id already belongs to another player. In the next
  // call the id is free, but Alice already has a Facebook link, and it is not replaced.
  EXPECT_EQ(Call("LinkFacebookAccount", {{"AccessToken", FacebookToken("f-alice")}}, bobTicket).error(),
            "LinkedAccountAlreadyClaimed");
  EXPECT_EQ(Call("LinkFacebookAccount", {{"AccessToken", FacebookToken("f-other")}}, aliceTicket).error(),
            "AccountAlreadyLinked");
  // Linking asks for the same proof as signing in: a bare id is refused for Facebook and for Game
  // Center.
  EXPECT_EQ(Call("LinkFacebookAccount", {{"AccessToken", "f-bob"}}, bobTicket).error(), "InvalidFacebookToken");
  EXPECT_EQ(Call("LinkGameCenterAccount", {{"GameCenterId", "G:bob"}}, bobTicket).error(),
            "InvalidGameCenterAuthRequest");
  // The id to link and the fields that prove it are separate parts of the body; the call just
  // above sent the id alone and was refused.
  Json bobGameCenter{{"GameCenterId", "G:bob"}};
  bobGameCenter.update(GameCenterFields("G:bob"));
  EXPECT_EQ(Call("LinkGameCenterAccount", bobGameCenter, bobTicket).status, 200);

  // Sends no CreateAccount: the link alone leads this sign-in to Alice's account.
  const Answer signIn =
      Call("LoginWithFacebook", {{"TitleId", settings_.titleId}, {"AccessToken", FacebookToken("f-alice")}});
  EXPECT_EQ(signIn.data()["PlayFabId"], alice);

  // Bob asks about a link of Alice's, so a lookup is not limited to the caller's own account. The
  // id that nobody linked is left out of the answer instead of coming back with an empty player.
  const Answer fb = Call("GetPlayFabIDsFromFacebookIDs", {{"FacebookIDs", {"f-alice", "f-nobody"}}}, bobTicket);
  // The raw strings end just inside the quotes around the player id, so the parts join to one
  // entry with "PlayFabId" set to alice. Comparing the whole array makes an extra entry for
  // f-nobody fail.
  EXPECT_EQ(fb.data()["Data"], Json::parse(R"([{"FacebookId":"f-alice","PlayFabId":")" + alice + R"("}])"));
  const Answer gc = Call("GetPlayFabIDsFromGameCenterIDs", {{"GameCenterIDs", {"G:bob"}}}, aliceTicket);
  EXPECT_EQ(gc.data()["Data"][0]["PlayFabId"], bob);
  EXPECT_EQ(Call("GetPlayFabIDsFromGoogleIDs", {{"GoogleIDs", {"g-alice"}}}, bobTicket).data()["Data"][0]["PlayFabId"],
            alice);

  const Json account = Call("GetUserCombinedInfo", Json::object(), aliceTicket).data()["AccountInfo"];
  EXPECT_EQ(account["FacebookInfo"]["FacebookId"], "f-alice");
  EXPECT_EQ(account["GoogleInfo"]["GoogleId"], "g-alice");
  // A platform that is not linked has no section at all, so a reader must test for the key before
  // using it.
  EXPECT_FALSE(account.contains("GameCenterInfo"));

  EXPECT_EQ(Call("UnlinkFacebookAccount", Json::object(), aliceTicket).status, 200);
  // Unlinking twice is an error, not a silent success.
  EXPECT_EQ(Call("UnlinkFacebookAccount", Json::object(), aliceTicket).error(), "AccountNotLinked");
  // The token is still a good one, but once the link is gone it leads to no account.
  EXPECT_EQ(Call("LoginWithFacebook", {{"TitleId", settings_.titleId}, {"AccessToken", FacebookToken("f-alice")}}).error(),
            "AccountNotFound");
}

TEST_F(Accounts, DisplayNames) {
  const std::string ticket = Login("device");
  // Nine characters of prefix and twenty more make 29, the longest accepted name; the entry with
  // one more "y" has 30 and is refused.
  const std::string longest = "A1B2C3019" + std::string(20, 'x');
  // Some literals are split after an escape because \x takes in every hexadecimal digit that
  // follows: without the split, the e of "evil" would become part of \xae. Besides line breaks and
  // tabs, the refused control characters include 0x7f and U+0085, the latter two bytes long in
  // UTF-8.
  const std::pair<std::string, bool> names[] = {
      {"A1B2C3019Skater", true},
      {longest, true},
      {longest + "y", false},
      {"A1B2C3019Zo\xc3\xab \xc3\x89lan", true},
      {"A1B2C3019" + std::string(10, 'x') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       true},  // 29 characters, 39 bytes
      {"line\nbreak", false},
      {"tab\there", false},
      {"bell\x7f", false},
      {"next line \xc2\x85", false},
      {"", false},
      {"A1B2C3019\xe2\x80\xae" "evil", false},  // right-to-left override
      {"A1B2C3019\xe2\x81\xa6x\xe2\x81\xa9", false},  // isolate
      {"A1B2C3019a\xe2\x80\x8b" "b", false},  // zero-width space
      {"\xef\xbb\xbf" "A1B2C3019", false},      // byte-order mark
      {"A1B2C3019\xc2\xad", false},              // soft hyphen
      {"Bob | club02", false},                     // other devices read a logo after a bar
      {"A1B2C3019|", false},
  };
  for (const auto& [name, accepted] : names) {
    const Answer a = Call("UpdateUserTitleDisplayName", {{"DisplayName", name}}, ticket);
    // The last argument of dump escapes everything outside ASCII, so a failure message shows
    // invisible and direction-changing characters as codes.
    EXPECT_EQ(a.status, accepted ? 200 : 400) << Json(name).dump(-1, ' ', true);
    if (!accepted) {
      EXPECT_TRUE(a.json["errorDetails"].contains("DisplayName"));
    }
  }
  const Json title = Call("GetUserCombinedInfo", Json::object(), ticket).data()["AccountInfo"]["TitleInfo"];
  // Entry 4 is the last accepted name, so finding it stored shows that no later refused name
  // replaced it. The index depends on the table: a new entry before it, or an accepted one after
  // it, needs a new index here.
  EXPECT_EQ(title["DisplayName"], names[4].first);
}

TEST_F(Accounts, ADisplayNameCarriesOnlyALogoThePlayerOwns) {
  const std::string ticket = Login("device");
  // Granting item 10005 is what makes logo 005 owned in the first case; the test would otherwise
  // have the starting logo alone.
  const Json grant = {{"FunctionName", "GrantItems"}, {"FunctionParameter", {{"data", {"10005"}}}}};
  ASSERT_EQ(Call("ExecuteCloudScript", grant, ticket).status, 200);
  // The logo is read from characters seven to nine: "A1B2C3007Skater" gives 007, which is not
  // owned, so those three digits become 019 and the rest stays. In the accented name the first six
  // characters take eight bytes, so counting bytes would read "ab0" and miss the number.
  const std::pair<std::string, std::string> cases[] = {
      {"A1B2C3005Skater", "A1B2C3005Skater"},  // owned
      {"A1B2C3019Skater", "A1B2C3019Skater"},  // the starting logo, owned by everyone
      {"A1B2C3007Skater", "A1B2C3019Skater"},  // not owned
      {"A1B2C3999Skater", "A1B2C3019Skater"},  // no logo at all
      {"Zo\xc3\xab\xc3\xa9" "ab007Skater", "Zo\xc3\xab\xc3\xa9" "ab019Skater"},  // counted in characters
      {"A1B2C3x07Skater", "A1B2C3x07Skater"},  // no number: read as no logo
      {"A1B2C3007x", "A1B2C3007x"},            // ten characters: no logo read
  };
  for (const auto& [sent, stored] : cases) {
    const Answer a = Call("UpdateUserTitleDisplayName", {{"DisplayName", sent}}, ticket);
    // A logo that is not owned is replaced and not refused, so the call succeeds for every case.
    ASSERT_EQ(a.status, 200) << sent;
    // The answer carries the name as stored, which can differ from the one sent, so a client has
    // to take its name from here.
    EXPECT_EQ(a.data()["DisplayName"], stored) << sent;
    EXPECT_EQ(Call("GetUserCombinedInfo", Json::object(), ticket).data()["AccountInfo"]["TitleInfo"]["DisplayName"], stored);
  }
}

TEST_F(Accounts, RealtimeTokens) {
  std::string player;
  const std::string ticket = Login("device", &player);
  auto token = [&](const Json& body) { return Call("GetPhotonAuthenticationToken", body, ticket); };
  const Answer first = token({{"PhotonApplicationId", "relay-app"}});
  ASSERT_EQ(first.status, 200);
  const std::string t1 = first.data()["PhotonCustomAuthenticationToken"];
  EXPECT_EQ(t1.size(), 64u);
  EXPECT_EQ(token(Json::object()).error(), "InvalidParams");

  // A lambda called on the spot, because Login hands the id back through a pointer and the
  // constant could not be filled in that way.
  const std::string other = [&] {
    std::string id;
    Login("other", &id);
    return id;
  }();
  // One fixed time serves all the checks below. The check takes the time as an argument, so expiry
  // can be tried without moving the server's clock.
  const int64_t now = clock_.UtcMilliseconds();
  const auto grant = server::CheckRealtimeToken(db(), player, t1, now);
  ASSERT_TRUE(grant);
  EXPECT_EQ(grant->appId, "relay-app");
  EXPECT_FALSE(server::CheckRealtimeToken(db(), other, t1, now)) << "bound to its player";
  // The right token with one character added fails, so a matching beginning is not enough.
  EXPECT_FALSE(server::CheckRealtimeToken(db(), player, t1 + "0", now));
  EXPECT_FALSE(server::CheckRealtimeToken(db(), player, "", now));
  // The clock has not moved since the token was issued, so this is exactly the end of its life,
  // and the token is already refused then.
  EXPECT_FALSE(server::CheckRealtimeToken(db(), player, t1, now + settings_.realtimeTokenSeconds * 1000))
      << "short-lived";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM realtime_tokens WHERE token_hash = '" + t1 + "'"), 0) << "kept as a hash";

  const std::string t2 = token({{"PhotonApplicationId", "relay-app"}}).data()["PhotonCustomAuthenticationToken"];
  // The same token was accepted above for the same player and the same time, so the refusal can
  // come from nothing but the newer token.
  EXPECT_FALSE(server::CheckRealtimeToken(db(), player, t1, now)) << "a new token replaces the last";
  EXPECT_TRUE(server::CheckRealtimeToken(db(), player, t2, now));
}

// Stored custom ids are hashed with a key, so losing that key would cut every device off from its
// account. The test makes an account, puts the key where an older database kept it, and checks
// that later starts still find the player.
TEST(CustomIdKey, MovesFromAnOlderDatabaseIntoTheSettingsFile) {
  TempDir dir;
  engine::VirtualClock clock;
  const auto database = dir.path() / "backend.db";
  const auto settingsFile = server::SettingsPathFor(database);
  // Every start uses the same database path, so each new server takes up the files that the last
  // one left.
  auto start = [&] {
    server::ServerOptions options;
    options.database = database;
    options.clock = &clock;
    auto service = std::make_unique<server::BackendServer>(std::move(options));
    EXPECT_TRUE(service->Start());
    return service;
  };
  // With create false the sign-in can succeed for an existing account alone; a changed key would
  // give another hash and no account.
  auto signIn = [&](server::BackendServer& service, bool create) {
    return Post(service.baseUrl(), "LoginWithCustomID",
                {{"TitleId", service.settings().titleId}, {"CustomId", "old-device"}, {"CreateAccount", create}});
  };
  std::string player;
  {
    // The block ends the server before the test edits the settings file and the database it was
    // using.
    auto service = start();
    player = signIn(*service, true).data()["PlayFabId"];
  }
  // As an older version left them: the key in the database, none in the settings file.
  Json file = Json::parse(std::ifstream(settingsFile));
  // Copied out before the erase, since it is needed for the old table row and for the comparison
  // after each start.
  const std::string key = file["customIdKey"];
  file.erase("customIdKey");
  // The temporary stream closes at the end of the statement, so the file is fully written before a
  // server reads it.
  std::ofstream(settingsFile) << file.dump(2);
  {
    server::Database old(database, 1);
    old.Write([&](server::sql::Connection& c) {
      c.Execute("INSERT INTO meta (name, value) VALUES ('custom_id_key', ?)", key);
    });
  }

  // The two runs start differently: the first finds the key in the database and has to move it,
  // the second finds it in the settings file with no row left. Both must reach the same player.
  for (int run = 0; run < 2; ++run) {
    auto service = start();
    const Answer again = signIn(*service, false);
    ASSERT_EQ(again.status, 200) << again.json.dump();
    EXPECT_EQ(again.data()["PlayFabId"], player) << "run " << run;
    EXPECT_EQ(Json::parse(std::ifstream(settingsFile))["customIdKey"], key);
    // Declared after the service, so the connection is given back before the server is destroyed.
    auto lease = service->database().Acquire();
    EXPECT_FALSE(lease->Query("SELECT 1 FROM meta WHERE name = 'custom_id_key'").Next());
  }
}

}  // namespace
}  // namespace servertest
