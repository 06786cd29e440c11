/*
 * Runs scene transitions through ApplicationController with stub scene managers and a loading
 * screen that write each hook into one log, and compares that log with the expected order. Go
 * executes a transition command, the registered builders create the scene's manager, and its Load
 * runs as a coroutine over several frames. Settle steps frames until nothing is running, which
 * includes a transition queued meanwhile. The log and the builders are set up before the first
 * transition, and a test sets configure before the scene it should affect is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/loading_screen.h"
#include "framework/core/object_extensions.h"
#include "platform/engine/headless.h"

namespace {

using namespace MirellFramework;

// Points at the fixture's log from SetUp to TearDown. The stubs write through it without a null
// check, so their hooks may run only in between.
std::vector<std::string>* g_log = nullptr;

class StubManager : public SceneManager {
 public:
  int loadFrames = 0;
  bool failLoad = false;
  bool failStart = false;
  std::function<void()> duringLoad;

  void OnLoadSceneStart() override {
    g_log->push_back(_sceneName + ".start");
    if (failStart) throw std::runtime_error("start hook broke");
  }
  engine::Task Load() override {
    g_log->push_back(_sceneName + ".load");
    if (duringLoad) duringLoad();
    for (int i = 0; i < loadFrames; ++i) {
      // With five frames the progress goes 0.2, 0.4 and so on up to 1; the cast keeps the division
      // from being done in integers.
      LoadingProgress = (i + 1) / static_cast<float>(loadFrames);
      LoadingMessage = "step " + std::to_string(i + 1);
      co_await engine::NextFrame{};
    }
    // Comes after the loop, so with loadFrames at 1 the load fails one frame after it began, not
    // during its start.
    if (failLoad) throw std::runtime_error("loading broke");
  }
  void OnLoadSceneCompleted() override { g_log->push_back(_sceneName + ".completed"); }
  void UnloadScene() override { g_log->push_back(_sceneName + ".unload"); }
};

class RecordingScreen : public LoadingScreen {
 public:
  void SetCurrentProgress(float progress, const std::string& message) override {
    // The real screen still does its work; the log takes only the message, so the comparison does
    // not depend on float values.
    LoadingScreen::SetCurrentProgress(progress, message);
    g_log->push_back("progress " + message);
  }
};

class TransitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    engine::GameObject* app = engine::GameObject::Create("App");
    controller = app->AddComponent<ApplicationController>();
    controller->loadingScreens.push_back(engine::MakeTemplate(
        "Loading", [](engine::GameObject& root) { root.AddComponent<RecordingScreen>(); }));
    for (const char* name : {"Connection", "Menu", "Game", "DummyScene"}) {
      std::string scene = name;
      // The scene name is captured by value because the builder runs long after this loop has
      // ended.
      h->scenes().RegisterBuilder(scene, [this, scene](engine::Scene&) {
        auto* m = engine::GameObject::Create(scene + "Manager")->AddComponent<StubManager>();
        m->_sceneName = scene;
        // Runs while the scene is being built, before the start hook, so failStart and loadFrames
        // already apply.
        if (configure) configure(*m);
      });
    }
    // A scene without any manager, for the case where none becomes current.
    h->scenes().RegisterBuilder("Bare", [](engine::Scene&) { engine::GameObject::Create("Nothing"); });
  }
  void TearDown() override { g_log = nullptr; }

  void Go(std::vector<std::string> scenes, bool loadingScreen = true, std::string screenName = "") {
    SceneTransition t(std::move(scenes));
    t.useLoadingScreen = loadingScreen;
    t.loadingScreenName = std::move(screenName);
    // The command dies when Go returns while the transition goes on over later frames, so the
    // controller must not keep a reference to it.
    ApplicationController::Commands().Execute(t);
  }
  void Settle() {
    // A failed assertion leaves only this helper, and the test goes on; 200 frames is the limit,
    // so a stuck transition fails instead of hanging.
    ASSERT_TRUE(h.StepUntil([&] { return !controller->transitionRunning(); }, 200));
  }

  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  std::vector<std::string> log;
  ApplicationController* controller = nullptr;
  std::function<void(StubManager&)> configure;
};

TEST_F(TransitionsTest, ProgressIsShownEachFrameUntilTheLoadEndsThenTheCompletionHook) {
  configure = [](StubManager& m) { m.loadFrames = 5; };
  Go({"Menu"});
  EXPECT_TRUE(controller->transitionRunning()) << "current before Execute returns";
  Settle();
  // The routine's first step runs inside its start; the controller reads the progress at once,
  // then once per frame (before the routine's own step of that frame) until it has ended.
  std::vector<std::string> expected = {"Menu.start", "Menu.load", "progress step 1"};
  // Altogether seven entries, 1, 1, 2, 3, 4, 5, 5: the first read happens at the start, frame one
  // reads step 1 again before the routine moves on, and step 5 is read once more after the routine
  // has ended.
  for (int i = 1; i <= 5; ++i) expected.push_back("progress step " + std::to_string(i));
  expected.push_back("progress step 5");
  expected.push_back("Menu.completed");
  EXPECT_EQ(log, expected);
  EXPECT_EQ(ApplicationController::CurrentSceneManager()->SceneName(), "Menu");
  EXPECT_EQ(h->world().Find("Loading(Clone)"), nullptr) << "the loading screen is gone";

  log.clear();
  Go({"Game"}, false);
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"Menu.unload", "Game.start", "Game.load", "Game.completed"}))
      << "without a loading screen: no progress calls";
}

TEST_F(TransitionsTest, TheLastTransitionRequestedDuringOneIsQueuedAndRunsAfterIt) {
  configure = [](StubManager& m) { m.loadFrames = 2; };
  Go({"Connection"});
  // There is room for one waiting transition, so Game takes the place of Menu and Menu is never
  // started.
  Go({"Menu"});
  Go({"Game"});
  EXPECT_TRUE(controller->hasQueuedTransition());
  Settle();
  std::vector<std::string> scenes;
  // The suffix ".start" is six characters long, so "Game.start" yields "Game".
  for (const auto& l : log)
    if (l.size() > 6 && l.substr(l.size() - 6) == ".start") scenes.push_back(l.substr(0, l.size() - 6));
  EXPECT_EQ(scenes, (std::vector<std::string>{"Connection", "Game"})) << "the third replaced the second";
}

TEST_F(TransitionsTest, TheRelaySceneQueuesItsOnwardTransitionFromItsOwnLoad) {
  // The request comes from inside a running load, so it has to wait until DummyScene is done; the
  // single Settle below covers both transitions.
  configure = [this](StubManager& m) {
    if (m._sceneName == "DummyScene") m.duringLoad = [this] { Go({"Game"}); };
  };
  Go({"DummyScene"});
  Settle();
  EXPECT_EQ(ApplicationController::CurrentSceneManager()->SceneName(), "Game");
  EXPECT_NE(std::find(log.begin(), log.end(), "Game.completed"), log.end());
}

TEST_F(TransitionsTest, AFailingHookOrLoadEndsTheTransitionAndTheQueuedOneRuns) {
  for (int failing = 0; failing < 2; ++failing) {
    SCOPED_TRACE(failing ? "load" : "start hook");
    log.clear();
    h.capture().Clear();
    // Only Connection fails, so the queued Menu shows that the controller carries on after the
    // error. The first pass breaks the start hook, the second the load.
    configure = [failing](StubManager& m) {
      if (m._sceneName != "Connection") return;
      m.loadFrames = 1;
      (failing ? m.failLoad : m.failStart) = true;
    };
    Go({"Connection"});
    Go({"Menu"});
    Settle();
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, failing ? "loading broke" : "start hook broke"));
    EXPECT_EQ(ApplicationController::CurrentSceneManager()->SceneName(), "Menu");
    EXPECT_EQ(log.back(), "Menu.completed");
    // The failed transition must take its loading screen down too, or an instance would be left
    // here.
    EXPECT_EQ(h->world().Find("Loading(Clone)"), nullptr);
  }
}

TEST_F(TransitionsTest, AdditiveScenesSceneWithoutManagerAndUnknownScreen) {
  Go({"Menu"}, false);
  Settle();
  log.clear();
  SceneTransition add({"Game", "DummyScene"});
  // Additive scenes join Menu without unloading it, so three scenes are loaded and Menu's manager
  // stays the current one.
  add.additive = true;
  add.useLoadingScreen = false;
  ApplicationController::Commands().Execute(add);
  Settle();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find(".unload") != std::string::npos; }), 0);
  EXPECT_EQ(ApplicationController::CurrentSceneManager()->SceneName(), "Menu");
  EXPECT_EQ(h->scenes().loadedScenes().size(), 3u);

  // Replaces all three scenes by one. A screen name that matches nothing does not stop the
  // transition, and without a manager in the scene the current one becomes null.
  Go({"Bare"}, true, "NoSuchScreen");
  Settle();
  EXPECT_EQ(ApplicationController::CurrentSceneManager(), nullptr);
  EXPECT_EQ(h->scenes().loadedScenes().size(), 1u);
}

TEST_F(TransitionsTest, ASecondControllerDestroysItselfAndTheStartComponentRequestsTheFirstScene) {
  engine::GameObject* other = engine::GameObject::Create("Other");
  other->AddComponent<ApplicationController>();
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error,
                                   "ApplicationController is a singleton. Cannot instantiate two ApplicationController components."));
  EXPECT_EQ(ApplicationController::Instance(), controller);
  auto* starter = engine::GameObject::Create("Boot")->AddComponent<SceneTransitionOnStart>();
  starter->_nextScene = "Connection";
  // Connection is named twice, as next scene and in this list; scenes() puts the next scene first
  // and drops the repeat.
  starter->_additiveScenes = {"Connection", "DummyScene"};
  EXPECT_EQ(starter->scenes(), (std::vector<std::string>{"Connection", "DummyScene"}));
  // The request goes out in the first frame, not when the component is added, so the fields set
  // above are used.
  h.StepFrame();
  EXPECT_TRUE(controller->transitionRunning());
  Settle();
  EXPECT_EQ(ApplicationController::CurrentSceneManager()->SceneName(), "Connection");
}

}  // namespace
