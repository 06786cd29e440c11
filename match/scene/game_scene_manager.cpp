#include "match/scene/game_scene_manager.h"

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/game_logger.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "match/flow/ai_player.h"
#include "match/flow/game_state_controller.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "match/scene/end_game_presentation_panel.h"
#include "match/scene/last_made.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

GameSceneManager* GameSceneManager::Current() {
  if (auto* m = dynamic_cast<GameSceneManager*>(MirellFramework::ApplicationController::CurrentSceneManager())) return m;
  return LastMade<GameSceneManager>::Get();
}

engine::Task GameSceneManager::Load() { co_return; }

void GameSceneManager::Awake() {
  SceneManager::Awake();
  LastMade<GameSceneManager>::Set(this);
  MatchFacts::Remember(this, this);
  subscriptions_.Register<LeaveGameCommand>(this);
  subscriptions_.Subscribe<OnPlayingGameWithAI>(this);
}

void GameSceneManager::OnDestroy() {
  LastMade<GameSceneManager>::Forget(this);
  subscriptions_.Clear();
  if (controller && !controller->isFinished()) {
    auto c = std::move(controller);
    c->OnCompleted.Clear();
    c->OnCancelled.Clear();
    c->Cancel();
  }
  SceneManager::OnDestroy();
}

void GameSceneManager::ReplacePlayerByAI(AIDifficulty difficulty) {
  if (UseAI()) return;
  AttachAIPlayer(difficulty);
  gameObject()->AddComponent<AIPlayer>(difficulty);
}

namespace {

int LeagueOf(const char* registryKey) {
  User* user = MirellFramework::ApplicationController::Registry().Resolve<User>(registryKey);
  return user ? user->league() : 8;
}

}  // namespace

void GameSceneManager::StartNewController() {
  pointTotals = {kPointsBudget, kPointsBudget};
  controller = std::make_shared<GameStateController>();
  controller->OnCompleted.Add([self = engine::Ref<GameSceneManager>(this)] {
    if (GameSceneManager* m = self.Get()) m->GameCompleted();
  });
  controller->OnCancelled.Add([self = engine::Ref<GameSceneManager>(this)] {
    if (GameSceneManager* m = self.Get()) m->GameCancelled();
  });
  controller->Start();
}

void GameSceneManager::StartController() {
  MatchManager::CreateNewMatch(gameType, LeagueOf("OWNER"), LeagueOf("PROXY"));
  if (gameType == GameType::friendly) MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnFriendlyEvent>());
  StartNewController();
  MirellFramework::GameLogger::TakeSnapShot("start Controller");
}

void GameSceneManager::Update() {
  if (controller && !controller->isFinished()) {
    // The step may replace the controller (a rematch): keep this one alive through it.
    auto running = controller;
    running->Update();
  }
}

void GameSceneManager::GameCompleted() {
  engine::LogInfo("Game completed, go back to menu");
  if (restartAfterEndGame) {
    ResetGame();
    return;
  }
  MirellFramework::ApplicationController::Registry().Remove("PROXY");
  GoBackToMenu();
}

void GameSceneManager::GameCancelled() {
  MirellFramework::ApplicationController::Registry().Remove("PROXY");
  GoBackToMenu();
}

void GameSceneManager::ResetGame() {
  GameCore::GameReset();
  // The match record of the rematch is opened by the record's own handler of the reset.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnGameResetEvent>());
  StartNewController();
}

void GameSceneManager::GoBackToMenu() {
  MirellFramework::MusicManager::StopMusic();
  GameCore::GameReset();
  controller.reset();
  if (auto& leave = ModelLinks::Current().leaveGame) leave();
  MirellFramework::SceneTransition transition({"DummyScene"});
  transition.parameter = std::string("Menu");
  MirellFramework::ApplicationController::Commands().Execute(transition);
}

void GameSceneManager::Execute(LeaveGameCommand&) {
  if (controller && controller->isStarted() && !controller->isFinished()) {
    controller->Cancel();
    return;
  }
  engine::LogWarning("GoBackToMenu  LeaveGameCommand disconnected");
  GoBackToMenu();
}

void GameSceneManager::Handle(OnPlayingGameWithAI&) {
  bool hadOpponent = _opponentFound;
  _opponentFound = false;
  if (auto& write = ModelLinks::Current().writeEvent) write("PlayingAgainstAI", "", "");
  if (auto& useAI = ModelLinks::Current().useAI) useAI();
  opponentLeft = true;
  if (hadOpponent) return;
  ReplacePlayerByAI(LeagueOf("OWNER") == 8 ? AIDifficulty::easy : AIDifficulty::medium);
}

void GameSceneManager::OpenEndPresentationPanel(int value) { StartTask(OpenEndPresentation(value)); }

engine::Task GameSceneManager::OpenEndPresentation(int value) {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_ScoreScreen, 1, 1);
  co_await engine::WaitForSeconds{static_cast<double>(value)};
  if (EndGamePresentationPanel* panel = EndGamePresentationPanel::Current()) panel->Open();
}

std::string GameSceneManager::GetCurrentState() const {
  if (!controller) return "Not Started Controller";
  return ToString(controller->GetCurrentState());
}
