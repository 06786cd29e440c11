#pragma once
// Building blocks of the match's tree of states: State, and StateList that steps an ordered list
// of sub-states once per frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/subscriptions.h"

// A list of callbacks run in the order they were added.
class CallbackList {
 public:
  using Callback = std::function<void()>;
  // Returns an id for Remove.
  int Add(Callback callback);
  void Remove(int id);
  void Run();
  void Clear() { callbacks_.clear(); }
  bool empty() const { return callbacks_.empty(); }

 private:
  std::vector<std::pair<int, Callback>> callbacks_;
  int nextId_ = 1;
};

class State : public std::enable_shared_from_this<State> {
 public:
  explicit State(bool instantUpdate = false) : instantUpdate_(instantUpdate) {}
  virtual ~State() { *alive_ = false; }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  CallbackList OnStarted;
  CallbackList OnCompleted;
  CallbackList OnCancelled;

  void Start();
  void Complete();
  void Cancel();
  void Block() { isBlocking_ = true; }
  void Unblock() { isBlocking_ = false; }

  bool isStarted() const { return isStarted_; }
  bool isFinished() const { return isFinished_; }
  bool instantUpdate() const { return instantUpdate_; }
  bool isBlocking() const { return isBlocking_; }

  virtual void Update() = 0;
  // The class name used in the log lines.
  virtual std::string Name() const;
  // Reads false once the state is destroyed: callbacks held by others (a panel, a timer) test it.
  std::weak_ptr<bool> Alive() const { return alive_; }

 protected:
  virtual void OnStateStarted() = 0;
  virtual void OnStateCompleted() = 0;
  virtual void OnStateCancelled() = 0;

  // The state's event subscriptions and command registrations: released after OnStateCompleted
  // or OnStateCancelled (a state that must leave earlier clears it itself), or when it is
  // destroyed.
  MirellFramework::Subscriptions subscriptions;

 private:
  bool isStarted_ = false;
  bool isFinished_ = false;
  bool instantUpdate_;
  bool isBlocking_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using StatePtr = std::shared_ptr<State>;

class StateList : public State {
 public:
  explicit StateList(bool autoComplete = true, bool instantUpdate = false)
      : State(instantUpdate), _autoComplete(autoComplete) {}

  void Add(StatePtr state) { _states.push_back(std::move(state)); }
  int size() const { return static_cast<int>(_states.size()); }
  std::vector<StatePtr>& states() { return _states; }
  void CancelSubstates();

  // Runs the states one after the other (each made blocking).
  template <class... S>
  static std::shared_ptr<StateList> Serial(S... states) {
    auto list = std::make_shared<StateList>(true, false);
    (list->AddWithBlocking(std::move(states), true), ...);
    return list;
  }
  // Runs the states together (each made non-blocking).
  template <class... S>
  static std::shared_ptr<StateList> Parallel(S... states) {
    auto list = std::make_shared<StateList>(true, false);
    (list->AddWithBlocking(std::move(states), false), ...);
    return list;
  }

  void Update() override;
  std::string Name() const override { return "StateList"; }

 protected:
  void OnStateStarted() override {}
  void OnStateCompleted() override {}
  void OnStateCancelled() override { CancelSubstates(); }

  std::vector<StatePtr> _states;
  bool _autoComplete;

 private:
  // Removes a finished sub-state found at index i, or wherever the walk's callbacks moved it.
  void RemoveFinished(size_t i, const StatePtr& state);
  void AddWithBlocking(StatePtr state, bool blocking) {
    if (blocking) {
      state->Block();
    } else {
      state->Unblock();
    }
    Add(std::move(state));
  }
};
