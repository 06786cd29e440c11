#pragma once
// Routes each command to the one object currently responsible for it.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/handler.h"

namespace MirellFramework {

class ICommand {
 public:
  virtual ~ICommand() = default;
};
// Base of the game's command records.
class Command : public ICommand {};

template <class T>
class ICommandHandler : public virtual HandlerBase {
 public:
  virtual void Execute(T& command) = 0;
};

class CommandDispatcher {
 public:
  // The first registration of a type wins until it is unregistered.
  template <class T>
  void RegisterHandler(ICommandHandler<T>* handler) {
    if (!handler) return;
    std::type_index type(typeid(T));
    auto it = handlers_.find(type);
    if (it != handlers_.end() && it->second.link.alive()) return;
    handlers_[type] = Entry{HandlerLink(handler), [handler](ICommand& c) { handler->Execute(static_cast<T&>(c)); }};
  }
  // Only the registered handler itself can unregister.
  template <class T>
  void UnregisterHandler(ICommandHandler<T>* handler) {
    UnregisterHandler(std::type_index(typeid(T)), handler);
  }
  // The same, by type, for a holder that keeps the handler as its base.
  void UnregisterHandler(std::type_index type, const HandlerBase* handler) {
    if (!handler) return;
    auto it = handlers_.find(type);
    if (it != handlers_.end() && it->second.link.SameAs(handler)) handlers_.erase(it);
  }
  // Runs the handler of T at once; a command nobody handles is dropped. A failing handler is
  // caught and logged (message, then stack) at error level.
  template <class T>
  void Execute(T& command) {
    ExecuteAny(std::type_index(typeid(T)), command);
  }
  template <class T>
  void Execute(const std::shared_ptr<T>& command) {
    if (command) Execute<T>(*command);
  }

  bool HasHandler(std::type_index type) const;
  template <class T>
  bool HasHandler() const {
    return HasHandler(std::type_index(typeid(T)));
  }
  // A copy of the registrations.
  std::vector<std::pair<std::type_index, HandlerBase*>> GetRegisteredHandlers() const;

 private:
  struct Entry {
    HandlerLink link;
    std::function<void(ICommand&)> call;
  };
  void ExecuteAny(std::type_index type, ICommand& command);

  std::unordered_map<std::type_index, Entry> handlers_;
};

}  // namespace MirellFramework
