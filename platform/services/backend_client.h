#pragma once
// Client of the hosted backend's REST interface: POST /Client/<Operation> with a JSON body and
// the session ticket in X-Authorization; answers come in the envelope {"code", "status", "data"}
// or {"code", "status", "error", "errorCode", "errorMessage", "errorDetails"}.
//
// The requests and results below carry the members of the backend's public reference, under
// the same names. BackendClient encodes and decodes them; a transport (HTTP, or the recording
// double of the tests) carries the bodies. Callbacks run on the device's main thread, never
// inside the call that made the request. No answer (a refused connection, a time-out) is
// answered as HTTP 503 with the transport's message.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::net {
class HttpClient;
}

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

  // Error codes the client itself reports; a connection error comes as HTTP 503.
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

// A result without members of interest.
struct EmptyResult {};

// ---- sign-in
// TitleId: left empty, the client's title id is sent (as the service's SDKs do).
struct LoginWithCustomIDRequest {
  std::string TitleId;
  std::string CustomId;
  std::optional<bool> CreateAccount;
};
struct LoginWithGoogleAccountRequest {
  std::string TitleId;
  std::string AccessToken;
  std::optional<bool> CreateAccount;
};
// The signed identity fields of the platform service go with the player id.
struct LoginWithGameCenterRequest {
  std::string TitleId;
  std::string PlayerId;
  std::optional<bool> CreateAccount;
  std::optional<std::string> PublicKeyUrl;
  std::optional<std::string> Salt;
  std::optional<std::string> Signature;
  std::optional<std::string> Timestamp;
};
struct LoginWithFacebookRequest {
  std::string TitleId;
  std::string AccessToken;
  std::optional<bool> CreateAccount;
};
struct LoginWithPlayFabRequest {
  std::string TitleId;
  std::string Username;
  std::string Password;
};
struct LoginResult {
  std::string PlayFabId;
  std::string SessionTicket;
  bool NewlyCreated = false;
  std::optional<std::string> LastLoginTime;
};

// ---- account links and look-ups
struct LinkGoogleAccountRequest {
  std::string AccessToken;
};
struct LinkGameCenterAccountRequest {
  std::string GameCenterId;
  std::optional<std::string> PublicKeyUrl;
  std::optional<std::string> Salt;
  std::optional<std::string> Signature;
  std::optional<std::string> Timestamp;
};
struct LinkFacebookAccountRequest {
  std::string AccessToken;
};
struct UnlinkFacebookAccountRequest {};
struct GetPlayFabIDsFromFacebookIDsRequest {
  std::vector<std::string> FacebookIDs;
};
struct FacebookPlayFabIdPair {
  std::string FacebookId;
  std::string PlayFabId;
};
struct GetPlayFabIDsFromFacebookIDsResult {
  std::vector<FacebookPlayFabIdPair> Data;
};
struct UpdateUserTitleDisplayNameRequest {
  std::string DisplayName;
};
struct UpdateUserTitleDisplayNameResult {
  std::string DisplayName;
};
struct GetPhotonAuthenticationTokenRequest {
  std::string PhotonApplicationId;
};
struct GetPhotonAuthenticationTokenResult {
  std::string PhotonCustomAuthenticationToken;
};

// ---- combined account information
struct GetUserCombinedInfoRequest {
  std::optional<bool> GetAccountInfo;
  std::optional<bool> GetInventory;
  std::optional<bool> GetVirtualCurrency;
  std::optional<bool> GetUserData;
  std::optional<bool> GetReadOnlyData;
};
struct UserTitleInfo {
  std::optional<std::string> DisplayName;
  // UTC, ISO 8601.
  std::optional<std::string> LastLogin;
};
struct UserAccountInfo {
  std::string PlayFabId;
  UserTitleInfo TitleInfo;
  // The linked accounts' records as the service gives them; none: not linked.
  std::optional<nlohmann::json> GoogleInfo;
  std::optional<nlohmann::json> GameCenterInfo;
  std::optional<nlohmann::json> FacebookInfo;
};
struct ItemInstance {
  std::string ItemId;
  std::string ItemInstanceId;
  std::string ItemClass;
  std::string CatalogVersion;
  std::optional<std::string> BundleParent;
  std::string DisplayName;
  // The item ids a bundle holds; none for an item that is no bundle.
  std::optional<std::vector<std::string>> BundleContents;
};
struct GetUserCombinedInfoResult {
  std::string PlayFabId;
  std::optional<UserAccountInfo> AccountInfo;
  std::vector<ItemInstance> Inventory;
  std::map<std::string, int> VirtualCurrency;
  std::map<std::string, UserDataRecord> Data;
  uint32_t DataVersion = 0;
};

// ---- inventory and currency
struct GetUserInventoryRequest {};
struct GetUserInventoryResult {
  std::vector<ItemInstance> Inventory;
  std::map<std::string, int> VirtualCurrency;
};
struct AddUserVirtualCurrencyRequest {
  int Amount = 0;
  std::string VirtualCurrency;
};
struct ModifyUserVirtualCurrencyResult {
  std::string VirtualCurrency;
  int BalanceChange = 0;
  int Balance = 0;
};
struct GetCloudScriptUrlRequest {
  std::optional<bool> Testing;
};
struct GetCloudScriptUrlResult {
  std::string Url;
};

// ---- platform ids to backend ids
struct GetPlayFabIDsFromGoogleIDsRequest {
  std::vector<std::string> GoogleIDs;
};
struct GooglePlayFabIdPair {
  std::string GoogleId;
  std::string PlayFabId;
};
struct GetPlayFabIDsFromGoogleIDsResult {
  std::vector<GooglePlayFabIdPair> Data;
};
struct GetPlayFabIDsFromGameCenterIDsRequest {
  std::vector<std::string> GameCenterIDs;
};
struct GameCenterPlayFabIdPair {
  std::string GameCenterId;
  std::string PlayFabId;
};
struct GetPlayFabIDsFromGameCenterIDsResult {
  std::vector<GameCenterPlayFabIdPair> Data;
};

// ---- statistics
struct GetPlayerStatisticsRequest {
  // None: every statistic.
  std::optional<std::vector<std::string>> StatisticNames;
};
struct StatisticValue {
  std::string StatisticName;
  int Value = 0;
  uint32_t Version = 0;
};
struct GetPlayerStatisticsResult {
  std::vector<StatisticValue> Statistics;
};
struct StatisticUpdate {
  std::string StatisticName;
  int Value = 0;
  std::optional<uint32_t> Version;
};
struct UpdatePlayerStatisticsRequest {
  std::vector<StatisticUpdate> Statistics;
};
struct GetPlayerStatisticVersionsRequest {
  std::string StatisticName;
};
struct PlayerStatisticVersion {
  std::string StatisticName;
  uint32_t Version = 0;
  // UTC times as the backend writes them ("YYYY-MM-DDTHH:MM:SS.mmmZ"); empty when absent.
  std::string ScheduledActivationTime;
  std::string ScheduledDeactivationTime;
  std::string ActivationTime;
  std::string DeactivationTime;
};
struct GetPlayerStatisticVersionsResult {
  std::vector<PlayerStatisticVersion> StatisticVersions;
};

// ---- leaderboards and friends
struct GetLeaderboardRequest {
  std::string StatisticName;
  int StartPosition = 0;
  std::optional<int> MaxResultsCount;
};
struct GetLeaderboardAroundPlayerRequest {
  std::string StatisticName;
  std::optional<int> MaxResultsCount;
  std::optional<std::string> PlayFabId;
};
struct GetFriendLeaderboardRequest {
  std::string StatisticName;
  std::optional<int> MaxResultsCount;
};
struct PlayerLeaderboardEntry {
  std::string PlayFabId;
  std::string DisplayName;
  int StatValue = 0;
  int Position = 0;
};
struct GetLeaderboardResult {
  std::vector<PlayerLeaderboardEntry> Leaderboard;
  uint32_t Version = 0;
};
struct GetFriendsListRequest {
  std::optional<bool> IncludeFacebookFriends;
  std::optional<bool> IncludeSteamFriends;
};
struct FriendInfo {
  std::string FriendPlayFabId;
  std::optional<std::string> TitleDisplayName;
};
struct GetFriendsListResult {
  std::vector<FriendInfo> Friends;
};
struct AddFriendRequest {
  std::string FriendPlayFabId;
};
struct AddFriendResult {
  bool Created = false;
};

// ---- store purchases
struct ValidateIOSReceiptRequest {
  std::string CurrencyCode;
  int PurchasePrice = 0;
  std::string ReceiptData;
};
struct ValidateGooglePlayPurchaseRequest {
  std::string CurrencyCode;
  uint32_t PurchasePrice = 0;
  std::string ReceiptJson;
  std::string Signature;
};
// The orders a receipt made, as the backend wrote them (read by nobody but the log).
struct ValidateReceiptResult {
  nlohmann::json Fulfillments;
};
struct GetPurchaseRequest {
  std::string OrderId;
};
struct GetPurchaseResult {
  std::string OrderId;
  std::string TransactionId;
  std::string TransactionStatus;
  std::string PurchaseDate;
  std::string PaymentProvider;
  // None when the answer has no list.
  std::optional<std::vector<ItemInstance>> Items;
};

// ---- the three-step purchase with the virtual currency
struct ItemPurchaseRequest {
  std::string ItemId;
  uint32_t Quantity = 1;
};
struct StartPurchaseRequest {
  std::string CatalogVersion;
  std::string StoreId;
  std::vector<ItemPurchaseRequest> Items;
};
struct PaymentOption {
  std::string Currency;
  std::string ProviderName;
  uint32_t Price = 0;
  uint32_t StoreCredit = 0;
};
// Items are kept as the service gives them (ItemId, ItemClass, DisplayName, VirtualCurrencyPrices).
struct StartPurchaseResult {
  std::string OrderId;
  std::vector<nlohmann::json> Contents;
  std::vector<PaymentOption> PaymentOptions;
  std::map<std::string, int> VirtualCurrencyBalances;
};
struct PayForPurchaseRequest {
  std::string OrderId;
  std::string ProviderName;
  std::string Currency;
};
struct PayForPurchaseResult {
  std::string OrderId;
  std::string Status;
  std::string PurchaseCurrency;
  uint32_t PurchasePrice = 0;
  std::map<std::string, int> VirtualCurrency;
};
struct ConfirmPurchaseRequest {
  std::string OrderId;
};
struct ConfirmPurchaseResult {
  std::string OrderId;
  std::string PurchaseDate;
  std::vector<ItemInstance> Items;
};

// ---- catalogue and store (items as the service gives them: ItemId, ItemClass, DisplayName,
// Description, CustomData, VirtualCurrencyPrices, Bundle.BundledItems; store items: ItemId and
// VirtualCurrencyPrices)
struct GetCatalogItemsRequest {
  std::string CatalogVersion;
};
struct GetCatalogItemsResult {
  std::vector<nlohmann::json> Catalog;
};
struct GetStoreItemsRequest {
  std::string CatalogVersion;
  std::string StoreId;
};
struct GetStoreItemsResult {
  std::vector<nlohmann::json> Store;
  std::string StoreId;
  std::string CatalogVersion;
};

// ---- news, content, push registration, legacy scripts
struct GetTitleNewsRequest {
  std::optional<int> Count;
};
struct TitleNewsItem {
  std::string NewsId;
  std::string Timestamp;
  std::string Title;
  std::string Body;
};
struct GetTitleNewsResult {
  std::vector<TitleNewsItem> News;
};
struct GetContentDownloadUrlRequest {
  std::string Key;
};
struct GetContentDownloadUrlResult {
  std::string URL;
};
struct RegisterForIOSPushNotificationRequest {
  std::string DeviceToken;
  std::optional<bool> SendPushNotificationConfirmation;
  std::optional<std::string> ConfirmationMessage;
};
struct RunCloudScriptRequest {
  std::string ActionId;
  nlohmann::json Params;
};
struct RunCloudScriptResult {
  std::string ActionId;
  int Version = 0;
  int Revision = 0;
  nlohmann::json Results;
  std::string ResultsEncoded;
  std::string ActionLog;
  double ExecutionTime = 0;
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

  BackendClient() = default;
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;
  virtual ~BackendClient() = default;

  // The device's client; made on first use over HTTP at the address and time-out of the local
  // configuration (LocalConfiguration), unless one was set with Device::Set<BackendClient>.
  static BackendClient& Current();

  // -- sign-in state
  bool IsClientLoggedIn() const { return !sessionTicket_.empty(); }
  void SetSessionTicket(std::string ticket) { sessionTicket_ = std::move(ticket); }
  const std::string& SessionTicket() const { return sessionTicket_; }
  // Drops the session ticket: the client counts as signed out.
  void ForgetAllCredentials() { sessionTicket_.clear(); }
  const std::string& titleId() const { return titleId_; }
  void SetTitleId(std::string id) { titleId_ = std::move(id); }
  // Seconds a request may take before it is answered as 503.
  virtual double requestTimeoutSeconds() const { return 0; }

  // Called after every response the client has handled (success, failure or an unreadable
  // answer), once its callback has run.
  void SetResponseHandledListener(std::function<void()> listener) { responseHandled_ = std::move(listener); }
  bool HasResponseHandledListener() const { return static_cast<bool>(responseHandled_); }

  // -- operations; each calls exactly one of its callbacks (either may be empty)
  // A successful sign-in keeps the result's session ticket.
  void LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> onSuccess, ErrorCallback onError);
  void LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request, ResultCallback<LoginResult> onSuccess,
                              ErrorCallback onError);
  void LoginWithGameCenter(const LoginWithGameCenterRequest& request, ResultCallback<LoginResult> onSuccess,
                           ErrorCallback onError);
  void LoginWithFacebook(const LoginWithFacebookRequest& request, ResultCallback<LoginResult> onSuccess, ErrorCallback onError);
  void LoginWithPlayFab(const LoginWithPlayFabRequest& request, ResultCallback<LoginResult> onSuccess, ErrorCallback onError);
  void LinkGoogleAccount(const LinkGoogleAccountRequest& request, ResultCallback<EmptyResult> onSuccess, ErrorCallback onError);
  void LinkGameCenterAccount(const LinkGameCenterAccountRequest& request, ResultCallback<EmptyResult> onSuccess,
                             ErrorCallback onError);
  void LinkFacebookAccount(const LinkFacebookAccountRequest& request, ResultCallback<EmptyResult> onSuccess,
                           ErrorCallback onError);
  void UnlinkFacebookAccount(const UnlinkFacebookAccountRequest& request, ResultCallback<EmptyResult> onSuccess,
                             ErrorCallback onError);
  void GetPlayFabIDsFromFacebookIDs(const GetPlayFabIDsFromFacebookIDsRequest& request,
                                    ResultCallback<GetPlayFabIDsFromFacebookIDsResult> onSuccess, ErrorCallback onError);
  void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                  ResultCallback<UpdateUserTitleDisplayNameResult> onSuccess, ErrorCallback onError);
  void GetPhotonAuthenticationToken(const GetPhotonAuthenticationTokenRequest& request,
                                    ResultCallback<GetPhotonAuthenticationTokenResult> onSuccess, ErrorCallback onError);
  void GetUserCombinedInfo(const GetUserCombinedInfoRequest& request, ResultCallback<GetUserCombinedInfoResult> onSuccess,
                           ErrorCallback onError);
  void WritePlayerEvent(const WriteClientPlayerEventRequest& request, ResultCallback<WriteEventResponse> onSuccess,
                        ErrorCallback onError);
  void UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onSuccess,
                      ErrorCallback onError);
  void GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onSuccess, ErrorCallback onError);
  void GetPlayerStatistics(const GetPlayerStatisticsRequest& request, ResultCallback<GetPlayerStatisticsResult> onSuccess,
                           ErrorCallback onError);
  void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request, ResultCallback<EmptyResult> onSuccess,
                              ErrorCallback onError);
  void GetPlayerStatisticVersions(const GetPlayerStatisticVersionsRequest& request,
                                  ResultCallback<GetPlayerStatisticVersionsResult> onSuccess, ErrorCallback onError);
  void GetLeaderboard(const GetLeaderboardRequest& request, ResultCallback<GetLeaderboardResult> onSuccess,
                      ErrorCallback onError);
  void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                  ResultCallback<GetLeaderboardResult> onSuccess, ErrorCallback onError);
  void GetFriendLeaderboard(const GetFriendLeaderboardRequest& request, ResultCallback<GetLeaderboardResult> onSuccess,
                            ErrorCallback onError);
  void GetFriendsList(const GetFriendsListRequest& request, ResultCallback<GetFriendsListResult> onSuccess,
                      ErrorCallback onError);
  void AddFriend(const AddFriendRequest& request, ResultCallback<AddFriendResult> onSuccess, ErrorCallback onError);
  void ValidateIOSReceipt(const ValidateIOSReceiptRequest& request, ResultCallback<ValidateReceiptResult> onSuccess,
                          ErrorCallback onError);
  void ValidateGooglePlayPurchase(const ValidateGooglePlayPurchaseRequest& request,
                                  ResultCallback<ValidateReceiptResult> onSuccess, ErrorCallback onError);
  void GetPurchase(const GetPurchaseRequest& request, ResultCallback<GetPurchaseResult> onSuccess, ErrorCallback onError);
  void StartPurchase(const StartPurchaseRequest& request, ResultCallback<StartPurchaseResult> onSuccess,
                     ErrorCallback onError);
  void PayForPurchase(const PayForPurchaseRequest& request, ResultCallback<PayForPurchaseResult> onSuccess,
                      ErrorCallback onError);
  void ConfirmPurchase(const ConfirmPurchaseRequest& request, ResultCallback<ConfirmPurchaseResult> onSuccess,
                       ErrorCallback onError);
  void GetCatalogItems(const GetCatalogItemsRequest& request, ResultCallback<GetCatalogItemsResult> onSuccess,
                       ErrorCallback onError);
  void GetStoreItems(const GetStoreItemsRequest& request, ResultCallback<GetStoreItemsResult> onSuccess,
                     ErrorCallback onError);
  void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onSuccess, ErrorCallback onError);
  void GetTitleNews(const GetTitleNewsRequest& request, ResultCallback<GetTitleNewsResult> onSuccess, ErrorCallback onError);
  void GetContentDownloadUrl(const GetContentDownloadUrlRequest& request,
                             ResultCallback<GetContentDownloadUrlResult> onSuccess, ErrorCallback onError);
  void RegisterForIOSPushNotification(const RegisterForIOSPushNotificationRequest& request,
                                      ResultCallback<EmptyResult> onSuccess, ErrorCallback onError);
  void ExecuteCloudScript(const ExecuteCloudScriptRequest& request, ResultCallback<ExecuteCloudScriptResult> onSuccess,
                          ErrorCallback onError);
  void RunCloudScript(const RunCloudScriptRequest& request, ResultCallback<RunCloudScriptResult> onSuccess,
                      ErrorCallback onError);
  void GetUserInventory(const GetUserInventoryRequest& request, ResultCallback<GetUserInventoryResult> onSuccess,
                        ErrorCallback onError);
  void AddUserVirtualCurrency(const AddUserVirtualCurrencyRequest& request,
                              ResultCallback<ModifyUserVirtualCurrencyResult> onSuccess, ErrorCallback onError);
  void GetCloudScriptUrl(const GetCloudScriptUrlRequest& request, ResultCallback<GetCloudScriptUrlResult> onSuccess,
                         ErrorCallback onError);
  void GetPlayFabIDsFromGoogleIDs(const GetPlayFabIDsFromGoogleIDsRequest& request,
                                  ResultCallback<GetPlayFabIDsFromGoogleIDsResult> onSuccess, ErrorCallback onError);
  void GetPlayFabIDsFromGameCenterIDs(const GetPlayFabIDsFromGameCenterIDsRequest& request,
                                      ResultCallback<GetPlayFabIDsFromGameCenterIDsResult> onSuccess, ErrorCallback onError);

  // -- the request bodies and the reading of results (also used by the tests and the server)
  static nlohmann::json ToJson(const LoginWithCustomIDRequest& r);
  static nlohmann::json ToJson(const LoginWithGoogleAccountRequest& r);
  static nlohmann::json ToJson(const LoginWithGameCenterRequest& r);
  static nlohmann::json ToJson(const LoginWithFacebookRequest& r);
  static nlohmann::json ToJson(const LoginWithPlayFabRequest& r);
  static nlohmann::json ToJson(const LinkGoogleAccountRequest& r);
  static nlohmann::json ToJson(const LinkGameCenterAccountRequest& r);
  static nlohmann::json ToJson(const LinkFacebookAccountRequest& r);
  static nlohmann::json ToJson(const GetPlayFabIDsFromFacebookIDsRequest& r);
  static nlohmann::json ToJson(const UpdateUserTitleDisplayNameRequest& r);
  static nlohmann::json ToJson(const GetPhotonAuthenticationTokenRequest& r);
  static nlohmann::json ToJson(const GetUserCombinedInfoRequest& r);
  static nlohmann::json ToJson(const WriteClientPlayerEventRequest& r);
  static nlohmann::json ToJson(const UpdateUserDataRequest& r);
  static nlohmann::json ToJson(const GetUserDataRequest& r);
  static nlohmann::json ToJson(const GetPlayerStatisticsRequest& r);
  static nlohmann::json ToJson(const UpdatePlayerStatisticsRequest& r);
  static nlohmann::json ToJson(const GetPlayerStatisticVersionsRequest& r);
  static nlohmann::json ToJson(const GetLeaderboardRequest& r);
  static nlohmann::json ToJson(const GetLeaderboardAroundPlayerRequest& r);
  static nlohmann::json ToJson(const GetFriendLeaderboardRequest& r);
  static nlohmann::json ToJson(const GetFriendsListRequest& r);
  static nlohmann::json ToJson(const AddFriendRequest& r);
  static nlohmann::json ToJson(const ValidateIOSReceiptRequest& r);
  static nlohmann::json ToJson(const ValidateGooglePlayPurchaseRequest& r);
  static nlohmann::json ToJson(const GetPurchaseRequest& r);
  static nlohmann::json ToJson(const StartPurchaseRequest& r);
  static nlohmann::json ToJson(const PayForPurchaseRequest& r);
  static nlohmann::json ToJson(const ConfirmPurchaseRequest& r);
  static nlohmann::json ToJson(const GetCatalogItemsRequest& r);
  static nlohmann::json ToJson(const GetStoreItemsRequest& r);
  static nlohmann::json ToJson(const GetTitleDataRequest& r);
  static nlohmann::json ToJson(const GetTitleNewsRequest& r);
  static nlohmann::json ToJson(const GetContentDownloadUrlRequest& r);
  static nlohmann::json ToJson(const RegisterForIOSPushNotificationRequest& r);
  static nlohmann::json ToJson(const ExecuteCloudScriptRequest& r);
  static nlohmann::json ToJson(const RunCloudScriptRequest& r);
  static nlohmann::json ToJson(const GetUserInventoryRequest& r);
  static nlohmann::json ToJson(const AddUserVirtualCurrencyRequest& r);
  static nlohmann::json ToJson(const GetCloudScriptUrlRequest& r);
  static nlohmann::json ToJson(const GetPlayFabIDsFromGoogleIDsRequest& r);
  static nlohmann::json ToJson(const GetPlayFabIDsFromGameCenterIDsRequest& r);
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
  // A sign-in: sent without the ticket; its success keeps the new ticket.
  void SignIn(const std::string& operation, nlohmann::json body, ResultCallback<LoginResult> onSuccess, ErrorCallback onError);
  template <class Result>
  void Send(const std::string& operation, const nlohmann::json& body, bool authenticated,
            bool (*read)(const nlohmann::json&, Result&), ResultCallback<Result> onSuccess, ErrorCallback onError);

  std::string sessionTicket_;
  std::string titleId_;
  std::function<void()> responseHandled_;
  // Answers that arrive after the client is gone leave it alone.
  std::shared_ptr<BackendClient*> self_ = std::make_shared<BackendClient*>(this);
};

// The client over HTTP. A device's requests go out one at a time, in the order they were made.
class HttpBackendClient : public BackendClient {
 public:
  // `baseUrl`: "https://<title>.playfabapi.com" or a local service's "http://host:port"; empty:
  // every request is answered as 503.
  explicit HttpBackendClient(std::string baseUrl = "", double timeoutSeconds = 10);
  ~HttpBackendClient() override;
  const std::string& baseUrl() const { return baseUrl_; }
  double requestTimeoutSeconds() const override { return timeoutSeconds_; }

 protected:
  void Post(const std::string& operation, const nlohmann::json& body, bool authenticated, ReplyCallback done) override;

 private:
  std::string baseUrl_;
  double timeoutSeconds_;
  // One worker: requests leave in order. Made on the first request.
  std::unique_ptr<net::HttpClient> http_;
};

// UTC milliseconds since the epoch as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string FormatUtcTimestamp(int64_t utcMilliseconds);

}  // namespace engine::services
