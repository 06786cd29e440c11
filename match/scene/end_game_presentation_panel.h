#pragma once
// The result panel of a finished match.

#include "framework/ui/panel.h"

class EndGamePresentationPanel : public MirellFramework::UI::Panel {
 public:
  void SetGameResult() {}
  void ShowRematchButton(bool) {}
  static EndGamePresentationPanel* Current();
  static EndGamePresentationPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "EndGamePresentationPanel"; }

 protected:
  void Awake() override;
};
