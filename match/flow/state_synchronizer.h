#pragma once
// The two-device barrier of a step of the match, and the state that shows one match message.

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "match/flow/state.h"

class StateSynchronizer;

// The peer's barrier messages on this device: announcements that arrived while no barrier waited,
// kept in order for the barrier they belong to, the barrier that waits now, and the steps of
// barriers this device cancelled (their late messages are dropped). It also numbers the match's
// barriers and keeps the one at whose completion the match clock's end is taken.
class BarrierInbox : public MirellFramework::IEventHandler<OnSynchStateEvent>,
                     public MirellFramework::IEventHandler<OnMatchClockEnd> {
 public:
  using Key = std::pair<SynchronizedStates, PlayerType>;
  static BarrierInbox& Current();
  ~BarrierInbox() override;
  void Listen();
  void Handle(OnSynchStateEvent& e) override;
  // Either side's: the barrier number of the clock's end in this match.
  void Handle(OnMatchClockEnd& e) override;
  bool WasCancelled(const Key& key) const;

  std::deque<Key> kept;
  std::vector<Key> cancelled;
  StateSynchronizer* waiting = nullptr;
  // Barrier messages of the match since its start barrier: this device's own (one a barrier, so
  // the number of the barrier that sent it) and the peer's received.
  int ownMessages = 0;
  int peerMessages = 0;
  // The number of the barrier whose completion takes the match clock's end (0: none known), and
  // what takes it (the match loop, while it runs).
  int clockEndAt = 0;
  std::function<void()> atClockEnd;

 private:
  bool listening_ = false;
};

// Completes when the peer device reaches the same step for the same turn. A barrier that starts
// and finds the oldest kept announcement of the peer matching its step and turn takes it, answers
// and completes; otherwise it announces itself and waits: the peer's matching announcement (the
// peer waits too) or its answer completes it, without an answer. Each meeting so carries one
// announcement and at most one answer, and nothing is left over for a later barrier of the same
// step and turn. Any other message of the peer is a desync. Completes inside Start when nothing
// waits for a peer (local test mode, training, the opponent gone).
class StateSynchronizer : public State {
 public:
  StateSynchronizer(SynchronizedStates step, PlayerType turn) : State(false), _stateToSynch(step), _playerTurn(turn) {}
  ~StateSynchronizer() override;

  SynchronizedStates stateToSynch() const { return _stateToSynch; }
  PlayerType playerTurn() const { return _playerTurn; }
  // "[SycnState: isStarted {0} isFinished {1}]".
  std::string GetDebugMessage() const;

  // Completes once the opponent is gone.
  void Update() override;
  std::string Name() const override { return "StateSynchronizer"; }
  // The peer's message of this barrier arrived while it waits.
  void Met() { Complete(); }
  // The peer's barrier messages disagree with this device's: the path of a verdict mismatch.
  static void Desync(const std::string& why);

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
  void OnStateCancelled() override;

 private:
  SynchronizedStates _stateToSynch;
  PlayerType _playerTurn;
  // The inbox while this barrier waits in it.
  BarrierInbox* _inbox = nullptr;
  // Its number among the match's barriers (0: it sent no message).
  int _number = 0;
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
