/*
 * Keeps two clocks, one for the match and one for the current turn, and sends a command when
 * either runs out. Both store an absolute end time, with 0 meaning not running; a pause notes its
 * moment and a resume moves the end later by the time spent paused. Update compares the end times
 * with the present each frame. The turn lengths per side link one turn to the next: stopping a
 * countdown may shorten or restore a length, and the next start is capped by it.
 */
#include "match/scene/game_timer.h"

#include <algorithm>
#include <cmath>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/scene/game_scene_manager.h"
#include "platform/engine/device.h"

GameTimer* GameTimer::Find() { return MirellFramework::ApplicationController::Registry().Resolve<GameTimer>("gameTimer"); }

float GameTimer::Now() const { return static_cast<float>(engine::Device::Current().time().realtimeSinceStartup()); }

void GameTimer::Awake() {
  auto& app = MirellFramework::ApplicationController::Registry();
  app.Register(this, "gameTimer");
  subscriptions_.Subscribe<OnTurnDurationChangedEvent>(this);
  subscriptions_.Subscribe<OnGameResetEvent>(this);
  float placing = GameConfiguration::placingTurnDurationInSeconds();
  gameTurnDurationPerPlayer = {placing, placing};
  gameMaxDurationInSeconds = GameConfiguration::gameMaxDurationInSeconds();
  engine::Ref<GameTimer> self(this);
  // A reading of -1 tells that the timer is gone; timeLeftInSeconds cannot give it, as it is
  // clamped to 0 or more.
  SetMatchClockSource([self]() -> float { return self ? self->timeLeftInSeconds() : -1.0f; });
}

void GameTimer::OnDestroy() {
  MirellFramework::ApplicationController::Registry().Remove(this);
  subscriptions_.Clear();
  SetMatchClockSource(nullptr);
}

float GameTimer::timeLeftInSeconds() const {
  float left;
  if (_endTime == 0)
    left = gameMaxDurationInSeconds;
  else if (_timerPaused)
    left = _endTime - _pauseTime;
  else
    left = std::max(0.0f, _endTime - Now());
  // A clock of 300 s started at 100 ends at 400. Paused at 150 it stays at 250; resumed at 170 it
  // ends at 420 and still has 250 left. The clamp keeps synchronization from showing more than the
  // full match time.
  return std::clamp(left, 0.0f, gameMaxDurationInSeconds);
}

float GameTimer::timedActionTimeLeft() const {
  float left;
  if (_timedActionEndTime == 0)
    left = GameConfiguration::gameTurnDurationInSeconds();
  else if (_timedActionTimerPaused)
    left = _timedActionEndTime - _timedActionPauseTime;
  else
    left = std::max(0.0f, _timedActionEndTime - Now());
  // Capped by the length of the latest countdown, so this reads 0 before the first one has
  // started.
  return std::clamp(left, 0.0f, std::max(0.0f, _currentTimedActionDuration));
}

void GameTimer::StartTimer() {
  _endTime = Now() + gameMaxDurationInSeconds;
  _isStarted = true;
}

void GameTimer::Pause() {
  _pauseTime = Now();
  _timerPaused = true;
}

void GameTimer::Resume() {
  // A second Resume would otherwise add the same pause again.
  if (_endTime == 0 || !_timerPaused) return;
  _timerPaused = false;
  _endTime += Now() - _pauseTime;
}

void GameTimer::SynchronizeTimer(float seconds) {
  engine::LogInfo("sync time------------------------------------------:" + std::to_string(seconds));
  // `seconds` is a correction, not a new time left: 2 lengthens the match by two seconds, -2
  // shortens it.
  _endTime += seconds;
}

void GameTimer::StartTimedActionTimer(float duration, PlayerType playerType, bool placingFigureStage) {
  // The countdown's length comes from the configuration; `duration` is only passed on in
  // OnTimedActionBegin.
  float length = placingFigureStage ? GameConfiguration::placingTurnDurationInSeconds()
                                    : GameConfiguration::gameTurnDurationInSeconds();
  // With a 30 s turn and a side cut to 25 s, the countdown runs 25 s.
  if (!placingFigureStage && IsSide(playerType))
    length = std::min(length, gameTurnDurationPerPlayer[playerType]);
  if (IsSide(playerType)) gameTurnDurationPerPlayer[playerType] = length;
  _lastActionIsPlacement = placingFigureStage;
  _currentPlayerType = playerType;
  _currentTimedActionDuration = length;
  _timedActionEndTime = Now() + length;
  _timedActionTimerPaused = false;
  _timedActionEnabled = true;
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnTimedActionBegin>(duration, playerType));
}

void GameTimer::StopTimedActionTimer() {
  engine::LogInfo(std::string("StopTimedActionTimer:") + (MatchFacts::opponentLeft() ? "True" : "False"));
  float full = _lastActionIsPlacement ? GameConfiguration::placingTurnDurationInSeconds()
                                      : GameConfiguration::gameTurnDurationInSeconds();
  if (IsSide(_currentPlayerType)) {
    float& turn = gameTurnDurationPerPlayer[_currentPlayerType];
    if (MatchFacts::gameType() == GameType::ranked && !MatchFacts::opponentLeft()) {
      float old = turn;
      float next = full;
      // Must be read before the end time is zeroed below. With a threshold and a penalty of 5 s,
      // stopping a 30 s turn with 3 s left makes the next one 25 s, never below the minimum. One
      // turn stopped in time restores the full length.
      if (timedActionTimeLeft() < GameConfiguration::timeLeftBeforeApplyingPenality())
        next = std::clamp(old - GameConfiguration::gameTurnDurationPenality(), GameConfiguration::minimumGameTurnDuration(),
                          GameConfiguration::gameTurnDurationInSeconds());
      turn = next;
      if (next != old)
        MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnTurnDurationChangedEvent>(_currentPlayerType, next));
    } else {
      // Outside ranked play, or once the opponent has left, earlier cuts are undone.
      turn = full;
    }
  }
  _timedActionEndTime = 0;
  _timedActionEnabled = false;
}

void GameTimer::PauseTimedAction() {
  _timedActionPauseTime = Now();
  _timedActionTimerPaused = true;
}

void GameTimer::ResumeTimedAction() {
  if (!_timedActionTimerPaused) return;
  _timedActionTimerPaused = false;
  // The pause flag is cleared even without a countdown, but an end time of 0 must stay 0 or it
  // would look like a running one.
  if (_timedActionEnabled && _timedActionEndTime != 0) _timedActionEndTime += Now() - _timedActionPauseTime;
}

void GameTimer::Handle(OnTurnDurationChangedEvent& e) {
  // The owner's length is worked out here in StopTimedActionTimer, so only the other side's is
  // taken from the event.
  if (e.playerType == PlayerType::OWNER || !IsSide(e.playerType)) return;
  // The peer's length is outside input: a number, within the turn's bounds.
  if (std::isnan(e.newDuration)) {
    engine::LogWarning("OnTurnDurationChangedEvent refused: the turn length is not a number");
    return;
  }
  // std::clamp hands NaN through unchanged, which is why it is refused first. With bounds of 10
  // and 30, a length of 45 becomes 30.
  gameTurnDurationPerPlayer[e.playerType] =
      std::clamp(e.newDuration, GameConfiguration::minimumGameTurnDuration(), GameConfiguration::gameTurnDurationInSeconds());
}

// Clears the match clock alone; a turn countdown and the turn lengths are left as they are.
void GameTimer::Handle(OnGameResetEvent&) {
  _isStarted = false;
  _endTime = 0;
  _pauseTime = 0;
  _timerPaused = false;
}

void GameTimer::Update() {
  float now = Now();
  if (_endTime != 0 && !_timerPaused && now >= _endTime) {
    GameTimeOutCommand command;
    MirellFramework::ApplicationController::Commands().Execute(command);
    // Pausing past the end keeps the command from being sent again on the next frame, and the time
    // left reads 0.
    Pause();
  }
  if (_timedActionEnabled && !_timedActionTimerPaused && _timedActionEndTime != 0 && now >= _timedActionEndTime) {
    engine::LogInfo("TimedActionTimeOutCommand:");
    // The countdown ends first, so that a state may start the next one from the command.
    _timedActionEndTime = 0;
    _timedActionEnabled = false;
    TimedActionTimeOutCommand command;
    MirellFramework::ApplicationController::Commands().Execute(command);
  }
}
