#include "backend/play_fab_manager_trading.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "backend/play_fab_error_handler.h"
#include "platform/engine/device.h"
#include "platform/services/backend_client.h"

namespace svc = engine::services;

PlayFabManagerTrading& PlayFabManagerTrading::Instance() { return engine::Device::Current().Get<PlayFabManagerTrading>(); }

void PlayFabManagerTrading::RemoveTradeOnMarket(uint32_t id, TradeKind kind, int figureClass,
                                                std::function<void(TradeOnMarketResult, const std::string&)> callback) {
  svc::ExecuteCloudScriptRequest request;
  request.FunctionName = "RemoveTradeFromMarket";
  request.FunctionParameter = nlohmann::json{{"data",
                                              {{"Kind", std::to_string(static_cast<int>(kind))},
                                               {"Id", std::to_string(id)},
                                               {"figureClass", std::to_string(figureClass)}}}};
  svc::BackendClient::Current().ExecuteCloudScript(
      request,
      [callback](const svc::ExecuteCloudScriptResult& result) {
        std::ostringstream seconds;
        seconds << result.ExecutionTimeSeconds;
        engine::LogInfo("time request:" + seconds.str());
        if (result.Error) {
          engine::LogInfo("error code:" + result.Error->Error);
          engine::LogInfo("error message: " + result.Error->Message);
          engine::LogInfo("error StackTrace: " + result.Error->StackTrace);
          if (callback)
            callback(TradeOnMarketResult::Error, "error code:" + result.Error->Error + " error message: " +
                                                     result.Error->Message + " error StackTrace:" + result.Error->StackTrace);
          return;
        }
        if (!result.FunctionResult.is_null()) {
          engine::LogInfo("result.FunctionResult:" + result.FunctionResult.dump());
          if (callback) callback(TradeOnMarketResult::Done, "");
          return;
        }
        if (callback) callback(TradeOnMarketResult::NoResult, "");
      },
      [callback](const svc::PlayFabError& error) {
        if (callback) callback(TradeOnMarketResult::Error, error.ErrorMessage);
        PlayFabErrorHandler::HandlePlayFabError(error);
      });
}
