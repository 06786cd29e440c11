// The service's envelopes, injected faults, events, and what the log never shows.

#include <algorithm>
#include <chrono>

#include "platform/net/http_client.h"
#include "platform/services/store_receipt.h"
#include "server_harness.h"

namespace servertest {
namespace {

class Service : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("device", &player_);
  }
  std::string ticket_, player_;
};

TEST_F(Service, Envelopes) {
  const Answer ok = Call("GetTitleData", {{"Keys", {"SwearWords"}}}, ticket_);
  EXPECT_EQ(ok.json, (Json{{"code", 200}, {"status", "OK"}, {"data", {{"Data", {{"SwearWords", "darn,heck"}}}}}}));

  engine::net::HttpRequest raw;
  raw.method = "POST";
  raw.url = server_->baseUrl() + "/Client/GetUserData";
  raw.headers.emplace_back("X-Authorization", ticket_);
  raw.body = "{not json";
  const auto malformed = engine::net::HttpClient::Perform(raw);

  struct Case {
    const char* name;
    Answer answer;
    int status;
    const char* statusText;
    const char* error;
    int errorCode;
    bool details;
  };
  const Case cases[] = {
      {"bad field", Call("AddUserVirtualCurrency", {{"VirtualCurrency", "tc"}, {"Amount", -1}}, ticket_), 400,
       "BadRequest", "InvalidParams", 1000, true},
      {"no ticket", Call("GetUserData", Json::object()), 401, "Unauthorized", "NotAuthenticated", 1074, false},
      {"unknown account", Call("LoginWithCustomID", {{"TitleId", settings_.titleId}, {"CustomId", "nobody"}}), 400,
       "BadRequest", "AccountNotFound", 1001, false},
      {"unknown operation", Call("DeleteEverything", Json::object(), ticket_), 404, "NotFound", "InvalidAPIEndpoint",
       1131, false},
      {"malformed body", Answer{malformed.status, Json::parse(malformed.body, nullptr, false), {}}, 400, "BadRequest",
       "InvalidRequest", 1071, false},
  };
  for (const auto& c : cases) {
    const Json& j = c.answer.json;
    EXPECT_EQ(c.answer.status, c.status) << c.name;
    EXPECT_EQ(j["code"], c.status) << c.name;
    EXPECT_EQ(j["status"], c.statusText) << c.name;
    EXPECT_EQ(j["error"], c.error) << c.name;
    EXPECT_EQ(j["errorCode"], c.errorCode) << c.name;
    EXPECT_TRUE(j["errorMessage"].is_string()) << c.name;
    EXPECT_EQ(j.contains("errorDetails"), c.details) << c.name << ": " << j.dump();
    EXPECT_FALSE(j.contains("data")) << c.name;
  }
  EXPECT_EQ(cases[0].answer.json["errorDetails"]["Amount"].size(), 1u);
}

TEST_F(Service, InjectedFaults) {
  auto& faults = server_->faults();
  faults.SetStatus("GetUserData", 503);
  const Answer unavailable = Call("GetUserData", Json::object(), ticket_);
  EXPECT_EQ(unavailable.status, 503);
  EXPECT_EQ(unavailable.error(), "ServiceUnavailable");
  EXPECT_EQ(Call("GetTitleData", Json::object(), ticket_).status, 200) << "other operations are served";
  faults.Clear();

  // A failure between two statements leaves nothing of the request.
  faults.SetMidTransaction({"UpdateUserData", 1, server::MidTransactionAction::Fail});
  const Answer failed = Call("UpdateUserData", {{"Data", {{"a", "1"}, {"b", "2"}}}}, ticket_);
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.error(), "InternalServerError");
  faults.Clear();
  EXPECT_TRUE(Call("GetUserData", Json::object(), ticket_).data()["Data"].empty());

  // A dropped answer: the client hears nothing, the change is kept.
  faults.SetDropAnswer("UpdateUserData");
  const Answer dropped = Call("UpdateUserData", {{"Data", {{"a", "1"}}}}, ticket_);
  EXPECT_FALSE(dropped.transportError.empty());
  faults.Clear();
  EXPECT_EQ(Call("GetUserData", Json::object(), ticket_).data()["Data"]["a"]["Value"], "1");

  faults.SetDelay("GetTitleNews", 0.3);
  const Answer late = Post(server_->baseUrl(), "GetTitleNews", Json::object(), ticket_, 0.1);
  EXPECT_FALSE(late.transportError.empty()) << "the client gave up before the answer";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Call("GetTitleNews", Json::object(), ticket_).status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(Service, PlayerEvents) {
  const Answer a = Call("WritePlayerEvent",
                        {{"EventName", "DicesController_ChangeX"},
                         {"Timestamp", "2026-01-01T00:00:00.000Z"},
                         {"Body", {{"Subject", "swap"}, {"Body", "dice 3"}}}},
                        ticket_);
  ASSERT_EQ(a.status, 200);
  EXPECT_EQ(a.data()["EventId"].get<std::string>().size(), 32u);
  EXPECT_EQ(Call("WritePlayerEvent", {{"EventName", "UserQuit"}, {"Body", {{"Subject", ""}, {"Body", ""}}}}, ticket_)
                .status,
            200);
  const std::pair<const char*, Json> refused[] = {
      {"no name", {{"Body", {{"Subject", "s"}}}}},
      {"name too long", {{"EventName", std::string(settings_.maxEventNameLength + 1, 'e')}}},
      {"name with spaces", {{"EventName", "drop table"}}},
      {"body too big", {{"EventName", "GameLogger"}, {"Body", {{"Body", std::string(settings_.maxEventBodyBytes, 'x')}}}}},
      {"body not an object", {{"EventName", "GameLogger"}, {"Body", "text"}}},
  };
  for (const auto& [name, body] : refused) EXPECT_EQ(Call("WritePlayerEvent", body, ticket_).status, 400) << name;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM player_events WHERE player_id = ?", player_), 2);
}

TEST_F(Service, NoSecretReachesTheLog) {
  settings_.logRequests = true;
  Restart();
  const std::string customId = "custom-id-7f3e91";
  const std::string ticket = Login(customId);
  const std::string google = GoogleToken("g-secret-subject");
  Call("LoginWithGoogleAccount", {{"TitleId", settings_.titleId}, {"AccessToken", google}, {"CreateAccount", true}});
  Call("LoginWithGoogleAccount", {{"TitleId", settings_.titleId}, {"AccessToken", google + "x"}});
  Json gameCenter{{"TitleId", settings_.titleId}, {"PlayerId", "G:77"}, {"CreateAccount", true}};
  gameCenter.update(GameCenterFields("G:77"));
  Call("LoginWithGameCenter", gameCenter);
  Call("RegisterForIOSPushNotification", {{"DeviceToken", "0aff10deadbeef"}}, ticket);
  Call("UpdateUserData", {{"Data", {{"TradingOffers", "x"}}}}, ticket);
  Call("GetUserData", Json::object(), std::string(64, 'b'));
  const std::string realtime =
      Call("GetPhotonAuthenticationToken", {{"PhotonApplicationId", "app"}}, ticket).data()["PhotonCustomAuthenticationToken"];
  const auto receipt = engine::services::SignGooglePlayReceipt({engine::services::Store::GooglePlay, "GPA.secret", "10003", 0},
                                                               kStoreKey);
  for (const auto& signature : {receipt.signature, receipt.signature + "x"})
    Call("ValidateGooglePlayPurchase", {{"ReceiptJson", receipt.receiptJson}, {"Signature", signature}}, ticket);

  ASSERT_GT(capture_->Entries().size(), 3u);
  for (const auto& entry : capture_->Entries())
    for (const std::string& secret :
         {customId, ticket, google, gameCenter["Signature"].get<std::string>(), std::string("0aff10deadbeef"),
          std::string(64, 'b'), std::string(kIdentityKey), realtime, receipt.signature, std::string("GPA.secret"),
          std::string(kStoreKey)})
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
}

TEST_F(Service, RequestTextCannotForgeALogLine) {
  const std::string forged = "\nserver: forged line\r\x1b[2K";
  struct Case {
    const char* operation;
    Json body;
  };
  const Case cases[] = {
      {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Gold" + forged}, {"Value", 1}}}}}},
      {"UpdateUserData", {{"Data", {{"TradingOffers" + forged, "[]"}}}}},
      {"UpdateUserData", {{"Data", {{"k" + forged, 5}}}}},
      {"AddUserVirtualCurrency", {{"VirtualCurrency", "t\nc"}, {"Amount", 1}}},
      {"GetPlayerStatisticVersions", {{"StatisticName", "TIE" + forged}}},
  };
  for (const auto& c : cases) {
    const Answer a = Call(c.operation, c.body, ticket_);
    ASSERT_EQ(a.status, 400) << c.operation;
    const std::string message = a.json["errorMessage"];
    EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        << message;
  }
  for (const auto& entry : capture_->Entries())
    EXPECT_TRUE(std::none_of(entry.message.begin(), entry.message.end(),
                             [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }))
        << entry.message;
  EXPECT_TRUE(capture_->Contains("No statistic named Gold server: forged line"));
}

TEST_F(Service, DatabaseFilesAreTheOwnersOnly) {
  Call("UpdateUserData", {{"Data", {{"a", "1"}}}}, ticket_);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const auto file = dir_->path() / (std::string("backend.db") + suffix);
    ASSERT_TRUE(std::filesystem::exists(file)) << suffix;
    const auto perms = std::filesystem::status(file).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << file;
  }
}

TEST_F(Service, Health) {
  engine::net::HttpRequest request;
  request.url = server_->baseUrl() + "/health";
  const auto response = engine::net::HttpClient::Perform(request);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(Json::parse(response.body)["status"], "ok");
}

}  // namespace
}  // namespace servertest
