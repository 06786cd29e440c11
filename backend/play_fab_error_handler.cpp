#include "backend/play_fab_error_handler.h"

#include <nlohmann/json.hpp>

#include "framework/core/application_controller.h"
#include "platform/engine/log.h"

void PlayFabErrorHandler::HandlePlayFabError(const engine::services::PlayFabError& error) {
  std::string details = error.ErrorDetails ? nlohmann::json(*error.ErrorDetails).dump() : std::string();
  engine::LogError(std::to_string(error.HttpCode) + ": " + error.HttpStatus + " --- " + error.ErrorMessage +
                   "error code:" + std::to_string(error.Error) + " " + error.ErrorName + " DETAILS: " + details);
  if (error.ErrorDetails) {
    for (const auto& [key, texts] : *error.ErrorDetails) {
      engine::LogError("ErrorDetail: " + key);
      for (const std::string& text : texts) engine::LogError("ErrorInfo: " + text);
    }
  }
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<OnPlayFabError>(error));
}
