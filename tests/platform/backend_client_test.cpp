// The backend client against a loopback server in the backend's REST shape, and the request
// bodies of its operations.

#include "platform/services/backend_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "platform/engine/headless.h"

namespace {

using engine::services::BackendClient;
using engine::services::HttpBackendClient;
using engine::services::PlayFabError;
using nlohmann::json;

// Runs the HTTP backend client against a real server on a loopback port, which answers each
// operation with whatever status and body the test has set and records what arrived. The server
// works on its own thread, so its recorded fields and settings are shared under one mutex. Answers
// reach the client's callbacks only while the device steps frames, so tests make a call, step
// until the callback has run, and then look at what the server saw. The last test needs no server
// and compares request bodies directly.
class FakeBackend {
 public:
  FakeBackend() {
    server_.Post(R"(/Client/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      lastOperation = req.matches[1];
      lastTicket = req.get_header_value("X-Authorization");
      // Parsing without exceptions turns a malformed body into a discarded value instead of
      // throwing inside the handler. The object check on the next line covers that case.
      lastBody = json::parse(req.body, nullptr, false);
      if (lastBody.is_object() && lastBody.contains("EventName")) eventNames.push_back(lastBody.value("EventName", ""));
      // Sleeps with the mutex held, so other requests, and a test that wants the lock, wait out
      // the delay as well.
      if (delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delaySeconds));
      res.status = status;
      res.set_content(reply, "application/json");
    });
    // Bound here and not on the thread, so the port is known and url() is valid once the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The constructor then waits for the server to be running, so a test's first request cannot
    // arrive too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeBackend() {
    // Makes the listening call return, without which the join would wait for ever. The join is
    // needed because destroying a running std::thread ends the program.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  std::mutex mutex_;
  std::string lastOperation, lastTicket;
  json lastBody;
  int status = 200;
  std::string reply;
  double delaySeconds = 0;
  std::vector<std::string> eventNames;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

class BackendClientTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  // Declared last and so destroyed first, after any client local to a test is already gone.
  FakeBackend server;

  // Steps frames until the condition holds, for at most ten seconds of real time. The wait is on
  // the real clock because answers cross sockets and threads, which the device's frames do not
  // drive. It returns the condition itself, so running out of time shows as false.
  template <class P>
  bool StepUntil(P p) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!p() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      h.StepFrame();
    }
    return p();
  }
};

TEST_F(BackendClientTest, PostsTheOperationWithTheTicketAndReadsTheResult) {
  // The base address may end in a slash. The server's route has to match the whole path, so a
  // doubled slash would not reach it.
  HttpBackendClient client(server.url() + "/");
  client.SetSessionTicket("ticket-1");
  server.reply = R"({"code":200,"status":"OK","data":{"Data":{"tutorialFlag":{"Value":"3","LastUpdated":"2026-01-01T00:00:00Z","Permission":"Private"}},"DataVersion":7}})";
  std::optional<engine::services::GetUserDataResult> result;
  engine::services::GetUserDataRequest request;
  // Asking for a key the backend does not have is no error: the answer simply lacks it.
  request.Keys = std::vector<std::string>{"tutorialFlag", "missing"};
  client.GetUserData(request, [&](const auto& r) { result = r; }, [](const PlayFabError& e) { FAIL() << e.ErrorMessage; });
  EXPECT_FALSE(result) << "answers come on a later frame";
  ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->DataVersion, 7u);
  EXPECT_EQ(result->Data.at("tutorialFlag").Value, "3");
  EXPECT_EQ(result->Data.at("tutorialFlag").Permission, engine::services::UserDataPermission::Private);
  // The server's thread writes these fields, so they are read under its lock.
  std::lock_guard<std::mutex> lock(server.mutex_);
  EXPECT_EQ(server.lastOperation, "GetUserData");
  EXPECT_EQ(server.lastTicket, "ticket-1");
  EXPECT_EQ(server.lastBody, json::parse(R"({"Keys":["tutorialFlag","missing"]})"));
}

TEST_F(BackendClientTest, FailuresBecomeTheBackendsError) {
  HttpBackendClient client(server.url());
  client.SetSessionTicket("t");
  struct Case {
    int status;
    std::string body;
    int httpCode, error;
    std::string name;
    size_t detailKeys;
  };
  // The first two bodies carry the backend's own error, and its code and name are passed on. The
  // third is no JSON, so the client supplies a parse error of its own but keeps the HTTP status
  // 503. The last column counts the fields named in the details: "Keys" is one, although it has
  // two messages.
  const Case cases[] = {
      {400, R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,"errorMessage":"Invalid input parameters","errorDetails":{"Keys":["too many","bad"]}})",
       400, 1000, "InvalidParams", 1},
      {401, R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074,"errorMessage":"no session"})", 401,
       1074, "NotAuthenticated", 0},
      {503, "<html>busy</html>", 503, PlayFabError::kJsonParseError, "JsonParseError", 0},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard<std::mutex> lock(server.mutex_);
      server.status = c.status;
      server.reply = c.body;
    }
    std::optional<PlayFabError> error;
    client.GetTitleData({}, [](const auto&) { FAIL() << "no success"; }, [&](const PlayFabError& e) { error = e; });
    ASSERT_TRUE(StepUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->HttpCode, c.httpCode);
    EXPECT_EQ(error->Error, c.error);
    EXPECT_EQ(error->ErrorName, c.name);
    // An error without details counts as zero, as in the second and third cases.
    EXPECT_EQ(error->ErrorDetails ? error->ErrorDetails->size() : 0u, c.detailKeys);
  }
  // Nothing listens there, or no answer in time: a dead backend, answered as 503 on a later frame.
  {
    std::lock_guard<std::mutex> lock(server.mutex_);
    server.status = 200;
    server.reply = R"({"code":200,"status":"OK","data":{}})";
    server.delaySeconds = 1.0;
  }
  // The first has no listener on its port. The second allows 0.2 s while the server now takes 1.0
  // s, so it gives up first.
  HttpBackendClient closed("http://127.0.0.1:1"), slow(server.url(), 0.2);
  for (HttpBackendClient* dead : {&closed, &slow}) {
    dead->SetSessionTicket("t");
    std::optional<PlayFabError> error;
    // No success callback is given here; only the error is expected.
    dead->WritePlayerEvent({}, nullptr, [&](const PlayFabError& e) { error = e; });
    EXPECT_FALSE(error);
    ASSERT_TRUE(StepUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->HttpCode, 503);
    EXPECT_EQ(error->HttpStatus, "ServiceUnavailable");
    EXPECT_EQ(error->Error, PlayFabError::kConnectionError);
    EXPECT_FALSE(error->ErrorMessage.empty());
  }

  // Signed out: refused without a request, also on a later frame.
  HttpBackendClient signedOut(server.url());
  std::optional<PlayFabError> refused;
  signedOut.GetTitleData({}, nullptr, [&](const PlayFabError& e) { refused = e; });
  EXPECT_FALSE(refused);
  // A single frame is enough, since no request has to travel. The other failures need StepUntil.
  h.StepFrame();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Error, PlayFabError::kNotLoggedIn);
}

// Makes twelve calls without waiting in between, then checks that the server received them in that
// order and that the answers came back in the same order.
TEST_F(BackendClientTest, RequestsLeaveInTheOrderMadeAndEachHandledAnswerIsReported) {
  HttpBackendClient client(server.url());
  client.SetSessionTicket("ticket-1");
  server.reply = R"({"code":200,"status":"OK","data":{}})";
  int handled = 0;
  std::vector<int> answered;
  client.SetResponseHandledListener([&] { ++handled; });
  for (int i = 0; i < 12; ++i) {
    engine::services::WriteClientPlayerEventRequest event;
    event.EventName = "E" + std::to_string(i);
    // The index is captured by value, since the callback runs after the loop has moved on.
    client.WritePlayerEvent(event, [&answered, i](const auto&) { answered.push_back(i); }, nullptr);
  }
  ASSERT_TRUE(StepUntil([&] { return answered.size() == 12; }));
  std::vector<std::string> names;
  {
    // Copies the names under the lock so that the checks below can run without holding it.
    std::lock_guard<std::mutex> lock(server.mutex_);
    names = server.eventNames;
  }
  ASSERT_EQ(names.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(names[i], "E" + std::to_string(i));
    EXPECT_EQ(answered[i], i);
  }
  // The listener runs once per answer, apart from the call's own callback. StepUntil looks only
  // between whole frames, so the last answer's report is already in.
  EXPECT_EQ(handled, 12);
}

// Members that were not set are left out of the body, while ones set to an empty string, such as
// Subject, are kept. Enumerations are written by name.
TEST(BackendRequests, BodiesCarryTheReferenceMembers) {
  engine::services::WriteClientPlayerEventRequest event;
  event.EventName = "UserQuit";
  event.Body = {{"Subject", ""}, {"Body", ""}};
  // Milliseconds since 1970 in UTC: 1767225600 whole seconds are the start of 2026, and the
  // remaining 123 become the fraction .123.
  event.Timestamp = engine::services::FormatUtcTimestamp(1767225600123);
  engine::services::UpdateUserDataRequest remove;
  remove.KeysToRemove = {"GameInProgress"};
  remove.Permission = engine::services::UserDataPermission::Private;
  engine::services::ExecuteCloudScriptRequest script;
  script.FunctionName = "GetDailyBonus";
  script.RevisionSelection = engine::services::CloudScriptRevisionOption::Live;

  EXPECT_EQ(BackendClient::ToJson(event),
            json::parse(R"({"EventName":"UserQuit","Body":{"Subject":"","Body":""},"Timestamp":"2026-01-01T00:00:00.123Z"})"));
  EXPECT_EQ(BackendClient::ToJson(remove), json::parse(R"({"KeysToRemove":["GameInProgress"],"Permission":"Private"})"));
  EXPECT_EQ(BackendClient::ToJson(script), json::parse(R"({"FunctionName":"GetDailyBonus","RevisionSelection":"Live"})"));
  EXPECT_EQ(BackendClient::ToJson(engine::services::GetTitleDataRequest{}), json::object()) << "no Keys: every key";
}

}  // namespace
