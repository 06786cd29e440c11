/*
 * Runs a real server and a headless device in one process and lets a test wait for the traffic
 * between them. The server must be up before the device, because the client takes its address from
 * it. Requests go through the recording client, whose two counts tell Settle when nothing is
 * outstanding, while Raw and the lookups built on it go around that client and leave no trace in
 * its record.
 */
#include "service_fixture.h"

#include "platform/net/http_client.h"
#include "platform/services/local_configuration.h"
#include "server/statistics.h"

namespace backendtest {

std::vector<SpyClient::Sent> SpyClient::Of(const std::string& operation) const {
  std::vector<Sent> out;
  for (const Sent& s : sent)
    if (s.operation == operation) out.push_back(s);
  return out;
}

std::vector<json> SpyClient::DataWrites() const {
  std::vector<json> out;
  for (const Sent& s : Of("UpdateUserData"))
    if (s.body.contains("Data")) out.push_back(s.body["Data"]);
  return out;
}

// The request is recorded before it is sent, and the answer is counted only after the callback has
// run. A callback that sends a follow-up has therefore already raised the sent count, and Settle
// can't stop between the two.
void SpyClient::Post(const std::string& operation, const json& body, bool authenticated, ReplyCallback done) {
  sent.push_back({operation, body});
  HttpBackendClient::Post(operation, body, authenticated, [this, done = std::move(done)](const Reply& reply) {
    done(reply);
    ++answered;
  });
}

void BackendServiceTest::SetUp() {
  settings_.identityKey = kIdentityKey;
  settings_.sessionIdleSeconds = 600;
  settings_.threads = 4;
  StartServer();
  StartDevice();
}

void BackendServiceTest::TearDown() {
  StopDevice();
  if (server_) server_->Stop();
}

void BackendServiceTest::StartServer() {
  server::ServerOptions options;
  options.database = dir_ / "backend.db";
  options.dataDir = dataDir_;
  options.clock = &serverClock_;
  options.logSinks.push_back(serverLog_);
  options.settings = settings_;
  server_ = std::make_unique<server::BackendServer>(std::move(options));
  std::string error;
  ASSERT_TRUE(server_->Start(&error)) << error;
}

void BackendServiceTest::StartDevice() {
  engine::DeviceOptions options;
  options.dataFolder = dir_ / "device";
  options.resourcesRoot = HOCKEY_DATA_DIR;
  // A fixed seed makes shuffles repeat from run to run.
  options.shuffleSeed = 7;
  device_ = std::make_unique<engine::HeadlessDevice>(options);
  // The scope makes this device the current one, which the manager's setup at the end relies on.
  scope_ = std::make_unique<engine::DeviceScope>(device_->device());
  client_ = std::make_shared<SpyClient>(server_->baseUrl(), clientTimeoutSeconds_);
  device_->device().Set<engine::services::BackendClient>(client_);
  manager().Setup();
}

// Takes things down in the reverse order of StartDevice, so the scope ends while its device still
// exists.
void BackendServiceTest::StopDevice() {
  scope_.reset();
  client_.reset();
  device_.reset();
}

// Sleeps in real time between frames because the answers come from the server's own threads.
bool BackendServiceTest::StepUntil(const std::function<bool()>& done, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device_->StepFrame();
  }
  return true;
}

void BackendServiceTest::Settle() {
  // The sent count is read anew at each check, so requests that start during the wait are waited
  // for too.
  ASSERT_TRUE(StepUntil([this] { return client_->answered >= static_cast<int>(client_->sent.size()); }))
      << "requests left unanswered";
  device_->StepFrame();
}

bool BackendServiceTest::SignIn() {
  PlayFabManager& m = manager();
  m.Reset();
  m.Login(engine::services::LocalConfiguration::Current().playfabTitleId);
  return StepUntil([&] { return !m.loginAsked && m.IsConnected(); });
}

json BackendServiceTest::Raw(const std::string& operation, const json& body) {
  engine::net::HttpRequest request;
  request.method = "POST";
  request.url = server_->baseUrl() + "/Client/" + operation;
  request.body = body.dump();
  request.headers.emplace_back("X-Authorization", client_->SessionTicket());
  auto response = engine::net::HttpClient::Perform(request);
  // With exceptions turned off, a body that isn't JSON gives a discarded value instead of a throw.
  return json::parse(response.body, nullptr, false);
}

std::optional<int> BackendServiceTest::ServerStat(const std::string& name) {
  json answer = Raw("GetPlayerStatistics", {{"StatisticNames", {name}}});
  for (const json& s : answer["data"]["Statistics"])
    if (s["StatisticName"] == name) return s["Value"].get<int>();
  return std::nullopt;
}

std::optional<std::string> BackendServiceTest::ServerData(const std::string& key) {
  json answer = Raw("GetUserData", {{"Keys", {key}}});
  // A missing member becomes null here, and null contains no key, so such an answer gives none.
  const json& data = answer["data"]["Data"];
  if (!data.contains(key)) return std::nullopt;
  return data[key]["Value"].get<std::string>();
}

void BackendServiceTest::NewSeason() {
  server_->database().Write([this](server::sql::Connection& db) { server::StartNewSeason(db, serverClock_.UtcMilliseconds()); });
}

}  // namespace backendtest
