/*
 * Reacts to a failed backend request in a fixed order: the log, then what the HTTP status asks
 * for, then the event for the screens, and last the match scene if there is one. It keeps no state
 * of its own; what must outlast the failure is held by the backend client and PlayFabManager.
 */
#include "backend/play_fab_error_handler.h"

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/core/event_dispatcher.h"
#include "framework/services/music_manager.h"
#include "match/scene/game_scene_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

void PlayFabErrorHandler::HandlePlayFabError(const engine::services::PlayFabError& error) {
  // Without details the text stays empty, and the log line below ends after its label.
  std::string details = error.ErrorDetails ? nlohmann::json(*error.ErrorDetails).dump() : std::string();
  engine::LogError(std::to_string(error.HttpCode) + ": " + error.HttpStatus + " --- " + error.ErrorMessage +
                   "error code:" + std::to_string(error.Error) + " " + error.ErrorName + " DETAILS: " + details);
  if (error.ErrorDetails) {
    for (const auto& [key, texts] : *error.ErrorDetails) {
      engine::LogError("ErrorDetail: " + nlohmann::json{{key, texts}}.dump());
      for (const std::string& text : texts) engine::LogError("ErrorInfo: " + text);
    }
  }
  auto& events = MirellFramework::ApplicationController::Events();
  if (error.HttpCode == 503) events.Publish(std::make_shared<MirellFramework::ConnectionLostEvent>(false));
  if (error.HttpCode == 401) {
    PlayFabManager& manager = PlayFabManager::Instance();
    engine::services::BackendClient::Current().ForgetAllCredentials();
    // The pending changes are stored before the new sign-in, because its success replaces the
    // manager's user, and they live in that user's statistics.
    manager.KeepPendingStatsChange();
    manager.SignInAgain();
    engine::LogError("ErrorInfo: 401 ici");
  }
  events.Publish(std::make_shared<OnPlayFabError>(error));
  // The match scene's handler of the failure.
  if (GameSceneManager* match = GameSceneManager::CurrentOrNull()) match->HandleBackendError(error.HttpCode, error.ErrorName);
}

PlayFabDataStore& PlayFabDataStore::Instance() { return engine::Device::Current().Get<PlayFabDataStore>(); }
