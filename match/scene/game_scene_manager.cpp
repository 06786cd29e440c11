#include "match/scene/game_scene_manager.h"

#include "match/model/game_configuration.h"
#include "platform/engine/device.h"

namespace {

struct MatchSceneSlot {
  engine::Ref<GameSceneManager> last;
};

MatchSceneSlot& Slot() { return engine::Device::Current().Get<MatchSceneSlot>(); }

}  // namespace

GameSceneManager* GameSceneManager::Current() {
  if (auto* m = dynamic_cast<GameSceneManager*>(MirellFramework::ApplicationController::CurrentSceneManager())) return m;
  return Slot().last.Get();
}

engine::Task GameSceneManager::Load() { co_return; }

void GameSceneManager::Awake() {
  SceneManager::Awake();
  Slot().last = this;
}

void GameSceneManager::OnDestroy() {
  if (Slot().last.Get() == this) Slot().last = engine::Ref<GameSceneManager>();
  SceneManager::OnDestroy();
}

namespace MatchFacts {

GameType gameType() {
  GameSceneManager* m = GameSceneManager::Current();
  return m ? m->gameType : GameType::training;
}
bool isTutorial() {
  GameSceneManager* m = GameSceneManager::Current();
  return m && m->isTutorial;
}
bool opponentLeft() {
  GameSceneManager* m = GameSceneManager::Current();
  return m && m->opponentLeft;
}
bool UseAI() {
  GameSceneManager* m = GameSceneManager::Current();
  return m && m->UseAI();
}
AIDifficulty getAIDifficulty() {
  GameSceneManager* m = GameSceneManager::Current();
  return m ? m->getAIDifficulty() : AIDifficulty::medium;
}
bool IsLocalMatch() { return GameConfiguration::localTestMode() || gameType() == GameType::training || opponentLeft(); }

}  // namespace MatchFacts
