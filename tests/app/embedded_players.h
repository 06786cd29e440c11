#pragma once
// Players over one embedded backend in the test's process: the backend (with its relay) over a
// fresh folder, and for each player a headless device of its own profile, started as `hockey`
// starts it; several players stepped together, each OWNER of a match driven by the computer's
// decisions; the windows of the menu read and answered.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <atomic>
#include <iostream>
#include <vector>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "app/headless_match.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/ui/modal_window.h"
#include "match/flow/game_state_controller.h"
#include "match/model/game_core.h"
#include "match/model/user.h"
#include "match/scene/game_parameters.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "platform/engine/headless.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/temp_folder.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "server/backend_server.h"
#include "server/player_data.h"

namespace testing_support {

// The game's HTTP client, counting its requests on their way.
class CountingBackendClient : public engine::services::HttpBackendClient {
 public:
  using HttpBackendClient::HttpBackendClient;
  int inFlight() const { return *inFlight_; }

 protected:
  void Post(const std::string& operation, const nlohmann::json& body, bool authenticated, ReplyCallback done) override {
    ++*inFlight_;
    HttpBackendClient::Post(operation, body, authenticated, [count = inFlight_, done = std::move(done)](const Reply& reply) {
      --*count;
      done(reply);
    });
  }

 private:
  std::shared_ptr<std::atomic<int>> inFlight_ = std::make_shared<std::atomic<int>>(0);
};

struct EmbeddedPlayer {
  std::unique_ptr<engine::HeadlessDevice> h;
  std::string id;
  CountingBackendClient* backend = nullptr;
  // The friendly room of the last transition this device asked for through a window.
  std::string room;
};

// OWNER's turns are settled this long after they open.
constexpr float kDecisionSeconds = 0.4f;

class EmbeddedPlayersTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  boot::Backend backend_;
  // The screen of the devices StartDevice makes.
  int screenWidth_ = 1080, screenHeight_ = 1920;

  void SetUp() override {
    std::string why;
    backend_ = boot::StartEmbeddedBackend(dir_ / "backend", HOCKEY_DATA_DIR, &why, 0);
    ASSERT_FALSE(backend_.baseUrl.empty()) << why;
    ASSERT_NE(backend_.embedded, nullptr);
  }

  // The profile's device on its screen (1080 x 1920 unless set), its application installed; no frame stepped.
  void StartDevice(EmbeddedPlayer& p, const std::string& profile, const boot::Options& boot = {}) {
    p.h.reset();
    engine::DeviceOptions options;
    options.dataFolder = dir_ / profile;
    options.resourcesRoot = HOCKEY_DATA_DIR;
    options.facts.screenWidth = screenWidth_;
    options.facts.screenHeight = screenHeight_;
    p.h = std::make_unique<engine::HeadlessDevice>(options);
    engine::DeviceScope scope(p.h->device());
    auto& configuration = engine::services::LocalConfiguration::Current();
    configuration.backendUrl = backend_.baseUrl;
    if (!backend_.relayAddress.empty()) configuration.relayAddress = backend_.relayAddress;
    if (!backend_.titleId.empty()) configuration.playfabTitleId = backend_.titleId;
    auto backend = std::make_shared<CountingBackendClient>(configuration.backendUrl, 5);
    p.backend = backend.get();
    p.h->device().Set<engine::services::BackendClient>(backend);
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
  // Steps the players, one frame each in turn, until the predicate holds (real time bound): as
  // fast as it goes, but no faster than real time while a request to the backend is on its way,
  // so that no wait of the game outruns the server. In a match each OWNER is driven: its turn is
  // settled kDecisionSeconds after it opens, with a tap of a key, as a player's touch, for the
  // inactivity watch.
  static bool StepAll(const std::vector<EmbeddedPlayer*>& players, const std::function<bool()>& done, double seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      for (EmbeddedPlayer* p : players)
        if (p->backend && p->backend->inFlight() > 0) {
          std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(p->h->frameSeconds() * 1e6)));
          break;
        }
      for (EmbeddedPlayer* p : players) {
        engine::DeviceScope scope(p->h->device());
        engine::Input& input = engine::UiSystem::Current().input();
        if (input.GetKey(engine::Key::Space)) input.QueueKey(engine::Key::Space, false);
        p->h->StepFrame();
        if (headless::DriveOwner(GameTimer::Find(), kDecisionSeconds)) input.QueueKey(engine::Key::Space, true);
      }
    }
    return true;
  }
  // The player has seen the tutorials that come before an online match, as the server keeps it.
  void TutorialsDone(const std::string& id) {
    backend_.embedded->database().Write([&](server::sql::Connection& db) {
      const auto seen = Tutorials::required | Tutorials::dices | Tutorials::xDice | Tutorials::friendly | Tutorials::ranked;
      server::SetServerData(db, id, "tutorialFlag", std::to_string(static_cast<int>(seen)), 0);
    });
  }
  template <class F>
  static auto In(EmbeddedPlayer& p, F f) {
    engine::DeviceScope scope(p.h->device());
    return f();
  }
  // The match scene's opponent once it has arrived.
  static std::shared_ptr<User> Opponent(EmbeddedPlayer& p) {
    return In(p, [] {
      GameSceneManager* game = GameSceneManager::CurrentOrNull();
      return game && game->_opponentFound ? game->opponent : nullptr;
    });
  }
  // The running match's controller (a rematch makes a new one).
  static std::shared_ptr<GameStateController> Controller(EmbeddedPlayer& p) {
    return In(p, [] {
      GameSceneManager* game = GameSceneManager::CurrentOrNull();
      return game ? game->controller : nullptr;
    });
  }
  static bool MatchEnded(EmbeddedPlayer& p) {
    auto controller = Controller(p);
    return controller && controller->gameLoopState && controller->gameLoopState->isFinished();
  }
  static SideArray<int> Scores(EmbeddedPlayer& p) {
    return In(p, [] { return GameCore::instance().scores; });
  }
  static void Dump(EmbeddedPlayer& p, const char* who) {
    for (const auto& e : p.h->capture().Entries()) std::cerr << who << ": " << e.message.substr(0, 200) << "\n";
  }

  // The open window's message; "" without one.
  static std::string OpenMessage(EmbeddedPlayer& p) {
    engine::DeviceScope scope(p.h->device());
    for (auto* w : p.h->device().world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true))
      if (w->isOpen()) return w->_messageText->text;
    return "";
  }
  // Steps the players until `p` shows a window saying `text`, closing any other window of `p` in
  // its way (the season's end, the daily bonus).
  static bool WaitForWindow(const std::vector<EmbeddedPlayer*>& players, EmbeddedPlayer& p, const std::string& text) {
    return StepAll(players, [&] {
      const std::string message = OpenMessage(p);
      if (message.find(text) != std::string::npos) return true;
      if (!message.empty()) {
        engine::DeviceScope scope(p.h->device());
        for (auto* w : p.h->device().world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true))
          if (w->isOpen())
            for (engine::GameObject* c : w->_buttonsParentRect->children())
              if (c->activeSelf()) {
                c->GetComponent<engine::Button>()->Press();
                break;
              }
      }
      return false;
    });
  }
  // Presses the open window's button of that text and keeps the room of the transition it asks.
  static bool Press(EmbeddedPlayer& p, const std::string& text) {
    engine::DeviceScope scope(p.h->device());
    for (auto* w : p.h->device().world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true)) {
      if (!w->isOpen()) continue;
      for (engine::GameObject* c : w->_buttonsParentRect->children()) {
        auto* t = c->GetComponentInChildren<engine::Text>();
        if (!c->activeSelf() || !t || t->text != text) continue;
        c->GetComponent<engine::Button>()->Press();
        if (const auto* transition = MirellFramework::ApplicationController::CurrentTransition())
          if (auto* parameters = std::any_cast<std::shared_ptr<GameParameters>>(&transition->parameter))
            p.room = (*parameters)->RoomName;
        return true;
      }
    }
    return false;
  }

  static UserPtr Owner(EmbeddedPlayer& p) {
    engine::DeviceScope scope(p.h->device());
    return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  }
};

}  // namespace testing_support
