#pragma once
// The head-up display of the match: the clock text, the opponent's side, the notice that the
// last action is still played once the match time is over, and the task that keeps the two
// devices' clocks together and runs the stuck-match watch every 5 s.

#include "framework/ui/panel.h"
#include "platform/engine/task.h"

class MainHUDPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<engine::Text> _timerText;
  engine::Ref<engine::Text> _lastActionText;
  engine::Ref<engine::Text> _proxyName;
  engine::Ref<engine::Image> _proxyLogo, _proxyBanner;

  // Hides the clock text and shows the last-action notice.
  void ShowLastActionMessage();
  // Fills the opponent's side from the "PROXY" user and, outside the tutorial matches, starts
  // the sync task (once per scene).
  void SetProxy();

  // The panel of the match scene's interface manager, else the one made last on this device.
  static MainHUDPanel* CurrentOrNull();
  static MainHUDPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "MainHUDPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task SyncTask();
  bool _syncStarted = false;
};
