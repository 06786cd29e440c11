#pragma once
// The two-device barrier of a step of the match, and the state that shows one match message.

#include <string>

#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "match/flow/state.h"

// Completes when the peer device reaches the same step for the same turn: each device announces
// itself with OnSynchStateEvent; a device that hears the peer's announcement answers it and
// completes; a device that hears the answer completes. Completes inside Start when nothing waits
// for a peer (local test mode, training, the opponent gone).
class StateSynchronizer : public State, public MirellFramework::IEventHandler<OnSynchStateEvent> {
 public:
  StateSynchronizer(SynchronizedStates step, PlayerType turn) : State(false), _stateToSynch(step), _playerTurn(turn) {}

  SynchronizedStates stateToSynch() const { return _stateToSynch; }
  PlayerType playerTurn() const { return _playerTurn; }
  // "[SycnState: isStarted {0} isFinished {1}]".
  std::string GetDebugMessage() const;

  // Completes once the opponent is gone.
  void Update() override;
  void Handle(OnSynchStateEvent& e) override;
  std::string Name() const override { return "StateSynchronizer"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override {}
  void OnStateCancelled() override {}

 private:
  SynchronizedStates _stateToSynch;
  PlayerType _playerTurn;
};

// Shows one message on the match message panel. A timed message completes when the panel has
// shown it (a tap or the display time); a permanent one never completes by itself. Without a
// message panel a timed message completes at once.
class ShowGameMessageState : public State {
 public:
  ShowGameMessageState(std::string message, PlayerType playerType, bool isPermanent)
      : State(false), _message(std::move(message)), _playerType(playerType), _isPermanent(isPermanent) {}

  // "[_playerType:{0} _isPermanent:{1}]".
  std::string GetCurrentStateMessage() const;
  const std::string& message() const { return _message; }
  PlayerType playerType() const { return _playerType; }
  bool isPermanent() const { return _isPermanent; }

  void Update() override {}
  std::string Name() const override { return "ShowGameMessageState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override {}
  void OnStateCancelled() override {}

 private:
  std::string _message;
  PlayerType _playerType;
  bool _isPermanent;
};
