#pragma once
// The turn countdown of one side on the head-up display: the seconds left and a bar measured
// against the turn's nominal length, red below half the configured turn time, blinking below a
// quarter.

#include "framework/core/event_dispatcher.h"
#include "match/scene/game_timer.h"
#include "platform/ui/ui.h"

class PlayerActionTimer : public engine::Behaviour, public MirellFramework::IEventHandler<OnTimedActionBegin> {
 public:
  PlayerType playerType = PlayerType::OWNER;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Image> timerLineImage;
  float speed = 2;
  float _baseTime = 0;
  int baseTimeToAlert = 0;
  int baseTimeToAlertFade = 0;
  engine::Ref<GameTimer> _gameTimer;

  void Handle(OnTimedActionBegin& e) override;
  // Shows the widget when baseTime > 0 and fills the bar.
  void StartTimer(float baseTime);
  // Base time 0, text and bar white, hidden.
  void StopTimer();

  // The widget of a side under `parent`, hidden.
  static PlayerActionTimer* Create(engine::GameObject* parent, PlayerType side, engine::Vector2 position);
  const char* TypeName() const override { return "PlayerActionTimer"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void SetColour(engine::Color colour);
};
