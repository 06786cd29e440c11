// Sign-in and the error handler against the local backend: the sign-in requests and their
// guards, the custom id and its secure store, the decision table of the error handler, a dead
// backend, and a ticket that expired on the server.

#include <filesystem>
#include <fstream>

#include "backend/play_fab_error_handler.h"
#include "backend/user_data_manager.h"
#include "framework/core/registry.h"
#include "framework/services/music_manager.h"
#include "match/model/game_configuration.h"
#include "platform/services/application_info.h"
#include "platform/services/identity_token.h"
#include "platform/services/local_configuration.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/secure_store.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using engine::LogLevel;
using engine::services::PlayFabError;

// Appends `label` to the sequence when a line containing `text` is logged.
class LineRecorder : public engine::LogSink {
 public:
  LineRecorder(std::vector<std::string>& sequence, std::string text, std::string label)
      : sequence_(sequence), text_(std::move(text)), label_(std::move(label)) {}
  // Writes into the same sequence as the event recorders, so a test can check whether a log line
  // came before or after an event.
  void Write(const engine::LogEntry& entry) override {
    if (entry.message.find(text_) != std::string::npos) sequence_.push_back(label_);
  }

 private:
  std::vector<std::string>& sequence_;
  std::string text_, label_;
};

class SignInTest : public BackendServiceTest {
 protected:
  std::string titleId() { return engine::services::LocalConfiguration::Current().playfabTitleId; }
  // The times come from the server's virtual clock, which the tests move, and not from real time.
  // The token is valid for 3,600,000 ms, one hour, from that moment.
  std::string GoogleToken(const std::string& subject) {
    engine::services::IdentityClaims claims;
    claims.provider = engine::services::IdentityProvider::Google;
    claims.subject = subject;
    claims.name = "Goalie Gus of the North";
    claims.issuedAtMs = serverClock_.UtcMilliseconds();
    claims.expiresAtMs = claims.issuedAtMs + 3'600'000;
    return engine::services::SignIdentityToken(claims, kIdentityKey);
  }
  // Key and bundle id match the server's settings, so the identities this double signs are
  // accepted. The device holds the object through the shared pointer, which keeps the returned
  // reference valid.
  engine::services::ScriptablePlatformGameServices& UsePlatformDouble() {
    auto services = std::make_shared<engine::services::ScriptablePlatformGameServices>();
    services->key = kIdentityKey;
    services->bundleId = settings_.gameCenterBundleId;
    services->playerName = "Goalie Gus of the North";
    device()->Set<engine::services::PlatformGameServices>(services);
    return *services;
  }
};

TEST_F(SignInTest, SignInRequestsAndTheirGuards) {
  // Two custom-id sign-ins before the first completes: one request.
  manager().Login(titleId());
  // No frame has been stepped since the first call, so its answer can't have been handled yet.
  manager().Login(titleId());
  // A Google sign-in while it is under way shares its flag.
  manager().LoginWithGoogle(GoogleToken("g-1"));
  EXPECT_TRUE(log().Contains("LoginWithGoogle called"));
  // The longer line belongs to a request that is really sent; its absence shows that the call was
  // noticed but stopped by the flag.
  EXPECT_FALSE(log().Contains("LoginWithGoogle called LoginWithGoogle AccountRequest"));
  ASSERT_TRUE(StepUntil([&] { return !manager().loginAsked && manager().IsConnected(); }));
  EXPECT_EQ(client_->Of("LoginWithCustomID").size(), 1u);
  EXPECT_TRUE(client_->Of("LoginWithGoogleAccount").empty());
  const json body = client_->Of("LoginWithCustomID")[0].body;
  EXPECT_EQ(body["TitleId"], "1CE0");
  EXPECT_EQ(body["CreateAccount"], true);
  EXPECT_EQ(manager().LoginMethod, LoginMethodUsed::Custom);
  EXPECT_TRUE(manager().newAccount);
  EXPECT_TRUE(manager().ShowWelcomeWindow);
  // The manager and the registry must hold the same object, not two copies of the player.
  EXPECT_EQ(manager()._user.get(), MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER"));
  // Logged at Error level although the sign-in succeeded.
  EXPECT_TRUE(log().Contains(LogLevel::Error, "<color=blue>OnLoginSucces CheckPlayfabConnections:</color>"));
  Settle();
  auto events = client_->Of("WritePlayerEvent");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].body["EventName"], "Login");
  EXPECT_EQ(events[0].body["Body"]["Subject"], "Login with version : 1.0 with Custom");

  // Game Center twice: two requests, each with a signed identity.
  UsePlatformDouble();
  // Unlike the two sign-ins above, this one isn't held back while another is under way.
  manager().LoginWithGameCenter("gc-42");
  manager().LoginWithGameCenter("gc-42");
  ASSERT_TRUE(StepUntil([&] { return client_->Of("LoginWithGameCenter").size() == 2 && manager().LoginMethod == LoginMethodUsed::GameCenter; }));
  // The condition above is already met when the first of the two answers arrives; settling waits
  // for the second, which the count of 2 needs.
  Settle();
  for (const auto& sent : client_->Of("LoginWithGameCenter")) {
    EXPECT_EQ(sent.body["PlayerId"], "gc-42");
    EXPECT_EQ(sent.body["PublicKeyUrl"], engine::services::kLocalPublicKeyUrl);
    EXPECT_TRUE(sent.body.contains("Signature"));
  }
  EXPECT_EQ(log().Count(LogLevel::Info, "GameCenter Playfab Login OnLoginSuccess"), 2);

  // A new Google account takes the platform name, cut to 15 characters.
  manager().Reset();
  manager().LoginWithGoogle(GoogleToken("g-7"));
  ASSERT_TRUE(StepUntil([&] { return !manager().loginAsked && manager().LoginMethod == LoginMethodUsed::GooglePlay; }));
  EXPECT_TRUE(manager().newAccount);
  // The platform name has 23 characters and the first 15 remain, which cuts it after the "t" of
  // "the". The log line keeps the full name.
  EXPECT_EQ(manager()._user->displayName(), "Goalie Gus of t");
  EXPECT_TRUE(log().Contains("Google Playfab Login done:Goalie Gus of the North"));
  Settle();
  auto names = client_->Of("UpdateUserTitleDisplayName");
  ASSERT_FALSE(names.empty());
  // The name sent to the server is built from the first 6 characters of the player id, the digits
  // 019 and the shortened name, 24 characters here.
  EXPECT_EQ(names.back().body["DisplayName"],
            manager().PlayFabUserNameID.substr(0, 6) + "019Goalie Gus of t");
}

TEST_F(SignInTest, AFailedSignInStaysAskedUntilTheRetryResetsIt) {
  server_->faults().SetStatus("LoginWithCustomID", 503);
  manager().Login(titleId());
  // Waits for the log line because a failed sign-in never makes the manager connected.
  ASSERT_TRUE(StepUntil([&] { return log().Contains("Error de connection"); }));
  // The flag outlives the failure, so the next Login sends nothing; SignIn works again below
  // because it calls Reset first.
  EXPECT_TRUE(manager().loginAsked);
  manager().Login(titleId());
  Settle();
  EXPECT_EQ(client_->Of("LoginWithCustomID").size(), 1u) << "ignored until Reset";
  server_->faults().Clear();
  ASSERT_TRUE(SignIn());
  // The failed request and the retry; the ignored call in between added none.
  EXPECT_EQ(client_->Of("LoginWithCustomID").size(), 2u);
}

TEST_F(SignInTest, TheCustomIdIsStoredOnceAndTheFixedAccountBypassesTheStore) {
  const std::string bundle = engine::services::ApplicationInfo::Current().bundleIdentifier;
  // First start: nothing stored; the device id is stored under the bundle id and sent.
  ASSERT_TRUE(SignIn());
  const std::string firstId = client_->Of("LoginWithCustomID")[0].body["CustomId"];
  const std::string player = manager().PlayFabUserNameID;
  auto entry = engine::services::SecureStore::Current().Read();
  EXPECT_EQ(entry.key, bundle);
  EXPECT_EQ(entry.value, firstId);
  auto storeFile = dir_ / "device" / engine::services::FileSecureStore::kFileName;
  // The file that holds the id may be read and written by its owner and by nobody else.
  EXPECT_EQ(std::filesystem::status(storeFile).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Settle();

  // The next start sends the stored id, even though the device's identifier changed.
  StopDevice();
  // Without this file the device makes a new identifier, so the test can tell the stored id from
  // the device's own.
  std::filesystem::remove(dir_ / "device" / "device-id");
  StartDevice();
  EXPECT_NE(engine::services::DeviceUniqueIdentifier(), firstId);
  ASSERT_TRUE(SignIn());
  // StartDevice made a new recording client, so index 0 is the first sign-in of this start, not of
  // the whole test.
  EXPECT_EQ(client_->Of("LoginWithCustomID")[0].body["CustomId"], firstId);
  EXPECT_EQ(manager().PlayFabUserNameID, player);
  EXPECT_FALSE(manager().newAccount);
  Settle();

  // The fixed account: sent as configured; Login neither reads nor writes the store (the end of
  // the sign-in still makes sure the store holds the device's id).
  auto store = std::make_shared<engine::services::ScriptableSecureStore>();
  device()->Set<engine::services::SecureStore>(store);
  GameConfiguration::playfabUseCustomAccount(true);
  GameConfiguration::playfabCustomAccount("fixed-test-account");
  manager().Reset();
  manager().Login(titleId());
  // Checked before a frame is stepped, so the count covers Login alone and not the end of the
  // sign-in.
  EXPECT_EQ(store->reads + store->writes, 0);
  ASSERT_TRUE(StepUntil([&] { return !manager().loginAsked && manager().IsConnected(); }));
  EXPECT_EQ(client_->Of("LoginWithCustomID").back().body["CustomId"], "fixed-test-account");
  EXPECT_NE(manager().PlayFabUserNameID, player);
  // This single read belongs to the end of the sign-in.
  EXPECT_EQ(store->reads, 1);
  Settle();

  // A failing store falls back to the device's identifier.
  GameConfiguration::playfabUseCustomAccount(false);
  // A failed read must still give a usable id, with the store's message in the log.
  store->failRead = true;
  EXPECT_EQ(manager().SaveCustomID(), engine::services::DeviceUniqueIdentifier());
  EXPECT_TRUE(log().Contains("CustomId Message:the store is locked"));
}

TEST_F(SignInTest, TheLocalConfigurationNamesTheFixedAccountAndTheBackend) {
  // The file has to be in place before a device starts, and SetUp has already started one.
  StopDevice();
  std::filesystem::create_directories(dir_ / "device");
  {
    std::ofstream out(dir_ / "device" / engine::services::LocalConfiguration::kFileName);
    // The id has blanks around it and the timeout is a word instead of a number. Only the bad
    // value is ignored and its default of 10 stays, while the other entries of the file still
    // apply.
    out << json{{"playfabUseCustomAccount", true}, {"playfabCustomAccount", "from-the-file"}, {"photonAppId", " app-7 "},
                {"backendTimeoutSeconds", "soon"}}
               .dump();
  }
  StartDevice();
  EXPECT_TRUE(GameConfiguration::playfabUseCustomAccount());
  EXPECT_EQ(GameConfiguration::playfabCustomAccount(), "from-the-file");
  EXPECT_EQ(engine::services::LocalConfiguration::Current().backendTimeoutSeconds, 10);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Local configuration \"backendTimeoutSeconds\" ignored"));
  // The fixture's client was given 5 s directly, so the 10 of the configuration doesn't show here.
  EXPECT_TRUE(log().Contains("RequestTimeout:5"));
}

TEST_F(SignInTest, OnLoginSuccessQueuesOnlineAndDeviceWhileWritesAreHeld) {
  ASSERT_TRUE(SignIn());
  Settle();
  // The sign-in has only queued its values; nothing goes out before the explicit save.
  EXPECT_TRUE(client_->DataWrites().empty());
  ASSERT_NE(manager().dataTobeSaved.Find("Online"), nullptr);
  EXPECT_EQ(*manager().dataTobeSaved.Find("Device"), "desktop");
  // Copied before the save, so the comparison doesn't depend on what the queue holds afterwards.
  const std::string online = *manager().dataTobeSaved.Find("Online");
  manager().SaveDataToPlayFab();
  Settle();
  EXPECT_EQ(ServerData("Device"), "desktop");
  EXPECT_EQ(ServerData("Online"), online);
}

// One row of the table: lines are pieces of text that must appear at Error level in any order,
// while order is the exact sequence of events and sign-ins.
struct HandlerCase {
  const char* name;
  int httpCode;
  json details;  // null: none
  std::vector<std::string> lines;
  std::vector<std::string> order;
};

TEST_F(SignInTest, TheErrorHandlersDecisionTable) {
  ASSERT_TRUE(SignIn());
  Settle();
  const std::string player = manager().PlayFabUserNameID;
  std::vector<std::string> order;
  Recorder<MirellFramework::ConnectionLostEvent> lost(order, "ConnectionLostEvent");
  Recorder<OnPlayFabError> errors(order, "OnPlayFabError");
  // Turns the log line of a sign-in request into an entry of the sequence, so its place before
  // OnPlayFabError can be checked.
  device()->log().AddSink(std::make_shared<LineRecorder>(order, "Login Requested", "sign-in"));

  // One key with two messages, so the handler has to log one detail line and two info lines.
  const json oneKey = {{"Keys", {"too many", "bad"}}};
  const json emptyList = {{"Keys", json::array()}};
  // Three status codes, each with no details, with messages and with an empty list. 503 reports a
  // lost connection, 401 starts a sign-in and 400 does neither; all end with OnPlayFabError.
  const HandlerCase cases[] = {
      {"503 without details", 503, nullptr, {"503: ServiceUnavailable --- downerror code:1123 ServiceUnavailable DETAILS: "},
       {"ConnectionLostEvent", "OnPlayFabError"}},
      {"503 with details", 503, oneKey,
       {R"(503: ServiceUnavailable --- downerror code:1123 ServiceUnavailable DETAILS: {"Keys":["too many","bad"]})",
        R"(ErrorDetail: {"Keys":["too many","bad"]})", "ErrorInfo: too many", "ErrorInfo: bad"},
       {"ConnectionLostEvent", "OnPlayFabError"}},
      {"503 with an empty list", 503, emptyList, {R"(ErrorDetail: {"Keys":[]})"}, {"ConnectionLostEvent", "OnPlayFabError"}},
      {"401 without details", 401, nullptr, {"401: Unauthorized --- downerror code:1100 InvalidSessionTicket DETAILS: ", "ErrorInfo: 401 ici"},
       {"sign-in", "OnPlayFabError"}},
      {"401 with details", 401, oneKey, {"ErrorInfo: too many", "ErrorInfo: bad", "ErrorInfo: 401 ici"}, {"sign-in", "OnPlayFabError"}},
      {"401 with an empty list", 401, emptyList, {R"(ErrorDetail: {"Keys":[]})", "ErrorInfo: 401 ici"}, {"sign-in", "OnPlayFabError"}},
      {"400 without details", 400, nullptr, {"400: BadRequest --- downerror code:1000 InvalidParams DETAILS: "}, {"OnPlayFabError"}},
      {"400 with details", 400, oneKey, {"ErrorInfo: too many", "ErrorInfo: bad"}, {"OnPlayFabError"}},
      {"400 with an empty list", 400, emptyList, {R"(ErrorDetail: {"Keys":[]})"}, {"OnPlayFabError"}},
  };
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.name);
    order.clear();
    log().Clear();
    PlayFabError error;
    error.HttpCode = c.httpCode;
    error.HttpStatus = c.httpCode == 503 ? "ServiceUnavailable" : c.httpCode == 401 ? "Unauthorized" : "BadRequest";
    error.Error = c.httpCode == 503 ? 1123 : c.httpCode == 401 ? 1100 : 1000;
    error.ErrorName = c.httpCode == 503 ? "ServiceUnavailable" : c.httpCode == 401 ? "InvalidSessionTicket" : "InvalidParams";
    error.ErrorMessage = "down";
    // Rows without details leave the optional member unset, which is a different case from a key
    // with an empty list.
    if (!c.details.is_null()) error.ErrorDetails = c.details.get<std::map<std::string, std::vector<std::string>>>();
    PlayFabErrorHandler::HandlePlayFabError(error);
    EXPECT_EQ(order, c.order);
    for (const std::string& line : c.lines) EXPECT_TRUE(log().Contains(LogLevel::Error, line)) << line;
    const int infoLines = c.details.is_null() ? 0 : static_cast<int>(c.details["Keys"].size());
    EXPECT_EQ(log().Count(LogLevel::Error, "ErrorDetail: "), c.details.is_null() ? 0 : 1);
    // A 401 logs one info line of its own, which is subtracted before comparing: with details it
    // logs 3, and 3 - 1 gives the 2 messages.
    EXPECT_EQ(log().Count(LogLevel::Error, "ErrorInfo: ") - (c.httpCode == 401 ? 1 : 0), infoLines);
    if (c.httpCode == 401) {
      EXPECT_FALSE(client_->IsClientLoggedIn()) << "the expired ticket is dropped";
      // A second 401 while the new sign-in is under way asks for nothing more.
      order.clear();
      PlayFabErrorHandler::HandlePlayFabError(error);
      EXPECT_EQ(order, std::vector<std::string>{"OnPlayFabError"});
      // The next row needs a connected manager, because a sign-in still under way would suppress
      // the one that row expects.
      ASSERT_TRUE(StepUntil([&] { return !manager().loginAsked && manager().IsConnected(); }));
      EXPECT_EQ(manager().PlayFabUserNameID, player) << "the same account";
      Settle();
    }
  }
  // One at the start and three 401 rows make 4; the repeated 401 inside each row added none.
  EXPECT_EQ(client_->Of("LoginWithCustomID").size(), 4u) << "the first sign-in and one for each 401 row";
}

TEST_F(SignInTest, ADeadBackendIsALostConnection) {
  std::vector<std::string> order;
  Recorder<MirellFramework::ConnectionLostEvent> lost(order, "ConnectionLostEvent");
  Recorder<OnPlayFabError> errors(order, "OnPlayFabError");
  // Taken before the stop, so the client below calls an address where the server no longer
  // listens.
  int port = server_->port();
  server_->Stop();
  device()->Set<engine::services::BackendClient>(
      std::make_shared<engine::services::HttpBackendClient>("http://127.0.0.1:" + std::to_string(port), 2));
  // Run again because the device's backend client has just been replaced.
  manager().Setup();
  manager().Login(titleId());
  // This client doesn't record requests, so Settle can't follow it; the error event marks the end
  // of the attempt.
  ASSERT_TRUE(StepUntil([&] { return errors.count == 1; }));
  // The same sequence as the 503 rows of the decision table: no answer is handled like an
  // unavailable service.
  EXPECT_EQ(order, (std::vector<std::string>{"ConnectionLostEvent", "OnPlayFabError"}));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "503: ServiceUnavailable --- "));
  EXPECT_TRUE(log().Contains("Error de connection"));
  EXPECT_FALSE(manager().IsConnected());
}

TEST_F(SignInTest, ATicketExpiredOnTheServerSignsInAgainToTheSameAccountAndDeliversThePendingChanges) {
  ASSERT_TRUE(SignIn());
  Settle();
  const std::string player = manager().PlayFabUserNameID;
  // Holding the old profile keeps its address in use, so the wait below can tell the new profile
  // from it by comparing pointers.
  UserPtr first = manager()._user;
  // Leaves two changes that the server doesn't know yet: one more game played and 30 more cups.
  first->UserStatistics.Set(UserStatType::TotalGamesPlayed, first->UserStatistics[UserStatType::TotalGamesPlayed] + 1);
  first->setCups(first->cups() + 30);

  // The request that meets the expired ticket is a player-data write, not the push.
  serverClock_.Advance(settings_.sessionIdleSeconds + 1.0);
  manager().SaveDataToPlayFab();
  manager().SaveData("LastRanking", "4");
  // A new profile object, no sign-in under way and a connection together mean that the second
  // sign-in and its load are complete.
  ASSERT_TRUE(StepUntil([&] { return manager()._user != first && !manager().loginAsked && manager().IsConnected(); }));
  Settle();
  EXPECT_EQ(manager().PlayFabUserNameID, player);
  EXPECT_EQ(client_->Of("LoginWithCustomID").size(), 2u);
  // The new account began at zero, so exactly 1 and 30 show that each change arrived once and
  // wasn't added again by the retry.
  EXPECT_EQ(ServerStat("TotalGamesPlayed"), 1);
  EXPECT_EQ(ServerStat("TotalCups"), 30);
  // The stored copy of the pending changes is removed once they are delivered.
  EXPECT_FALSE(device()->settings().HasKey("StatsChange"));
  // The profile loaded by the second sign-in shows the 30 cups as well, so they weren't lost with
  // the old one.
  EXPECT_EQ(manager()._user->cups(), 30);
  // The write put back went out with the queue that the new sign-in's season check flushed.
  EXPECT_TRUE(manager().dataTobeSaved.empty());
  EXPECT_EQ(ServerData("LastRanking"), "4");
  EXPECT_EQ(ServerData("LeaderBoardRewards"), "0") << "the season seen: the version of the new account's TotalCups";
  EXPECT_TRUE(serverLog_->Contains("InvalidSessionTicket"));
}

}  // namespace
}  // namespace backendtest
