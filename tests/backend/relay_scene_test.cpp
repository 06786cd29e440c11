// The relay scene between the menu and a match.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/dummy_scene_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "match/scene/game_parameters.h"
#include "platform/engine/headless.h"
#include "platform/engine/task.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::SceneTransition;

// What a scene reached from the relay saw of its transition.
struct Arrival {
  std::string scene;
  std::any parameter;
  std::string loadingScreen;
  // -1 stands for "not arrived"; Go waits until the value is 0 or more.
  double time = -1;
  size_t cached = 0;
};

// Copies what the transition holds while it is current, so the test can look at it afterwards. The
// scene builder has to set the arrival pointer before the scene starts loading.
class ArrivalManager : public MirellFramework::SceneManager {
 public:
  Arrival* arrival = nullptr;
  void OnLoadSceneStart() override {
    const SceneTransition* t = ApplicationController::CurrentTransition();
    arrival->scene = _sceneName;
    arrival->parameter = t->parameter;
    arrival->loadingScreen = t->loadingScreenName;
    arrival->time = engine::Device::Current().time().time();
    arrival->cached = engine::Device::Current().resources().cachedCount();
  }
  // Nothing to load: the coroutine ends at once and adds no wait of its own.
  engine::Task Load() override { co_return; }
};

class RelayTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  Arrival arrival;
  double relayStart = -1;

  void SetUp() override {
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    h->scenes().RegisterBuilder("DummyScene", [this](engine::Scene&) {
      auto* m = engine::GameObject::Create("Relay")->AddComponent<DummySceneManager>();
      m->_sceneName = "DummyScene";
      // Held by nobody once loaded: the relay releases it.
      h->resources().LoadJson("TitleData");
      relayStart = -1;
    });
    for (const char* name : {"Menu", "Game"}) {
      // The name is copied into the builder, which runs later, when the loop variable is gone.
      std::string scene = name;
      h->scenes().RegisterBuilder(scene, [this, scene](engine::Scene&) {
        auto* m = engine::GameObject::Create(scene)->AddComponent<ArrivalManager>();
        m->_sceneName = scene;
        m->arrival = &arrival;
      });
    }
  }
  void Go(SceneTransition transition) {
    ApplicationController::Commands().Execute(transition);
    // The relay scene is built and loaded; the release and the wait follow.
    ASSERT_TRUE(h.StepUntil([&] { return h->resources().cachedCount() == 0 && relayStart < 0 && FindRelay(); }, 60));
    // Taken on the first step where the relay has loaded and the cache is empty. The time from
    // here to the arrival is therefore the relay's wait, without its own loading.
    relayStart = h->time().time();
    ASSERT_TRUE(h.StepUntil([&] { return arrival.time >= 0; }, 120));
  }
  // A manager that is still loading does not count, because the cache could be empty before the
  // relay has filled it.
  bool FindRelay() {
    for (const auto& m : ApplicationController::Instance()->sceneManagers())
      if (m && m->SceneName() == "DummyScene" && !m->IsLoading()) return true;
    return false;
  }
};

TEST_F(RelayTest, TextParameterGoesOnToThatSceneWithoutParameter) {
  SceneTransition t({"DummyScene"});
  // The text is the name of the next scene and is used up by the relay, so "Menu" arrives without
  // a parameter.
  t.parameter = std::string("Menu");
  Go(t);
  EXPECT_EQ(arrival.scene, "Menu");
  EXPECT_FALSE(arrival.parameter.has_value());
  EXPECT_EQ(arrival.loadingScreen, "");
  // The small tolerance allows for rounding, since the clock adds up many frame times.
  EXPECT_GE(arrival.time - relayStart, 0.4 - 1e-9);
  EXPECT_TRUE(h->facts().screenNeverSleeps);
}

TEST_F(RelayTest, MatchParametersGoOnToTheNamedSceneBehindTheMatchLoadingScreen) {
  auto parameters = std::make_shared<GameParameters>(GameType::ranked, AIDifficulty::hard, "", "");
  SceneTransition t({"DummyScene"});
  t.parameter = parameters;
  // The name serves twice: "Game" is the scene to go on to, and it also gives the loading screen
  // "LoadingScreenGame".
  t.loadingScreenName = "Game";
  Go(t);
  EXPECT_EQ(arrival.scene, "Game");
  EXPECT_EQ(arrival.loadingScreen, "LoadingScreenGame");
  // The cast gives null unless the stored type matches exactly, so the parameter has to go in as a
  // shared_ptr to GameParameters. The pointers are compared because the same object must arrive,
  // not an equal copy.
  auto* handed = std::any_cast<std::shared_ptr<GameParameters>>(&arrival.parameter);
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->get(), parameters.get());
  EXPECT_GE(arrival.time - relayStart, 0.4 - 1e-9);
}

}  // namespace
