#include "match/scene/main_hud_panel.h"

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "match/model/user.h"
#include "match/scene/dices_controller.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "framework/ui/ui_manager.h"
#include "match/scene/last_made.h"
#include "platform/engine/device.h"

MainHUDPanel* MainHUDPanel::CurrentOrNull() { return FindPanel<MainHUDPanel>(); }

MainHUDPanel* MainHUDPanel::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("MainIngameHUD", parent, {}, {1080, 200});
  auto* timer = engine::ui::CreateText("TimerText", root, "", 56, {}, {400, 80});
  auto* last = engine::ui::CreateText("LastActionText", root, "", 40, {}, {800, 80});
  last->gameObject()->SetActive(false);
  auto* proxyName = engine::ui::CreateText("ProxyName", root, "", 40, {250, 0}, {400, 60});
  proxyName->richText = false;
  auto* proxyLogo = engine::ui::CreateImage("ProxyLogo", root, engine::Color::White(), {470, 0}, {90, 90});
  auto* proxyBanner = engine::ui::CreateImage("ProxyBanner", root, engine::Color(1, 1, 1, 0), {250, 0}, {420, 100});
  proxyBanner->gameObject()->SetSiblingIndex(0);
  auto* panel = root->AddComponent<MainHUDPanel>();
  panel->_proxyName = proxyName;
  panel->_proxyLogo = proxyLogo;
  panel->_proxyBanner = proxyBanner;
  panel->_timerText = timer;
  panel->_lastActionText = last;
  return panel;
}

void MainHUDPanel::Awake() {
  Panel::Awake();
  LastMade<MainHUDPanel>::Set(this);
}

void MainHUDPanel::OnDestroy() {
  LastMade<MainHUDPanel>::Forget(this);
}

void MainHUDPanel::ShowLastActionMessage() {
  if (_timerText) _timerText->gameObject()->SetActive(false);
  if (_lastActionText) {
    _lastActionText->text = MirellFramework::LanguageManager::Text("hud_lastAction");
    _lastActionText->gameObject()->SetActive(true);
  }
}

void MainHUDPanel::SetProxy() {
  User* proxy = MirellFramework::ApplicationController::Registry().Resolve<User>("PROXY");
  if (!proxy) return;
  if (_proxyName) _proxyName->text = proxy->displayName();
  if (_proxyLogo)
    if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + ToString(proxy->icon())))
      _proxyLogo->sprite = sprite;
  if (_proxyBanner && proxy->banner() != Banner::basic)
    if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("banners/" + ToString(proxy->banner()) + "ProxyInGame"))
      _proxyBanner->sprite = sprite;
  GameSceneManager* scene = GameSceneManager::CurrentOrNull();
  if (scene) scene->InitShowGameState();
  User* owner = MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER");
  const bool tutorialDone = owner && owner->HasSeenRequiredTutorialStep(TutorialSteps::allRequired);
  const GameType type = scene ? scene->gameType : GameType::training;
  if (tutorialDone || type == GameType::ranked || type == GameType::friendly) {
    DiceAutoCorrection::Current().AutoCorrectionOnTutorial = false;
    if (!_syncStarted) {
      _syncStarted = true;
      StartTask(SyncTask());
    }
  } else {
    DiceAutoCorrection::Current().AutoCorrectionOnTutorial = true;
  }
}

engine::Task MainHUDPanel::SyncTask() {
  engine::LogWarning("Check sync enter:------------------------------");
  GameSceneManager* scene = GameSceneManager::CurrentOrNull();
  engine::Ref<GameSceneManager> sceneRef(scene);
  if (scene) scene->InitShowGameState();
  engine::Ref<GameTimer> timer;
  for (;;) {
    co_await engine::WaitForSeconds{5};
    if (!timer) timer = engine::Ref<GameTimer>(GameTimer::Find());
    if (!timer) {
      engine::LogWarning("timer null exit:");
      break;
    }
    bool last = false;
    if (timer->isStarted()) {
      const float left = timer->timeLeftInSeconds();
      if (left < 5)
        last = true;
      else
        MirellFramework::ObjectExtensions::Publish(this,
                                                   std::make_shared<OnSyncGameTimer>(PlayerType::OWNER, static_cast<int>(left)));
    }
    if (!sceneRef) sceneRef = engine::Ref<GameSceneManager>(GameSceneManager::CurrentOrNull());
    if (GameSceneManager* m = sceneRef.Get()) m->ShowGameState();
    if (last) break;
  }
  engine::LogWarning("Check sync exit:------------------------------");
}
