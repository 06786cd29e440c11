#pragma once
// The goalie's two choices for the local player, and the place where every goalie decision
// announced on this device (the player's button, the local side's time-out, the computer's
// decision) becomes the match command.

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/panel.h"
#include "match/flow/match_events.h"

class GoalerPlayerPanel : public MirellFramework::UI::Panel,
                          public MirellFramework::IEventHandler<EndGameEvent>,
                          public MirellFramework::IEventHandler<OnGoalerChoice>,
                          public MirellFramework::IEventHandler<ReadyToGoalerChoiceEvent> {
 public:
  engine::Ref<engine::Button> passButton, faceOffButton;
  PlayerType _playerType = PlayerType::NONE;
  bool _endGame = false;

  void OnPassButtonClicked();
  void OnFaceOffButtonClicked();
  void Init();
  void Handle(EndGameEvent& e) override;
  void Handle(OnGoalerChoice& e) override;
  void Handle(ReadyToGoalerChoiceEvent& e) override;

  // Builds the panel with its two buttons under `parent`, hidden.
  static GoalerPlayerPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "GoalerPlayerPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};
