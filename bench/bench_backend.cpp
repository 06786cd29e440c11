// Round trips per second of the backend layer from one client: the local backend (the server
// library) started in this process on a loopback port, one headless device whose backend
// manager signs in and then makes a full round of its requests (player data written, read and
// deleted, a player event, a statistics push, title data, news, the daily bonus, another
// player's statistics, statistic versions, the display name, a push registration), stepping its
// frames until every answer has come back. Each round trip is one request and its answer on the
// device's main thread.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "backend/play_fab_manager.h"
#include "match/model/game_configuration.h"
#include "platform/engine/headless.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "server/backend_server.h"

namespace {

// The HTTP client, counting the answers it handed back.
class CountingClient : public engine::services::HttpBackendClient {
 public:
  using HttpBackendClient::HttpBackendClient;
  long sent = 0;
  long answered = 0;

 protected:
  void Post(const std::string& operation, const nlohmann::json& body, bool authenticated, ReplyCallback done) override {
    ++sent;
    HttpBackendClient::Post(operation, body, authenticated, [this, done = std::move(done)](const Reply& reply) {
      done(reply);
      ++answered;
    });
  }
};

struct Fixture {
  std::filesystem::path dir;
  std::unique_ptr<server::BackendServer> service;
  std::unique_ptr<engine::HeadlessDevice> device;
  std::unique_ptr<engine::DeviceScope> scope;
  std::shared_ptr<CountingClient> client;

  Fixture() {
    std::random_device random;
    dir = std::filesystem::temp_directory_path() / ("hockey-bench-backend-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    server::ServerOptions options;
    options.database = dir / "backend.db";
    options.dataDir = "data";
    service = std::make_unique<server::BackendServer>(std::move(options));
    std::string error;
    if (!service->Start(&error)) throw std::runtime_error(error);
    engine::DeviceOptions deviceOptions;
    deviceOptions.dataFolder = dir / "device";
    device = std::make_unique<engine::HeadlessDevice>(deviceOptions);
    scope = std::make_unique<engine::DeviceScope>(device->device());
    client = std::make_shared<CountingClient>(service->baseUrl(), 10);
    device->device().Set<engine::services::BackendClient>(client);
    PlayFabManager::Instance().Setup();
  }
  ~Fixture() {
    scope.reset();
    client.reset();
    device.reset();
    service->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  bool Settle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client->answered < client->sent) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      device->StepFrame();
    }
    return true;
  }
};

void SignIn(PlayFabManager& m) {
  m.Reset();
  m.Login(engine::services::LocalConfiguration::Current().playfabTitleId);
}

void Requests(PlayFabManager& m, int n) {
  const std::string text = std::to_string(n);
  m.SaveData("LastRanking", text);
  m.SaveData({{"UserChallengeData", "[" + text + "]"}, {"MostPlayed", "{}"}}, nullptr);
  m.SaveDataToPlayFab();
  m.GetData({{"LastRanking", nullptr}, {"AcceptedTrades", nullptr}});
  m.DeleteData("GameInProgress");
  m.WriteEvent("UserQuit", "", "");
  m._user->UserStatistics.Set(UserStatType::TotalGamesPlayed, m._user->UserStatistics[UserStatType::TotalGamesPlayed] + 1);
  m.PushStats({"TotalCups"}, nullptr);
  m.ClientGetTitleData(std::nullopt, nullptr);
  m.ClientGetTitleNews(5, nullptr);
  m.GetDailyBonus(nullptr);
  m.GetStatsServer(m.PlayFabUserNameID, nullptr);
  m.GetVersion("TotalCups", nullptr);
  m.GetPlayerStatisticVersion("TotalCups", nullptr);
  m.UpdateDisplayName("000000019Bench", nullptr);
  m.IOSPushRegistration(std::vector<uint8_t>{0x0A, 0xFF, 0x10}, nullptr);
}

void BM_SignInAndARoundOfRequests(benchmark::State& state) {
  Fixture f;
  PlayFabManager& m = PlayFabManager::Instance();
  int n = 0;
  for (auto _ : state) {
    SignIn(m);
    if (!f.Settle() || !m.IsConnected()) {
      state.SkipWithError("the sign-in failed");
      break;
    }
    Requests(m, n++);
    if (!f.Settle()) {
      state.SkipWithError("requests left unanswered");
      break;
    }
  }
  state.counters["round trips/s"] = benchmark::Counter(static_cast<double>(f.client->answered), benchmark::Counter::kIsRate);
  state.counters["round trips per round"] =
      static_cast<double>(f.client->answered) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_SignInAndARoundOfRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
