#pragma once
// Client of the hosted backend's REST interface: POST /Client/<Operation> with a JSON body and
// the session ticket in X-Authorization; answers come in the envelope {"code", "status", "data"}
// or {"code", "status", "error", "errorCode", "errorMessage", "errorDetails"}.
//
// The requests and results below carry the members of the backend's public reference, under
// the same names. BackendClient encodes and decodes them; a transport (HTTP, or the recording
// double of the tests) carries the bodies. Callbacks run on the device's main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::services {

// The backend's error, as its error envelope gives it.
struct PlayFabError {
  int HttpCode = 0;
  std::string HttpStatus;
  // The backend's error code: its number and its name.
  int Error = 0;
  std::string ErrorName;
  std::string ErrorMessage;
  std::optional<std::map<std::string, std::vector<std::string>>> ErrorDetails;

  // Error codes the client itself reports.
  static constexpr int kConnectionError = 2;
  static constexpr int kJsonParseError = 3;
  static constexpr int kNotLoggedIn = 1074;
};

enum class UserDataPermission { Private, Public };
enum class CloudScriptRevisionOption { Live, Latest, Specific };

struct WriteClientPlayerEventRequest {
  std::string EventName;
  // Custom properties of the event.
  nlohmann::json Body = nlohmann::json::object();
  // UTC, ISO 8601; none: the backend's time of arrival.
  std::optional<std::string> Timestamp;
};
struct WriteEventResponse {
  std::string EventId;
};

struct UpdateUserDataRequest {
  std::map<std::string, std::string> Data;
  std::vector<std::string> KeysToRemove;
  std::optional<UserDataPermission> Permission;
};
struct UpdateUserDataResult {
  uint32_t DataVersion = 0;
};

struct GetUserDataRequest {
  // None: every key.
  std::optional<std::vector<std::string>> Keys;
  std::optional<std::string> PlayFabId;
};
struct UserDataRecord {
  std::string Value;
  std::string LastUpdated;
  std::optional<UserDataPermission> Permission;
};
struct GetUserDataResult {
  std::map<std::string, UserDataRecord> Data;
  uint32_t DataVersion = 0;
};

struct GetTitleDataRequest {
  // None: every key.
  std::optional<std::vector<std::string>> Keys;
};
struct GetTitleDataResult {
  std::map<std::string, std::string> Data;
};

struct ExecuteCloudScriptRequest {
  std::string FunctionName;
  // Passed to the function as its first argument; null: none.
  nlohmann::json FunctionParameter;
  std::optional<CloudScriptRevisionOption> RevisionSelection;
  std::optional<int> SpecificRevision;
  std::optional<bool> GeneratePlayStreamEvent;
};
struct LogStatement {
  std::string Level;
  std::string Message;
  nlohmann::json Data;
};
struct ScriptExecutionError {
  std::string Error;
  std::string Message;
  std::string StackTrace;
};
struct ExecuteCloudScriptResult {
  std::string FunctionName;
  int Revision = 0;
  // Null when the function returned nothing.
  nlohmann::json FunctionResult;
  bool FunctionResultTooLarge = false;
  std::vector<LogStatement> Logs;
  bool LogsTooLarge = false;
  double ExecutionTimeSeconds = 0;
  double ProcessorTimeSeconds = 0;
  uint32_t MemoryConsumedBytes = 0;
  int APIRequestsIssued = 0;
  int HttpRequestsIssued = 0;
  // Set when the script failed while running.
  std::optional<ScriptExecutionError> Error;
};

class BackendClient {
 public:
  template <class Result>
  using ResultCallback = std::function<void(const Result&)>;
  using ErrorCallback = std::function<void(const PlayFabError&)>;

  // What the transport hands back: the HTTP code and the body read as JSON (null when the body
  // was no JSON), or the transport's own failure.
  struct Reply {
    int httpCode = 0;
    nlohmann::json body;
    std::string transportError;
  };
  using ReplyCallback = std::function<void(const Reply&)>;

  virtual ~BackendClient() = default;

  // The device's client; a client with no address (every request fails) until one is set with
  // Device::Set<BackendClient>.
  static BackendClient& Current();

  // -- sign-in state
  bool IsClientLoggedIn() const { return !sessionTicket_.empty(); }
  void SetSessionTicket(std::string ticket) { sessionTicket_ = std::move(ticket); }
  // Drops the session ticket.
  void ForgetAllCredentials() { sessionTicket_.clear(); }
  const std::string& titleId() const { return titleId_; }
  void SetTitleId(std::string id) { titleId_ = std::move(id); }

  // -- operations; each calls exactly one of its callbacks (either may be empty)
  void WritePlayerEvent(const WriteClientPlayerEventRequest& request, ResultCallback<WriteEventResponse> onSuccess,
                        ErrorCallback onError);
  void UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onSuccess,
                      ErrorCallback onError);
  void GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess, ErrorCallback onError);
  void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onSuccess, ErrorCallback onError);
  void ExecuteCloudScript(const ExecuteCloudScriptRequest& request, ResultCallback<ExecuteCloudScriptResult> onSuccess,
                          ErrorCallback onError);

  // -- the request bodies and the reading of results (also used by the tests and the server)
  static nlohmann::json ToJson(const WriteClientPlayerEventRequest& r);
  static nlohmann::json ToJson(const UpdateUserDataRequest& r);
  static nlohmann::json ToJson(const GetUserDataRequest& r);
  static nlohmann::json ToJson(const GetTitleDataRequest& r);
  static nlohmann::json ToJson(const ExecuteCloudScriptRequest& r);
  // The error of a reply; none when the reply is a success envelope.
  static std::optional<PlayFabError> ErrorOf(const Reply& reply);

 protected:
  // Sends the body of an operation ("WritePlayerEvent") to the backend; `done` runs once, on the
  // main thread. `authenticated`: the operation needs the session ticket.
  virtual void Post(const std::string& operation, const nlohmann::json& body, bool authenticated, ReplyCallback done) = 0;
  const std::string& sessionTicket() const { return sessionTicket_; }

 private:
  template <class Result>
  void Call(const std::string& operation, const nlohmann::json& body, bool (*read)(const nlohmann::json&, Result&),
            ResultCallback<Result> onSuccess, ErrorCallback onError);

  std::string sessionTicket_;
  std::string titleId_;
};

// The client over the device's HTTP client.
class HttpBackendClient : public BackendClient {
 public:
  // `baseUrl`: "https://<title>.playfabapi.com" or a local service's "http://host:port"; empty:
  // every request fails with a connection error.
  explicit HttpBackendClient(std::string baseUrl = "", double timeoutSeconds = 30);
  const std::string& baseUrl() const { return baseUrl_; }

 protected:
  void Post(const std::string& operation, const nlohmann::json& body, bool authenticated, ReplyCallback done) override;

 private:
  std::string baseUrl_;
  double timeoutSeconds_;
};

// UTC milliseconds since the epoch as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string FormatUtcTimestamp(int64_t utcMilliseconds);

}  // namespace engine::services
