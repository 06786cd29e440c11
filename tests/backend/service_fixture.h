#pragma once
// The backend layer against the local backend service on a loopback port: the server library
// started in the test's process over a temporary database, and a headless device whose backend
// client speaks HTTP to it and records what it sent.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "platform/engine/headless.h"
#include "platform/services/backend_client.h"
#include "platform/temp_folder.h"
#include "server/backend_server.h"

namespace backendtest {

using nlohmann::json;

// The HTTP client, keeping each request it sends.
class SpyClient : public engine::services::HttpBackendClient {
 public:
  using HttpBackendClient::HttpBackendClient;
  struct Sent {
    std::string operation;
    json body;
  };
  std::vector<Sent> sent;
  int answered = 0;
  std::vector<Sent> Of(const std::string& operation) const;
  // The Data members of the player-data writes, in the order sent.
  std::vector<json> DataWrites() const;

 protected:
  void Post(const std::string& operation, const json& body, bool authenticated, ReplyCallback done) override;
};

// Events of one kind, in the order published, into a shared sequence.
template <class E>
struct Recorder : MirellFramework::IEventHandler<E> {
  std::vector<std::string>& sequence;
  std::string label;
  int count = 0;
  Recorder(std::vector<std::string>& s, std::string l) : sequence(s), label(std::move(l)) {
    MirellFramework::ApplicationController::Events().Subscribe<E>(this);
  }
  ~Recorder() override { MirellFramework::ApplicationController::Events().Unsubscribe<E>(this); }
  void Handle(E&) override {
    ++count;
    sequence.push_back(label);
  }
};

class BackendServiceTest : public ::testing::Test {
 protected:
  static constexpr const char* kIdentityKey = "test-identity-key";

  void SetUp() override;
  void TearDown() override;

  void StartServer();
  // A new device on the same data folder (a restart of the game).
  void StartDevice();
  void StopDevice();

  PlayFabManager& manager() { return PlayFabManager::Instance(); }
  engine::HeadlessDevice& device() { return *device_; }
  engine::CaptureSink& log() { return device_->capture(); }

  // Steps the device until the predicate holds (real time, at most `seconds`).
  bool StepUntil(const std::function<bool()>& done, double seconds = 10);
  // Steps until every request sent so far has been answered.
  void Settle();
  // The sign-in of the start-up road: Setup, Reset, the custom-id sign-in and its load.
  bool SignIn();
  // A request straight to the server with the device's ticket.
  json Raw(const std::string& operation, const json& body);
  // The server's current value of a statistic of the signed-in player; none without one.
  std::optional<int> ServerStat(const std::string& name);
  // The server's value of a player-data key of the signed-in player; none when absent.
  std::optional<std::string> ServerData(const std::string& key);
  void NewSeason();

  testing_support::TempFolder dir_;
  // The content the server seeds at its first start.
  std::filesystem::path dataDir_ = std::filesystem::path(HOCKEY_TEST_DATA).parent_path() / "server" / "fixtures" / "data";
  engine::VirtualClock serverClock_;
  std::shared_ptr<engine::CaptureSink> serverLog_ = std::make_shared<engine::CaptureSink>();
  server::Settings settings_;
  std::unique_ptr<server::BackendServer> server_;
  std::unique_ptr<engine::HeadlessDevice> device_;
  std::unique_ptr<engine::DeviceScope> scope_;
  std::shared_ptr<SpyClient> client_;
  double clientTimeoutSeconds_ = 5;
};

}  // namespace backendtest
