/*
 * Turns typed game requests into JSON POSTs to the backend and turns the answers back into typed
 * results or a PlayFabError. A public operation builds its body with a ToJson overload and goes
 * through Call, which insists on a login, or through SignIn, which does not and which stores the
 * session ticket that later requests carry. Both end in Send, which hands the body to the
 * virtual-style Post step, sorts the reply with ErrorOf, and runs a reader function on the "data"
 * member before calling back. HttpBackendClient supplies Post over HTTP. A login must therefore
 * succeed before the other operations reach the network.
 */
#include "platform/services/backend_client.h"

#include "platform/engine/device.h"
#include "platform/engine/utc_time.h"
#include "platform/net/http_client.h"
#include "platform/services/local_configuration.h"

namespace engine::services {

namespace {

using nlohmann::json;

// Anything other than Public is sent as "Private", so a new enumerator needs its own case here and
// in PermissionFrom, which maps the same two words back.
const char* PermissionName(UserDataPermission p) { return p == UserDataPermission::Public ? "Public" : "Private"; }

// Gives no value for a non-string or an unknown word, so a record's permission stays unset instead
// of being taken for one of the two known settings. The match is case-sensitive: "public" gives
// nullopt.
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
  // Reached only for a value outside the listed enumerators, such as one cast from an integer; the
  // request then names the live revision.
  return "Live";
}

// The lenient base of the readers: a missing member, a null and a member of another type all give
// an empty string, so a caller cannot tell them apart. Where that difference matters,
// OptionalTextOf is used. find returns end() on a value that is not an object, so no check of j is
// needed first.
std::string TextOf(const json& j, const char* member) {
  auto it = j.find(member);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Takes integers and floating-point numbers alike and converts them to T, so 3.7 read as int gives
// 3. A number sent as text, such as "3", counts as missing and gives the fallback, which is zero
// unless the caller passes one.
template <class T>
T NumberOf(const json& j, const char* member, T fallback = T()) {
  auto it = j.find(member);
  return it != j.end() && it->is_number() ? it->get<T>() : fallback;
}

// True only for a JSON true. The number 1 and the text "true" both read as false, as does a
// missing member.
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

bool ReadGetTitleData(const json& data, GetTitleDataResult& out) {
  auto it = data.find("Data");
  // A title without data is a valid answer: a missing or null "Data" leaves the map empty and
  // still succeeds.
  if (it == data.end() || it->is_null()) return true;
  if (!it->is_object()) return false;
  for (auto e = it->begin(); e != it->end(); ++e) {
    // One value that is not a string refuses the whole answer. Entries copied before it stay in
    // out, which does no harm because Send drops the result when a reader returns false.
    if (!e->is_string()) return false;
    out.Data[e.key()] = e->get<std::string>();
  }
  return true;
}

bool ReadExecuteCloudScript(const json& data, ExecuteCloudScriptResult& out) {
  out.FunctionName = TextOf(data, "FunctionName");
  out.Revision = NumberOf<int>(data, "Revision");
  // The script's return value can have any JSON shape, so it is copied as it came and left for the
  // caller to interpret.
  if (auto r = data.find("FunctionResult"); r != data.end()) out.FunctionResult = *r;
  out.FunctionResultTooLarge = FlagOf(data, "FunctionResultTooLarge");
  out.LogsTooLarge = FlagOf(data, "LogsTooLarge");
  out.ExecutionTimeSeconds = NumberOf<double>(data, "ExecutionTimeSeconds");
  out.ProcessorTimeSeconds = NumberOf<double>(data, "ProcessorTimeSeconds");
  out.MemoryConsumedBytes = NumberOf<uint32_t>(data, "MemoryConsumedBytes");
  out.APIRequestsIssued = NumberOf<int>(data, "APIRequestsIssued");
  out.HttpRequestsIssued = NumberOf<int>(data, "HttpRequestsIssued");
  // Missing or null logs mean an empty list, while logs of another type, or an entry that is not
  // an object, refuse the whole result.
  if (auto logs = data.find("Logs"); logs != data.end() && !logs->is_null()) {
    if (!logs->is_array()) return false;
    for (const json& l : *logs) {
      if (!l.is_object()) return false;
      LogStatement s;
      s.Level = TextOf(l, "Level");
      s.Message = TextOf(l, "Message");
      // The optional payload of a log line is kept as raw JSON, like the function result.
      if (auto d = l.find("Data"); d != l.end()) s.Data = *d;
      out.Logs.push_back(std::move(s));
    }
  }
  // A script that failed still arrives as a successful reply with an "Error" object inside. It
  // lands in out.Error and reaches onSuccess, so callers must check that field; ErrorOf does not
  // look at it.
  if (auto e = data.find("Error"); e != data.end() && e->is_object())
    out.Error = ScriptExecutionError{TextOf(*e, "Error"), TextOf(*e, "Message"), TextOf(*e, "StackTrace")};
  return true;
}

// For operations whose answer carries nothing to read. Send still requires "data", when present,
// to be an object before this is reached.
bool ReadEmpty(const json&, EmptyResult&) { return true; }

// Keeps apart what TextOf merges: an empty string that was sent is a value, while a missing, null
// or non-text member is nullopt.
std::optional<std::string> OptionalTextOf(const json& j, const char* member) {
  auto it = j.find(member);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// An item instance's display name and, for a bundle, the item ids it holds.
void ReadItemDetails(const json& e, ItemInstance& item) {
  item.DisplayName = OptionalTextOf(e, "DisplayName").value_or("");
  auto contents = e.find("BundleContents");
  if (contents == e.end() || !contents->is_array()) return;
  // Created before the loop so that an empty array gives a present but empty list, while an item
  // without the array keeps BundleContents unset. Ids that are not text are skipped without
  // failing the item.
  item.BundleContents.emplace();
  for (const json& id : *contents)
    if (id.is_string()) item.BundleContents->push_back(id.get<std::string>());
}

// Shared walk over a named array: readOne fills a default-constructed T from each object and
// cannot itself fail. A missing or null list is an empty success; a non-array or a non-object
// element gives false. So [{"Value":1}, 5] is refused, though the first element has already been
// appended to out.
template <class T, class ReadOne>
bool ReadList(const json& data, const char* member, std::vector<T>& out, ReadOne readOne) {
  auto it = data.find(member);
  if (it == data.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  for (const json& e : *it) {
    if (!e.is_object()) return false;
    T item;
    readOne(e, item);
    out.push_back(std::move(item));
  }
  return true;
}

bool ReadLogin(const json& data, LoginResult& out) {
  out.PlayFabId = TextOf(data, "PlayFabId");
  out.SessionTicket = TextOf(data, "SessionTicket");
  out.NewlyCreated = FlagOf(data, "NewlyCreated");
  out.LastLoginTime = OptionalTextOf(data, "LastLoginTime");
  // The only member a login cannot do without is the ticket, because authenticated requests send
  // it as a header. Refusing an empty one here also keeps SignIn's success step from overwriting a
  // stored ticket with nothing.
  return !out.SessionTicket.empty();
}

// A pair that lacks its PlayFabId is kept with an empty one, so callers looking up ids must be
// ready for that.
bool ReadFacebookIds(const json& data, GetPlayFabIDsFromFacebookIDsResult& out) {
  return ReadList(data, "Data", out.Data, [](const json& e, FacebookPlayFabIdPair& p) {
    p.FacebookId = TextOf(e, "FacebookId");
    p.PlayFabId = TextOf(e, "PlayFabId");
  });
}

bool ReadDisplayName(const json& data, UpdateUserTitleDisplayNameResult& out) {
  out.DisplayName = TextOf(data, "DisplayName");
  return true;
}

bool ReadPhotonToken(const json& data, GetPhotonAuthenticationTokenResult& out) {
  out.PhotonCustomAuthenticationToken = TextOf(data, "PhotonCustomAuthenticationToken");
  return true;
}

// Copies a nested object whole, for records whose inner members are not modelled here. An empty
// object still counts as present; null, text or a missing member gives nullopt.
std::optional<json> RecordOf(const json& j, const char* member) {
  auto it = j.find(member);
  if (it == j.end() || !it->is_object()) return std::nullopt;
  return *it;
}

// Unlike title data, where each key maps to plain text, user data maps each key to an object
// holding the value, its update time and a permission. Shared by GetUserData and
// GetUserCombinedInfo, which use the same layout.
bool ReadUserData(const json& data, std::map<std::string, UserDataRecord>& out) {
  auto it = data.find("Data");
  if (it == data.end() || it->is_null()) return true;
  if (!it->is_object()) return false;
  for (auto e = it->begin(); e != it->end(); ++e) {
    if (!e->is_object()) return false;
    UserDataRecord record;
    record.Value = TextOf(*e, "Value");
    record.LastUpdated = TextOf(*e, "LastUpdated");
    // Permission stays unset when it is missing or when PermissionFrom does not know the word;
    // neither case fails the record.
    if (auto p = e->find("Permission"); p != e->end()) record.Permission = PermissionFrom(*p);
    out[e.key()] = std::move(record);
  }
  return true;
}

bool ReadGetUserData(const json& data, GetUserDataResult& out) {
  out.DataVersion = NumberOf<uint32_t>(data, "DataVersion");
  return ReadUserData(data, out.Data);
}

// Reads "Inventory" for both the plain inventory and the combined info. The purchase readers fill
// the same item fields from a list named "Items", so a new ItemInstance field has to be added in
// those lambdas too, or in ReadItemDetails, which all of them call.
bool ReadInventory(const json& data, std::vector<ItemInstance>& out) {
  return ReadList(data, "Inventory", out, [](const json& e, ItemInstance& item) {
    item.ItemId = TextOf(e, "ItemId");
    item.ItemInstanceId = TextOf(e, "ItemInstanceId");
    item.ItemClass = TextOf(e, "ItemClass");
    item.CatalogVersion = TextOf(e, "CatalogVersion");
    item.BundleParent = OptionalTextOf(e, "BundleParent");
    ReadItemDetails(e, item);
  });
}

// Tolerant by design of its return type: there is no failure to report. Entries that are not whole
// numbers are skipped, so {"GO":12, "GE":1.5} yields only GO. Existing entries in out are kept,
// and a key that comes again is overwritten.
void ReadCurrency(const json& data, std::map<std::string, int>& out) {
  if (auto c = data.find("VirtualCurrency"); c != data.end() && c->is_object())
    for (auto e = c->begin(); e != c->end(); ++e)
      if (e->is_number_integer()) out[e.key()] = e->get<int>();
}

bool ReadUserInventory(const json& data, GetUserInventoryResult& out) {
  if (!ReadInventory(data, out.Inventory)) return false;
  ReadCurrency(data, out.VirtualCurrency);
  return true;
}

bool ReadModifyCurrency(const json& data, ModifyUserVirtualCurrencyResult& out) {
  // Here "VirtualCurrency" is a single text naming the changed currency, not the map of balances
  // that ReadCurrency expects under the same member name.
  out.VirtualCurrency = TextOf(data, "VirtualCurrency");
  out.BalanceChange = NumberOf<int>(data, "BalanceChange");
  out.Balance = NumberOf<int>(data, "Balance");
  return true;
}

bool ReadCloudScriptUrl(const json& data, GetCloudScriptUrlResult& out) {
  out.Url = TextOf(data, "Url");
  return true;
}

bool ReadGoogleIds(const json& data, GetPlayFabIDsFromGoogleIDsResult& out) {
  return ReadList(data, "Data", out.Data, [](const json& e, GooglePlayFabIdPair& p) {
    p.GoogleId = TextOf(e, "GoogleId");
    p.PlayFabId = TextOf(e, "PlayFabId");
  });
}

bool ReadGameCenterIds(const json& data, GetPlayFabIDsFromGameCenterIDsResult& out) {
  return ReadList(data, "Data", out.Data, [](const json& e, GameCenterPlayFabIdPair& p) {
    p.GameCenterId = TextOf(e, "GameCenterId");
    p.PlayFabId = TextOf(e, "PlayFabId");
  });
}

// Which parts come back depends on the flags in the request, so a missing account, inventory,
// currency or data section is no failure. Wrongly shaped inventory or user data does refuse the
// whole answer.
bool ReadCombinedInfo(const json& data, GetUserCombinedInfoResult& out) {
  out.PlayFabId = TextOf(data, "PlayFabId");
  // AccountInfo is built aside and assigned only when the object exists, so an unset optional
  // tells callers that no account section came back.
  if (auto a = data.find("AccountInfo"); a != data.end() && a->is_object()) {
    UserAccountInfo info;
    info.PlayFabId = TextOf(*a, "PlayFabId");
    if (auto t = a->find("TitleInfo"); t != a->end() && t->is_object()) {
      info.TitleInfo.DisplayName = OptionalTextOf(*t, "DisplayName");
      info.TitleInfo.LastLogin = OptionalTextOf(*t, "LastLogin");
    }
    // The linked-account records are kept as raw objects; whether they are present is enough to
    // tell that the account section listed such a link.
    info.GoogleInfo = RecordOf(*a, "GoogleInfo");
    info.GameCenterInfo = RecordOf(*a, "GameCenterInfo");
    info.FacebookInfo = RecordOf(*a, "FacebookInfo");
    out.AccountInfo = std::move(info);
  }
  if (!ReadInventory(data, out.Inventory)) return false;
  ReadCurrency(data, out.VirtualCurrency);
  out.DataVersion = NumberOf<uint32_t>(data, "DataVersion");
  // ReadUserData fills the map last and its verdict becomes the verdict of the whole read.
  return ReadUserData(data, out.Data);
}

// A statistic without a usable "Value" reads as 0, which looks the same as a real score of 0.
bool ReadStatistics(const json& data, GetPlayerStatisticsResult& out) {
  return ReadList(data, "Statistics", out.Statistics, [](const json& e, StatisticValue& v) {
    v.StatisticName = TextOf(e, "StatisticName");
    v.Value = NumberOf<int>(e, "Value");
    v.Version = NumberOf<uint32_t>(e, "Version");
  });
}

bool ReadStatisticVersions(const json& data, GetPlayerStatisticVersionsResult& out) {
  return ReadList(data, "StatisticVersions", out.StatisticVersions, [](const json& e, PlayerStatisticVersion& v) {
    v.StatisticName = TextOf(e, "StatisticName");
    v.Version = NumberOf<uint32_t>(e, "Version");
    v.ScheduledActivationTime = TextOf(e, "ScheduledActivationTime");
    v.ScheduledDeactivationTime = TextOf(e, "ScheduledDeactivationTime");
    v.ActivationTime = TextOf(e, "ActivationTime");
    v.DeactivationTime = TextOf(e, "DeactivationTime");
  });
}

// Serves the global, around-player and friend leaderboards, which differ in their requests but
// share this answer. Position is copied as sent, with no adjustment.
bool ReadLeaderboard(const json& data, GetLeaderboardResult& out) {
  out.Version = NumberOf<uint32_t>(data, "Version");
  return ReadList(data, "Leaderboard", out.Leaderboard, [](const json& e, PlayerLeaderboardEntry& row) {
    row.PlayFabId = TextOf(e, "PlayFabId");
    row.DisplayName = TextOf(e, "DisplayName");
    row.StatValue = NumberOf<int>(e, "StatValue");
    row.Position = NumberOf<int>(e, "Position");
  });
}

bool ReadFriendsList(const json& data, GetFriendsListResult& out) {
  return ReadList(data, "Friends", out.Friends, [](const json& e, FriendInfo& f) {
    f.FriendPlayFabId = TextOf(e, "FriendPlayFabId");
    // Set only when the name is text, so a friend without a display name can be told from one
    // whose name is empty.
    if (auto n = e.find("TitleDisplayName"); n != e.end() && n->is_string()) f.TitleDisplayName = n->get<std::string>();
  });
}

bool ReadAddFriend(const json& data, AddFriendResult& out) {
  out.Created = FlagOf(data, "Created");
  return true;
}

bool ReadValidateReceipt(const json& data, ValidateReceiptResult& out) {
  // Copied without a type check, so Fulfillments may be an array, null or anything else the
  // backend sent. A missing member leaves the field at its default.
  if (auto f = data.find("Fulfillments"); f != data.end()) out.Fulfillments = *f;
  return true;
}

// A list of objects kept as they came; an answer without the list is refused.
bool ReadObjects(const json& data, const char* name, std::vector<json>& out) {
  auto list = data.find(name);
  if (list == data.end() || !list->is_array()) return false;
  // Elements that are not objects are dropped here, whereas ReadList would refuse the answer:
  // [{"ItemId":"a"}, 5] gives one entry and success.
  for (const auto& e : *list)
    if (e.is_object()) out.push_back(e);
  return true;
}

bool ReadStartPurchase(const json& data, StartPurchaseResult& out) {
  out.OrderId = TextOf(data, "OrderId");
  // The later pay and confirm requests identify the purchase by this id, so a started purchase
  // without one is useless and is refused.
  if (out.OrderId.empty()) return false;
  if (auto options = data.find("PaymentOptions"); options != data.end() && options->is_array())
    for (const auto& o : *options) {
      // A malformed payment option is skipped so that the remaining ways to pay stay usable.
      if (!o.is_object()) continue;
      PaymentOption option;
      option.Currency = TextOf(o, "Currency");
      option.ProviderName = TextOf(o, "ProviderName");
      // The JSON parser stores whole numbers from zero up as unsigned, so 250 is accepted while -5
      // and 2.5 leave Price at its default. The same test guards StoreCredit, and PurchasePrice in
      // ReadPayForPurchase.
      if (auto p = o.find("Price"); p != o.end() && p->is_number_unsigned()) option.Price = p->get<uint32_t>();
      if (auto c = o.find("StoreCredit"); c != o.end() && c->is_number_unsigned()) option.StoreCredit = c->get<uint32_t>();
      out.PaymentOptions.push_back(std::move(option));
    }
  if (auto b = data.find("VirtualCurrencyBalances"); b != data.end() && b->is_object())
    for (auto e = b->begin(); e != b->end(); ++e)
      if (e->is_number_integer()) out.VirtualCurrencyBalances[e.key()] = e->get<int>();
  // The return value is ignored on purpose of the result's shape: ReadObjects gives false when
  // "Contents" is missing, but an order can go on without the list.
  ReadObjects(data, "Contents", out.Contents);
  return true;
}

bool ReadPayForPurchase(const json& data, PayForPurchaseResult& out) {
  out.OrderId = TextOf(data, "OrderId");
  out.Status = TextOf(data, "Status");
  out.PurchaseCurrency = TextOf(data, "PurchaseCurrency");
  if (auto p = data.find("PurchasePrice"); p != data.end() && p->is_number_unsigned()) out.PurchasePrice = p->get<uint32_t>();
  ReadCurrency(data, out.VirtualCurrency);
  // Checked last, after the other fields are filled; an answer that names no order is refused as
  // in ReadStartPurchase.
  return !out.OrderId.empty();
}

bool ReadConfirmPurchase(const json& data, ConfirmPurchaseResult& out) {
  out.OrderId = TextOf(data, "OrderId");
  out.PurchaseDate = TextOf(data, "PurchaseDate");
  // An order confirmed without an "Items" list still succeeds, with no items.
  return ReadList(data, "Items", out.Items, [](const json& e, ItemInstance& item) {
    item.ItemId = TextOf(e, "ItemId");
    item.ItemInstanceId = TextOf(e, "ItemInstanceId");
    item.ItemClass = TextOf(e, "ItemClass");
    item.CatalogVersion = TextOf(e, "CatalogVersion");
    item.BundleParent = OptionalTextOf(e, "BundleParent");
    ReadItemDetails(e, item);
  });
}

// The catalog must be there, even if empty: ReadObjects refuses an answer without the array, so a
// missing catalog reaches the caller as an error and not as an empty shop.
bool ReadCatalogItems(const json& data, GetCatalogItemsResult& out) { return ReadObjects(data, "Catalog", out.Catalog); }

bool ReadStoreItems(const json& data, GetStoreItemsResult& out) {
  out.StoreId = TextOf(data, "StoreId");
  out.CatalogVersion = TextOf(data, "CatalogVersion");
  return ReadObjects(data, "Store", out.Store);
}

bool ReadGetPurchase(const json& data, GetPurchaseResult& out) {
  out.OrderId = TextOf(data, "OrderId");
  out.TransactionId = TextOf(data, "TransactionId");
  out.TransactionStatus = TextOf(data, "TransactionStatus");
  out.PurchaseDate = TextOf(data, "PurchaseDate");
  out.PaymentProvider = TextOf(data, "PaymentProvider");
  auto items = data.find("Items");
  // Has to come before the emplace below. ReadList would also accept a missing list, but Items
  // would by then be present and empty, and callers could no longer tell "no list sent" from "no
  // items".
  if (items == data.end() || items->is_null()) return true;
  out.Items.emplace();
  return ReadList(data, "Items", *out.Items, [](const json& e, ItemInstance& item) {
    item.ItemId = TextOf(e, "ItemId");
    item.ItemInstanceId = TextOf(e, "ItemInstanceId");
    item.ItemClass = TextOf(e, "ItemClass");
    item.CatalogVersion = TextOf(e, "CatalogVersion");
    item.BundleParent = OptionalTextOf(e, "BundleParent");
    ReadItemDetails(e, item);
  });
}

bool ReadNews(const json& data, GetTitleNewsResult& out) {
  return ReadList(data, "News", out.News, [](const json& e, TitleNewsItem& n) {
    n.NewsId = TextOf(e, "NewsId");
    n.Timestamp = TextOf(e, "Timestamp");
    n.Title = TextOf(e, "Title");
    n.Body = TextOf(e, "Body");
  });
}

bool ReadContentUrl(const json& data, GetContentDownloadUrlResult& out) {
  out.URL = TextOf(data, "URL");
  return true;
}

// The result can come as JSON in Results, as text in ResultsEncoded, or both; each is copied
// without looking at the other.
bool ReadRunCloudScript(const json& data, RunCloudScriptResult& out) {
  out.ActionId = TextOf(data, "ActionId");
  out.Version = NumberOf<int>(data, "Version");
  out.Revision = NumberOf<int>(data, "Revision");
  if (auto r = data.find("Results"); r != data.end()) out.Results = *r;
  out.ResultsEncoded = TextOf(data, "ResultsEncoded");
  out.ActionLog = TextOf(data, "ActionLog");
  out.ExecutionTime = NumberOf<double>(data, "ExecutionTime");
  return true;
}

// Builds an error found on this side instead of one sent by the backend. HttpCode and HttpStatus
// keep their defaults, so a caller that wants them set must do so afterwards, as ErrorOf does.
PlayFabError ClientError(int code, const char* name, std::string message) {
  PlayFabError e;
  e.Error = code;
  e.ErrorName = name;
  e.ErrorMessage = std::move(message);
  return e;
}

}  // namespace

// The client lives in the device's registry, so callers on one device share one session ticket. It
// is created on first use, and the address and timeout are read from the configuration only then;
// later changes to the configuration do not reach an existing client. A client registered
// beforehand is used as it is.
BackendClient& BackendClient::Current() {
  Device& device = Device::Current();
  if (BackendClient* client = device.Find<BackendClient>()) return *client;
  const LocalConfiguration& config = LocalConfiguration::Current();
  return device.Set<BackendClient>(std::make_shared<HttpBackendClient>(config.backendUrl, config.backendTimeoutSeconds));
}

// Sorts a reply into success, given as nullopt, or one of three errors: no answer, an answer that
// is not in the expected envelope, and an error the backend reported itself. The transport check
// comes first because the other fields mean nothing without an answer.
std::optional<PlayFabError> BackendClient::ErrorOf(const Reply& reply) {
  if (!reply.transportError.empty()) {
    // No answer: the backend cannot be reached, which the game treats as the service being down.
    PlayFabError e = ClientError(PlayFabError::kConnectionError, "ConnectionError", reply.transportError);
    e.HttpCode = 503;
    e.HttpStatus = "ServiceUnavailable";
    return e;
  }
  const json& b = reply.body;
  // The envelope is an object with a "code" member. A failed parse arrives as null, for which
  // contains is false, so it fails this test without throwing.
  bool envelope = b.is_object() && b.contains("code");
  // Success needs all three: an envelope, an HTTP status from 200 to 299, and no "errorCode". An
  // HTTP 200 whose body holds an errorCode is therefore an error.
  if (envelope && reply.httpCode >= 200 && reply.httpCode < 300 && !b.contains("errorCode")) return std::nullopt;
  PlayFabError e;
  e.HttpCode = reply.httpCode;
  // Typical for a page sent by a proxy: HTTP 502 with an HTML body gives kJsonParseError, HttpCode
  // 502 and a message that includes the 502.
  if (!envelope) {
    e.Error = PlayFabError::kJsonParseError;
    e.ErrorName = "JsonParseError";
    e.ErrorMessage = "The backend's answer (HTTP " + std::to_string(reply.httpCode) + ") is no envelope";
    return e;
  }
  // The envelope's own code wins over the HTTP status, which is only the fallback. HTTP 200 with
  // "code":400 and an errorCode is reported as 400.
  e.HttpCode = NumberOf<int>(b, "code", reply.httpCode);
  e.HttpStatus = TextOf(b, "status");
  e.Error = NumberOf<int>(b, "errorCode");
  e.ErrorName = TextOf(b, "error");
  e.ErrorMessage = TextOf(b, "errorMessage");
  if (auto d = b.find("errorDetails"); d != b.end() && d->is_object()) {
    std::map<std::string, std::vector<std::string>> details;
    for (auto it = d->begin(); it != d->end(); ++it) {
      // Indexing the map creates the entry at once, so a field whose detail is not an array still
      // appears, with an empty list. For {"Name":["too long", 7], "Id":"bad"} the result is Name
      // with one text and Id with none.
      auto& list = details[it.key()];
      if (it->is_array())
        for (const json& t : *it)
          if (t.is_string()) list.push_back(t.get<std::string>());
    }
    e.ErrorDetails = std::move(details);
  }
  return e;
}

// The common path of every request: posts the body, then calls exactly one of the two callbacks,
// if it was given. The reader is a plain function pointer, so it can hold no state. As a template
// defined in this source file, it can be instantiated only from here, which is why new operations
// belong here as well.
template <class Result>
void BackendClient::Send(const std::string& operation, const json& body, bool authenticated,
                         bool (*read)(const json&, Result&), ResultCallback<Result> onSuccess, ErrorCallback onError) {
  // The lambda holds a weak pointer to self_ and not the raw this pointer, so a reply that comes
  // after the client is gone still reaches the callbacks but touches no member.
  Post(operation, body, authenticated,
       [self = std::weak_ptr<BackendClient*>(self_), read, onSuccess = std::move(onSuccess),
        onError = std::move(onError)](const Reply& reply) {
         if (auto error = ErrorOf(reply)) {
           if (onError) onError(*error);
         } else {
           Result result;
           // An absent "data" is read as an empty object, which lets operations without a result
           // succeed. An explicit null is not replaced and fails the object check below. The
           // conditional yields a temporary, whose life the const reference extends to the end of
           // the block.
           const json& data = reply.body.contains("data") ? reply.body["data"] : json::object();
           // The result is local and passed on only after a full read, so readers may leave it
           // half filled when they return false.
           if (!data.is_object() || !read(data, result)) {
             if (onError)
               onError(ClientError(PlayFabError::kJsonParseError, "JsonParseError", "The backend's result has the wrong shape"));
           } else if (onSuccess) {
             onSuccess(result);
           }
         }
         // Runs after the caller's callback, on success and on error alike. The lock is taken only
         // now because that callback may itself have destroyed the client.
         if (auto client = self.lock(); client && (*client)->responseHandled_) (*client)->responseHandled_();
       });
}

// Gate for operations that need a session: without a login nothing is sent and the caller gets
// kNotLoggedIn. That path does not pass through Send, so responseHandled_ is not called for it.
template <class Result>
void BackendClient::Call(const std::string& operation, const json& body, bool (*read)(const json&, Result&),
                         ResultCallback<Result> onSuccess, ErrorCallback onError) {
  if (!IsClientLoggedIn()) {
    // Answered on a later frame, like any request.
    Device::Current().mainThread().Post([onError = std::move(onError)] {
      if (onError) onError(ClientError(PlayFabError::kNotLoggedIn, "NotAuthenticated", "Must be logged in to call this method"));
    });
    return;
  }
  Send<Result>(operation, body, true, read, std::move(onSuccess), std::move(onError));
}

// Shared by the login methods. It bypasses Call, whose login check would block the very request
// that creates the session. The body is taken by value because the title id may have to be filled
// in.
void BackendClient::SignIn(const std::string& operation, json body, ResultCallback<LoginResult> onSuccess,
                           ErrorCallback onError) {
  // A title id in the request wins; the client's own titleId_ is used when the request names none.
  if (!body.contains("TitleId") || body["TitleId"] == "") body["TitleId"] = titleId_;
  Send<LoginResult>(operation, body, false, ReadLogin,
                    [self = std::weak_ptr<BackendClient*>(self_), onSuccess = std::move(onSuccess)](const LoginResult& result) {
                      // The ticket is stored before onSuccess runs, so the callback can start
                      // authenticated operations straight away. A failed login does not come here
                      // and leaves an earlier ticket in place.
                      if (auto client = self.lock()) (*client)->sessionTicket_ = result.SessionTicket;
                      if (onSuccess) onSuccess(result);
                    },
                    std::move(onError));
}

// The login methods differ only in their operation name and their ToJson overload; everything else
// happens in SignIn.
void BackendClient::LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> onSuccess,
                                      ErrorCallback onError) {
  SignIn("LoginWithCustomID", ToJson(request), std::move(onSuccess), std::move(onError));
}

void BackendClient::LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& request,
                                           ResultCallback<LoginResult> onSuccess, ErrorCallback onError) {
  SignIn("LoginWithGoogleAccount", ToJson(request), std::move(onSuccess), std::move(onError));
}

void BackendClient::LoginWithGameCenter(const LoginWithGameCenterRequest& request, ResultCallback<LoginResult> onSuccess,
                                        ErrorCallback onError) {
  SignIn("LoginWithGameCenter", ToJson(request), std::move(onSuccess), std::move(onError));
}

void BackendClient::LoginWithFacebook(const LoginWithFacebookRequest& request, ResultCallback<LoginResult> onSuccess,
                                      ErrorCallback onError) {
  SignIn("LoginWithFacebook", ToJson(request), std::move(onSuccess), std::move(onError));
}

void BackendClient::LoginWithPlayFab(const LoginWithPlayFabRequest& request, ResultCallback<LoginResult> onSuccess,
                                     ErrorCallback onError) {
  SignIn("LoginWithPlayFab", ToJson(request), std::move(onSuccess), std::move(onError));
}

// Defines one public operation. #Name turns the method name into the operation text, which becomes
// the last part of the URL, so renaming a method also changes what is requested. The Request type
// picks the ToJson overload, and Reader must match bool(const json&, Result&) for the same Result.
#define HOCKEY_OPERATION(Name, Request, Result, Reader)                                                     \
  void BackendClient::Name(const Request& request, ResultCallback<Result> onSuccess, ErrorCallback onError) { \
    Call<Result>(#Name, ToJson(request), Reader, std::move(onSuccess), std::move(onError));                 \
  }

// To add an operation, a ToJson overload and a reader are needed besides the line here. Readers
// may be shared where answers look alike, as with the three leaderboards and the two receipt
// checks.
HOCKEY_OPERATION(LinkGoogleAccount, LinkGoogleAccountRequest, EmptyResult, ReadEmpty)
HOCKEY_OPERATION(LinkGameCenterAccount, LinkGameCenterAccountRequest, EmptyResult, ReadEmpty)
HOCKEY_OPERATION(LinkFacebookAccount, LinkFacebookAccountRequest, EmptyResult, ReadEmpty)
HOCKEY_OPERATION(GetPlayFabIDsFromFacebookIDs, GetPlayFabIDsFromFacebookIDsRequest, GetPlayFabIDsFromFacebookIDsResult,
                 ReadFacebookIds)
HOCKEY_OPERATION(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest, UpdateUserTitleDisplayNameResult,
                 ReadDisplayName)
HOCKEY_OPERATION(GetPhotonAuthenticationToken, GetPhotonAuthenticationTokenRequest, GetPhotonAuthenticationTokenResult,
                 ReadPhotonToken)
HOCKEY_OPERATION(GetUserCombinedInfo, GetUserCombinedInfoRequest, GetUserCombinedInfoResult, ReadCombinedInfo)
HOCKEY_OPERATION(WritePlayerEvent, WriteClientPlayerEventRequest, WriteEventResponse, ReadWriteEvent)
HOCKEY_OPERATION(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult, ReadUpdateUserData)
HOCKEY_OPERATION(GetUserData, GetUserDataRequest, GetUserDataResult, ReadGetUserData)
HOCKEY_OPERATION(GetPlayerStatistics, GetPlayerStatisticsRequest, GetPlayerStatisticsResult, ReadStatistics)
HOCKEY_OPERATION(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest, EmptyResult, ReadEmpty)
HOCKEY_OPERATION(GetPlayerStatisticVersions, GetPlayerStatisticVersionsRequest, GetPlayerStatisticVersionsResult,
                 ReadStatisticVersions)
HOCKEY_OPERATION(GetLeaderboard, GetLeaderboardRequest, GetLeaderboardResult, ReadLeaderboard)
HOCKEY_OPERATION(GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest, GetLeaderboardResult, ReadLeaderboard)
HOCKEY_OPERATION(GetFriendLeaderboard, GetFriendLeaderboardRequest, GetLeaderboardResult, ReadLeaderboard)
HOCKEY_OPERATION(GetFriendsList, GetFriendsListRequest, GetFriendsListResult, ReadFriendsList)
HOCKEY_OPERATION(AddFriend, AddFriendRequest, AddFriendResult, ReadAddFriend)
HOCKEY_OPERATION(ValidateIOSReceipt, ValidateIOSReceiptRequest, ValidateReceiptResult, ReadValidateReceipt)
HOCKEY_OPERATION(ValidateGooglePlayPurchase, ValidateGooglePlayPurchaseRequest, ValidateReceiptResult, ReadValidateReceipt)
HOCKEY_OPERATION(GetPurchase, GetPurchaseRequest, GetPurchaseResult, ReadGetPurchase)
HOCKEY_OPERATION(StartPurchase, StartPurchaseRequest, StartPurchaseResult, ReadStartPurchase)
HOCKEY_OPERATION(PayForPurchase, PayForPurchaseRequest, PayForPurchaseResult, ReadPayForPurchase)
HOCKEY_OPERATION(ConfirmPurchase, ConfirmPurchaseRequest, ConfirmPurchaseResult, ReadConfirmPurchase)
HOCKEY_OPERATION(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult, ReadCatalogItems)
HOCKEY_OPERATION(GetStoreItems, GetStoreItemsRequest, GetStoreItemsResult, ReadStoreItems)
HOCKEY_OPERATION(GetTitleData, GetTitleDataRequest, GetTitleDataResult, ReadGetTitleData)
HOCKEY_OPERATION(GetTitleNews, GetTitleNewsRequest, GetTitleNewsResult, ReadNews)
HOCKEY_OPERATION(GetContentDownloadUrl, GetContentDownloadUrlRequest, GetContentDownloadUrlResult, ReadContentUrl)
HOCKEY_OPERATION(RegisterForIOSPushNotification, RegisterForIOSPushNotificationRequest, EmptyResult, ReadEmpty)
HOCKEY_OPERATION(ExecuteCloudScript, ExecuteCloudScriptRequest, ExecuteCloudScriptResult, ReadExecuteCloudScript)
HOCKEY_OPERATION(RunCloudScript, RunCloudScriptRequest, RunCloudScriptResult, ReadRunCloudScript)
HOCKEY_OPERATION(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult, ReadUserInventory)
HOCKEY_OPERATION(AddUserVirtualCurrency, AddUserVirtualCurrencyRequest, ModifyUserVirtualCurrencyResult, ReadModifyCurrency)
HOCKEY_OPERATION(GetCloudScriptUrl, GetCloudScriptUrlRequest, GetCloudScriptUrlResult, ReadCloudScriptUrl)
HOCKEY_OPERATION(GetPlayFabIDsFromGoogleIDs, GetPlayFabIDsFromGoogleIDsRequest, GetPlayFabIDsFromGoogleIDsResult,
                 ReadGoogleIds)
HOCKEY_OPERATION(GetPlayFabIDsFromGameCenterIDs, GetPlayFabIDsFromGameCenterIDsRequest,
                 GetPlayFabIDsFromGameCenterIDsResult, ReadGameCenterIds)

#undef HOCKEY_OPERATION

void BackendClient::UnlinkFacebookAccount(const UnlinkFacebookAccountRequest&, ResultCallback<EmptyResult> onSuccess,
                                          ErrorCallback onError) {
  // Written out because the request has nothing to send: an empty object goes out and no ToJson
  // overload is involved.
  Call<EmptyResult>("UnlinkFacebookAccount", json::object(), ReadEmpty, std::move(onSuccess), std::move(onError));
}

// ------------------------------------------------------------------------------ request bodies

namespace {
// Leaves an unset option out of the body, so the backend applies its own default. A set false is
// still sent: CreateAccount=false gives "CreateAccount":false, while an unset CreateAccount gives
// no member.
template <class T>
void SetIf(json& j, const char* member, const std::optional<T>& value) {
  if (value) j[member] = *value;
}
}  // namespace

// TitleId is written even when the request left it blank, since SignIn completes it afterwards.
json BackendClient::ToJson(const LoginWithCustomIDRequest& r) {
  json j{{"TitleId", r.TitleId}, {"CustomId", r.CustomId}};
  SetIf(j, "CreateAccount", r.CreateAccount);
  return j;
}

json BackendClient::ToJson(const LoginWithGoogleAccountRequest& r) {
  json j{{"TitleId", r.TitleId}, {"AccessToken", r.AccessToken}};
  SetIf(j, "CreateAccount", r.CreateAccount);
  return j;
}

// The signature fields are each optional and independent: whichever are set are sent, with no
// check that they form a complete set.
json BackendClient::ToJson(const LoginWithGameCenterRequest& r) {
  json j{{"TitleId", r.TitleId}, {"PlayerId", r.PlayerId}};
  SetIf(j, "CreateAccount", r.CreateAccount);
  SetIf(j, "PublicKeyUrl", r.PublicKeyUrl);
  SetIf(j, "Salt", r.Salt);
  SetIf(j, "Signature", r.Signature);
  SetIf(j, "Timestamp", r.Timestamp);
  return j;
}

json BackendClient::ToJson(const LoginWithFacebookRequest& r) {
  json j{{"TitleId", r.TitleId}, {"AccessToken", r.AccessToken}};
  SetIf(j, "CreateAccount", r.CreateAccount);
  return j;
}

json BackendClient::ToJson(const LoginWithPlayFabRequest& r) {
  return json{{"TitleId", r.TitleId}, {"Username", r.Username}, {"Password", r.Password}};
}

// The double braces matter: a list made of name and value pairs becomes a JSON object, whereas
// json{"AccessToken", x} would be an array of two elements.
json BackendClient::ToJson(const LinkGoogleAccountRequest& r) { return json{{"AccessToken", r.AccessToken}}; }

json BackendClient::ToJson(const LinkGameCenterAccountRequest& r) {
  json j{{"GameCenterId", r.GameCenterId}};
  SetIf(j, "PublicKeyUrl", r.PublicKeyUrl);
  SetIf(j, "Salt", r.Salt);
  SetIf(j, "Signature", r.Signature);
  SetIf(j, "Timestamp", r.Timestamp);
  return j;
}

json BackendClient::ToJson(const LinkFacebookAccountRequest& r) { return json{{"AccessToken", r.AccessToken}}; }

json BackendClient::ToJson(const GetPlayFabIDsFromFacebookIDsRequest& r) { return json{{"FacebookIDs", r.FacebookIDs}}; }

json BackendClient::ToJson(const UpdateUserTitleDisplayNameRequest& r) { return json{{"DisplayName", r.DisplayName}}; }

json BackendClient::ToJson(const GetPhotonAuthenticationTokenRequest& r) {
  return json{{"PhotonApplicationId", r.PhotonApplicationId}};
}

json BackendClient::ToJson(const GetUserCombinedInfoRequest& r) {
  // Starts as an object because a default json is null, and with no option set the body would be
  // sent as null instead of {}. The other overloads with only optional members do the same.
  json j = json::object();
  SetIf(j, "GetAccountInfo", r.GetAccountInfo);
  SetIf(j, "GetInventory", r.GetInventory);
  SetIf(j, "GetVirtualCurrency", r.GetVirtualCurrency);
  SetIf(j, "GetUserData", r.GetUserData);
  SetIf(j, "GetReadOnlyData", r.GetReadOnlyData);
  return j;
}

json BackendClient::ToJson(const WriteClientPlayerEventRequest& r) {
  // May start as null, since the first assignment by name turns it into an object and EventName is
  // written unconditionally.
  json j;
  j["EventName"] = r.EventName;
  j["Body"] = r.Body;
  if (r.Timestamp) j["Timestamp"] = *r.Timestamp;
  return j;
}

json BackendClient::ToJson(const UpdateUserDataRequest& r) {
  json j = json::object();
  // An empty map or list is left out, so a request can change data, remove keys or set the
  // permission without mentioning the rest.
  if (!r.Data.empty()) j["Data"] = r.Data;
  if (!r.KeysToRemove.empty()) j["KeysToRemove"] = r.KeysToRemove;
  if (r.Permission) j["Permission"] = PermissionName(*r.Permission);
  return j;
}

json BackendClient::ToJson(const GetUserDataRequest& r) {
  json j = json::object();
  // Unset keys leave the member out, but a list that is set and empty is sent as []. The two are
  // different requests, unlike in UpdateUserDataRequest, where empty means absent.
  if (r.Keys) j["Keys"] = *r.Keys;
  if (r.PlayFabId) j["PlayFabId"] = *r.PlayFabId;
  return j;
}

json BackendClient::ToJson(const GetPlayerStatisticsRequest& r) {
  json j = json::object();
  if (r.StatisticNames) j["StatisticNames"] = *r.StatisticNames;
  return j;
}

json BackendClient::ToJson(const UpdatePlayerStatisticsRequest& r) {
  // Made an array up front so that a request without statistics sends [] and not null.
  json list = json::array();
  for (const StatisticUpdate& u : r.Statistics) {
    json e{{"StatisticName", u.StatisticName}, {"Value", u.Value}};
    // The version is sent per statistic, and only where the caller gave one.
    SetIf(e, "Version", u.Version);
    list.push_back(std::move(e));
  }
  return json{{"Statistics", std::move(list)}};
}

json BackendClient::ToJson(const GetPlayerStatisticVersionsRequest& r) { return json{{"StatisticName", r.StatisticName}}; }

json BackendClient::ToJson(const GetLeaderboardRequest& r) {
  json j{{"StatisticName", r.StatisticName}, {"StartPosition", r.StartPosition}};
  if (r.MaxResultsCount) j["MaxResultsCount"] = *r.MaxResultsCount;
  return j;
}

json BackendClient::ToJson(const GetLeaderboardAroundPlayerRequest& r) {
  json j{{"StatisticName", r.StatisticName}};
  if (r.MaxResultsCount) j["MaxResultsCount"] = *r.MaxResultsCount;
  if (r.PlayFabId) j["PlayFabId"] = *r.PlayFabId;
  return j;
}

json BackendClient::ToJson(const GetFriendLeaderboardRequest& r) {
  json j{{"StatisticName", r.StatisticName}};
  if (r.MaxResultsCount) j["MaxResultsCount"] = *r.MaxResultsCount;
  return j;
}

json BackendClient::ToJson(const GetFriendsListRequest& r) {
  json j = json::object();
  if (r.IncludeFacebookFriends) j["IncludeFacebookFriends"] = *r.IncludeFacebookFriends;
  if (r.IncludeSteamFriends) j["IncludeSteamFriends"] = *r.IncludeSteamFriends;
  return j;
}

json BackendClient::ToJson(const AddFriendRequest& r) { return json{{"FriendPlayFabId", r.FriendPlayFabId}}; }

json BackendClient::ToJson(const ValidateIOSReceiptRequest& r) {
  return json{{"CurrencyCode", r.CurrencyCode}, {"PurchasePrice", r.PurchasePrice}, {"ReceiptData", r.ReceiptData}};
}

json BackendClient::ToJson(const ValidateGooglePlayPurchaseRequest& r) {
  return json{{"CurrencyCode", r.CurrencyCode},
              {"PurchasePrice", r.PurchasePrice},
              {"ReceiptJson", r.ReceiptJson},
              {"Signature", r.Signature}};
}

json BackendClient::ToJson(const GetPurchaseRequest& r) { return json{{"OrderId", r.OrderId}}; }
json BackendClient::ToJson(const StartPurchaseRequest& r) {
  // As with the statistics, an order without lines is sent with an empty array.
  json items = json::array();
  for (const ItemPurchaseRequest& item : r.Items) items.push_back(json{{"ItemId", item.ItemId}, {"Quantity", item.Quantity}});
  return json{{"CatalogVersion", r.CatalogVersion}, {"StoreId", r.StoreId}, {"Items", std::move(items)}};
}
json BackendClient::ToJson(const PayForPurchaseRequest& r) {
  return json{{"OrderId", r.OrderId}, {"ProviderName", r.ProviderName}, {"Currency", r.Currency}};
}
json BackendClient::ToJson(const ConfirmPurchaseRequest& r) { return json{{"OrderId", r.OrderId}}; }
json BackendClient::ToJson(const GetCatalogItemsRequest& r) { return json{{"CatalogVersion", r.CatalogVersion}}; }
json BackendClient::ToJson(const GetStoreItemsRequest& r) {
  return json{{"CatalogVersion", r.CatalogVersion}, {"StoreId", r.StoreId}};
}

json BackendClient::ToJson(const GetUserInventoryRequest&) { return json::object(); }

json BackendClient::ToJson(const AddUserVirtualCurrencyRequest& r) {
  return json{{"Amount", r.Amount}, {"VirtualCurrency", r.VirtualCurrency}};
}

json BackendClient::ToJson(const GetCloudScriptUrlRequest& r) {
  json j = json::object();
  SetIf(j, "Testing", r.Testing);
  return j;
}

json BackendClient::ToJson(const GetPlayFabIDsFromGoogleIDsRequest& r) { return json{{"GoogleIDs", r.GoogleIDs}}; }

json BackendClient::ToJson(const GetPlayFabIDsFromGameCenterIDsRequest& r) {
  return json{{"GameCenterIDs", r.GameCenterIDs}};
}

json BackendClient::ToJson(const GetTitleDataRequest& r) {
  json j = json::object();
  if (r.Keys) j["Keys"] = *r.Keys;
  return j;
}

json BackendClient::ToJson(const GetTitleNewsRequest& r) {
  json j = json::object();
  SetIf(j, "Count", r.Count);
  return j;
}

json BackendClient::ToJson(const GetContentDownloadUrlRequest& r) { return json{{"Key", r.Key}}; }

json BackendClient::ToJson(const RegisterForIOSPushNotificationRequest& r) {
  json j{{"DeviceToken", r.DeviceToken}};
  SetIf(j, "SendPushNotificationConfirmation", r.SendPushNotificationConfirmation);
  SetIf(j, "ConfirmationMessage", r.ConfirmationMessage);
  return j;
}

json BackendClient::ToJson(const ExecuteCloudScriptRequest& r) {
  json j;
  j["FunctionName"] = r.FunctionName;
  // Null stands for "no parameter" and is left out; other values, including an empty object, are
  // passed on as they are.
  if (!r.FunctionParameter.is_null()) j["FunctionParameter"] = r.FunctionParameter;
  if (r.RevisionSelection) j["RevisionSelection"] = RevisionName(*r.RevisionSelection);
  // Sent whenever it is set, without looking at RevisionSelection, so a caller who picks Specific
  // has to fill in both.
  if (r.SpecificRevision) j["SpecificRevision"] = *r.SpecificRevision;
  if (r.GeneratePlayStreamEvent) j["GeneratePlayStreamEvent"] = *r.GeneratePlayStreamEvent;
  return j;
}

json BackendClient::ToJson(const RunCloudScriptRequest& r) {
  json j{{"ActionId", r.ActionId}};
  if (!r.Params.is_null()) j["Params"] = r.Params;
  return j;
}

// ------------------------------------------------------------------------------ HTTP transport

HttpBackendClient::HttpBackendClient(std::string baseUrl, double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// Defined here, where http_client.h is included, because destroying a unique_ptr needs the full
// type of what it owns.
HttpBackendClient::~HttpBackendClient() = default;

// Sends one operation and reports through done, whatever the outcome: failures travel in the
// Reply, and ErrorOf turns them into errors.
void HttpBackendClient::Post(const std::string& operation, const json& body, bool authenticated, ReplyCallback done) {
  Device& device = Device::Current();
  if (baseUrl_.empty()) {
    // Answered on a later frame, like any request.
    device.mainThread().Post([done = std::move(done)] { done(Reply{0, nullptr, "no backend address is set"}); });
    return;
  }
  net::HttpRequest request;
  request.method = "POST";
  // The constructor has stripped trailing slashes from the base, so a base ending in "/v1//" and
  // GetTitleData give a URL ending in "/v1/Client/GetTitleData".
  request.url = baseUrl_ + "/Client/" + operation;
  // Strings in the body must be valid UTF-8, because dump throws on anything else.
  request.body = body.dump();
  request.contentType = "application/json";
  request.timeoutSeconds = timeoutSeconds_;
  // The ticket is read when the request is built, so a login that finishes later does not change
  // requests already under way. Logins are sent without this header.
  if (authenticated) request.headers.emplace_back("X-Authorization", sessionTicket());
  // Created with the first request and kept for later ones, so a client that sends nothing never
  // sets up HTTP.
  if (!http_) http_ = std::make_unique<net::HttpClient>(device.mainThreadShared(), 1);
  // Captures only done and not this, so the handler does not depend on the client's members.
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    Reply reply;
    reply.httpCode = response.status;
    if (!response.error.empty()) {
      reply.transportError = response.error;
    } else {
      // With exceptions turned off, bad JSON gives a discarded value instead of a throw. It is
      // replaced by null on the next line, so ErrorOf meets an ordinary value and reports that
      // there is no envelope.
      reply.body = json::parse(response.body, nullptr, false);
      if (reply.body.is_discarded()) reply.body = nullptr;
    }
    done(reply);
  });
}

// Fixes the text form in one place, so callers get the ISO form with milliseconds without naming
// it.
std::string FormatUtcTimestamp(int64_t utcMilliseconds) {
  return engine::FormatUtc(utcMilliseconds, engine::UtcForm::isoMilliseconds);
}

}  // namespace engine::services
