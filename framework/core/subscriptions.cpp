/*
 * Tracks which handlers this object has put on the current device's dispatchers and takes them off
 * again. Entries count as the same only if type, handler and kind (event or command) all match, so
 * one handler may be held for several types.
 */
#include "framework/core/subscriptions.h"

#include <utility>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "platform/engine/device.h"

namespace MirellFramework {

EventDispatcher& CurrentEvents() { return ApplicationController::Events(); }
CommandDispatcher& CurrentCommands() { return ApplicationController::Commands(); }

bool Subscriptions::Holds(std::type_index type, const HandlerBase* handler, bool command) const {
  for (const Entry& e : held_)
    if (e.type == type && e.handler == handler && e.command == command) return true;
  return false;
}

void Subscriptions::Leave(const Entry& entry) {
  // Without a current device there is no dispatcher to leave.
  if (!engine::Device::CurrentOrNull()) return;
  if (entry.command) {
    ApplicationController::Commands().UnregisterHandler(entry.type, entry.handler);
  } else {
    ApplicationController::Events().Unsubscribe(entry.type, entry.handler);
  }
}

void Subscriptions::Release(std::type_index type, const HandlerBase* handler, bool command) {
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->type == type && it->handler == handler && it->command == command) {
      // Copied because erase ends the iterator; held_ is already up to date when the dispatcher is
      // called.
      Entry entry = *it;
      held_.erase(it);
      Leave(entry);
      return;
    }
}

void Subscriptions::Clear() {
  // Taken out first, so a second Clear finds nothing to release.
  std::vector<Entry> held = std::move(held_);
  held_.clear();
  for (const Entry& e : held) Leave(e);
}

}  // namespace MirellFramework
