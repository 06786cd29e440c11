// PlayFabManager: grants by script and duplicate repairs.

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "platform/engine/device.h"

namespace svc = engine::services;
using nlohmann::json;
using svc::PlayFabError;


void PlayFabManager::GrantItem(const std::string& id) {
  ExecuteFunction("GrantItem", json{{"data", id}}, false, LogCloudScriptResult, PlayFabErrorHandler::HandlePlayFabError);
}

namespace {

void DuplicateFixAnswer(const svc::ExecuteCloudScriptResult& result, const std::function<void(bool, const std::string&)>& callback) {
  if (result.FunctionResult.is_null()) {
    if (callback) callback(false, "No return");
    return;
  }
  const std::string text = result.FunctionResult.dump();
  engine::LogInfo("result.FunctionResult:" + text);
  if (callback) callback(true, text);
}

}  // namespace

void PlayFabManager::ShopDuplicateFix(const std::string& bundleId, int figure,
                                      std::function<void(bool, const std::string&)> callback) {
  ExecuteFunction(
      "ShopDuplicateFix", json{{"data", {{"ItemID", bundleId}, {"FigureId", std::to_string(figure)}}}}, false,
      [callback](const svc::ExecuteCloudScriptResult& result) { DuplicateFixAnswer(result, callback); },
      [callback](const PlayFabError& error) {
        if (callback) callback(false, error.ErrorMessage);
        PlayFabErrorHandler::HandlePlayFabError(error);
      });
}

void PlayFabManager::ShopDuplicateFixV2(const std::string& bundleId, int figure, int other, int last,
                                        std::function<void(bool, const std::string&)> callback) {
  ExecuteFunction(
      "ShopDuplicateFixV2",
      json{{"data",
            {{"ItemID", bundleId},
             {"FigureId", std::to_string(figure)},
             {"OtherId", std::to_string(other)},
             {"LastId", std::to_string(last)}}}},
      false, [callback](const svc::ExecuteCloudScriptResult& result) { DuplicateFixAnswer(result, callback); },
      [callback](const PlayFabError& error) {
        if (callback) callback(false, error.ErrorMessage);
        PlayFabErrorHandler::HandlePlayFabError(error);
      });
}
