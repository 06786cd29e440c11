#pragma once
// What the match's turn states share: continuations that run only while their state is alive and
// unfinished, the barrier and the message a turn starts, the turn countdown, and the base of the
// turn states.

#include <functional>
#include <memory>
#include <string>

#include "match/flow/state.h"
#include "match/flow/state_synchronizer.h"
#include "match/scene/game_timer.h"

namespace flow {

// `then`, run only while `state` is alive and unfinished.
inline std::function<void()> Guarded(State* state, std::function<void()> then) {
  std::weak_ptr<bool> alive = state->Alive();
  return [state, alive, then = std::move(then)] {
    auto a = alive.lock();
    if (a && *a && !state->isFinished() && then) then();
  };
}

// A barrier of the step for the turn, with the continuation added before it starts (so that it
// runs also when the barrier completes inside its start).
inline std::shared_ptr<StateSynchronizer> StartBarrier(State* owner, SynchronizedStates step, PlayerType turn,
                                                       std::function<void()> then) {
  auto barrier = std::make_shared<StateSynchronizer>(step, turn);
  barrier->OnCompleted.Add(Guarded(owner, std::move(then)));
  barrier->Start();
  return barrier;
}

// A match message; `then` (optional) runs when a timed message ends.
inline std::shared_ptr<ShowGameMessageState> StartMessage(State* owner, const std::string& text, PlayerType side,
                                                          bool permanent, std::function<void()> then = {}) {
  auto message = std::make_shared<ShowGameMessageState>(text, side, permanent);
  if (then) message->OnCompleted.Add(Guarded(owner, std::move(then)));
  message->Start();
  return message;
}

inline void CancelIfRunning(const std::shared_ptr<State>& state) {
  if (state && !state->isFinished()) state->Cancel();
}

// Who settles a turn's countdown expiry. One device settles each side: in a local match
// (training, local test mode, the opponent gone) this device settles every side by its state's
// rule; online with the opponent present it settles OWNER's turn (through the announced command
// path, so the peer plays it as PROXY's) and waits for the peer's decision of PROXY's turn. When
// that decision has not come `peerTurnGraceInSeconds` after the expiry, the match is taken as
// desynchronised (ErrorEvents with TimeOutOnGameState: the computer takes PROXY and the room is
// left, so the peer sees a departure) and the expiry is then settled here.
class PeerTurnGrace {
 public:
  // True when this device settles the expiry of `side`'s turn now. Otherwise the grace starts
  // (once per turn) and `settle` runs at its end while `owner` is still open.
  bool SettlesNow(State* owner, PlayerType side, std::function<void()> settle);
  bool waiting() const { return waiting_; }

 private:
  bool waiting_ = false;
};

}  // namespace flow

// Base of the turn states: a blocking state without per-frame work that meets the peer at its
// barrier and shows its turn message; both are cancelled with it, and its handlers (State's
// subscriptions) are released when it ends.
class TurnState : public State {
 public:
  TurnState() : State(false) {}

  std::shared_ptr<StateSynchronizer> _stateSync;
  std::shared_ptr<ShowGameMessageState> _messageState;

  // Steps the barrier, which completes once the opponent is gone (a departure while it waits
  // would otherwise leave the turn waiting for good).
  void Update() override {
    if (_stateSync && _stateSync->isStarted() && !_stateSync->isFinished()) _stateSync->Update();
  }

 protected:
  void OnStateCompleted() override {}
  void OnStateCancelled() override {
    flow::CancelIfRunning(_stateSync);
    flow::CancelIfRunning(_messageState);
  }
  // "SyncState:{barrier}" ("NULL" before the barrier).
  std::string SyncStateText() const {
    return "SyncState:" + (_stateSync ? _stateSync->GetDebugMessage() : std::string("NULL"));
  }
};
