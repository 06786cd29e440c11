#pragma once
// The pre-match presentation: executes the seed shares of the match once it has shown.

#include "framework/ui/panel.h"

class PlayersPresentationPanel : public MirellFramework::UI::Panel {
 public:
  bool firstGame = true;
  void ShowPlayersInfos() {}
  void GameSceneLoadingDone();
  static PlayersPresentationPanel* Current();
  static PlayersPresentationPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "PlayersPresentationPanel"; }

 protected:
  void Awake() override;
};
