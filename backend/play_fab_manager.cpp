#include "backend/play_fab_manager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "backend/play_fab_error_handler.h"
#include "platform/engine/device.h"

using engine::services::BackendClient;
using engine::services::PlayFabError;
using engine::services::UserDataPermission;

// ------------------------------------------------------------------------------ PlayerDataQueue

void PlayerDataQueue::Set(const std::string& key, const std::string& value) {
  for (auto& pair : pairs_)
    if (pair.first == key) {
      pair.second = value;
      return;
    }
  pairs_.emplace_back(key, value);
}

std::vector<std::pair<std::string, std::string>> PlayerDataQueue::TakeFirst(size_t count) {
  count = std::min(count, pairs_.size());
  std::vector<std::pair<std::string, std::string>> taken(pairs_.begin(), pairs_.begin() + static_cast<long>(count));
  pairs_.erase(pairs_.begin(), pairs_.begin() + static_cast<long>(count));
  return taken;
}

const std::string* PlayerDataQueue::Find(const std::string& key) const {
  for (const auto& pair : pairs_)
    if (pair.first == key) return &pair.second;
  return nullptr;
}

// ------------------------------------------------------------------------------ PlayFabManager

PlayFabManager& PlayFabManager::Instance() { return engine::Device::Current().Get<PlayFabManager>(); }

bool PlayFabManager::IsConnected() const { return BackendClient::Current().IsClientLoggedIn(); }

void PlayFabManager::WritePairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                                std::function<void()> onSuccess) {
  engine::services::UpdateUserDataRequest request;
  for (const auto& [key, value] : pairs) request.Data[key] = value;
  request.Permission = UserDataPermission::Private;
  BackendClient::Current().UpdateUserData(
      request, [onSuccess = std::move(onSuccess)](const engine::services::UpdateUserDataResult&) {
        if (onSuccess) onSuccess();
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::SaveData(const std::string& key, const std::string& value) {
  if (!dataTobeSavedOK) {
    dataTobeSaved.Set(key, value);
    return;
  }
  WritePairs({{key, value}}, [key, value] {
    engine::LogInfo("Data playfab saved: [KEY:" + key + "] - [VALUE:" + value + "]");
  });
}

void PlayFabManager::SaveData(const std::vector<std::pair<std::string, std::string>>& data, std::function<void()> callback) {
  if (!dataTobeSavedOK) {
    for (const auto& [key, value] : data) dataTobeSaved.Set(key, value);
    return;
  }
  PlayerDataQueue pairs;
  for (const auto& [key, value] : data) pairs.Set(key, value);
  if (pairs.size() <= kMaxKeysPerWrite) {
    WritePairs(pairs.pairs(), std::move(callback));
    return;
  }
  SplitAndWrite(pairs, std::move(callback));
}

void PlayFabManager::SaveDataToPlayFab() {
  dataTobeSavedOK = true;
  SaveDataToPlayFabSplit(dataTobeSaved);
}

void PlayFabManager::SaveDataToPlayFabSplit(PlayerDataQueue& data) { SplitAndWrite(data, nullptr); }

void PlayFabManager::SplitAndWrite(PlayerDataQueue& data, std::function<void()> callback) {
  engine::LogInfo("Save DataTo Playfab SaveDataToPlayFabSplit:" + std::to_string(data.size()));
  if (data.empty()) return;
  // The callback runs once, after the last of the batches has succeeded.
  size_t batches = (data.size() + kMaxKeysPerWrite - 1) / kMaxKeysPerWrite;
  auto left = std::make_shared<size_t>(batches);
  auto done = callback ? std::function<void()>([left, callback = std::move(callback)] {
    if (--*left == 0) callback();
  })
                       : std::function<void()>();
  while (!data.empty()) {
    WritePairs(data.TakeFirst(kMaxKeysPerWrite), done);
    engine::LogInfo("Send  DataTo dataTobeSaved Playfab:" + std::to_string(data.size()));
  }
}

void PlayFabManager::DeleteData(const std::string& key) { DeleteData(std::vector<std::string>{key}); }

void PlayFabManager::DeleteData(const std::vector<std::string>& keys) {
  engine::services::UpdateUserDataRequest request;
  request.KeysToRemove = keys;
  request.Permission = UserDataPermission::Private;
  BackendClient::Current().UpdateUserData(
      request, [](const engine::services::UpdateUserDataResult&) { engine::LogInfo("Data playfab saved:"); },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::WriteEvent(const std::string& eventName, const std::string& subject, const std::string& body,
                                std::function<void()> writeCallback, std::function<void()> errorCallback) {
  engine::services::WriteClientPlayerEventRequest request;
  request.EventName = eventName;
  request.Timestamp = engine::services::FormatUtcTimestamp(engine::Device::Current().time().UtcNowMilliseconds());
  request.Body = {{"Subject", subject}, {"Body", body}};
  BackendClient::Current().WritePlayerEvent(
      request,
      [writeCallback = std::move(writeCallback)](const engine::services::WriteEventResponse& response) {
        PlayFabManager::Instance().WriteEventCallback(response);
        if (writeCallback) writeCallback();
      },
      [errorCallback = std::move(errorCallback)](const PlayFabError& error) {
        PlayFabManager::Instance().SharedErrorCallback(error);
        if (errorCallback) errorCallback();
      });
}

void PlayFabManager::WriteEventCallback(const engine::services::WriteEventResponse&) {
  engine::LogWarning("WriteEvent posted successfully.");
}

void PlayFabManager::SharedErrorCallback(const PlayFabError& error) {
  std::string text = error.ErrorMessage;
  if (error.ErrorDetails)
    for (const auto& [key, texts] : *error.ErrorDetails)
      for (const std::string& t : texts) text += "\n" + key + ": " + t;
  engine::LogWarning(text);
}

void PlayFabManager::GrantItem(const std::vector<std::string>& ids) {
  engine::services::ExecuteCloudScriptRequest request;
  request.FunctionName = "GrantItems";
  request.FunctionParameter = {{"data", ids}};
  BackendClient::Current().ExecuteCloudScript(request, LogCloudScriptResult, PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::ClientGetTitleData(const std::optional<std::string>& key,
                                        std::function<void(const std::map<std::string, std::string>&)> callback) {
  engine::services::GetTitleDataRequest request;
  if (key) request.Keys = std::vector<std::string>{*key};
  BackendClient::Current().GetTitleData(
      request,
      [callback = std::move(callback)](const engine::services::GetTitleDataResult& result) {
        engine::LogInfo("Got the following titleData:");
        if (callback) callback(result.Data);
      },
      [](const PlayFabError& error) { engine::LogError("Got error getting titleData:" + error.ErrorMessage); });
}

void PlayFabManager::LogCloudScriptResult(const engine::services::ExecuteCloudScriptResult& result) {
  engine::LogInfo("time request:" + std::to_string(result.ExecutionTimeSeconds));
  if (result.Error) {
    engine::LogInfo("error code:" + result.Error->Error);
    engine::LogInfo("error message: " + result.Error->Message);
    engine::LogInfo("error StackTrace: " + result.Error->StackTrace);
  }
  for (const auto& line : result.Logs) engine::LogInfo("log:" + line.Message);
  if (!result.FunctionResult.is_null()) engine::LogInfo("result.FunctionResult:" + result.FunctionResult.dump());
}

// ---------------------------------------------------------------- server clock

namespace {
std::string IsoUtc(std::chrono::system_clock::time_point t) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}
}  // namespace

std::chrono::system_clock::time_point PlayFabManager::GetServerTime() {
  auto& device = engine::Device::Current();
  if (LoginDate) {
    float running = static_cast<float>(device.time().realtimeSinceStartup());
    double elapsed = std::nearbyint(static_cast<double>(running - realtimeSinceLogin));
    return *LoginDate + std::chrono::seconds(static_cast<long long>(elapsed));
  }
  auto now = device.time().UtcNow();
  engine::LogError("<color=red>ServerTIme Return local time instead</color>");
  WriteEvent("ChallengeServerTIme", "Return local time instead:" + IsoUtc(now), "");
  return now;
}

std::optional<std::string> PlayFabManager::GetServerTimeShort() {
  if (!LoginDate) return std::nullopt;
  std::time_t seconds = std::chrono::system_clock::to_time_t(GetServerTime());
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &tm);
  return std::string(text);
}
