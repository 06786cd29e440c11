// The backend layer over the recording client: player events, the player-data queue, grants,
// title data, the error handler and the profile's persistence on the device.

#include <gtest/gtest.h>


#include "backend/backend_links.h"
#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"

namespace {

using engine::LogLevel;
using engine::services::RecordingBackendClient;
using nlohmann::json;

// Collects the errors that reach the dispatcher for as long as it lives. It subscribes its own
// address, so an instance must stay where it was built; the destructor takes that address out
// again before it goes stale.
struct ErrorListener : MirellFramework::IEventHandler<OnPlayFabError> {
  std::vector<engine::services::PlayFabError> got;
  ErrorListener() { MirellFramework::ApplicationController::Events().Subscribe<OnPlayFabError>(this); }
  ~ErrorListener() override { MirellFramework::ApplicationController::Events().Unsubscribe<OnPlayFabError>(this); }
  void Handle(OnPlayFabError& e) override { got.push_back(e.Error); }
};

// No server answers here: each request waits in the recording client until the test calls Succeed
// or Fail with its index in sending order. The members are built from top to bottom, so device,
// scope and client are in place before the manager is asked for.
class BackendTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  // The function is defined further down, which is fine inside a class; it touches only h, which
  // is already built at this point.
  RecordingBackendClient& client = InstallClient();
  PlayFabManager& backend = PlayFabManager::Instance();
  ErrorListener errors;

  RecordingBackendClient& InstallClient() {
    // The local pointer ends with this function, so the returned reference is valid only while the
    // device keeps the client.
    auto recording = std::make_shared<RecordingBackendClient>();
    h->Set<engine::services::BackendClient>(recording);
    return *recording;
  }
  // The Data members of the UpdateUserData requests, in the order sent.
  std::vector<json> Writes() {
    std::vector<json> out;
    // Requests without Data are passed over. A deletion carries only KeysToRemove and so never
    // counts as a write.
    for (const auto& r : client.RequestsOf("UpdateUserData"))
      if (r.body.contains("Data")) out.push_back(r.body["Data"]);
    return out;
  }
};

TEST_F(BackendTest, AnEventCarriesSubjectAndBodyAndReportsItsOutcome) {
  int written = 0, failed = 0;
  backend.WriteEvent("UserQuit", "", "", [&] { ++written; }, [&] { ++failed; });
  ASSERT_EQ(client.requests().size(), 1u);
  const json& body = client.requests()[0].body;
  EXPECT_EQ(body["EventName"], "UserQuit");
  EXPECT_EQ(body["Body"], json::parse(R"({"Subject":"","Body":""})"));
  // The timestamp comes from the device's clock. An exact match is possible because that clock
  // does not move between the write and this line.
  EXPECT_EQ(body["Timestamp"], engine::services::FormatUtcTimestamp(h->time().UtcNowMilliseconds()));
  client.Succeed(0, {{"EventId", "e1"}});
  EXPECT_TRUE(h.capture().Contains(LogLevel::Warning, "WriteEvent posted successfully."));
  EXPECT_EQ(written, 1);

  backend.WriteEvent("GameCoreEvent", "Invalid Position", "text", nullptr, [&] { ++failed; });
  // Each message of a field gets a line of its own after the main text, so two messages under
  // EventName give two "EventName:" lines.
  client.Fail(1, 400, "InvalidParams", 1000, "Bad event", json{{"EventName", {"too long", "bad letters"}}});
  EXPECT_TRUE(h.capture().Contains(LogLevel::Warning, "Bad event\nEventName: too long\nEventName: bad letters"));
  // The first write was given this counter too and left it at 0, so the 1 comes from this failure
  // alone.
  EXPECT_EQ(failed, 1);
  // With neither callback given, a failure must still be logged, and with no details the text is
  // just the message.
  backend.WriteEvent("GameCoreEvent", "s", "b");
  client.Fail(2, 503, "ServiceUnavailable", 1123, "Busy");
  EXPECT_TRUE(h.capture().Contains(LogLevel::Warning, "Busy"));
  EXPECT_TRUE(errors.got.empty()) << "a failed event write never reaches the error handler";
}

// The manager starts out holding writes: SaveData fills dataTobeSaved until SaveDataToPlayFab
// releases it.
TEST_F(BackendTest, HeldWritesQueueByKeyAndGoOutInBatchesOfTen) {
  backend.SaveData("LastRanking", "12");
  backend.SaveData("LastRanking", "9");
  int heldCallback = 0;
  backend.SaveData({{"a", "1"}, {"b", "2"}, {"c", "3"}}, [&] { ++heldCallback; });
  for (int i = 0; i < 19; ++i) backend.SaveData("k" + std::to_string(i), std::to_string(i));
  // LastRanking counts once, since its second save replaced the value: 1 + 3 (a, b, c) + 19 (k0 to
  // k18) = 23.
  ASSERT_EQ(backend.dataTobeSaved.size(), 23u);
  EXPECT_EQ(*backend.dataTobeSaved.Find("LastRanking"), "9");

  // Deletions are never held.
  backend.DeleteData("GameInProgress");
  ASSERT_EQ(client.requests().size(), 1u);
  EXPECT_EQ(client.requests()[0].body, json::parse(R"({"KeysToRemove":["GameInProgress"],"Permission":"Private"})"));

  // Sends what is queued and ends the holding, so later calls to SaveData go straight to the
  // client.
  backend.SaveDataToPlayFab();
  auto writes = Writes();
  // 23 pairs make batches of 10, 10 and 3: LastRanking, a, b, c and k0 to k5, then k6 to k15, then
  // k16 to k18. Replacing the value of LastRanking did not move it to the back.
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].size(), 10u);
  EXPECT_EQ(writes[1].size(), 10u);
  EXPECT_EQ(writes[2].size(), 3u);
  EXPECT_EQ(writes[0]["LastRanking"], "9");
  EXPECT_TRUE(writes[2].contains("k18")) << "in the queue's order";
  EXPECT_TRUE(backend.dataTobeSaved.empty());
  client.SucceedAll();
  EXPECT_EQ(heldCallback, 0) << "held pairs never call back";

  // Released: a write goes out at once.
  backend.SaveData("tutorialFlag", "3");
  ASSERT_EQ(Writes().size(), 4u);
  client.SucceedAll();
  EXPECT_TRUE(h.capture().Contains(LogLevel::Info, "Data playfab saved: [KEY:tutorialFlag] - [VALUE:3]"));
  backend.SaveDataToPlayFab();
  EXPECT_EQ(Writes().size(), 4u) << "an empty release sends nothing";
}

TEST_F(BackendTest, ReleasedMapsOfMoreThanTenKeysCallBackAfterTheLastBatch) {
  // Released first, because a held map would be queued and its callback dropped.
  backend.SaveDataToPlayFab();
  std::vector<std::pair<std::string, std::string>> ten, eleven;
  // The first ten keys go to ten and only t10 to eleven; the insert below puts the ten in front,
  // so eleven ends up with t0 to t10 in order.
  for (int i = 0; i < 11; ++i) (i < 10 ? ten : eleven).emplace_back("t" + std::to_string(i), "v");
  eleven.insert(eleven.begin(), ten.begin(), ten.end());
  int calls = 0;
  backend.SaveData(ten, [&] { ++calls; });
  // Exactly ten keys still fit into one request; the eleventh key below is what forces a second
  // one.
  ASSERT_EQ(Writes().size(), 1u);
  client.Succeed(0);
  EXPECT_EQ(calls, 1);
  backend.SaveData(eleven, [&] { ++calls; });
  // The earlier write plus batches of 10 and 1. Their indices in the client are 1 and 2, as used
  // below.
  ASSERT_EQ(Writes().size(), 3u);
  EXPECT_EQ(Writes()[2].size(), 1u);
  client.Succeed(1);
  // The first batch alone must not report success, since the last key is not stored yet.
  EXPECT_EQ(calls, 1);
  client.Succeed(2);
  EXPECT_EQ(calls, 2);
}

TEST_F(BackendTest, GrantsRunTheCloudScriptAndLogItsResult) {
  backend.GrantItem({"10019", "10034"});
  ASSERT_EQ(client.requests().size(), 1u);
  EXPECT_EQ(client.requests()[0].operation, "ExecuteCloudScript");
  EXPECT_EQ(client.requests()[0].body, json::parse(R"({"FunctionName":"GrantItems","FunctionParameter":{"data":["10019","10034"]}})"));
  // The request itself succeeds while the script inside it failed, so this answer takes the
  // success path although it holds an Error object.
  client.Succeed(0, json::parse(R"({"FunctionName":"GrantItems","ExecutionTimeSeconds":0.25,"Logs":[{"Level":"Info","Message":"granted 2"}],
                                   "FunctionResult":{"granted":2},"Error":{"Error":"JavascriptException","Message":"late","StackTrace":"at x"}})"));
  for (const char* line : {"time request:0.25", "error code:JavascriptException", "error message: late", "error StackTrace: at x",
                           "log:granted 2", "result.FunctionResult:{\"granted\":2}"})
    EXPECT_TRUE(h.capture().Contains(LogLevel::Info, line)) << line;
  EXPECT_TRUE(errors.got.empty()) << "a script error is only logged";

  backend.GrantItem({"10007"});
  // Two detail fields, one of them without messages: that makes two ErrorDetail lines but a single
  // ErrorInfo line.
  client.Fail(1, 400, "InvalidParams", 1000, "No such item", json{{"data", {"unknown item 10007"}}, {"other", json::array()}});
  // Unlike a script error or a failed event write, a rejected grant request is passed on to the
  // error handler.
  ASSERT_EQ(errors.got.size(), 1u);
  EXPECT_EQ(errors.got[0].ErrorMessage, "No such item");
  EXPECT_TRUE(h.capture().Contains(LogLevel::Error, "400: BadRequest --- No such itemerror code:1000 InvalidParams DETAILS: "));
  EXPECT_EQ(h.capture().Count(LogLevel::Error, "ErrorDetail: "), 2);
  EXPECT_EQ(h.capture().Count(LogLevel::Error, "ErrorInfo: unknown item 10007"), 1);
}

TEST_F(BackendTest, TitleDataAsksForOneKeyOrAllAndOnlyLogsFailures) {
  std::map<std::string, std::string> got;
  // Without a key the body is an empty object, which asks for all title data; a key is sent as a
  // list of one.
  backend.ClientGetTitleData(std::nullopt, [&](const auto& data) { got = data; });
  backend.ClientGetTitleData("GameConfiguration", [&](const auto&) { FAIL() << "no callback on failure"; });
  EXPECT_EQ(client.requests()[0].body, json::object());
  EXPECT_EQ(client.requests()[1].body, json::parse(R"({"Keys":["GameConfiguration"]})"));
  client.Succeed(0, json::parse(R"({"Data":{"SwearWords":"a,b","GameVersion":"1.2"}})"));
  EXPECT_EQ(got.size(), 2u);
  EXPECT_TRUE(h.capture().Contains(LogLevel::Info, "Got the following titleData:"));
  client.Fail(1, 500, "InternalServerError", 1110, "down");
  EXPECT_TRUE(h.capture().Contains("Got error getting titleData:down"));
  EXPECT_TRUE(errors.got.empty());
}

TEST_F(BackendTest, SwearWordsAreMaskedInNamesWithoutPunctuation) {
  // Entries are split at commas, trimmed, and blank ones dropped. The list must be set before the
  // first CheckWords of the process, because it is kept from then on.
  GameConfiguration::SetSwearWordsSetting(" world ,Gr\xC3\x89M , , ");
  struct Case {
    const char* message;
    const char* result;
  };
  // Masking works on the name with spaces and punctuation removed: "Hello, World!" becomes
  // HelloWorld, then Hello*****. Each letter gets one asterisk, not each byte, so the accented
  // word of four letters and five UTF-8 bytes gives four.
  const Case cases[] = {
      {"", ""},
      {"Hello, Pal!", ""},
      {"Hello, World!", "Hello*****"},
      {"WORLDworld", "**********"},
      {"Big Gr\xC3\xA9m team", "Big****team"},  // a listed word in capitals still matches
      {"\xC3\x89lan d'\xC3\xA9t\xC3\xA9", ""},    // letters beyond ASCII are letters; no empty word matches all
  };
  for (const Case& c : cases) EXPECT_EQ(UserDataManager::CheckWords(c.message), c.result) << c.message;
  GameConfiguration::SetSwearWordsSetting("pal");
  EXPECT_EQ(UserDataManager::CheckWords("Hello, Pal!"), "") << "the list is read once per run";
  // Both X and x are replaced, and the replacement may be longer than what it replaces.
  EXPECT_EQ(UserDataManager::CaseInsenstiveReplace("aXbxc", "x", "--"), "a--b--c");
}

TEST_F(BackendTest, TutorialProgressIsKeptOnTheDeviceAndSavedWhenConnected) {
  auto& settings = h->settings();
  // Without credentials the progress goes to the device settings only and is marked as still to be
  // uploaded; nothing is sent or even queued.
  client.ForgetAllCredentials();
  UserDataManager::SaveTutorialProgessionData(3);
  EXPECT_EQ(settings.GetInt("tutorialFlag"), 3);
  EXPECT_TRUE(UserDataManager::NeededUpdateData());
  EXPECT_TRUE(client.requests().empty());
  EXPECT_TRUE(backend.dataTobeSaved.empty());

  // A session ticket is enough to count as connected, so the next save also enters the backend's
  // queue.
  client.SetSessionTicket("again");
  UserDataManager::SaveTutorialProgessionData(7);
  EXPECT_EQ(*backend.dataTobeSaved.Find("tutorialFlag"), "7") << "held until the menu releases writes";

  EXPECT_TRUE(UserDataManager::GetFavoriteFigures().empty());
  UserDataManager::SaveFavoriteFigures({4, 2});
  EXPECT_EQ(settings.GetString("favorites"), "[4,2]");
  EXPECT_EQ(UserDataManager::GetFavoriteFigures(), (std::vector<uint32_t>{4, 2}));
  // The stored text may hold anything, so entries that are not unsigned numbers are skipped one by
  // one: -2 and "x" drop out while 1 and 3 survive.
  settings.SetString("favorites", "[1, -2, \"x\", 3]");
  EXPECT_EQ(UserDataManager::GetFavoriteFigures(), (std::vector<uint32_t>{1, 3}));
}

TEST_F(BackendTest, OneStatisticsPushAtATime) {
  auto owner = std::make_shared<User>(std::nullopt, "noname");
  // PushStats is not handed a user; the player's values are found through this registration.
  MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
  // SetData sets the known state of 500 and Set then moves it to 530, which leaves a change of 30
  // to be pushed.
  owner->UserStatistics.SetData({{"TotalCups", 500}});
  owner->UserStatistics.Set(UserStatType::TotalCups, 530);
  int calls = 0;
  backend.PushStats({}, [&] { ++calls; });
  backend.PushStats({}, [&] { ++calls; });
  ASSERT_EQ(client.RequestsOf("GetPlayerStatistics").size(), 1u) << "the second waits for the first";
  client.Succeed(0, json::parse(R"({"Statistics":[{"StatisticName":"TotalCups","Value":500,"Version":0}]})"));
  // A change between the read and the write's answer belongs to the next push.
  owner->UserStatistics.Set(UserStatType::TotalCups, owner->UserStatistics[UserStatType::TotalCups] + 10);
  ASSERT_EQ(client.requests().size(), 2u);
  EXPECT_EQ(client.requests()[1].body, json::parse(R"({"Statistics":[{"StatisticName":"TotalCups","Value":530}]})"));
  // The answer ends the first push and starts the waiting one, whose read is request 2. Clearing
  // all changes here would lose the 10.
  client.Succeed(1);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(client.requests().size(), 3u) << "the second push reads now";
  EXPECT_EQ(owner->UserStatistics.DataChange().at("TotalCups"), 10);
  EXPECT_EQ(owner->UserStatistics[UserStatType::TotalCups], 540);
  client.Succeed(2, json::parse(R"({"Statistics":[{"StatisticName":"TotalCups","Value":530,"Version":0}]})"));
  // The second push reads 530 from the server, adds the remaining 10 and writes 540.
  EXPECT_EQ(client.requests()[3].body, json::parse(R"({"Statistics":[{"StatisticName":"TotalCups","Value":540}]})"));
  client.Succeed(3);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(owner->UserStatistics.DataChange().empty());
  EXPECT_EQ(owner->UserStatistics[UserStatType::TotalCups], 540);
}

TEST_F(BackendTest, TheRulesModelWritesItsEventsThroughTheBackend) {
  // The rules model reaches the backend through these links, so they must be in place before it
  // reports anything.
  InstallBackendLinks();
  GameCore::instance().SetFaceoffPuckPosition(BoardPosition::OWNER_FORWARD_1);
  // The refused move returns false and also writes an event that names the rejected position.
  EXPECT_FALSE(GameCore::instance().GameMovePuck(BoardPosition::FACE_OFF));
  ASSERT_EQ(client.requests().size(), 1u);
  EXPECT_EQ(client.requests()[0].body["EventName"], "GameCoreEvent");
  EXPECT_EQ(client.requests()[0].body["Body"],
            json::parse(R"({"Subject":"Invalid Position","Body":"Trying to move puck to an invalid position FACE_OFF"})"));
}

}  // namespace
