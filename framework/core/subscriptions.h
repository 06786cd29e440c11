#pragma once
// A scoped holder of event subscriptions and command registrations. What it holds is released,
// on the device current at that moment, when it is cleared or destroyed; a second subscription
// of the same handler to the same type is held once.

#include <typeindex>
#include <vector>

#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"

namespace MirellFramework {

// The dispatchers of the current device (ApplicationController::Events() and Commands()).
EventDispatcher& CurrentEvents();
CommandDispatcher& CurrentCommands();

class Subscriptions {
 public:
  Subscriptions() = default;
  // A copy holds nothing: the handlers of the copied object stay its own.
  Subscriptions(const Subscriptions&) {}
  Subscriptions& operator=(const Subscriptions&) { return *this; }
  ~Subscriptions() { Clear(); }

  template <class E>
  void Subscribe(IEventHandler<E>* handler) {
    if (!handler || Holds(typeid(E), handler, false)) return;
    CurrentEvents().Subscribe<E>(handler);
    held_.push_back({typeid(E), handler, false});
  }
  template <class C>
  void Register(ICommandHandler<C>* handler) {
    if (!handler || Holds(typeid(C), handler, true)) return;
    CurrentCommands().RegisterHandler<C>(handler);
    held_.push_back({typeid(C), handler, true});
  }
  // Releases one subscription or registration before the rest.
  template <class E>
  void Unsubscribe(IEventHandler<E>* handler) {
    if (handler) Release(typeid(E), handler, false);
  }
  template <class C>
  void Unregister(ICommandHandler<C>* handler) {
    if (handler) Release(typeid(C), handler, true);
  }

  // Releases everything held.
  void Clear();
  bool empty() const { return held_.empty(); }

 private:
  // The handler is kept as its base, so that a release from the destructor of the object that
  // holds this needs no conversion of a part already destroyed.
  struct Entry {
    std::type_index type;
    HandlerBase* handler;
    bool command;
  };
  bool Holds(std::type_index type, const HandlerBase* handler, bool command) const;
  void Release(std::type_index type, const HandlerBase* handler, bool command);
  static void Leave(const Entry& entry);

  std::vector<Entry> held_;
};

}  // namespace MirellFramework
