// The single requests against the local backend (title data, news, daily bonus, push
// registration, another player's statistics, account deletion, the cloud-script result log),
// the realtime token over the recording client, the request sender's machine, and a scan of
// every log line and player event for secrets.

#include "backend/backend_links.h"
#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_smart_sender.h"
#include "platform/services/identity_token.h"
#include "platform/services/local_configuration.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/recording_backend_client.h"
#include "platform/services/secure_store.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using engine::LogLevel;
using engine::services::RecordingBackendClient;

// Each test starts signed in and with no request outstanding. The sign-in's own requests are
// already in the client's record, so tests look theirs up by operation instead of by overall
// position.
class ServicesTest : public BackendServiceTest {
 protected:
  void SetUp() override {
    BackendServiceTest::SetUp();
    ASSERT_TRUE(SignIn());
    Settle();
  }
};

TEST_F(ServicesTest, TitleDataForAllKeysOrOneAndFailuresOnlyLogged) {
  std::vector<std::string> order;
  Recorder<OnPlayFabError> errors(order, "OnPlayFabError");
  std::map<std::string, std::string> all, one;
  // No key is given as nullopt and must leave the request body empty; a single key travels as a
  // list of one.
  manager().ClientGetTitleData(std::nullopt, [&](const auto& data) { all = data; });
  manager().ClientGetTitleData("GameConfiguration", [&](const auto& data) { one = data; });
  Settle();
  EXPECT_EQ(client_->Of("GetTitleData")[0].body, json::object()) << "no key list: every key";
  EXPECT_EQ(client_->Of("GetTitleData")[1].body, json::parse(R"({"Keys":["GameConfiguration"]})"));
  EXPECT_GT(all.size(), 1u);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one.begin()->first, "GameConfiguration");
  EXPECT_TRUE(log().Contains(LogLevel::Info, "Got the following titleData:"));

  // Failures of title data, news and content addresses: a log line, no answer, no handler.
  server_->faults().SetStatus("GetTitleData", 500);
  server_->faults().SetStatus("GetTitleNews", 500);
  bool answered = false;
  manager().ClientGetTitleData(std::nullopt, [&](const auto&) { answered = true; });
  manager().ClientGetTitleNews(5, [&](const auto&) { answered = true; });
  // No fault is set for this one: the unknown key is enough to make the request fail.
  manager().GetContentDownloadURL("no-such-key", [&](const auto&) { answered = true; });
  // The faults may be cleared only after all three answers have arrived, or a late request could
  // succeed.
  Settle();
  server_->faults().Clear();
  EXPECT_FALSE(answered);
  // The recorder would hold an entry if one of these failures had gone through the error handler.
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Got error getting titleData:"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Got error getting titleNews:"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Got error getting the URL:"));

  std::vector<engine::services::TitleNewsItem> news;
  // The same call with the fault gone. The count of 5 is an upper bound, so fewer items are fine
  // but none is not.
  manager().ClientGetTitleNews(5, [&](const auto& items) { news = items; });
  Settle();
  EXPECT_EQ(client_->Of("GetTitleNews").back().body, json::parse(R"({"Count":5})"));
  EXPECT_FALSE(news.empty());
  EXPECT_LE(news.size(), 5u);
}

TEST_F(ServicesTest, DailyBonusPushTokenAndAnotherPlayersStatistics) {
  // Left empty until the callback runs, which separates "never called" from "called with a
  // failure".
  std::optional<std::pair<bool, json>> bonus;
  manager().GetDailyBonus([&](bool ok, const json& result) { bonus = {ok, result}; });
  Settle();
  EXPECT_EQ(client_->Of("ExecuteCloudScript").back().body,
            json::parse(R"({"FunctionName":"GetDailyBonus","RevisionSelection":"Live"})"));
  ASSERT_TRUE(bonus);
  EXPECT_TRUE(bonus->first);
  EXPECT_EQ(bonus->second["Success"], true);
  EXPECT_TRUE(log().Contains("result.FunctionResult:"));

  // The push token as hexadecimal text; without a token the callback runs at once.
  int pushed = 0;
  // Each byte becomes two lower-case digits: 0x0A gives 0a, 0xFF gives ff and 0x10 gives 10,
  // joined to 0aff10. The first byte checks that a leading zero is kept.
  manager().IOSPushRegistration(std::vector<uint8_t>{0x0A, 0xFF, 0x10}, [&] { ++pushed; });
  manager().IOSPushRegistration(std::nullopt, [&] { ++pushed; });
  // Read before any frame is stepped, so the 1 can only come from the call without a token; the
  // other callback waits for the server's reply and brings the count to 2.
  EXPECT_EQ(pushed, 1);
  Settle();
  EXPECT_EQ(pushed, 2);
  // The call without a token ran its callback but sent nothing.
  EXPECT_EQ(client_->Of("RegisterForIOSPushNotification").size(), 1u);
  EXPECT_EQ(client_->Of("RegisterForIOSPushNotification")[0].body, json::parse(R"({"DeviceToken":"0aff10"})"));
  EXPECT_FALSE(log().Contains("0aff10")) << "the token is never logged";

  // Before sign-in it waits in the registry; the end of the next sign-in sends it.
  client_->ForgetAllCredentials();
  manager().IOSPushRegistration(std::vector<uint8_t>{0x01, 0x02}, [&] { ++pushed; });
  ASSERT_TRUE(SignIn());
  manager().IOSPushRegistrationUpdate();
  Settle();
  EXPECT_EQ(client_->Of("RegisterForIOSPushNotification").back().body["DeviceToken"], "0102");
  // The waiting registration's callback ran exactly once, although the test also asks for the
  // update itself after the sign-in.
  EXPECT_EQ(pushed, 3);

  // Another player's statistics: a new profile holding exactly what came back.
  const std::string me = manager().PlayFabUserNameID;
  // Written straight to the server, past the manager, so the 4 found later can only have come from
  // there.
  ASSERT_EQ(Raw("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "TotalGamesWin"}, {"Value", 4}}}}})["code"], 200);
  UserPtr other;
  manager().GetStatsServer(me, [&](const UserPtr& u) { other = u; });
  Settle();
  EXPECT_EQ(client_->Of("RunCloudScript").back().body, json::parse(R"({"ActionId":"GetStats","Params":{"playfabID":")" + me + R"("}})"));
  ASSERT_TRUE(other);
  std::map<std::string, int> held;
  // The expected map is read from the server as well, and whole maps are compared, so a missing
  // statistic or an extra one fails the test.
  const json answer = Raw("GetPlayerStatistics", json::object());
  for (const json& st : answer["data"]["Statistics"]) held[st["StatisticName"].get<std::string>()] = st["Value"].get<int>();
  EXPECT_EQ(held["TotalGamesWin"], 4) << answer.dump();
  EXPECT_EQ(other->UserStatistics.Data(), held);
  // Values that were loaded must not count as changes waiting to be sent.
  EXPECT_TRUE(other->UserStatistics.DataChange().empty());
  EXPECT_TRUE(log().Contains("entry:" + me));
}

TEST_F(ServicesTest, TheCloudScriptResultLogAndTheAccountDeletion) {
  // The two grants bring out both outcomes, a function result and a script error, and both are
  // logged at Info level.
  manager().GrantItem({"10003"});
  manager().GrantItem({"77"});
  Settle();
  for (const char* line : {"time request:", "result.FunctionResult:{\"AlreadyGranted\""}) EXPECT_TRUE(log().Contains(LogLevel::Info, line)) << line;
  EXPECT_TRUE(log().Contains(LogLevel::Info, "error code:JavascriptException"));
  EXPECT_TRUE(log().Contains(LogLevel::Info, "error message: "));
  EXPECT_TRUE(log().Contains(LogLevel::Info, "error StackTrace: "));

  // The deletion closes the application only when the script returned something.
  manager().DeleteUser(true);
  Settle();
  EXPECT_TRUE(device()->quitRequested());
  EXPECT_TRUE(log().Contains(LogLevel::Info, "log:account deleted"));
  EXPECT_TRUE(serverLog_->Contains("accounts: deleted"));

  // The local backend returned a function result above, so the opposite case needs a client whose
  // reply is written by hand.
  auto recording = std::make_shared<RecordingBackendClient>();
  // The old device has already been asked to quit; only a new one can show that the flag stays
  // false.
  StopDevice();
  StartDevice();
  device()->Set<engine::services::BackendClient>(recording);
  manager().DeleteUser(true);
  // A successful reply that carries no FunctionResult.
  recording->Succeed(0, json::parse(R"({"FunctionName":"DeleteUsers","ExecutionTimeSeconds":0.5,"Logs":[]})"));
  EXPECT_FALSE(device()->quitRequested()) << "no function result: the application stays open";
  // Shows that the reply was processed, so the missing quit is a decision and not an unread
  // answer.
  EXPECT_TRUE(log().Contains("time request:0.5"));
}

// Needs no server: a bare device and a client that records requests and is answered by the test.
TEST(RealtimeToken, TheTokenGoesToTheRealtimeConnectionWithThePlayersId) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  // The blanks and the line break around the id must be gone from the request, which carries
  // app-1234.
  engine::services::LocalConfiguration::Current().photonAppId = "  app-1234 \n";
  // Created with false, the client has no ticket until the test sets one below.
  auto client = std::make_shared<RecordingBackendClient>(false);
  h->Set<engine::services::BackendClient>(client);
  std::vector<std::string> connected;
  BackendLinks::Current().connectToMaster = [&](const std::string& id, const std::string& token) {
    connected = {id, token};
  };
  PlayFabManager& manager = PlayFabManager::Instance();
  manager.LoginPhoton();
  EXPECT_TRUE(client->requests().empty()) << "nothing without a ticket";
  client->SetSessionTicket("t");
  manager.PlayFabUserNameID = "ABCDEF0123456789";
  manager.LoginPhoton();
  ASSERT_EQ(client->requests().size(), 1u);
  EXPECT_EQ(client->requests()[0].operation, "GetPhotonAuthenticationToken");
  EXPECT_EQ(client->requests()[0].body, json::parse(R"({"PhotonApplicationId":"app-1234"})"));
  client->Succeed(0, {{"PhotonCustomAuthenticationToken", "rt-token"}});
  // The connection gets the player's id first and the token second.
  EXPECT_EQ(connected, (std::vector<std::string>{"ABCDEF0123456789", "rt-token"}));
  EXPECT_FALSE(h.capture().Contains("rt-token"));
}

// Drives the sender by hand: Step gets the time in seconds, SetDone stands for a finished request,
// and the hook in place of the HTTP call collects what would be sent.
TEST(RequestSender, PacesDeduplicatesAndHoldsForASignIn) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  auto& s = PlayFabSmartSender::Shared();
  std::vector<std::string> sent;
  s.httpSend = [&](const PlayFabSmartSender::Request& r) { sent.push_back(r.url + " " + r.body); };
  bool dropped = false;
  s.forgetCredentials = [&] { dropped = true; };
  using R = PlayFabSmartSender::Request;
  // The two requests share an address and differ only in their body, so comparing addresses alone
  // would wrongly call the removal a duplicate.
  const R write{"/Client/UpdateUserData", R"({"Data":{"a":"1"}})"};
  const R removal{"/Client/UpdateUserData", R"({"KeysToRemove":["a"]})"};
  json eleven = json::object();
  // Keys k0 to k10 make 11 parameters, one more than the 10 allowed.
  for (int i = 0; i < 11; ++i) eleven["k" + std::to_string(i)] = "v";

  PlayFabSmartSender::EnqueuePost(write);
  PlayFabSmartSender::EnqueuePost(write);  // the same as the last one admitted
  EXPECT_TRUE(h.capture().Contains("<color=red>PlayFab last request duplicate: </color>"));
  PlayFabSmartSender::EnqueuePost({"/Client/UpdateUserData", eleven.dump()});
  EXPECT_TRUE(h.capture().Contains("<color=red>PlayFab request has more than 10 parameters [count: 11] </color>"));
  // Of the three posts only the first was admitted; the duplicate and the oversized one were
  // dropped.
  ASSERT_EQ(s._queuePosts.size(), 1u);

  // One request goes out and the state stays at Send until SetDone is called.
  PlayFabSmartSender::Step(1.0f);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(s.PostState, PlayFabSmartSender::followUp::Send);
  PlayFabSmartSender::SetDone();
  // Cleared so that the next duplicate message can't be the earlier one.
  h.capture().Clear();
  PlayFabSmartSender::EnqueuePost(write);  // still remembered after it was sent
  EXPECT_TRUE(h.capture().Contains("<color=red>PlayFab last request duplicate: </color>"));
  // The first removal is queued because it differs from the last request; the second matches the
  // queued one and is refused with the other message.
  PlayFabSmartSender::EnqueuePost(removal);
  PlayFabSmartSender::EnqueuePost(removal);
  EXPECT_TRUE(h.capture().Contains("<color=red>PlayFab request duplicate: </color>"));
  EXPECT_EQ(s._queuePosts.size(), 1u) << "a removal is no repeat of the last sent, but is of a queued one";

  // A sign-in is needed: not logged in, the sign-in kept and sent every 5 s, then the request
  // that was under way is sent again.
  PlayFabSmartSender::Step(2.0f);  // the removal goes out
  // Drops the credentials through the hook and raises a flag that LoginDetected clears as it reads
  // it, so one loss of the session is reported once.
  PlayFabSmartSender::SetLoginRequiqued();
  EXPECT_TRUE(dropped);
  EXPECT_FALSE(PlayFabSmartSender::IsLogin());
  EXPECT_TRUE(PlayFabSmartSender::LoginDetected());
  EXPECT_FALSE(PlayFabSmartSender::LoginDetected());
  PlayFabSmartSender::EnqueuePost({"/Client/LoginWithCustomID", R"({"CustomId":"secret-id","TitleId":"1CE0"})"});
  // Takes the place of the first sign-in instead of queueing behind it.
  PlayFabSmartSender::EnqueuePost({"/Client/LoginWithCustomID", R"({"CustomId":"secret-id-2","TitleId":"1CE0"})"});
  PlayFabSmartSender::Step(3.0f);
  PlayFabSmartSender::Step(4.0f);  // before the 5 s
  PlayFabSmartSender::Step(8.5f);
  // Sent so far: the write, the removal, and the sign-in at 3.0 and at 8.5. The step at 4.0 came
  // only 1 s after the last sending, the one at 8.5 came 5.5 s after it.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_NE(sent[2].find("secret-id-2"), std::string::npos) << "the later sign-in replaced the kept one";
  // Ends the sign-in, which moves the sender to Resend instead of Ready because the removal was
  // still under way when the session was lost.
  PlayFabSmartSender::SetDone();
  EXPECT_EQ(s.PostState, PlayFabSmartSender::followUp::Resend);
  PlayFabSmartSender::Step(9.0f);
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[4], removal.url + " " + removal.body);
  EXPECT_TRUE(h.capture().Contains("resend information:"));
  EXPECT_EQ(s.PostState, PlayFabSmartSender::followUp::Ready);
  PlayFabSmartSender::SetDone();
  EXPECT_EQ(s.PostState, PlayFabSmartSender::followUp::Ready) << "SetDone in Ready changes nothing";
  EXPECT_TRUE(PlayFabSmartSender::IsLogin());
  EXPECT_FALSE(h.capture().Contains("secret-id")) << "sign-in data never reaches the log";
}

// Collects every secret that a busy session handles and searches all the text that was logged or
// sent as a player event for each of them.
TEST_F(ServicesTest, NoTicketTokenOrCustomIdReachesALogLineOrAPlayerEvent) {
  // A run through sign-in, a new sign-in on 401, writes, events and a push.
  const std::string firstTicket = client_->SessionTicket();
  manager().SaveDataToPlayFab();
  manager().WriteEvent("UserQuit", "", "");
  manager().PushStats({"TotalCups"}, nullptr);
  // The idle limit is 600 s here, so 601 s puts the session past it and the write that follows is
  // answered with 401.
  serverClock_.Advance(settings_.sessionIdleSeconds + 1.0);
  manager().SaveData("LastRanking", "3");
  // The ticket is empty between the loss of the old session and the new sign-in, so being
  // different from the first is not enough.
  ASSERT_TRUE(StepUntil([&] { return !client_->SessionTicket().empty() && client_->SessionTicket() != firstTicket &&
                                     !manager().loginAsked; }));
  Settle();
  // A Google sign-in and a Game Center sign-in, with their proofs.
  engine::services::IdentityClaims claims;
  claims.subject = "google-subject-77";
  claims.issuedAtMs = serverClock_.UtcMilliseconds();
  claims.expiresAtMs = claims.issuedAtMs + 60'000;
  // Signed with the key that the server was given at set-up, so that the sign-in is accepted.
  const std::string googleToken = engine::services::SignIdentityToken(claims, kIdentityKey);
  auto platform = std::make_shared<engine::services::ScriptablePlatformGameServices>();
  platform->key = kIdentityKey;
  device()->Set<engine::services::PlatformGameServices>(platform);
  manager().Reset();
  manager().LoginWithGoogle(googleToken);
  ASSERT_TRUE(StepUntil([&] { return !manager().loginAsked && manager().LoginMethod == LoginMethodUsed::GooglePlay; }));
  manager().LoginWithGameCenter("gc-player-5");
  Settle();
  const std::string signature = client_->Of("LoginWithGameCenter").at(0).body["Signature"];
  // Read after the Game Center sign-in, so the second ticket is the one held at the end. The last
  // entry is the stored custom id.
  const std::vector<std::string> secrets = {firstTicket, client_->SessionTicket(), googleToken, signature,
                                            engine::services::SecureStore::Current().Read().value};
  auto scan = [&](const std::string& where, const std::string& text) {
    // An empty secret would be found in any text, so a value that was never filled in fails the
    // scan instead of passing unnoticed.
    for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << where << ": " << text;
  };
  for (const auto& entry : log().Entries()) scan("device log", entry.message);
  for (const auto& entry : serverLog_->Entries()) scan("server log", entry.message);
  for (const auto& event : client_->Of("WritePlayerEvent")) scan("player event", event.body.dump());
  // Two custom-id sign-ins prove that the run really went through the 401 path.
  EXPECT_GE(client_->Of("LoginWithCustomID").size(), 2u);
}

}  // namespace
}  // namespace backendtest
