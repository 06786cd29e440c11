#pragma once
// The way the system raises and receives events and commands.

#include <any>
#include <memory>
#include <type_traits>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"

namespace MirellFramework {

struct ObjectExtensions {
  // Sets the event's sender, then publishes it as T.
  template <class T, class S>
  static void Publish(const S& sender, const std::shared_ptr<T>& event) {
    if (!event) return;
    event->sender = std::any(sender);
    ApplicationController::Events().Publish<T>(event);
  }
  // Sets the sender now (not at delivery) and queues the event for the end of the frame.
  template <class T, class S>
  static void Post(const S& sender, const std::shared_ptr<T>& event) {
    if (!event) return;
    event->sender = std::any(sender);
    ApplicationController::Events().Post<T>(event);
  }
  template <class T, class S>
    requires std::is_base_of_v<ICommand, T>
  static void Execute(const S&, T& command) {
    ApplicationController::Commands().Execute<T>(command);
  }
  template <class T, class S>
  static void Execute(const S&, const std::shared_ptr<T>& command) {
    if (command) ApplicationController::Commands().Execute<T>(*command);
  }
};

struct IEventHandlerExtensions {
  template <class T>
  static void Subscribe(IEventHandler<T>* handler) {
    if (handler) ApplicationController::Events().Subscribe<T>(handler);
  }
  template <class T>
  static void Unsubscribe(IEventHandler<T>* handler) {
    if (handler) ApplicationController::Events().Unsubscribe<T>(handler);
  }
};

struct ICommandHandlerExtensions {
  template <class T>
  static void RegisterHandler(ICommandHandler<T>* handler) {
    if (handler) ApplicationController::Commands().RegisterHandler<T>(handler);
  }
  template <class T>
  static void UnregisterHandler(ICommandHandler<T>* handler) {
    if (handler) ApplicationController::Commands().UnregisterHandler<T>(handler);
  }
};

}  // namespace MirellFramework
