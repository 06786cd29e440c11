#pragma once
// The one end of every failed backend request: logs the failure and announces it.

#include "framework/core/event_dispatcher.h"
#include "platform/services/backend_client.h"

// Published after every backend failure, for the screens that show them.
class OnPlayFabError : public MirellFramework::Event {
 public:
  explicit OnPlayFabError(engine::services::PlayFabError error) : Error(std::move(error)) {}
  engine::services::PlayFabError Error;
};

class PlayFabErrorHandler {
 public:
  // Logs the failure and its details, then publishes OnPlayFabError. The reactions to HTTP 503
  // (a lost connection) and 401 (a new sign-in) come with the sign-in and the online layer.
  static void HandlePlayFabError(const engine::services::PlayFabError& error);
  // The same; the error callback of the player-data reads.
  static void HandlePlayFabErrorMenu(const engine::services::PlayFabError& error) { HandlePlayFabError(error); }
};
