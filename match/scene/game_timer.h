#pragma once
// The match's timekeeper: the match clock, which ends the match when it runs out, and the single
// turn countdown of the side that is to act. Times are real seconds since start-up. In ranked
// matches a side that acts late gets shorter turns.

#include <array>

#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/model/types.h"
#include "platform/engine/object.h"

// A side's countdown started; the head-up display shows it against `totalTime`.
class OnTimedActionBegin : public MirellFramework::Event {
 public:
  OnTimedActionBegin(float total, PlayerType p) : totalTime(total), playerType(p) {}
  float totalTime;
  PlayerType playerType;
};

// A side's turn length after a late-play penalty (ranked).
class OnTurnDurationChangedEvent : public MirellFramework::Event {
 public:
  OnTurnDurationChangedEvent(PlayerType p, float duration) : newDuration(duration), playerType(p) {}
  float newDuration;
  PlayerType playerType;
};

// Whole seconds left on a device's match clock, for holding the two clocks together.
class OnSyncGameTimer : public MirellFramework::Event {
 public:
  OnSyncGameTimer(PlayerType p, int seconds) : timeLeftInSeconds(seconds), player(p) {}
  int timeLeftInSeconds;
  PlayerType player;
};

class GameTimer : public engine::Behaviour,
                  public MirellFramework::IEventHandler<OnTurnDurationChangedEvent>,
                  public MirellFramework::IEventHandler<OnGameResetEvent> {
 public:
  float _endTime = 0;
  float _pauseTime = 0;
  bool _timerPaused = false;
  bool _lastActionIsPlacement = false;
  float _timedActionEndTime = 0;
  float _timedActionPauseTime = 0;
  bool _timedActionTimerPaused = false;
  float _currentTimedActionDuration = 0;
  SideArray<float> gameTurnDurationPerPlayer{30, 30};
  PlayerType _currentPlayerType = PlayerType::NONE;
  float gameMaxDurationInSeconds = 300;

  // The timer registered under "gameTimer"; none when there is none.
  static GameTimer* Find();

  float timeLeftInSeconds() const;
  float timedActionTimeLeft() const;
  bool timedActionEnabled() const { return _timedActionEnabled; }
  bool isStarted() const { return _isStarted; }

  void StartTimer();
  void Pause();
  void Resume();
  void SynchronizeTimer(float seconds);
  // Starts (or restarts) the countdown of a side: the placing turn time in the placement stage,
  // else the turn time lowered to the side's current turn length.
  void StartTimedActionTimer(float duration, PlayerType playerType, bool placingFigureStage);
  void StopTimedActionTimer();
  void PauseTimedAction();
  void ResumeTimedAction();

  void Handle(OnTurnDurationChangedEvent& e) override;
  void Handle(OnGameResetEvent& e) override;

  const char* TypeName() const override { return "GameTimer"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float Now() const;
  bool _timedActionEnabled = false;
  bool _isStarted = false;

 private:
  MirellFramework::Subscriptions subscriptions_;
};
