#include "platform/services/backend_client.h"

#include <ctime>

#include "platform/engine/device.h"
#include "platform/net/http_client.h"

namespace engine::services {

namespace {

using nlohmann::json;

const char* PermissionName(UserDataPermission p) { return p == UserDataPermission::Public ? "Public" : "Private"; }

std::optional<UserDataPermission> PermissionFrom(const json& j) {
  if (!j.is_string()) return std::nullopt;
  if (j == "Public") return UserDataPermission::Public;
  if (j == "Private") return UserDataPermission::Private;
  return std::nullopt;
}

const char* RevisionName(CloudScriptRevisionOption r) {
  switch (r) {
    case CloudScriptRevisionOption::Live: return "Live";
    case CloudScriptRevisionOption::Latest: return "Latest";
    case CloudScriptRevisionOption::Specific: return "Specific";
  }
  return "Live";
}

std::string TextOf(const json& j, const char* member) {
  auto it = j.find(member);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

template <class T>
T NumberOf(const json& j, const char* member, T fallback = T()) {
  auto it = j.find(member);
  return it != j.end() && it->is_number() ? it->get<T>() : fallback;
}

bool FlagOf(const json& j, const char* member) {
  auto it = j.find(member);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

// --- result readers: false when the data has the wrong shape

bool ReadWriteEvent(const json& data, WriteEventResponse& out) {
  out.EventId = TextOf(data, "EventId");
  return true;
}

bool ReadUpdateUserData(const json& data, UpdateUserDataResult& out) {
  out.DataVersion = NumberOf<uint32_t>(data, "DataVersion");
  return true;
}

bool ReadGetUserData(const json& data, GetUserDataResult& out) {
  out.DataVersion = NumberOf<uint32_t>(data, "DataVersion");
  auto it = data.find("Data");
  if (it == data.end() || it->is_null()) return true;
  if (!it->is_object()) return false;
  for (auto e = it->begin(); e != it->end(); ++e) {
    if (!e->is_object()) return false;
    UserDataRecord record;
    record.Value = TextOf(*e, "Value");
    record.LastUpdated = TextOf(*e, "LastUpdated");
    if (auto p = e->find("Permission"); p != e->end()) record.Permission = PermissionFrom(*p);
    out.Data[e.key()] = std::move(record);
  }
  return true;
}

bool ReadGetTitleData(const json& data, GetTitleDataResult& out) {
  auto it = data.find("Data");
  if (it == data.end() || it->is_null()) return true;
  if (!it->is_object()) return false;
  for (auto e = it->begin(); e != it->end(); ++e) {
    if (!e->is_string()) return false;
    out.Data[e.key()] = e->get<std::string>();
  }
  return true;
}

bool ReadExecuteCloudScript(const json& data, ExecuteCloudScriptResult& out) {
  out.FunctionName = TextOf(data, "FunctionName");
  out.Revision = NumberOf<int>(data, "Revision");
  if (auto r = data.find("FunctionResult"); r != data.end()) out.FunctionResult = *r;
  out.FunctionResultTooLarge = FlagOf(data, "FunctionResultTooLarge");
  out.LogsTooLarge = FlagOf(data, "LogsTooLarge");
  out.ExecutionTimeSeconds = NumberOf<double>(data, "ExecutionTimeSeconds");
  out.ProcessorTimeSeconds = NumberOf<double>(data, "ProcessorTimeSeconds");
  out.MemoryConsumedBytes = NumberOf<uint32_t>(data, "MemoryConsumedBytes");
  out.APIRequestsIssued = NumberOf<int>(data, "APIRequestsIssued");
  out.HttpRequestsIssued = NumberOf<int>(data, "HttpRequestsIssued");
  if (auto logs = data.find("Logs"); logs != data.end() && !logs->is_null()) {
    if (!logs->is_array()) return false;
    for (const json& l : *logs) {
      if (!l.is_object()) return false;
      LogStatement s;
      s.Level = TextOf(l, "Level");
      s.Message = TextOf(l, "Message");
      if (auto d = l.find("Data"); d != l.end()) s.Data = *d;
      out.Logs.push_back(std::move(s));
    }
  }
  if (auto e = data.find("Error"); e != data.end() && e->is_object())
    out.Error = ScriptExecutionError{TextOf(*e, "Error"), TextOf(*e, "Message"), TextOf(*e, "StackTrace")};
  return true;
}

PlayFabError ClientError(int code, const char* name, std::string message) {
  PlayFabError e;
  e.Error = code;
  e.ErrorName = name;
  e.ErrorMessage = std::move(message);
  return e;
}

}  // namespace

BackendClient& BackendClient::Current() {
  Device& device = Device::Current();
  if (BackendClient* client = device.Find<BackendClient>()) return *client;
  return device.Set<BackendClient>(std::make_shared<HttpBackendClient>());
}

std::optional<PlayFabError> BackendClient::ErrorOf(const Reply& reply) {
  if (!reply.transportError.empty())
    return ClientError(PlayFabError::kConnectionError, "ConnectionError", reply.transportError);
  const json& b = reply.body;
  bool envelope = b.is_object() && b.contains("code");
  if (envelope && reply.httpCode >= 200 && reply.httpCode < 300 && !b.contains("errorCode")) return std::nullopt;
  PlayFabError e;
  e.HttpCode = reply.httpCode;
  if (!envelope) {
    e.Error = PlayFabError::kJsonParseError;
    e.ErrorName = "JsonParseError";
    e.ErrorMessage = "The backend's answer (HTTP " + std::to_string(reply.httpCode) + ") is no envelope";
    return e;
  }
  e.HttpCode = NumberOf<int>(b, "code", reply.httpCode);
  e.HttpStatus = TextOf(b, "status");
  e.Error = NumberOf<int>(b, "errorCode");
  e.ErrorName = TextOf(b, "error");
  e.ErrorMessage = TextOf(b, "errorMessage");
  if (auto d = b.find("errorDetails"); d != b.end() && d->is_object()) {
    std::map<std::string, std::vector<std::string>> details;
    for (auto it = d->begin(); it != d->end(); ++it) {
      auto& list = details[it.key()];
      if (it->is_array())
        for (const json& t : *it)
          if (t.is_string()) list.push_back(t.get<std::string>());
    }
    e.ErrorDetails = std::move(details);
  }
  return e;
}

template <class Result>
void BackendClient::Call(const std::string& operation, const json& body, bool (*read)(const json&, Result&),
                         ResultCallback<Result> onSuccess, ErrorCallback onError) {
  if (!IsClientLoggedIn()) {
    if (onError) onError(ClientError(PlayFabError::kNotLoggedIn, "NotAuthenticated", "Must be logged in to call this method"));
    return;
  }
  Post(operation, body, true, [read, onSuccess = std::move(onSuccess), onError = std::move(onError)](const Reply& reply) {
    if (auto error = ErrorOf(reply)) {
      if (onError) onError(*error);
      return;
    }
    Result result;
    const json& data = reply.body.contains("data") ? reply.body["data"] : json::object();
    if (!data.is_object() || !read(data, result)) {
      if (onError) onError(ClientError(PlayFabError::kJsonParseError, "JsonParseError", "The backend's result has the wrong shape"));
      return;
    }
    if (onSuccess) onSuccess(result);
  });
}

void BackendClient::WritePlayerEvent(const WriteClientPlayerEventRequest& request, ResultCallback<WriteEventResponse> onSuccess,
                                     ErrorCallback onError) {
  Call<WriteEventResponse>("WritePlayerEvent", ToJson(request), ReadWriteEvent, std::move(onSuccess), std::move(onError));
}

void BackendClient::UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onSuccess,
                                   ErrorCallback onError) {
  Call<UpdateUserDataResult>("UpdateUserData", ToJson(request), ReadUpdateUserData, std::move(onSuccess), std::move(onError));
}

void BackendClient::GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess,
                                ErrorCallback onError) {
  Call<GetUserDataResult>("GetUserData", ToJson(request), ReadGetUserData, std::move(onSuccess), std::move(onError));
}

void BackendClient::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onSuccess,
                                 ErrorCallback onError) {
  Call<GetTitleDataResult>("GetTitleData", ToJson(request), ReadGetTitleData, std::move(onSuccess), std::move(onError));
}

void BackendClient::ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                       ResultCallback<ExecuteCloudScriptResult> onSuccess, ErrorCallback onError) {
  Call<ExecuteCloudScriptResult>("ExecuteCloudScript", ToJson(request), ReadExecuteCloudScript, std::move(onSuccess),
                                 std::move(onError));
}

json BackendClient::ToJson(const WriteClientPlayerEventRequest& r) {
  json j;
  j["EventName"] = r.EventName;
  j["Body"] = r.Body;
  if (r.Timestamp) j["Timestamp"] = *r.Timestamp;
  return j;
}

json BackendClient::ToJson(const UpdateUserDataRequest& r) {
  json j = json::object();
  if (!r.Data.empty()) j["Data"] = r.Data;
  if (!r.KeysToRemove.empty()) j["KeysToRemove"] = r.KeysToRemove;
  if (r.Permission) j["Permission"] = PermissionName(*r.Permission);
  return j;
}

json BackendClient::ToJson(const GetUserDataRequest& r) {
  json j = json::object();
  if (r.Keys) j["Keys"] = *r.Keys;
  if (r.PlayFabId) j["PlayFabId"] = *r.PlayFabId;
  return j;
}

json BackendClient::ToJson(const GetTitleDataRequest& r) {
  json j = json::object();
  if (r.Keys) j["Keys"] = *r.Keys;
  return j;
}

json BackendClient::ToJson(const ExecuteCloudScriptRequest& r) {
  json j;
  j["FunctionName"] = r.FunctionName;
  if (!r.FunctionParameter.is_null()) j["FunctionParameter"] = r.FunctionParameter;
  if (r.RevisionSelection) j["RevisionSelection"] = RevisionName(*r.RevisionSelection);
  if (r.SpecificRevision) j["SpecificRevision"] = *r.SpecificRevision;
  if (r.GeneratePlayStreamEvent) j["GeneratePlayStreamEvent"] = *r.GeneratePlayStreamEvent;
  return j;
}

// ------------------------------------------------------------------------------ HTTP transport

HttpBackendClient::HttpBackendClient(std::string baseUrl, double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

void HttpBackendClient::Post(const std::string& operation, const json& body, bool authenticated, ReplyCallback done) {
  Device& device = Device::Current();
  if (baseUrl_.empty()) {
    // Answered on a later frame, like any request.
    device.mainThread().Post([done = std::move(done)] { done(Reply{0, nullptr, "no backend address is set"}); });
    return;
  }
  net::HttpRequest request;
  request.method = "POST";
  request.url = baseUrl_ + "/Client/" + operation;
  request.body = body.dump();
  request.contentType = "application/json";
  request.timeoutSeconds = timeoutSeconds_;
  if (authenticated) request.headers.emplace_back("X-Authorization", sessionTicket());
  device.Get<net::HttpClient>().Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    Reply reply;
    reply.httpCode = response.status;
    if (!response.error.empty()) {
      reply.transportError = response.error;
    } else {
      reply.body = json::parse(response.body, nullptr, false);
      if (reply.body.is_discarded()) reply.body = nullptr;
    }
    done(reply);
  });
}

std::string FormatUtcTimestamp(int64_t utcMilliseconds) {
  std::time_t seconds = static_cast<std::time_t>(utcMilliseconds / 1000);
  int millis = static_cast<int>(utcMilliseconds % 1000);
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buffer;
}

}  // namespace engine::services
