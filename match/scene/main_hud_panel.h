#pragma once
// The head-up display of the match: the clock text, and the notice that the last action is still
// played once the match time is over.

#include "framework/ui/panel.h"

class MainHUDPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<engine::Text> _timerText;
  engine::Ref<engine::Text> _lastActionText;

  // Hides the clock text and shows the last-action notice.
  void ShowLastActionMessage();

  // The panel of the match scene's interface manager, else the one made last on this device.
  static MainHUDPanel* Current();
  static MainHUDPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "MainHUDPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
