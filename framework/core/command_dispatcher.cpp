/*
 * Looks up the single handler stored for a command's type and runs it on the spot. Entries whose
 * handler has died are treated as absent.
 */
#include "framework/core/command_dispatcher.h"

#include "framework/core/exceptions.h"
#include "platform/engine/failure.h"

namespace MirellFramework {

void CommandDispatcher::ExecuteAny(std::type_index type, ICommand& command) {
  auto it = handlers_.find(type);
  if (it == handlers_.end()) return;
  // Removing the dead entry here is only tidying: RegisterHandler would overwrite it anyway.
  if (!it->second.link.alive()) {
    handlers_.erase(it);
    return;
  }
  // The handler may unregister itself while it runs: keep the call alive.
  auto call = it->second.call;
  try {
    call(command);
  } catch (...) {
    // The exception stops here, so code that executes a command doesn't learn of the failure.
    engine::ReportFailure(std::current_exception());
  }
}

bool CommandDispatcher::HasHandler(std::type_index type) const {
  auto it = handlers_.find(type);
  return it != handlers_.end() && it->second.link.alive();
}

std::vector<std::pair<std::type_index, HandlerBase*>> CommandDispatcher::GetRegisteredHandlers() const {
  std::vector<std::pair<std::type_index, HandlerBase*>> out;
  for (const auto& [type, entry] : handlers_)
    if (entry.link.alive()) out.emplace_back(type, entry.link.get());
  return out;
}

}  // namespace MirellFramework
