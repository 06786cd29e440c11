#pragma once
// What the match's turn states share: continuations that run only while their state is alive and
// unfinished, the barrier and the message a turn starts, the turn countdown, and the command
// registrations a state holds from its start to its end.

#include <functional>
#include <memory>
#include <string>

#include "framework/core/application_controller.h"
#include "match/flow/state_synchronizer.h"
#include "match/scene/game_timer.h"
#include "platform/engine/device.h"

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

// The handler registrations of a state, released once. A state destroyed without releasing them
// is never called: the dispatcher tests each handler's liveness.
template <class... Commands>
class Registrations {
 public:
  template <class H>
  void Register(H* handler) {
    if (registered_) return;
    registered_ = true;
    release_ = [handler] {
      auto& commands = MirellFramework::ApplicationController::Commands();
      (commands.UnregisterHandler<Commands>(handler), ...);
    };
    auto& commands = MirellFramework::ApplicationController::Commands();
    (commands.RegisterHandler<Commands>(handler), ...);
  }
  void Release() {
    if (!registered_ || !engine::Device::CurrentOrNull()) return;
    registered_ = false;
    release_();
  }

 private:
  bool registered_ = false;
  std::function<void()> release_;
};

}  // namespace flow
