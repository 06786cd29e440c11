#include "match/scene/main_hud_panel.h"

#include "framework/services/language_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/scene/last_made.h"
#include "platform/engine/device.h"

MainHUDPanel* MainHUDPanel::Current() { return CurrentPanel<MainHUDPanel>(); }

MainHUDPanel* MainHUDPanel::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("MainIngameHUD", parent, {}, {1080, 200});
  auto* timer = engine::ui::CreateText("TimerText", root, "", 56, {}, {400, 80});
  auto* last = engine::ui::CreateText("LastActionText", root, "", 40, {}, {800, 80});
  last->gameObject()->SetActive(false);
  auto* panel = root->AddComponent<MainHUDPanel>();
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
