// Start-up to "Menu" with the embedded backend: the server library started on a loopback port
// over the data folder's database, a headless device of one profile started as `hockey` starts
// it, its frames stepped until the menu has loaded. A first start makes the database, seeds it
// and creates the account; a later start opens them again and signs the same profile in.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "framework/core/application_controller.h"
#include "platform/engine/headless.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "server/backend_server.h"

namespace {

namespace fs = std::filesystem;
using MirellFramework::ApplicationController;

fs::path NewFolder() {
  std::random_device random;
  fs::path dir = fs::temp_directory_path() / ("hockey-bench-start-" + std::to_string(random()));
  fs::create_directories(dir);
  return dir;
}

// One start of the game to the menu; false when it did not get there within 20 s. Each frame
// waits 1 ms: the sign-in's time limit runs on the game clock, which a headless device advances
// by 1/60 s a frame, so frames stepped without a pause would exhaust it before the backend's
// answers arrive.
bool StartToMenu(const fs::path& dir) {
  boot::Backend backend = boot::StartEmbeddedBackend(dir / "backend", HOCKEY_SOURCE_DATA, nullptr, 0);
  if (backend.baseUrl.empty()) return false;
  engine::DeviceOptions options;
  options.dataFolder = dir / "default";
  options.resourcesRoot = HOCKEY_SOURCE_DATA;
  engine::HeadlessDevice device(options);
  engine::DeviceScope scope(device.device());
  auto& configuration = engine::services::LocalConfiguration::Current();
  configuration.backendUrl = backend.baseUrl;
  if (!backend.titleId.empty()) configuration.playfabTitleId = backend.titleId;
  device->Set<engine::services::BackendClient>(
      std::make_shared<engine::services::HttpBackendClient>(configuration.backendUrl, 10));
  boot::InstallApplication(device.device());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device.StepFrame();
    auto* manager = ApplicationController::CurrentSceneManager();
    if (manager && manager->SceneName() == "Menu" && !ApplicationController::Instance()->transitionRunning()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
}

void BM_FirstStartToMenu(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = NewFolder();
    state.ResumeTiming();
    const bool reached = StartToMenu(dir);
    state.PauseTiming();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    state.ResumeTiming();
    if (!reached) {
      state.SkipWithError("the menu was not reached");
      break;
    }
  }
}

void BM_LaterStartToMenu(benchmark::State& state) {
  const fs::path dir = NewFolder();
  if (!StartToMenu(dir)) state.SkipWithError("the first start did not reach the menu");
  for (auto _ : state)
    if (!StartToMenu(dir)) {
      state.SkipWithError("the menu was not reached");
      break;
    }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace

BENCHMARK(BM_FirstStartToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LaterStartToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
