// Start-up with the embedded backend: the server library started on a loopback port over the data
// folder's database, a headless device of one profile started as `hockey` starts it. A first
// start makes the database, seeds it and creates the account; a later start opens them again and
// signs the same profile in.
// - *StartToMenu: from the server's start to the loaded "Menu" (the scene named "Menu" and no
//   scene transition running), frames stepped without drawing.
// - *StartToDrawnMenu: from the device's creation (the server already listening; its start is the
//   counter server_ms) to the end of the first frame the software renderer draws at 1080 x 1920
//   after the menu has loaded: the menu's opening sequence has run, and that frame lays out the
//   lobby page and renders every canvas once. The counter menu_ms is the part up to the loaded
//   menu. The device's screen is 1080 x 1920, so the layout is the one drawn.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "framework/core/application_controller.h"
#include "platform/engine/headless.h"
#include "platform/render/renderer.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/ui/ui_system.h"
#include "server/backend_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using MirellFramework::ApplicationController;

constexpr int kWidth = 1080, kHeight = 1920;

fs::path NewFolder() {
  std::random_device random;
  fs::path dir = fs::temp_directory_path() / ("hockey-bench-start-" + std::to_string(random()));
  fs::create_directories(dir);
  return dir;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The times of one start, in milliseconds; none when it did not get there within 20 s.
struct Start {
  double server = 0, toMenu = 0, toDrawn = 0;
};

// One start of the game; with `draw`, on to the first drawn frame of the menu. Each frame waits
// 1 ms: the sign-in's time limit runs on the game clock, which a headless device advances by
// 1/60 s a frame, so frames stepped without a pause would exhaust it before the backend's answers
// arrive.
std::optional<Start> StartGame(const fs::path& dir, bool draw) {
  Start times;
  const auto serverStart = Clock::now();
  boot::Backend backend = boot::StartEmbeddedBackend(dir / "backend", HOCKEY_SOURCE_DATA, nullptr, 0);
  if (backend.baseUrl.empty()) return std::nullopt;
  const auto deviceStart = Clock::now();
  times.server = Milliseconds(deviceStart - serverStart);
  engine::DeviceOptions options;
  options.dataFolder = dir / "default";
  options.resourcesRoot = HOCKEY_SOURCE_DATA;
  if (draw) {
    options.facts.screenWidth = kWidth;
    options.facts.screenHeight = kHeight;
  }
  engine::HeadlessDevice device(options);
  engine::DeviceScope scope(device.device());
  auto& configuration = engine::services::LocalConfiguration::Current();
  configuration.backendUrl = backend.baseUrl;
  if (!backend.titleId.empty()) configuration.playfabTitleId = backend.titleId;
  device->Set<engine::services::BackendClient>(
      std::make_shared<engine::services::HttpBackendClient>(configuration.backendUrl, 10));
  boot::InstallApplication(device.device());
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device.StepFrame();
    auto* manager = ApplicationController::CurrentSceneManager();
    if (manager && manager->SceneName() == "Menu" && !ApplicationController::Instance()->transitionRunning()) break;
    if (Clock::now() > deadline) return std::nullopt;
  }
  const auto menu = Clock::now();
  times.toMenu = Milliseconds(menu - (draw ? deviceStart : serverStart));
  if (!draw) return times;
  engine::SoftwareRenderer renderer(kWidth, kHeight);
  engine::UiSystem& ui = engine::UiSystem::Current();
  ui.SetRenderer(&renderer);
  device.StepFrame();
  ui.SetRenderer(nullptr);
  times.toDrawn = Milliseconds(Clock::now() - deviceStart);
  if (renderer.drawCalls() == 0) return std::nullopt;
  return times;
}

void Record(benchmark::State& state, double server, double menu) {
  state.counters["server_ms"] = benchmark::Counter(server, benchmark::Counter::kAvgIterations);
  state.counters["menu_ms"] = benchmark::Counter(menu, benchmark::Counter::kAvgIterations);
}

void BM_FirstStartToMenu(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = NewFolder();
    state.ResumeTiming();
    const bool reached = StartGame(dir, false).has_value();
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
  if (!StartGame(dir, false)) state.SkipWithError("the first start did not reach the menu");
  for (auto _ : state)
    if (!StartGame(dir, false)) {
      state.SkipWithError("the menu was not reached");
      break;
    }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

void BM_FirstStartToDrawnMenu(benchmark::State& state) {
  double server = 0, menu = 0;
  for (auto _ : state) {
    const fs::path dir = NewFolder();
    const std::optional<Start> start = StartGame(dir, true);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    if (!start) {
      state.SkipWithError("the menu was not drawn");
      break;
    }
    state.SetIterationTime(start->toDrawn / 1000);
    server += start->server;
    menu += start->toMenu;
  }
  Record(state, server, menu);
}

void BM_LaterStartToDrawnMenu(benchmark::State& state) {
  const fs::path dir = NewFolder();
  if (!StartGame(dir, true)) state.SkipWithError("the first start did not draw the menu");
  double server = 0, menu = 0;
  for (auto _ : state) {
    const std::optional<Start> start = StartGame(dir, true);
    if (!start) {
      state.SkipWithError("the menu was not drawn");
      break;
    }
    state.SetIterationTime(start->toDrawn / 1000);
    server += start->server;
    menu += start->toMenu;
  }
  Record(state, server, menu);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace

BENCHMARK(BM_FirstStartToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LaterStartToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FirstStartToDrawnMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LaterStartToDrawnMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

BENCHMARK_MAIN();
