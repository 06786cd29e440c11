/*
 * Drives a state from its start to one of two ends, completion or cancellation, and steps a list
 * of sub-states. Both ends raise the finished flag, call the state's own hook, release its
 * subscriptions and only then run the callbacks, so a callback meets a state that is already
 * closed. The list's update starts, steps and removes sub-states in order and stops at the first
 * unfinished blocking one. Callbacks may change the list or finish it during the walk, so it
 * checks again after each call.
 */
#include "match/flow/state.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/log.h"

int CallbackList::Add(Callback callback) {
  int id = nextId_++;
  callbacks_.emplace_back(id, std::move(callback));
  return id;
}

void CallbackList::Remove(int id) {
  std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
}

void CallbackList::Run() {
  // A callback may add or remove others: run over a copy.
  auto copy = callbacks_;
  // A callback removed by an earlier one in this run is still called; one added now waits for the
  // next run.
  for (auto& [id, cb] : copy)
    if (cb) cb();
}

std::string State::Name() const {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? name.get() : typeid(*this).name();
}

void State::Start() {
  auto keep = weak_from_this().lock();
  isStarted_ = true;
  engine::LogInfo(Name() + " started");
  OnStateStarted();
  // If the hook already ended the state, its callback lists are cleared and nothing runs here.
  OnStarted.Run();
}

void State::Complete() {
  // A callback may drop the last reference of its owner to this state.
  auto keep = weak_from_this().lock();
  // Set before the hook and callbacks, so continuations guarded on this state no longer run.
  isFinished_ = true;
  engine::LogInfo(Name() + " completed");
  OnStateCompleted();
  subscriptions.Clear();
  OnCompleted.Run();
  OnCompleted.Clear();
  OnCancelled.Clear();
  OnStarted.Clear();
}

void State::Cancel() {
  auto keep = weak_from_this().lock();
  isFinished_ = true;
  engine::LogInfo(Name() + " cancelled");
  OnStateCancelled();
  subscriptions.Clear();
  OnCancelled.Run();
  OnCompleted.Clear();
  OnCancelled.Clear();
  OnStarted.Clear();
}

void StateList::CancelSubstates() {
  for (size_t i = 0; i < _states.size(); ++i) {
    // The copied pointer keeps the sub-state alive if its cancellation changes the list.
    StatePtr s = _states[i];
    if (!s->isFinished()) s->Cancel();
  }
}

void StateList::RemoveFinished(size_t i, const StatePtr& state) {
  // The index is only a hint: if a callback inserted a state in front, the one walked at 0 now
  // sits at 1 and the search below finds it.
  if (i < _states.size() && _states[i] == state) {
    _states.erase(_states.begin() + static_cast<long>(i));
    return;
  }
  auto it = std::find(_states.begin(), _states.end(), state);
  if (it != _states.end()) _states.erase(it);
}

void StateList::Update() {
  if (isFinished()) return;
  for (size_t i = 0; i < _states.size();) {
    StatePtr s = _states[i];
    if (s->isFinished()) {
      _states.erase(_states.begin() + static_cast<long>(i));
      continue;
    }
    if (!s->isStarted()) {
      s->Start();
      if (isFinished()) return;
      if (s->isFinished()) {
        RemoveFinished(i, s);
        continue;
      }
      // Without instant update, the first Update comes on the next frame.
      if (!s->instantUpdate()) {
        if (s->isBlocking()) break;
        ++i;
        continue;
      }
    }
    s->Update();
    // A sub-state's end may have finished this list (a cancel from a callback).
    if (isFinished()) return;
    if (s->isFinished()) {
      RemoveFinished(i, s);
      continue;
    }
    // With blocking A before B, B is not started while A runs. Once A ends in its Update it is
    // erased, and B starts at the same index in the same frame.
    if (s->isBlocking()) break;
    ++i;
  }
  if (_states.empty() && _autoComplete) Complete();
}
