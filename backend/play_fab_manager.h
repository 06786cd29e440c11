#pragma once
// The game's own layer over the backend client: one instance per device, through which every
// other part of the game talks to the backend. It signs the player in, keeps the sign-in's
// state and the local player's profile, and offers player data, statistics, player events,
// title data, news and the other single requests.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/friend_entry.h"
#include "match/model/user.h"
#include "platform/services/backend_client.h"

enum class LeaderboardType { WORLD = 0, YOU = 1, FRIEND = 2 };

enum class LoginMethodUsed { none = 0, GameCenter = 1, GooglePlay = 2, Facebook = 3, PlayFab = 4, Custom = 5 };
const char* ToString(LoginMethodUsed method);

// Player-data pairs in the order they were written; writing a key again replaces its value in
// place.
class PlayerDataQueue {
 public:
  void Set(const std::string& key, const std::string& value);
  size_t size() const { return pairs_.size(); }
  bool empty() const { return pairs_.empty(); }
  void clear() { pairs_.clear(); }
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }
  // The first `count` pairs, removed from the queue.
  std::vector<std::pair<std::string, std::string>> TakeFirst(size_t count);
  const std::string* Find(const std::string& key) const;
  bool Remove(const std::string& key);

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

class PlayFabManager {
 public:
  // The backend's limit of keys in one player-data write.
  static constexpr size_t kMaxKeysPerWrite = 10;
  // The stored setting that keeps the player-data pairs not yet written.
  static constexpr const char* kQueueSetting = "PlayerDataQueue";

  static PlayFabManager& Instance();
  PlayFabManager();

  // ---- state of the sign-in
  bool newAccount = false;
  bool ShowWelcomeWindow = false;
  bool ShowGameVersionWindow = false;
  std::vector<engine::services::ItemInstance> Inventory;
  bool loginAsked = false;
  // Player-data pairs waiting while writes are held; kept in the stored setting kQueueSetting.
  PlayerDataQueue dataTobeSaved;
  // Writes go out at once (true) or wait in dataTobeSaved (false).
  bool dataTobeSavedOK = false;
  LoginMethodUsed LoginMethod = LoginMethodUsed::none;
  // The backend's time of the current sign-in and the real time since start-up at that moment;
  // set by the sign-in's load, never cleared.
  std::optional<std::chrono::system_clock::time_point> LoginDate;
  float realtimeSinceLogin = 0;
  bool reviewed = false;
  bool isTcGivenLastTime = false;
  std::optional<int> LeavingGamePenaltyCups;
  std::string AcceptedTradesBackup;
  // The backend's id of the signed-in player.
  std::string PlayFabUserNameID;
  // The local player's profile, registered as "OWNER".
  UserPtr _user;
  // The account's links as last read; none: not linked.
  std::optional<nlohmann::json> userGoogleInfo;
  std::optional<nlohmann::json> userGameCenter;
  std::optional<nlohmann::json> userFacebookInfo;
  std::vector<int> Players;
  std::vector<int> PlayersAI;

  // ---- the manager and sign-in
  // The backend client holds a ticket and the request sender reports IsLogin.
  bool IsConnected() const;
  // Logs "PlayFab UP", clears loginAsked, gives the client the title id, logs its time-out.
  void Setup();
  // Clears the state of a sign-in (the player-data queue is kept for the next release).
  void Reset();
  // Reset, then the client drops its ticket.
  void Disconnect();
  void Login(const std::string& titleId);
  void LoginWithGoogle(const std::string& token);
  void LoginWithGameCenter(const std::string& playerId);
  void LoginWithFacebook(const std::string& accessToken);
  void Login(const std::string& titleId, const std::string& playfabId, const std::string& username,
             const std::string& password);
  void OnLoginSuccess(LoginMethodUsed method, const engine::services::LoginResult& result,
                      std::optional<std::string> name);
  // The device's custom id, kept in the secure store.
  std::string SaveCustomID();
  std::string CustomId() { return SaveCustomID(); }
  bool IsLinkedToGoogle() const { return userGoogleInfo.has_value(); }
  bool IsLinkedToGameCenter() const { return userGameCenter.has_value(); }
  void LinkGooglePlayfab(const std::string& token);
  void LinkGameCenterPlayfab(const std::string& playerId);
  void LinkFacebook(const std::string& accessToken);
  void UnLinkFacebook();
  void GetPlayFabIdFromFacebook(const std::string& facebookId);
  // Pairs of (platform id, backend id) in the order of the answer.
  void GetPlayFabIDsFromGoogleIDs(const std::vector<std::string>& ids,
                                  std::function<void(const std::vector<std::pair<std::string, std::string>>&)> callback);
  void GetPlayFabIDsFromGameCenterIDs(const std::vector<std::string>& ids,
                                      std::function<void(const std::vector<std::pair<std::string, std::string>>&)> callback);
  void UpdateDisplayName(const std::string& name, std::function<void()> callback);
  void LoginPhoton();
  void OnPhotonAuthenticationSuccess(const engine::services::GetPhotonAuthenticationTokenResult& result);
  void SetAuth(const std::string& text);
  std::string GetAuth() const;
  // The new sign-in asked on HTTP 401: the sign-in that was made is made again (the custom id,
  // or the same platform sign-in), so that it reaches the same account; ignored while a sign-in
  // is under way.
  void SignInAgain();

  // ---- the load after a sign-in
  // The combined request (account, currency, inventory, player data); an existing account's
  // statistics follow. The load ends in one CallUserBack once its last answer is in (the
  // statistics and, with five figures or fewer, the inventory read again).
  void GetCombinatedInfo();
  void GetPlayerStats();
  void CallUserBack();
  // The script address (its result is not used).
  void SetCloud();
  // Offered figures out of the collection, the custom team, hidden editions, a pending leaving
  // penalty, the owner registered again and the rank read; the sign-in scene calls it last.
  void UserInfoFinalizing();
  // The network manager's action when the sign-in and the player's data are loaded.
  std::function<void(const UserPtr&)> OnLogin;
  // The inventory is read again in this load (five figures or fewer).
  bool LoadedInventory = false;
  // CallUserBack runs so far (for the sign-in's checks).
  int callUserBackCount = 0;
  // Readers of the trade keys of the player data, set by the trading market when it starts;
  // empty: the key is not applied.
  std::function<void(const std::string& json, bool changeInventory)> acceptedTradesReader;
  std::function<void(const std::string& json)> acceptedTradesLogReader;
  std::function<void(const std::string& json)> tradesCountReader;

  // ---- accepted trades (the trading market's part of the manager)
  // Reads "AcceptedTrades" and applies it with changeInventory; callback(whether trades were
  // applied). A failed read calls nothing back.
  void getDataTrade(std::function<void(bool)> callback);
  // Applies a JSON list of trade records to the owner's accepted trades (and, with
  // changeInventory, to the collection); false for an empty text, the text applied last, or an
  // empty list.
  bool SetAcceptedTrade(const std::string& json, bool changeInventory);
  // The trade log of the player data.
  void SetAcceptedTradeLog(const std::string& json);

  // ---- inventory and currency
  // The backend's bound of one currency addition.
  static constexpr int kMaxTicketsPerGrant = 1000;
  void GetUserInventory(std::function<void(const std::vector<engine::services::ItemInstance>&)> callback);
  // Inventory = items; the owner's figures, logos and banners rebuilt from them; then CallUserBack.
  void LoadInventory(const std::vector<engine::services::ItemInstance>& items);
  // Reads the inventory and grants what appeared since (after a validated purchase).
  void CheckInventory(const std::string& id, std::function<void()> granted = nullptr);
  // Items whose instance id is new are added to Inventory and granted on the device.
  void CompareInventory(const std::vector<engine::services::ItemInstance>& items);
  bool isAlreadyInventory(const engine::services::ItemInstance& item) const;
  // Adds the amount on the backend; callback(true) on success. A refused addition, and one made
  // while not connected (callback(false)), is kept in the stored setting "tc".
  void SaveCurrency(int amount, const std::string& currency, std::function<void(bool)> callback);
  // The owner's tickets from the backend's balance.
  void GetCurrencyInfo();
  // Adds to the tickets kept in "tc", written to storage at once.
  static void KeepTickets(int amount);
  // The tickets kept in "tc" granted again, in grants within kMaxTicketsPerGrant; "tc" keeps
  // what is refused. `done(all granted)` after the last answer.
  void GrantKeptTickets(std::function<void(bool)> done);
  // The item id rule: a logo (10000-10999), a banner (11000-19999) or a catalogue figure added to
  // the user; false when the id is no number.
  static bool AddItemToUser(User& user, const std::string& itemId, bool logMissingFigure);

  // ---- player data
  void SaveData(const std::string& key, const std::string& value);
  // Several pairs; the callback runs after they are written (never while writes are held);
  // onFailure runs for each write of them the backend refused or lost.
  void SaveData(const std::vector<std::pair<std::string, std::string>>& data, std::function<void()> callback,
                std::function<void()> onFailure = nullptr);
  // Releases the hold and writes the queue.
  void SaveDataToPlayFab();
  // Writes the pairs in batches of at most ten keys; the queue is empty afterwards.
  void SaveDataToPlayFabSplit(PlayerDataQueue& data);
  // Reads those keys; each present key's action receives its value.
  void GetData(const std::vector<std::pair<std::string, std::function<void(const std::string&)>>>& keys);
  void getData(const std::string& key, std::function<void(const std::string& key, const std::string& value)> callback);
  // Deletions are never held; a queued write of the same key is dropped.
  void DeleteData(const std::string& key);
  void DeleteData(const std::vector<std::string>& keys);
  // The pairs not yet written (queued, or sent and not answered), laid over `data`.
  void LayKeptPairsOver(std::map<std::string, engine::services::UserDataRecord>& data) const;

  // ---- player events
  // Writes the event {"Subject", "Body"} stamped with the current UTC time; on success logs and
  // calls writeCallback, on failure reports through SharedErrorCallback and calls errorCallback.
  void WriteEvent(const std::string& eventName, const std::string& subject, const std::string& body,
                  std::function<void()> writeCallback = nullptr, std::function<void()> errorCallback = nullptr);
  // The typed form: the outcome goes to the caller's actions only.
  void WriteEvent(const std::string& eventName,
                  std::function<void(const engine::services::WriteEventResponse&)> callBackWrite,
                  std::function<void(const engine::services::PlayFabError&)> callBackError, const std::string& subject,
                  const std::string& body);
  void WriteEventCallback(const engine::services::WriteEventResponse& response);
  // A failed event write: its message and details as one warning.
  void SharedErrorCallback(const engine::services::PlayFabError& error);

  // ---- statistics
  // Pushes the statistics of the profile registered as "OWNER".
  void PushStats(const std::vector<std::string>& force = {}, std::function<void()> callback = nullptr);
  // One push runs at a time; a push asked meanwhile runs after it with the changes made since.
  void PushStatsWithUpdate(const UserPtr& user, const std::vector<std::string>& force, std::function<void()> callback);
  // Sends the changes kept in "StatsChange".
  void UpdateOfflineStats();
  void GetVersion(const std::string& name, std::function<void(std::optional<uint32_t>)> callback);
  void GetPlayerStatisticVersion(const std::string& name, std::function<void(int)> callback);
  // Keeps the owner's pending changes in "StatsChange" (written to storage at once).
  void KeepPendingStatsChange();

  // ---- daily bonus, title data, news and other services
  void GetDailyBonus(std::function<void(bool, const nlohmann::json&)> callback);
  // The title data, `key` alone or every key; failures are only logged.
  void ClientGetTitleData(const std::optional<std::string>& key,
                          std::function<void(const std::map<std::string, std::string>&)> callback);
  void ClientGetTitleNews(int count, std::function<void(const std::vector<engine::services::TitleNewsItem>&)> callback);
  void GetContentDownloadURL(const std::string& key,
                             std::function<void(const engine::services::GetContentDownloadUrlResult&)> callback);
  // token: none for no token.
  void IOSPushRegistration(const std::optional<std::vector<uint8_t>>& token, std::function<void()> callback);
  void IOSPushRegistrationUpdate();
  void RequestTestPushNotification();
  // Deletes the account on the backend. Only when the script answered with a result: onDeleted
  // runs, then the application quits when closeAfter is set.
  void DeleteUser(bool closeAfter, std::function<void()> onDeleted = nullptr);
  void GetStatsServer(const std::string& playfabId, std::function<void(const UserPtr&)> callback,
                      std::function<void()> onError = nullptr);
  // Cloud script "GrantItems" with {"data": ids}; the result is only logged.
  void GrantItem(const std::vector<std::string>& ids);

  // ---- leaderboards and season versions
  using LeaderboardCallback =
      std::function<void(LeaderboardType, const std::vector<engine::services::PlayerLeaderboardEntry>&)>;
  // Signed out, each read answers at once with an empty list and sends nothing; a failure goes to
  // the error handler without an answer.
  void GetWorldLeaderBoard(LeaderboardType type, UserStatType stat, LeaderboardCallback callback, int start);
  void GetLeaderBoardAroundPlayer(LeaderboardType type, UserStatType stat, LeaderboardCallback callback, int maxcount);
  void GetFriendsLeaderBoard(LeaderboardType type, UserStatType stat, LeaderboardCallback callback);
  // YOU entries only: the owner's position becomes its LastRank, saved as "LastRanking" when it
  // changed.
  void Callback(LeaderboardType type, const std::vector<engine::services::PlayerLeaderboardEntry>& entries);
  // The time left in the season: the last version of "TIE" activated at T ends at T + 7 days + 1
  // month; none when the statistic has no version.
  void GetVersionsLeaderBoard(std::function<void(std::optional<std::chrono::milliseconds>)> callback);
  // T + 7 days, then one calendar month (the day clamped to the month's last).
  static std::chrono::system_clock::time_point SeasonEnd(std::chrono::system_clock::time_point activation);

  // ---- friends and invitations
  // Whether the player is signed in to the social network (the social sign-in sets it).
  std::function<bool()> facebookConnected;
  // Appends each backend friend not yet in FriendsList::Current() and answers with that list.
  void GetFriend(std::function<void(std::vector<FriendEntryPtr>&)> callback);
  // Reads "GetFriendsInfo" into the listed entries' status and cups.
  void GetFriendsStatus(std::vector<FriendEntryPtr> friends, std::function<void(std::vector<FriendEntryPtr>&)> callback);
  void AddFriend(const std::string& id);
  void SendInvitation(const std::string& id);
  void CancelInvitation(const std::string& id);
  void SendAcceptation(const std::string& id, FriendInvitationCode code);
  void SendAcceptation(const std::string& id, const std::string& answer);
  // Applies a "GetFriendsInfo" result: {"<id>": "Online 120", ...}.
  static void ReadFriendsStatus(const nlohmann::json& result, std::vector<FriendEntryPtr>& friends);

  // ---- store purchases
  // The store's receipt validated by the backend; on success the inventory is read and its new
  // instances granted (CheckInventory). price: hundredths of the currency unit. The order id is
  // not sent.
  // done(true, "") once the check passed and the new items were granted; done(false, the error's
  // name) after the error handler on a refusal.
  using ValidationDone = std::function<void(bool ok, const std::string& errorName)>;
  void IOSValidationPurchase(const std::string& currencyCode, const std::string& id, int price,
                             const std::string& receiptData, const std::string& orderId, ValidationDone done = nullptr);
  void GooglePlayValidationPurchase(const std::string& currencyCode, const std::string& id, uint32_t price,
                                    const std::string& receiptJson, const std::string& signature,
                                    ValidationDone done = nullptr);
  // Reads an order back and grants its items on the device, then adds them to Inventory.
  void GetPurchase(const std::string& orderId);

  // ---- grants and duplicate repairs
  // Cloud script "GrantItem" with one item id; the result is only logged. A braced list of ids
  // ({"10003"}) is the list form.
  void GrantItem(const std::string& id);
  void GrantItem(std::initializer_list<std::string> ids) { GrantItem(std::vector<std::string>(ids)); }
  // The duplicate repairs: callback(true, the result's JSON text), (false, "No return") without
  // a result, (false, the error's message) before the error handler on a failure.
  void ShopDuplicateFix(const std::string& bundleId, int figure, std::function<void(bool, const std::string&)> callback);
  void ShopDuplicateFixV2(const std::string& bundleId, int figure, int other, int last,
                          std::function<void(bool, const std::string&)> callback);

  // ---- server clock
  // The sign-in time plus the whole seconds since; the device's UTC clock (reported) before it.
  std::chrono::system_clock::time_point GetServerTime();
  // "HH:mm:ss" of the server time; none before the first sign-in.
  std::optional<std::string> GetServerTimeShort();

  // Writes the result log of a cloud-script call.
  static void LogCloudScriptResult(const engine::services::ExecuteCloudScriptResult& result);
  // Two lower-case hexadecimal digits per byte, in order.
  static std::string HexText(const std::vector<uint8_t>& bytes);

 private:
  struct SentPair {
    std::string key;
    std::string value;
    uint64_t seq = 0;
  };
  struct PushRequest {
    UserPtr user;
    std::vector<std::string> force;
    std::vector<std::function<void()>> callbacks;
  };

  void OnCombinedInfo(uint64_t load, const engine::services::GetUserCombinedInfoResult& loaded);
  // One player-data key through the tests of the load, in their order.
  void VisitPlayerData(const std::string& key, const std::string& value);
  // One of the load's closing answers arrived; CallUserBack after the last one.
  void LoadAnswerArrived();
  // A failure of a request the sign-in waits on: SignInFailedEvent, then the error handler.
  void SignInRequestFailed(const engine::services::PlayFabError& error);
  // The addition on the backend; outcome(false) after a refusal, whose amount is kept in "tc".
  void AddCurrencyOnBackend(int amount, const std::string& currency, std::function<void(bool)> outcome);
  void QueuePair(const std::string& key, const std::string& value);
  void WritePairs(const std::vector<std::pair<std::string, std::string>>& pairs, std::function<void()> onSuccess,
                  std::function<void()> onFailure = nullptr);
  void SplitAndWrite(PlayerDataQueue& data, std::function<void()> callback, std::function<void()> onFailure = nullptr);
  void WriteFailed(uint64_t write, const engine::services::PlayFabError& error);
  void StoreQueue();
  void LoadStoredQueue();
  void RunPush(PushRequest push);
  // written: the push's write succeeded.
  void FinishPush(bool written);
  // The push's write succeeded: each adopted value becomes the base value, and each pending
  // entry loses what the push took of it (a value set on the device again meanwhile stays).
  void AdoptPush(const UserPtr& user, const std::map<std::string, int>& adopted, const std::map<std::string, int>& taken,
                 const std::set<std::string>& takenAsSet);
  void StoreStatsChange(const std::map<std::string, int>& pending);
  void ExecuteFunction(const std::string& name, const nlohmann::json& argument, bool live,
                       std::function<void(const engine::services::ExecuteCloudScriptResult&)> onResult,
                       std::function<void(const engine::services::PlayFabError&)> onError);

  // Each pair written or deleted gets the next number; a failed write's pair goes back to the
  // queue only when it is still the newest of its key.
  uint64_t nextSeq_ = 1;
  std::map<std::string, uint64_t> latestSeq_;
  uint64_t nextWrite_ = 1;
  std::map<uint64_t, std::vector<SentPair>> inFlight_;
  std::map<std::string, uint64_t> queuedSeq_;
  // The last sign-in made, for a new sign-in on HTTP 401.
  std::string lastPlatformToken_;
  // Each load has a number; answers of an earlier load are dropped.
  uint64_t loadGeneration_ = 0;
  int pendingLoadAnswers_ = 0;
  bool pushRunning_ = false;
  std::optional<PushRequest> nextPush_;
  // The text of SharedErrorCallback, one buffer for every call.
  std::string sharedErrorText_;
};
