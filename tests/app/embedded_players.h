#pragma once
// Players over one embedded backend in the test's process: the backend (with its relay) over a
// fresh folder, and for each player a headless device of its own profile, started as `hockey`
// starts it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "platform/engine/headless.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/temp_folder.h"

namespace testing_support {

struct EmbeddedPlayer {
  std::unique_ptr<engine::HeadlessDevice> h;
  std::string id;
};

class EmbeddedPlayersTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  boot::Backend backend_;

  void SetUp() override {
    std::string why;
    backend_ = boot::StartEmbeddedBackend(dir_ / "backend", HOCKEY_DATA_DIR, &why, 0);
    ASSERT_FALSE(backend_.baseUrl.empty()) << why;
    ASSERT_NE(backend_.embedded, nullptr);
  }

  // The profile's device on a 1080 x 1920 screen, its application installed; no frame stepped.
  void StartDevice(EmbeddedPlayer& p, const std::string& profile, const boot::Options& boot = {}) {
    p.h.reset();
    engine::DeviceOptions options;
    options.dataFolder = dir_ / profile;
    options.resourcesRoot = HOCKEY_DATA_DIR;
    options.facts.screenWidth = 1080;
    options.facts.screenHeight = 1920;
    p.h = std::make_unique<engine::HeadlessDevice>(options);
    engine::DeviceScope scope(p.h->device());
    auto& configuration = engine::services::LocalConfiguration::Current();
    configuration.backendUrl = backend_.baseUrl;
    if (!backend_.relayAddress.empty()) configuration.relayAddress = backend_.relayAddress;
    if (!backend_.titleId.empty()) configuration.playfabTitleId = backend_.titleId;
    p.h->device().Set<engine::services::BackendClient>(
        std::make_shared<engine::services::HttpBackendClient>(configuration.backendUrl, 5));
    boot::InstallApplication(p.h->device(), boot);
  }
  // The same, stepped to the menu; the player's backend id is kept.
  void Start(EmbeddedPlayer& p, const std::string& profile) {
    StartDevice(p, profile);
    ASSERT_TRUE(StepUntil(p, [] {
      auto* manager = MirellFramework::ApplicationController::CurrentSceneManager();
      return manager && manager->SceneName() == "Menu" && !MirellFramework::ApplicationController::Instance()->transitionRunning();
    }));
    engine::DeviceScope scope(p.h->device());
    p.id = PlayFabManager::Instance().PlayFabUserNameID;
  }
  // Steps the player's frames until the predicate holds (at most `seconds` of real time).
  static bool StepUntil(EmbeddedPlayer& p, const std::function<bool()>& done, double seconds = 30) {
    engine::DeviceScope scope(p.h->device());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      p.h->StepFrame();
    }
    return true;
  }
  static UserPtr Owner(EmbeddedPlayer& p) {
    engine::DeviceScope scope(p.h->device());
    return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  }
};

}  // namespace testing_support
