// A training match entered and left through the game's own scenes: the sign-in against the
// embedded backend, the menu, the relay scene, the match loading screen, the match scene "Game",
// the presentation and the way back to the menu.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "match/flow/game_state_controller.h"
#include "match/flow/match_commands.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "match/scene/game_parameters.h"
#include "match/scene/end_game_presentation_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/loading_screen_game.h"
#include "match/scene/players_presentation_panel.h"
#include "platform/engine/headless.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/temp_folder.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::SceneTransition;

// What the match's loading screen showed when it went away (a training load ends in the frame
// that shows its game type).
struct ShownOnScreen {
  std::string gameType, message;
  bool gone = false;
};

class ScreenRecorder : public engine::Behaviour {
 public:
  ShownOnScreen* shown = nullptr;
  engine::Text* gameType = nullptr;
  engine::Text* message = nullptr;

 protected:
  void Start() override {
    auto* screen = gameObject()->parent()->GetComponent<LoadingScreenGame>();
    gameType = screen->_gameType.Get();
    message = screen->_loadingMessage.Get();
  }
  // The last child goes first: the screen's widgets still exist.
  void OnDisable() override {
    if (gameType) shown->gameType = gameType->text;
    if (message) shown->message = message->text;
    shown->gone = true;
  }
};

std::string CurrentScene() {
  MirellFramework::SceneManager* m = ApplicationController::CurrentSceneManager();
  return m ? m->SceneName() : "";
}

// Steps frames until the predicate holds, for at most `seconds` of real time (the backend answers
// on its own threads).
bool StepInRealTime(engine::HeadlessDevice& h, const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    h.StepFrame();
  }
  return true;
}

TEST(SceneMatch, ATrainingMatchThroughTheRealScenes) {
  testing_support::TempFolder dir;
  std::string why;
  boot::Backend backend = boot::StartEmbeddedBackend(dir / "backend", HOCKEY_DATA_DIR, &why, 0);
  ASSERT_FALSE(backend.baseUrl.empty()) << why;
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  o.dataFolder = dir / "player";
  o.shuffleSeed = 7;
  engine::HeadlessDevice h(o);
  engine::DeviceScope scope(h.device());
  auto& configuration = engine::services::LocalConfiguration::Current();
  configuration.backendUrl = backend.baseUrl;
  h.device().Set<engine::services::BackendClient>(
      std::make_shared<engine::services::HttpBackendClient>(configuration.backendUrl, 5));
  boot::InstallApplication(h.device());
  ShownOnScreen shown;
  for (engine::TemplateRef& t : ApplicationController::Instance()->loadingScreens) {
    if (!t || t->name != "LoadingScreenGame") continue;
    auto build = t->build;
    t = engine::MakeTemplate("LoadingScreenGame", [build, &shown](engine::GameObject& root) {
      build(root);
      engine::GameObject::Create("Recorder", &root)->AddComponent<ScreenRecorder>()->shown = &shown;
    });
  }
  // A new account signs in and reaches the menu.
  ASSERT_TRUE(StepInRealTime(h, [] { return CurrentScene() == "Menu" && !ApplicationController::Instance()->transitionRunning(); }, 30));
  User* owner = ApplicationController::Registry().Resolve<User>("OWNER");
  ASSERT_NE(owner, nullptr);
  owner->SetTutorials(Tutorials::required | Tutorials::dices | Tutorials::xDice);
  owner->AddSeenTutorialStep(TutorialSteps::allRequired);

  // Short turns and a short clock: OWNER plays by its time-outs.
  GameConfiguration::gameTurnDurationInSeconds(3);
  GameConfiguration::placingTurnDurationInSeconds(3);
  GameConfiguration::gameMaxDurationInSeconds(40);
  const std::vector<FigurePtr> figures = GameConfiguration::figuresInfos().Values();
  for (size_t i = 0; i < figures.size() && owner->ownedFigures.size() < 12; ++i)
    if (figures[i]->points <= 3) owner->ownedFigures.push_back(figures[i]);

  // 1. The play button's transition.
  auto parameters = std::make_shared<GameParameters>(GameType::training, AIDifficulty::easy, "", "");
  SceneTransition play({"DummyScene"});
  play.loadingScreenName = "Game";
  play.parameter = parameters;
  ApplicationController::Commands().Execute(play);
  ASSERT_TRUE(h.StepUntil([] { return CurrentScene() == "DummyScene"; }, 200));

  // 2. The loading screen of the match shows the game type.
  ASSERT_TRUE(h.StepUntil([&] { return LoadingScreenGame::CurrentOrNull() != nullptr; }, 200));
  ASSERT_TRUE(h.StepUntil([&] { return shown.gone; }, 200));
  EXPECT_EQ(shown.gameType, MirellFramework::LanguageManager::Text("loading_gameType_training"));
  EXPECT_EQ(shown.message, MirellFramework::LanguageManager::Text("loading_message_searching"));

  // 3. The presentation opens in the match scene.
  ASSERT_TRUE(h.StepUntil([] {
    auto* p = PlayersPresentationPanel::CurrentOrNull();
    return p && p->isOpen();
  }, 600));
  GameSceneManager* scene = GameSceneManager::CurrentOrNull();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(CurrentScene(), "Game");
  EXPECT_EQ(scene->gameType, GameType::training);
  EXPECT_FALSE(scene->isTutorial);
  EXPECT_TRUE(scene->UseAI());
  EXPECT_EQ(scene->getAIDifficulty(), AIDifficulty::easy);
  User* proxy = ApplicationController::Registry().Resolve<User>("PROXY");
  ASSERT_NE(proxy, nullptr);
  EXPECT_FALSE(proxy->ownedFigures.empty());
  EXPECT_EQ(LoadingScreenGame::CurrentOrNull(), nullptr) << "the loading screen is gone";

  // 4. The match to its end.
  ASSERT_TRUE(h.StepUntil([&] { return scene->controller && scene->controller->gameLoopState->isFinished(); }, 60 * 60 * 30));
  ASSERT_TRUE(h.StepUntil([] {
    auto* result = EndGamePresentationPanel::CurrentOrNull();
    return result && result->isOpen();
  }, 600));

  // 5. Back to the menu through the relay scene.
  GoBackToMenuCommand back;
  ApplicationController::Commands().Execute(back);
  bool relayed = false;
  ASSERT_TRUE(h.StepUntil([&] {
    relayed = relayed || CurrentScene() == "DummyScene";
    return CurrentScene() == "Menu" && !ApplicationController::Instance()->transitionRunning();
  }, 600));
  EXPECT_TRUE(relayed);
  EXPECT_EQ(ApplicationController::Registry().Resolve<User>("PROXY"), nullptr);
  EXPECT_NE(ApplicationController::Registry().Resolve<User>("OWNER"), nullptr);
}

}  // namespace
