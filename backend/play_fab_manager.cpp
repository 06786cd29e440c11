/*
 * Signs the player in to PlayFab, loads the account into a User, and writes player data,
 * statistics and tickets back, keeping on the device much of what could not be sent. A sign-in
 * answer reaches OnLoginSuccess, which creates the user and calls GetCombinatedInfo;
 * OnCombinedInfo fills that user and may ask for statistics and inventory, and the last of those
 * answers runs CallUserBack. Load answers carry a generation number, so a late one from an earlier
 * load is dropped. Player data waits in a queue until SaveDataToPlayFab opens direct writing.
 * Statistic pushes run one at a time, since they read, add and write.
 */
#include "backend/play_fab_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <set>
#include <sstream>

#include "backend/help_shift_helper.h"
#include "backend/jek_social.h"
#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/play_fab_smart_sender.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "backend/backend_links.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/extensions.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/model/text.h"
#include "platform/engine/device.h"
#include "platform/engine/utc_time.h"
#include "platform/services/application_info.h"
#include "platform/services/local_configuration.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/secure_store.h"

namespace svc = engine::services;
using svc::BackendClient;
using svc::PlayFabError;
using svc::UserDataPermission;
using nlohmann::json;

const char* ToString(LoginMethodUsed method) {
  // There is no default case: a value outside the enum leaves the switch and comes out as "none"
  // too.
  switch (method) {
    case LoginMethodUsed::none: return "none";
    case LoginMethodUsed::GameCenter: return "GameCenter";
    case LoginMethodUsed::GooglePlay: return "GooglePlay";
    case LoginMethodUsed::Facebook: return "Facebook";
    case LoginMethodUsed::PlayFab: return "PlayFab";
    case LoginMethodUsed::Custom: return "Custom";
  }
  return "none";
}

namespace {

auto& Registry() { return MirellFramework::ApplicationController::Registry(); }
engine::Settings& Stored() { return engine::Device::Current().settings(); }

// The device's backend client; every response it handles is the request sender's answer.
BackendClient& Client() {
  // The listener is set the first time a client is met and left alone afterwards. It tells
  // PlayFabSmartSender that a response was handled, so requests should get their client through
  // this function rather than from BackendClient directly.
  BackendClient& client = BackendClient::Current();
  if (!client.HasResponseHandledListener()) client.SetResponseHandledListener([] { PlayFabSmartSender::SetDone(); });
  return client;
}

// The platform player's name (the social sign-in's Name).
std::string PlatformPlayerName() { return svc::PlatformGameServices::Current().PlayerName(); }

// A shortest decimal text of a number of seconds ("0.25").
std::string SecondsText(double seconds) {
  // The stream's default format gives up to six significant digits and no trailing zeros: 12.0
  // becomes "12", where std::to_string would give "12.000000".
  std::ostringstream out;
  out << seconds;
  return out.str();
}

// Whether a failure means the answer never came or the sign-in expired, rather than a refusal
// of the request's content.
bool LostConnection(const PlayFabError& error) { return error.HttpCode == 503 || error.HttpCode == 401; }

// 32-bit FNV-1a: a byte is XORed in before the multiplication, and the unsigned product wraps
// modulo 2^32. The bytes are read as unsigned char, because a negative char would be sign-extended
// and change the hash. OnLoginSuccess builds its random seed from the result.
uint32_t Fnv1a(const std::string& text) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// Needs all six numbers from the year to the seconds, otherwise there is no value. The fraction is
// optional and at most three of its digits are read as milliseconds, so ".1234567" adds 123 ms.
// Whatever follows, such as a zone mark, is not looked at; the time is taken as UTC.
std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text) {
  std::tm tm{};
  int millis = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec) != 6)
    return std::nullopt;
  if (auto dot = text.find('.'); dot != std::string::npos) std::sscanf(text.c_str() + dot + 1, "%3d", &millis);
  // tm counts years from 1900 and months from 0, so year 2024 becomes 124 and month 3 becomes 2.
  // timegm reads the fields as UTC; mktime would shift them by the device's time zone.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  std::time_t seconds = timegm(&tm);
  return std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(millis);
}

}  // namespace

// ------------------------------------------------------------------------------ PlayerDataQueue

void PlayerDataQueue::Set(const std::string& key, const std::string& value) {
  // A key stands in the queue once. Setting it again replaces the value but keeps its place: A=1,
  // B=2, A=3 leaves A=3, B=2. The number of pairs is therefore the number of keys, which the batch
  // sizes rely on.
  for (auto& pair : pairs_)
    if (pair.first == key) {
      pair.second = value;
      return;
    }
  pairs_.emplace_back(key, value);
}

// Hands out the oldest pairs and removes them. The count is first cut to what is there, since
// iterators past the end would be invalid; an empty queue gives an empty list.
std::vector<std::pair<std::string, std::string>> PlayerDataQueue::TakeFirst(size_t count) {
  count = std::min(count, pairs_.size());
  std::vector<std::pair<std::string, std::string>> taken(pairs_.begin(), pairs_.begin() + static_cast<long>(count));
  pairs_.erase(pairs_.begin(), pairs_.begin() + static_cast<long>(count));
  return taken;
}

// The pointer leads into the queue's own storage, so it must be used before the queue changes
// again. Null means the key is not queued.
const std::string* PlayerDataQueue::Find(const std::string& key) const {
  for (const auto& pair : pairs_)
    if (pair.first == key) return &pair.second;
  return nullptr;
}

// Tells whether the key was queued; the other pairs keep their order.
bool PlayerDataQueue::Remove(const std::string& key) {
  auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const auto& p) { return p.first == key; });
  if (it == pairs_.end()) return false;
  pairs_.erase(it);
  return true;
}

// ------------------------------------------------------------------------------ the manager

PlayFabManager& PlayFabManager::Instance() { return engine::Device::Current().Get<PlayFabManager>(); }

// Pairs left over from an earlier run are queued first, so they get lower sequence numbers than
// what this run writes and lose against a newer value of the same key. The three readers look the
// manager up when they run and hold no pointer to this object.
PlayFabManager::PlayFabManager() {
  LoadStoredQueue();
  acceptedTradesReader = [](const std::string& json, bool changeInventory) { Instance().SetAcceptedTrade(json, changeInventory); };
  acceptedTradesLogReader = [](const std::string& json) { Instance().SetAcceptedTradeLog(json); };
  tradesCountReader = [](const std::string& json) { PlayFabManagerTrading::Instance().SetTradesCount(json); };
}

// Both sides must agree: the client holds a sign-in and the request sender counts as logged in.
// SaveCurrency and GrantKeptTickets use this to choose between sending and keeping tickets.
bool PlayFabManager::IsConnected() const {
  return Client().IsClientLoggedIn() && PlayFabSmartSender::IsLogin();
}

// Must run before a Google or Game Center sign-in, as those take the title id from the client.
// Clearing loginAsked lets a new sign-in start even if an earlier one was not answered with a
// finished load.
void PlayFabManager::Setup() {
  engine::LogInfo("PlayFab UP");
  loginAsked = false;
  BackendClient& client = Client();
  client.SetTitleId(svc::LocalConfiguration::Current().playfabTitleId);
  engine::LogInfo("RequestTimeout:" + SecondsText(client.requestTimeoutSeconds()));
}

// Brings the sign-in state back to the start. With dataTobeSavedOK false, SaveData queues again
// until the next SaveDataToPlayFab, and with LoginMethod none, SignInAgain takes the custom id.
// The user object and the last platform token are left as they are.
void PlayFabManager::Reset() {
  ShowGameVersionWindow = false;
  loginAsked = false;
  newAccount = false;
  ShowWelcomeWindow = false;
  Inventory.clear();
  // The queue stays: its pairs go out at the next release.
  LeavingGamePenaltyCups.reset();
  dataTobeSavedOK = false;
  LoginMethod = LoginMethodUsed::none;
  AcceptedTradesBackup.clear();
}

void PlayFabManager::Disconnect() {
  Reset();
  Client().ForgetAllCredentials();
}

// Gives the id that stands for this player in a custom sign-in. A stored id wins over the device's
// identifier, so the account stays the same even if that identifier later changes. The device's
// identifier is stored when the store has no entry yet.
std::string PlayFabManager::SaveCustomID() {
  svc::SecureStore& store = svc::SecureStore::Current();
  const std::string bundle = svc::ApplicationInfo::Current().bundleIdentifier;
  try {
    svc::SecureStore::Entry entry = store.Read();
    if (!entry.key.empty()) return entry.value;
    std::string id = svc::DeviceUniqueIdentifier();
    store.Write(bundle, id);
    return id;
  } catch (const svc::SecureStoreError& failure) {
    // Reached when reading or the first write failed. The sign-in must not depend on the store, so
    // the device's identifier is used and one more write is tried.
    engine::LogInfo(std::string("CustomId Message:") + failure.what());
    std::string id = svc::DeviceUniqueIdentifier();
    try {
      store.Write(bundle, id);
    } catch (const svc::SecureStoreError&) {
      // The id is still sent; it is stored at a later sign-in.
    }
    return id;
  }
}

// One sign-in at a time: loginAsked stays set until CallUserBack, Setup or Reset clears it, and
// calls in between do nothing. With CreateAccount an unknown id gets a new account, which
// OnLoginSuccess recognises by NewlyCreated.
void PlayFabManager::Login(const std::string& titleId) {
  if (loginAsked) return;
  loginAsked = true;
  engine::LogInfo("Login Requested");
  svc::LoginWithCustomIDRequest request;
  request.TitleId = titleId;
  request.CreateAccount = true;
  request.CustomId = GameConfiguration::playfabUseCustomAccount() ? GameConfiguration::playfabCustomAccount() : SaveCustomID();
  Client().LoginWithCustomID(
      request, [](const svc::LoginResult& result) { Instance().OnLoginSuccess(LoginMethodUsed::Custom, result, std::nullopt); },
      [](const PlayFabError& error) {
        engine::LogInfo("Error de connection");
        Instance().SignInRequestFailed(error);
      });
}

void PlayFabManager::LoginWithGoogle(const std::string& token) {
  engine::LogInfo("LoginWithGoogle called");
  if (loginAsked) return;
  loginAsked = true;
  engine::LogInfo("LoginWithGoogle called LoginWithGoogle AccountRequest");
  // Kept for SignInAgain, which has no other source for the token when a request comes back with
  // HTTP 401. It is stored after the guard, so an ignored call does not replace the token of the
  // sign-in under way.
  lastPlatformToken_ = token;
  BackendClient& client = Client();
  svc::LoginWithGoogleAccountRequest request;
  request.AccessToken = token;
  request.CreateAccount = true;
  request.TitleId = client.titleId();
  client.LoginWithGoogleAccount(
      request,
      [](const svc::LoginResult& result) {
        std::string name = PlatformPlayerName();
        engine::LogInfo("Google Playfab Login done:" + name);
        Instance().OnLoginSuccess(LoginMethodUsed::GooglePlay, result, name);
      },
      [](const PlayFabError& error) {
        engine::LogInfo("Google Playfab Login Error:" + PlatformPlayerName());
        Instance().SignInRequestFailed(error);
      });
}

// Unlike LoginWithGoogle this neither tests nor sets loginAsked; a caller that needs the guard
// sets it first, as SignInAgain does. The player id is kept so that a fresh identity can be asked
// for later.
void PlayFabManager::LoginWithGameCenter(const std::string& playerId) {
  BackendClient& client = Client();
  svc::LoginWithGameCenterRequest request;
  request.CreateAccount = true;
  request.TitleId = client.titleId();
  request.PlayerId = playerId;
  lastPlatformToken_ = playerId;
  // The signed identity may be missing; the request then goes out with the player id alone. The
  // timestamp is sent as decimal text in the milliseconds the platform signed, since another value
  // would not match the signature.
  if (auto proof = svc::PlatformGameServices::Current().GameCenterIdentity(playerId)) {
    request.PublicKeyUrl = proof->publicKeyUrl;
    request.Salt = proof->salt;
    request.Signature = proof->signature;
    request.Timestamp = std::to_string(proof->timestampMs);
  }
  client.LoginWithGameCenter(
      request,
      [](const svc::LoginResult& result) {
        engine::LogInfo("GameCenter Playfab Login done");
        Instance().OnLoginSuccess(LoginMethodUsed::GameCenter, result, PlatformPlayerName());
        engine::LogInfo("GameCenter Playfab Login OnLoginSuccess");
      },
      [](const PlayFabError& error) { Instance().SignInRequestFailed(error); });
}

// Like the Game Center sign-in it leaves loginAsked alone and keeps its token for SignInAgain. No
// name is passed on, so a new account starts with an empty one.
void PlayFabManager::LoginWithFacebook(const std::string& accessToken) {
  lastPlatformToken_ = accessToken;
  svc::LoginWithFacebookRequest request;
  request.AccessToken = accessToken;
  Client().LoginWithFacebook(
      request,
      [](const svc::LoginResult& result) {
        Instance().OnLoginSuccess(LoginMethodUsed::Facebook, result, std::nullopt);
        engine::LogInfo("Facebook Login done");
      },
      [](const PlayFabError& error) { Instance().SignInRequestFailed(error); });
}

// The second argument is not used. A failure goes straight to the error handler, so unlike the
// other sign-ins this one publishes no SignInFailedEvent. User name and password are not kept
// after the call.
void PlayFabManager::Login(const std::string& titleId, const std::string&, const std::string& username,
                           const std::string& password) {
  svc::LoginWithPlayFabRequest request;
  request.TitleId = titleId;
  request.Username = username;
  request.Password = password;
  Client().LoginWithPlayFab(
      request, [](const svc::LoginResult& result) { Instance().OnLoginSuccess(LoginMethodUsed::PlayFab, result, std::nullopt); },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::SignInAgain() {
  // Several requests can fail with HTTP 401 at once. The first starts the sign-in and sets the
  // flag; the others return here.
  if (loginAsked) return;
  const std::string titleId = svc::LocalConfiguration::Current().playfabTitleId;
  // LoginWithGoogle and Login test and set loginAsked themselves, so it must still be false when
  // they are called, or they would return without a request. The Game Center and Facebook sign-ins
  // do not, so their branches set it. The remaining methods sign in with the custom id.
  switch (LoginMethod) {
    case LoginMethodUsed::GooglePlay:
      LoginWithGoogle(lastPlatformToken_);
      return;
    case LoginMethodUsed::GameCenter:
      // A new signed identity for the same player; the flag keeps further 401s from asking again.
      loginAsked = true;
      LoginWithGameCenter(lastPlatformToken_);
      return;
    case LoginMethodUsed::Facebook:
      loginAsked = true;
      LoginWithFacebook(lastPlatformToken_);
      return;
    default:
      Login(titleId);
      return;
  }
}

// Common end of the sign-in methods. It records how the player signed in, replaces the user with
// an empty one and starts the load that fills it. A name comes from Google and Game Center
// sign-ins and is used for a new account only.
void PlayFabManager::OnLoginSuccess(LoginMethodUsed method, const svc::LoginResult& result, std::optional<std::string> name) {
  engine::Device& device = engine::Device::Current();
  engine::LogInfo("OnLoginSuccess");
  WriteEvent("Login", "Login with version : " + svc::ApplicationInfo::Current().version + " with " + ToString(method), "");
  LoginMethod = method;
  PlayFabUserNameID = result.PlayFabId;

  // The time in units of 100 ns; its low 32 bits are added to the hash of the account id, wrapping
  // on overflow. The same account thus gets different seeds at different sign-ins. Those low bits
  // come round again after about 429 seconds, as 2^32 units of 100 ns.
  const uint64_t ticks = static_cast<uint64_t>(device.time().UtcNowMilliseconds()) * 10000u;
  const uint32_t seed = Fnv1a(PlayFabUserNameID) + static_cast<uint32_t>(ticks & 0xFFFFFFFFu);
  device.random().InitState(seed);
  engine::LogError("<color=blue>OnLoginSucces CheckPlayfabConnections:</color>" + std::to_string(seed));

  // After a Reset these two are only queued and go out with SaveDataToPlayFab. After a repeated
  // sign-in on HTTP 401 direct writing may still be open, and then they are written at once.
  SaveData("Online", svc::FormatUtcTimestamp(device.time().UtcNowMilliseconds()));
  SaveData("Device", device.facts().platform);
  SaveCustomID();

  // The old user goes, with the statistic changes still pending in it; those come back through
  // "StatsChange" in UpdateOfflineStats. The registry entry is removed first so that "OWNER" can
  // be registered for the new object below.
  _user = std::make_shared<User>(std::nullopt, "noname");
  Registry().Remove("OWNER");
  // Whether this sign-in created the account (a new sign-in on HTTP 401 comes without Reset).
  newAccount = false;
  if (result.NewlyCreated) {
    engine::LogInfo("(new account):" + name.value_or(""));
    newAccount = true;
    ShowWelcomeWindow = true;
  } else {
    engine::LogInfo("(existing account)");
    // An existing account takes its name from the backend in OnCombinedInfo, so the platform's
    // name must not reach CheckUser.
    name.reset();
  }
  Registry().Register(_user, "OWNER");
  UserDataManager::CheckUser(_user, name.value_or(""));
  if (newAccount) UserDataManager::SaveDisplayNameAndIcon(_user, nullptr);
  // The banner choice is read from the device's settings, with 0 when none was stored.
  _user->setBanner(static_cast<Banner>(Stored().GetInt("banner", 0)));
  // Started after the user exists and is registered, because the answer is written into _user.
  GetCombinatedInfo();
  MirellFramework::ApplicationController::Events().Post(std::make_shared<PlayFabConnectionEvent>(IsConnected()));
}

// The record that marks an existing link comes from the combined information, so this check means
// something only after a load. Before it, or for an unlinked account, the request is sent.
void PlayFabManager::LinkGooglePlayfab(const std::string& token) {
  if (userGoogleInfo) {
    engine::LogInfo("User google already linked");
    return;
  }
  svc::LinkGoogleAccountRequest request;
  request.AccessToken = token;
  Client().LinkGoogleAccount(
      request, [](const svc::EmptyResult&) { engine::LogInfo("LinkGooglePlayfab done"); }, PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::LinkGameCenterPlayfab(const std::string& playerId) {
  if (userGameCenter) {
    engine::LogInfo("User LinkGameCenterAccount already linked");
    return;
  }
  svc::LinkGameCenterAccountRequest request;
  request.GameCenterId = playerId;
  // As at the sign-in, the signed fields are filled only when the platform gives an identity.
  if (auto proof = svc::PlatformGameServices::Current().GameCenterIdentity(playerId)) {
    request.PublicKeyUrl = proof->publicKeyUrl;
    request.Salt = proof->salt;
    request.Signature = proof->signature;
    request.Timestamp = std::to_string(proof->timestampMs);
  }
  Client().LinkGameCenterAccount(
      request, [](const svc::EmptyResult&) { engine::LogInfo("LinkGameCenterAccount done"); },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::LinkFacebook(const std::string& accessToken) {
  if (userFacebookInfo) {
    // The FacebookId is read with an empty text as its default, so a record without that entry
    // still gives an event text.
    WriteEvent("Facebook", "Already linked to facebook:" + userFacebookInfo->value("FacebookId", std::string()), "");
    return;
  }
  svc::LinkFacebookAccountRequest request;
  request.AccessToken = accessToken;
  Client().LinkFacebookAccount(
      request, [](const svc::EmptyResult&) { Instance().WriteEvent("Facebook", "Link to facebook:{}", ""); },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::UnLinkFacebook() {
  Client().UnlinkFacebookAccount(
      svc::UnlinkFacebookAccountRequest{},
      [](const svc::EmptyResult&) {
        engine::LogInfo("unLink FaceBook:{}");
        // Forgetting the record lets LinkFacebook send a request again without waiting for the
        // next load.
        Instance().userFacebookInfo.reset();
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::GetPlayFabIdFromFacebook(const std::string& facebookId) {
  svc::GetPlayFabIDsFromFacebookIDsRequest request;
  request.FacebookIDs = {facebookId};
  Client().GetPlayFabIDsFromFacebookIDs(
      request,
      [](const svc::GetPlayFabIDsFromFacebookIDsResult& result) {
        engine::LogInfo("count:" + std::to_string(result.Data.size()));
        for (const auto& pair : result.Data) engine::LogInfo("result:" + pair.FacebookId + "   :  " + pair.PlayFabId);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::GetPlayFabIDsFromGoogleIDs(
    const std::vector<std::string>& ids,
    std::function<void(const std::vector<std::pair<std::string, std::string>>&)> callback) {
  // The callback gets pairs of Google id and PlayFab id, in the order of the answer. It receives
  // what the backend returned, not one pair per asked id, so match by the first member. On failure
  // only the error handler runs.
  engine::LogInfo("GetPlayFabIDsFromGoogleIDs:" + std::to_string(ids.size()));
  svc::GetPlayFabIDsFromGoogleIDsRequest request;
  request.GoogleIDs = ids;
  Client().GetPlayFabIDsFromGoogleIDs(
      request,
      [callback = std::move(callback)](const svc::GetPlayFabIDsFromGoogleIDsResult& result) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& p : result.Data) pairs.emplace_back(p.GoogleId, p.PlayFabId);
        if (callback) callback(pairs);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::GetPlayFabIDsFromGameCenterIDs(
    const std::vector<std::string>& ids,
    std::function<void(const std::vector<std::pair<std::string, std::string>>&)> callback) {
  // Same contract as the Google lookup above, with the Game Center id as the first member of a
  // pair.
  engine::LogInfo("GetPlayFabIDsFromGameCenterIDs" + std::to_string(ids.size()));
  svc::GetPlayFabIDsFromGameCenterIDsRequest request;
  request.GameCenterIDs = ids;
  Client().GetPlayFabIDsFromGameCenterIDs(
      request,
      [callback = std::move(callback)](const svc::GetPlayFabIDsFromGameCenterIDsResult& result) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& p : result.Data) pairs.emplace_back(p.GameCenterId, p.PlayFabId);
        if (callback) callback(pairs);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::UpdateDisplayName(const std::string& name, std::function<void()> callback) {
  BackendClient& client = Client();
  // Without a sign-in nothing is sent and the callback is not called, so a caller must not wait
  // for it.
  if (!client.IsClientLoggedIn()) return;
  svc::UpdateUserTitleDisplayNameRequest request;
  request.DisplayName = name;
  client.UpdateUserTitleDisplayName(
      request,
      [callback = std::move(callback)](const svc::UpdateUserTitleDisplayNameResult&) {
        if (callback) callback();
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::LoginPhoton() {
  BackendClient& client = Client();
  if (!client.IsClientLoggedIn()) return;
  svc::GetPhotonAuthenticationTokenRequest request;
  // Blanks around the configured id are cut off, as they would make it a different id for the
  // backend.
  request.PhotonApplicationId = TrimText(svc::LocalConfiguration::Current().photonAppId);
  client.GetPhotonAuthenticationToken(
      request, [](const svc::GetPhotonAuthenticationTokenResult& result) { Instance().OnPhotonAuthenticationSuccess(result); },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::OnPhotonAuthenticationSuccess(const svc::GetPhotonAuthenticationTokenResult& result) {
  BackendLinks& links = BackendLinks::Current();
  // The connection itself is made by whoever set this link; without one the token is dropped. The
  // account id is the one OnLoginSuccess stored, so a sign-in must have come first.
  if (links.connectToMaster) links.connectToMaster(PlayFabUserNameID, result.PhotonCustomAuthenticationToken);
}

void PlayFabManager::SetAuth(const std::string& text) { Client().SetSessionTicket(text); }

std::string PlayFabManager::GetAuth() const { return Client().SessionTicket(); }

// ------------------------------------------------------------------------------ the load

namespace {

std::optional<std::vector<uint32_t>> IdList(const std::string& key, const std::string& text) {
  // With exceptions turned off, broken JSON gives a discarded value, which is no array either, so
  // both cases end in "no value". That differs from an empty list: callers leave their data alone
  // when there is no value. Unfit elements are dropped one by one: [5, -1, "7", 4294967296] gives
  // {5}.
  json list = json::parse(text, nullptr, false);
  if (!list.is_array()) {
    engine::LogError("Player data " + key + " is no JSON list; it is skipped");
    return std::nullopt;
  }
  std::vector<uint32_t> ids;
  for (const json& v : list)
    if (v.is_number_unsigned() && v.get<uint64_t>() <= 0xFFFFFFFFull) ids.push_back(v.get<uint32_t>());
  return ids;
}

std::optional<std::vector<int>> IntList(const std::string& key, const std::string& text) {
  // As IdList, but negative numbers are accepted. Fractions and texts are dropped: [3, -2, 1.5]
  // gives {3, -2}.
  json list = json::parse(text, nullptr, false);
  if (!list.is_array()) {
    engine::LogError("Player data " + key + " is no JSON list; it is skipped");
    return std::nullopt;
  }
  std::vector<int> values;
  for (const json& v : list)
    if (v.is_number_integer()) values.push_back(v.get<int>());
  return values;
}

// rfind with start 0 compares at the beginning of the key only and does not search the rest of it.
bool StartsWith(const std::string& key, const char* prefix) { return key.rfind(prefix, 0) == 0; }

// A decimal text of a 32-bit integer (unsigned when asked).
std::optional<int64_t> ReadInteger(const std::string& text, bool isUnsigned) {
  // Accepts plain digits, with a leading sign only in the signed case; blanks, letters and an
  // empty text give no value. So "-30" reads as -30 when signed and gives nothing when unsigned.
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  bool negative = false;
  if (!isUnsigned && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  // A sign without digits is refused, and more than ten digits too. Ten digits cannot overflow the
  // 64-bit sum, so the 32-bit range can be tested afterwards: "2147483648" passes as unsigned and
  // fails as signed.
  if (i == text.size() || text.size() - i > 10) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (isUnsigned ? value > 0xFFFFFFFFll : (value > INT32_MAX || value < INT32_MIN)) return std::nullopt;
  return value;
}

}  // namespace

void PlayFabManager::GetCombinatedInfo() {
  svc::GetUserCombinedInfoRequest request;
  request.GetVirtualCurrency = true;
  request.GetAccountInfo = true;
  // A new load starts: the inventory has not been read again, no partial answer is awaited, and
  // the raised generation makes answers of an earlier load recognisable. The number is captured by
  // value, because loadGeneration_ may have moved on when the answer comes.
  LoadedInventory = false;
  const uint64_t load = ++loadGeneration_;
  pendingLoadAnswers_ = 0;
  Client().GetUserCombinedInfo(
      request, [load](const svc::GetUserCombinedInfoResult& loaded) { Instance().OnCombinedInfo(load, loaded); },
      [](const PlayFabError& error) { Instance().SignInRequestFailed(error); });
}

// Fills the user from the combined answer in numbered steps, then asks for what is still missing.
// The answer is copied first, because the pairs kept on this device are laid over its data before
// any of it is read.
void PlayFabManager::OnCombinedInfo(uint64_t load, const svc::GetUserCombinedInfoResult& loaded) {
  if (load != loadGeneration_) return;
  svc::GetUserCombinedInfoResult result = loaded;
  // Pairs written on this device and not yet on the backend are newer than what it holds.
  LayKeptPairsOver(result.Data);
  UserPtr user = _user;
  if (!user) return;
  engine::Device& device = engine::Device::Current();
  BackendLinks& links = BackendLinks::Current();
  const svc::UserTitleInfo title = result.AccountInfo ? result.AccountInfo->TitleInfo : svc::UserTitleInfo{};
  // 1-3: the name and icon, the sign-in time.
  if (!newAccount) user->ConvertToDisplayName(title.DisplayName, "noname");
  const float running = static_cast<float>(device.time().realtimeSinceStartup());
  engine::LogError("create date " + title.LastLogin.value_or("") + " " + SecondsText(running));
  user->isOwner = true;
  Inventory = result.Inventory;
  // LoginDate and realtimeSinceLogin belong together: GetServerTime adds the running time since
  // this point to the date. If the text cannot be read, LoginDate is left without a value and the
  // device's clock is used instead.
  if (title.LastLogin) LoginDate = ParseUtc(*title.LastLogin);
  realtimeSinceLogin = running;
  // 4: the collection.
  user->ownedFigures.clear();
  user->logos.clear();
  user->banners.clear();
  for (const svc::ItemInstance& item : result.Inventory) AddItemToUser(*user, item.ItemId, true);
  // 5: too few figures: the inventory is read again.
  engine::LogInfo("<color=green>Instance._user.ownedFigures.Count:</color>" + std::to_string(user->ownedFigures.size()));
  if (user->ownedFigures.size() <= 5) {
    WriteEvent("FigureBelow6", std::string("login with newaccount?:") + (newAccount ? "True" : "False"), "");
    // Marks that the end of the load now depends on the inventory answer; a new account would
    // otherwise finish at the bottom of this method. LoadInventory counts the answer down through
    // LoadAnswerArrived.
    LoadedInventory = true;
    ++pendingLoadAnswers_;
    Client().GetUserInventory(
        svc::GetUserInventoryRequest{},
        [load](const svc::GetUserInventoryResult& inventory) {
          PlayFabManager& manager = Instance();
          // A newer load has begun meanwhile. Its own answers are counted in pendingLoadAnswers_,
          // so this one must neither change the user nor be counted.
          if (load != manager.loadGeneration_) return;
          manager.LoadInventory(inventory.Inventory);
        },
        [](const PlayFabError& error) { Instance().SignInRequestFailed(error); });
  }
  // 6: the keys read first.
  if (auto it = result.Data.find("tutorialFlag"); it != result.Data.end()) {
    // An unreadable value leaves the user's flags as they were instead of clearing them.
    if (auto flags = ReadInteger(it->second.Value, false)) user->SetTutorials(static_cast<Tutorials>(*flags));
    else engine::LogError("tutorialFlag is not a number; the flags stay");
  }
  if (auto it = result.Data.find("shoprotatorLogos"); it != result.Data.end() && links.setRotatorJson)
    links.setRotatorJson(it->second.Value);
  // 7: tickets, and those kept after a refused grant given again.
  if (auto tc = result.VirtualCurrency.find("tc"); tc != result.VirtualCurrency.end()) {
    // The backend's amount is set first, because GrantKeptTickets adds to what the user has: 40
    // from the backend and 15 kept show as 55. In the other order the 15 would be overwritten.
    user->SetTickets(tc->second);
    if (Stored().HasKey("tc"))
      GrantKeptTickets([load](bool granted) {
        // A pending leaving penalty is dropped only when the kept tickets reached the backend.
        if (granted && load == Instance().loadGeneration_) Instance().isTcGivenLastTime = true;
      });
  } else {
    engine::LogInfo("tickets not found");
  }
  // 8: every key, in the order of the result.
  for (const auto& [key, record] : result.Data) VisitPlayerData(key, record.Value);
  // 9.
  if (links.loadUserChallengeDataDone) links.loadUserChallengeDataDone();
  // 10: the links; their records are not logged (they can hold an e-mail address).
  if (result.AccountInfo) {
    // These three records decide whether the Link methods send a request. They are replaced as a
    // group, so nothing remains from an account that was loaded before.
    userGoogleInfo = result.AccountInfo->GoogleInfo;
    userGameCenter = result.AccountInfo->GameCenterInfo;
    userFacebookInfo = result.AccountInfo->FacebookInfo;
  } else {
    userGoogleInfo.reset();
    userGameCenter.reset();
    userFacebookInfo.reset();
  }
  engine::LogInfo(std::string("Combined info GoogleInfo:") + (userGoogleInfo ? "linked" : "none"));
  engine::LogInfo(std::string("Combined info GameCenterInfo:") + (userGameCenter ? "linked" : "none"));
  engine::LogInfo(std::string("Combined info userFacebookInfo:") + (userFacebookInfo ? "linked" : "none"));
  // 11: the statistics of an existing account; the load ends once every answer is in.
  if (!newAccount) {
    // The count goes up before the request. With the inventory being read as well it stands at 2,
    // and CallUserBack waits for both answers, whichever comes first. A new account skips the
    // statistics and ends here unless its inventory is still awaited.
    ++pendingLoadAnswers_;
    GetPlayerStats();
  } else if (!LoadedInventory) {
    CallUserBack();
  }
}

// Passes one stored key to where it belongs. Keys tested by prefix may come in several parts, and
// the trading lists append each part. Handlers in BackendLinks are optional and skipped when not
// set. It expects _user to exist, which OnCombinedInfo has checked.
void PlayFabManager::VisitPlayerData(const std::string& key, const std::string& value) {
  BackendLinks& links = BackendLinks::Current();
  User& user = *_user;
  if (StartsWith(key, "TradingOffers"))
    if (auto ids = IdList(key, value)) user.TradingOffers.insert(user.TradingOffers.end(), ids->begin(), ids->end());
  if (StartsWith(key, "TradingWishes"))
    if (auto ids = IdList(key, value)) user.TradingWishes.insert(user.TradingWishes.end(), ids->begin(), ids->end());
  // Compared in full, because "AcceptedTrades" is also the beginning of "AcceptedTradesLog"; a
  // prefix test would give the log to the wrong reader. The same holds for "CustomPlayers" and
  // "CustomPlayersAI" below.
  if (key == "AcceptedTrades" && acceptedTradesReader) acceptedTradesReader(value, false);
  if (key == "AcceptedTradesLog" && acceptedTradesLogReader) acceptedTradesLogReader(value);
  if (key == "TradesCount" && tradesCountReader) tradesCountReader(value);
  if (StartsWith(key, "OwnedLifeTime") && links.setOwnedLifeTime)
    if (auto ids = IdList(key, value)) links.setOwnedLifeTime(*ids);
  if (Stored().HasKey("NeededUpdateAchievement") && links.saveOnNetwork) links.saveOnNetwork();
  if (StartsWith(key, "Achievement") && links.updateAchievement) links.updateAchievement(key, value);
  if (StartsWith(key, "EditionToHide")) GameConfiguration::SetEditionToHideUser(value);
  if (key == "CustomPlayers")
    if (auto list = IntList(key, value)) Players = *list;
  if (key == "CustomPlayersAI")
    if (auto list = IntList(key, value)) PlayersAI = *list;
  if (StartsWith(key, "GameInProgress")) {
    // The key says that a match was begun, and its value is the number of cups to take for leaving
    // it. The charge is made later, in UserInfoFinalizing. A stored "EndGameDone" shows that the
    // match did end: the penalty stays 0 and the mark is used up.
    LeavingGamePenaltyCups = 0;
    engine::Settings& settings = Stored();
    if (settings.HasKey("EndGameDone")) {
      settings.DeleteKey("EndGameDone");
      settings.Save();
    } else {
      // An empty text counts as 0. A text that is no number falls back to the configured penalty,
      // or to 30 without a configuration, so "abc" costs 30 cups there while "12" costs 12.
      auto penalty = value.empty() ? std::optional<int64_t>(0) : ReadInteger(value, false);
      if (penalty) {
        LeavingGamePenaltyCups = static_cast<int>(*penalty);
      } else {
        auto& configured = links.leavingGamePenaltyCups;
        LeavingGamePenaltyCups = configured ? configured() : 30;
      }
      engine::LogInfo("LeavingGamePenaltyCups:" + std::to_string(*LeavingGamePenaltyCups));
    }
    // The key is removed once it has been read, so the next sign-in does not find the same match
    // again.
    DeleteData("GameInProgress");
  }
  if (StartsWith(key, "LastRanking"))
    if (auto rank = ReadInteger(value, false)) user.LastRank = static_cast<int>(*rank);
  if (StartsWith(key, "RedeemCodeUsed")) {
    // The list is replaced, not extended. On broken JSON the codes the user already has are kept.
    json list = json::parse(value, nullptr, false);
    if (list.is_array()) {
      user.RedeemCodeUsed.clear();
      for (const json& v : list)
        if (v.is_string()) user.RedeemCodeUsed.push_back(v.get<std::string>());
    } else {
      engine::LogError("Player data " + key + " is no JSON list; it is skipped");
    }
  }
  if (StartsWith(key, "UserChallengeData") && links.loadUserChallengeData) links.loadUserChallengeData(value);
  if (StartsWith(key, "LeaderBoardRewards"))
    if (auto version = ReadInteger(value, true)) user.TotalCupsVersion = static_cast<uint32_t>(*version);
  if (StartsWith(key, "ChallengeConfig") && links.setChallengeConfig) links.setChallengeConfig(value);
  if (StartsWith(key, "SingleBuyPacks") && links.setSingleBuyPacks)
    if (auto list = IntList(key, value)) links.setSingleBuyPacks(*list);
  if (StartsWith(key, "Reviewed"))
    if (auto n = ReadInteger(value, true); n && *n != 0) reviewed = true;
}

void PlayFabManager::GetPlayerStats() {
  // Takes the generation of the load that asks, so its answer is dropped if another sign-in has
  // begun by then.
  const uint64_t load = loadGeneration_;
  Client().GetPlayerStatistics(
      svc::GetPlayerStatisticsRequest{},
      [load](const svc::GetPlayerStatisticsResult& result) {
        PlayFabManager& manager = Instance();
        UserPtr user = manager._user;
        if (!user || load != manager.loadGeneration_) return;
        Registry().Register(user, "OWNER");
        std::map<std::string, int> values;
        std::map<std::string, uint32_t> versions;
        for (const auto& s : result.Statistics) {
          // The first value of a name is kept together with its version; mixing values and
          // versions of two entries would upset the version comparison in RunPush.
          if (values.count(s.StatisticName)) {
            engine::LogError("GetPlayerStatistics: " + s.StatisticName + " came twice; the first is kept");
            continue;
          }
          values[s.StatisticName] = s.Value;
          versions[s.StatisticName] = s.Version;
        }
        // The user's statistics must be set before UpdateOfflineStats, which adds the changes kept
        // on the device to them. The answer is counted last, so CallUserBack does not run before
        // both steps.
        UserDataManager::SetStats(user, values, versions);
        manager.UpdateOfflineStats();
        manager.LoadAnswerArrived();
      },
      [](const PlayFabError& error) { Instance().SignInRequestFailed(error); });
}

// Counts one awaited answer down and ends the load when none is left. From 2 the first answer
// gives 1 and returns, the second gives 0 and goes on. With nothing awaited the load ends at once.
void PlayFabManager::LoadAnswerArrived() {
  if (pendingLoadAnswers_ > 0 && --pendingLoadAnswers_ > 0) return;
  CallUserBack();
}

void PlayFabManager::SignInRequestFailed(const PlayFabError& error) {
  // Published before the handler, so the sign-in scene shows its retry whatever the status.
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<SignInFailedEvent>(error));
  PlayFabErrorHandler::HandlePlayFabError(error);
}

void PlayFabManager::SetCloud() {
  svc::GetCloudScriptUrlRequest request;
  request.Testing = false;
  Client().GetCloudScriptUrl(
      request, [](const svc::GetCloudScriptUrlResult&) { engine::LogInfo("URL is set"); },
      PlayFabErrorHandler::HandlePlayFabError);
}

// Ends a load. Clearing loginAsked allows the next sign-in, also one asked for by a later HTTP
// 401. The platform account is then linked, waiting push data is sent, and OnLogin comes last,
// when the rest has been started.
void PlayFabManager::CallUserBack() {
  ++callUserBackCount;
  SetCloud();
  loginAsked = false;
  JekSocial* social = JekSocial::Instance();
  // The social object may not exist; its login type then counts as None, and neither branch below
  // uses the pointer.
  const LoginType type = social ? social->LoginTypeUsed : LoginType::None;
  if (type == LoginType::GameCenter) {
    engine::LogInfo("LinkGameCenterAccountToPlayFab??????:");
    social->LinkGameCenterAccountToPlayFab();
    if (auto& load = BackendLinks::Current().loadAchievements) load();
  } else if (type == LoginType::GooglePlay) {
    social->LinkGoogleAccountToPlayFab();
    if (auto& load = BackendLinks::Current().loadAchievements) load();
  }
  // Sends a push registration that was put aside because it came before the sign-in.
  if (IsIosPlatform()) IOSPushRegistrationUpdate();
  HelpShiftHelper::Instance().UpdateHelpshiftInfo();
  if (OnLogin) OnLogin(_user);
}

// Turns the loaded data into what the player sees and charges a match that was left. It expects a
// finished load, since it uses the trading offers, the custom list, the penalty and the
// statistics. Without a user it does nothing.
void PlayFabManager::UserInfoFinalizing() {
  UserPtr user = _user;
  if (!user) return;
  // An offered figure is taken out of the collection, one copy per offer: with figures 7, 7, 9 and
  // one offer of 7, the player keeps 7 and 9. An offer without a matching figure is only logged.
  for (uint32_t id : user->TradingOffers) {
    auto it = std::find_if(user->ownedFigures.begin(), user->ownedFigures.end(),
                           [id](const FigurePtr& f) { return f && f->id == id; });
    const bool removed = it != user->ownedFigures.end();
    if (removed) user->ownedFigures.erase(it);
    engine::LogError("TradingOffers  Remove:" + std::to_string(id) + " : " + (removed ? "True" : "False"));
  }
  // A custom list replaces the whole collection, including the result of the step above; ids
  // unknown to the catalogue are left out. An empty list means that the player has none.
  if (!Players.empty()) {
    user->ownedFigures.clear();
    for (int id : Players)
      if (FigurePtr f = GameConfiguration::figuresInfos().Find(static_cast<uint32_t>(id))) user->ownedFigures.push_back(f);
      else engine::LogError("CustomPlayers: figure " + std::to_string(id) + " is not in the catalogue");
  }
  GameConfiguration::HideEditionToUser();
  engine::LogInfo("CallUserBack:");
  if (LeavingGamePenaltyCups && *LeavingGamePenaltyCups > 0) {
    // isTcGivenLastTime was set when the tickets kept on the device reached the backend during
    // this load; the penalty is then dropped without a charge.
    if (!isTcGivenLastTime) {
      const int penalty = *LeavingGamePenaltyCups;
      engine::LogInfo("LeavingGamePenaltyCups" + std::to_string(user->cups()));
      engine::LogInfo("LeavingGamePenaltyCups penality" + std::to_string(penalty));
      // With 100 cups and a penalty of 30 the player goes on with 70, loses the winning streak and
      // has one more game counted. The push below sends these changes to the backend.
      user->setCups(user->cups() - penalty);
      user->UserStatistics.SetUserStat(UserStatType::ConsecutiveWin, 0);
      user->UserStatistics.Set(UserStatType::TotalGamesPlayed, user->UserStatistics.Get(UserStatType::TotalGamesPlayed) + 1);
      PushStatsWithUpdate(user, {}, nullptr);
      engine::LogInfo("LeavingGamePenaltyCups after" + std::to_string(user->cups()));
    }
  }
  // Cleared whether charged or not, so a second call cannot take the cups again.
  LeavingGamePenaltyCups.reset();
  isTcGivenLastTime = false;
  engine::LogError("PlayfabManager CallUserBack Subcribe user " + user->displayName() + " with " +
                   std::to_string(user->cups()) + " cups");
  // The entry is renewed so that "OWNER" surely names the user that was just completed.
  Registry().Remove("OWNER");
  user->isOwner = true;
  Registry().Register(user, "OWNER");
  engine::LogInfo("<color=red>GetLeaderBoardAroundPlayer</color>");
  GetLeaderBoardAroundPlayer(
      LeaderboardType::YOU, UserStatType::TotalCups,
      [](LeaderboardType type, const std::vector<svc::PlayerLeaderboardEntry>& entries) { Instance().Callback(type, entries); },
      1);
}

// ------------------------------------------------------------------------------ inventory

bool PlayFabManager::AddItemToUser(User& user, const std::string& itemId, bool logMissingFigure) {
  // Sorts an item by its number: 10000 to 10999 are logos and 11000 to 19999 are banners, stored
  // without their offset, so 10005 is logo 5 and 11003 is banner 3. Other numbers are looked up as
  // figures. The result is false only for an id that is no number; an unknown figure still gives
  // true.
  auto n = MirellFramework::ParseDecimalId(itemId);
  if (!n) return false;
  if (*n >= 10000 && *n <= 10999) {
    user.logos.push_back(static_cast<Logo>(*n - 10000));
  } else if (*n >= 11000 && *n <= 19999) {
    user.banners.push_back(static_cast<Banner>(*n - 11000));
  } else if (FigurePtr figure = GameConfiguration::figuresInfos().Find(*n)) {
    user.ownedFigures.push_back(figure);
  } else if (logMissingFigure) {
    engine::LogError("<color=green>item not found " + std::to_string(*n) + ":</color>");
  }
  return true;
}

void PlayFabManager::GetUserInventory(std::function<void(const std::vector<svc::ItemInstance>&)> callback) {
  Client().GetUserInventory(
      svc::GetUserInventoryRequest{},
      [callback = std::move(callback)](const svc::GetUserInventoryResult& result) {
        // The callback gets a reference into the answer; it must copy what it wants to keep. On
        // failure it is not called.
        if (callback) callback(result.Inventory);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

// Replaces the inventory and rebuilds the user's three lists from it; nothing is merged with the
// earlier content. An item whose id is no number is skipped and the rest is still read.
void PlayFabManager::LoadInventory(const std::vector<svc::ItemInstance>& items) {
  engine::LogError("<color=red>LoadInventory</color>");
  Inventory = items;
  if (_user) {
    User& user = *_user;
    user.ownedFigures.clear();
    user.logos.clear();
    user.banners.clear();
    for (const svc::ItemInstance& item : items) {
      auto n = MirellFramework::ParseDecimalId(item.ItemId);
      if (!n) {
        engine::LogError("Item can not be parse " + item.ItemId);
        continue;
      }
      if (FigurePtr figure = GameConfiguration::figuresInfos().Find(*n)) user.ownedFigures.push_back(figure);
      else engine::LogError("Item not found" + std::to_string(*n));
      if (*n >= 10000 && *n <= 10999) user.logos.push_back(static_cast<Logo>(*n - 10000));
      else if (*n >= 11000 && *n <= 19999) user.banners.push_back(static_cast<Banner>(*n - 11000));
    }
  }
  // Counted even without a user, because the load waits for this answer.
  LoadAnswerArrived();
}

// Compares before it calls granted, so the new items are already in the inventory and handed on
// when the caller continues.
void PlayFabManager::CheckInventory(const std::string& id, std::function<void()> granted) {
  engine::LogInfo("ValidateIOSReceipt GetUserInventory(compareInventory):" + id);
  GetUserInventory([granted = std::move(granted)](const std::vector<svc::ItemInstance>& items) {
    Instance().CompareInventory(items);
    if (granted) granted();
  });
}

// Compares the instance id, not the item id, so a second copy of an item the player already owns
// counts as new.
bool PlayFabManager::isAlreadyInventory(const svc::ItemInstance& item) const {
  return std::any_of(Inventory.begin(), Inventory.end(),
                     [&](const svc::ItemInstance& known) { return known.ItemInstanceId == item.ItemInstanceId; });
}

// Only adds: an item missing from the given list stays in Inventory. When nothing is new the grant
// handler is not called.
void PlayFabManager::CompareInventory(const std::vector<svc::ItemInstance>& items) {
  std::vector<svc::ItemInstance> toAdd;
  for (const svc::ItemInstance& item : items)
    if (!isAlreadyInventory(item)) {
      engine::LogInfo("isAlreadyInventory:" + item.ItemInstanceId);
      toAdd.push_back(item);
    }
  if (toAdd.empty()) {
    engine::LogInfo("isAlreadyInventory no ItemToAdd:");
    return;
  }
  engine::LogInfo("isAlreadyInventory ItemToAdd:" + std::to_string(toAdd.size()));
  // The inventory is extended before the handler runs, so another comparison with the same list
  // finds nothing to grant a second time.
  Inventory.insert(Inventory.end(), toAdd.begin(), toAdd.end());
  if (auto& grant = BackendLinks::Current().addItemsLocally) grant(toAdd);
}

void PlayFabManager::KeepTickets(int amount) {
  engine::Settings& settings = Stored();
  // Adds to what is already kept, because several grants can fail before the next sign-in: 30 kept
  // and 20 more make 50. It is saved at once so that the amount outlives the app.
  const int kept = settings.HasKey("tc") ? settings.GetInt("tc", 0) : 0;
  settings.SetInt("tc", kept + amount);
  settings.Save();
}

void PlayFabManager::SaveCurrency(int amount, const std::string& currency, std::function<void(bool)> callback) {
  if (!IsConnected()) {
    // Kept for the next sign-in, which grants it.
    if (currency == "tc") KeepTickets(amount);
    if (callback) callback(false);
    return;
  }
  // The tickets of a refused grant are kept inside AddCurrencyOnBackend, so they must not be kept
  // here again.
  AddCurrencyOnBackend(amount, currency, [callback](bool granted) {
    if (granted && callback) callback(true);
  });
}

void PlayFabManager::AddCurrencyOnBackend(int amount, const std::string& currency, std::function<void(bool)> outcome) {
  svc::AddUserVirtualCurrencyRequest request;
  request.Amount = amount;
  request.VirtualCurrency = currency;
  Client().AddUserVirtualCurrency(
      request,
      [outcome](const svc::ModifyUserVirtualCurrencyResult&) {
        if (outcome) outcome(true);
      },
      [amount, currency, outcome](const PlayFabError& error) {
        // Kept before the error handler runs: on HTTP 401 that starts a new sign-in, whose load
        // grants the stored amount. Other currencies are not kept.
        if (currency == "tc") KeepTickets(amount);
        PlayFabErrorHandler::HandlePlayFabError(error);
        if (outcome) outcome(false);
      });
}

// Sends the stored tickets in portions of at most kMaxTicketsPerGrant and calls done once, with
// true only if the backend took every portion. With no stored amount it returns without calling
// done; with an amount below 1 it reports false.
void PlayFabManager::GrantKeptTickets(std::function<void(bool)> done) {
  engine::Settings& settings = Stored();
  if (!settings.HasKey("tc")) return;
  int kept = settings.GetInt("tc", 0);
  // The key goes before the first portion is sent. A refused portion writes it again through
  // KeepTickets, and deleting it afterwards would lose those tickets.
  settings.DeleteKey("tc");
  settings.Save();
  if (kept < 1) {
    if (done) done(false);
    return;
  }
  // Shared by the callbacks of the portions, which may be answered long after this method has
  // returned.
  struct Grants {
    int left = 0;
    bool all = true;
    std::function<void(bool)> done;
  };
  auto grants = std::make_shared<Grants>();
  grants->done = std::move(done);
  // Rounded up and set in full before the loop, since a portion that cannot be sent reports back
  // at once and would otherwise bring the count to 0 too early. With a limit of 100, 250 tickets
  // give (250 + 99) / 100 = 3 portions: 100, 100 and 50.
  grants->left = (kept + kMaxTicketsPerGrant - 1) / kMaxTicketsPerGrant;
  const std::string information = "tc given again at sign-in";
  while (kept > 0) {
    const int amount = std::min(kept, kMaxTicketsPerGrant);
    kept -= amount;
    // As UserDataManager::AddCurrency, with the outcome of a refusal too.
    WriteEvent("AddCurrency", "ticketsAmount : " + std::to_string(amount) + " information: " + information, "");
    // The user sees the tickets before the backend has answered; a refusal does not take them away
    // here.
    if (_user) _user->SetTickets(_user->tickets() + amount);
    auto outcome = [grants](bool granted) {
      grants->all = grants->all && granted;
      if (--grants->left == 0 && grants->done) grants->done(grants->all);
    };
    if (IsConnected()) {
      AddCurrencyOnBackend(amount, "tc", outcome);
    } else {
      KeepTickets(amount);
      outcome(false);
    }
  }
}

void PlayFabManager::GetCurrencyInfo() {
  svc::GetUserCombinedInfoRequest request;
  request.GetVirtualCurrency = true;
  Client().GetUserCombinedInfo(
      request,
      [](const svc::GetUserCombinedInfoResult& result) {
        auto it = result.VirtualCurrency.find("tc");
        if (it == result.VirtualCurrency.end()) {
          engine::LogInfo("tickets not found");
          return;
        }
        // The owner is looked up when the answer arrives, so the amount goes to the user
        // registered at that time.
        if (UserPtr owner = Registry().ResolveShared<User>("OWNER")) owner->SetTickets(it->second);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

// ------------------------------------------------------------------------------ player data

void PlayFabManager::QueuePair(const std::string& key, const std::string& value) {
  // The same new number is noted as the key's latest and as its queued one. Writing the queue to
  // the settings is left to the caller, so that many pairs can be queued with one StoreQueue.
  dataTobeSaved.Set(key, value);
  latestSeq_[key] = queuedSeq_[key] = nextSeq_++;
}

void PlayFabManager::StoreQueue() {
  // In flight first (older), then the queue; a key keeps its newest value.
  PlayerDataQueue kept;
  // A sent pair is kept only if its number is still the key's latest one. With number 5 under way
  // and number 6 written since, 5 is left out. Pairs under way stay stored until answered, so they
  // can be sent again if the app ends first.
  for (const auto& [write, pairs] : inFlight_)
    for (const SentPair& p : pairs)
      if (latestSeq_[p.key] == p.seq) kept.Set(p.key, p.value);
  for (const auto& [key, value] : dataTobeSaved.pairs()) kept.Set(key, value);
  // Saved to storage with the other stored settings at the end of the frame.
  engine::Settings& settings = Stored();
  if (kept.empty()) {
    if (settings.HasKey(kQueueSetting)) settings.DeleteKey(kQueueSetting);
  } else {
    settings.SetString(kQueueSetting, json(kept.pairs()).dump());
  }
}

void PlayFabManager::LoadStoredQueue() {
  // The stored form is a list of two-element lists, such as [["Device","x"]]. Text that is no list
  // is deleted, and a single malformed entry is skipped. The pairs get new numbers, as numbers are
  // not stored.
  engine::Settings& settings = Stored();
  if (!settings.HasKey(kQueueSetting)) return;
  json stored = json::parse(settings.GetString(kQueueSetting), nullptr, false);
  if (!stored.is_array()) {
    engine::LogError("The kept player data could not be read; it is dropped");
    settings.DeleteKey(kQueueSetting);
    return;
  }
  for (const json& pair : stored)
    if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
      QueuePair(pair[0].get<std::string>(), pair[1].get<std::string>());
}

void PlayFabManager::LayKeptPairsOver(std::map<std::string, svc::UserDataRecord>& data) const {
  // Puts a local value over the backend's, adding the key if the backend has none.
  auto lay = [&](const std::string& key, const std::string& value) {
    svc::UserDataRecord& record = data[key];
    record.Value = value;
    record.Permission = UserDataPermission::Private;
  };
  for (const auto& [write, pairs] : inFlight_)
    for (const SentPair& p : pairs) {
      auto latest = latestSeq_.find(p.key);
      if (latest != latestSeq_.end() && latest->second == p.seq) lay(p.key, p.value);
    }
  for (const auto& [key, value] : dataTobeSaved.pairs()) lay(key, value);
}

void PlayFabManager::WritePairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                                std::function<void()> onSuccess, std::function<void()> onFailure) {
  // Common path of the data writes. The pairs are noted in inFlight_ under a write number before
  // the request goes out, so the answer can find them and a failure can bring them back. The limit
  // on keys per write is the caller's task.
  const uint64_t write = nextWrite_++;
  std::vector<SentPair>& sent = inFlight_[write];
  svc::UpdateUserDataRequest request;
  for (const auto& [key, value] : pairs) {
    request.Data[key] = value;
    auto queued = queuedSeq_.find(key);
    uint64_t seq = 0;
    // A key with a queue number that is no longer in the queue was just taken out of it. It must
    // keep its old number: a new one would let an old value win over one written in between.
    if (queued != queuedSeq_.end() && !dataTobeSaved.Find(key)) {
      // A pair taken from the queue keeps its number.
      seq = queued->second;
      queuedSeq_.erase(queued);
    } else {
      // A newer value than a queued one, which it replaces.
      if (queued != queuedSeq_.end()) {
        dataTobeSaved.Remove(key);
        queuedSeq_.erase(queued);
      }
      // This value is now the newest of its key, so an earlier write still under way is not queued
      // again if it fails.
      seq = latestSeq_[key] = nextSeq_++;
    }
    sent.push_back(SentPair{key, value, seq});
  }
  request.Permission = UserDataPermission::Private;
  // Stored before sending, with the pairs already counted as under way; otherwise pairs taken from
  // the queue would be missing from the device's copy until the answer.
  StoreQueue();
  Client().UpdateUserData(
      request,
      [write, onSuccess = std::move(onSuccess)](const svc::UpdateUserDataResult&) {
        PlayFabManager& manager = Instance();
        // The backend has the pairs now. They leave the list first and the stored copy is then
        // renewed without them.
        manager.inFlight_.erase(write);
        manager.StoreQueue();
        if (onSuccess) onSuccess();
      },
      [write, onFailure = std::move(onFailure)](const PlayFabError& error) {
        // Runs before the error handler, which on HTTP 401 starts a new sign-in; the pairs are
        // then back in the queue and can be laid over the loaded data.
        Instance().WriteFailed(write, error);
        if (onFailure) onFailure();
        PlayFabErrorHandler::HandlePlayFabError(error);
      });
}

void PlayFabManager::WriteFailed(uint64_t write, const PlayFabError& error) {
  auto it = inFlight_.find(write);
  if (it == inFlight_.end()) return;
  std::vector<SentPair> pairs = std::move(it->second);
  inFlight_.erase(it);
  // HTTP 503 and 401 say nothing against the content, so the pairs are worth another try. With
  // another status the same request would probably be refused again, so the keys are only logged.
  if (LostConnection(error)) {
    // Back into the queue for the next release, unless a newer value of the key was written.
    for (const SentPair& p : pairs)
      if (latestSeq_[p.key] == p.seq) {
        dataTobeSaved.Set(p.key, p.value);
        // Set puts the old value back with its old number, so WritePairs treats it like a pair
        // that never left the queue.
        queuedSeq_[p.key] = p.seq;
      }
  } else {
    std::string keys;
    for (const SentPair& p : pairs) keys += (keys.empty() ? "" : ", ") + p.key;
    engine::LogError("Player data refused by the backend, not written again: " + keys);
  }
  StoreQueue();
}

// Until SaveDataToPlayFab has run, values are only queued and stored on the device; afterwards
// each call is a request of its own. Callers need not know which of the two happens.
void PlayFabManager::SaveData(const std::string& key, const std::string& value) {
  if (!dataTobeSavedOK) {
    QueuePair(key, value);
    StoreQueue();
    return;
  }
  WritePairs({{key, value}}, [key, value] {
    engine::LogInfo("Data playfab saved: [KEY:" + key + "] - [VALUE:" + value + "]");
  });
}

void PlayFabManager::SaveData(const std::vector<std::pair<std::string, std::string>>& data, std::function<void()> callback,
                              std::function<void()> onFailure) {
  if (!dataTobeSavedOK) {
    for (const auto& [key, value] : data) QueuePair(key, value);
    StoreQueue();
    return;
  }
  // The local queue drops repeated keys, the last value winning, so the size below counts keys as
  // the limit requires.
  PlayerDataQueue pairs;
  for (const auto& [key, value] : data) pairs.Set(key, value);
  if (pairs.size() <= kMaxKeysPerWrite) {
    WritePairs(pairs.pairs(), std::move(callback), std::move(onFailure));
    return;
  }
  SplitAndWrite(pairs, std::move(callback), std::move(onFailure));
}

void PlayFabManager::SaveDataToPlayFab() {
  // Opened before the queue is sent, so values saved from now on go out directly and are not
  // queued behind it.
  dataTobeSavedOK = true;
  SaveDataToPlayFabSplit(dataTobeSaved);
}

void PlayFabManager::SaveDataToPlayFabSplit(PlayerDataQueue& data) { SplitAndWrite(data, nullptr); }

// Empties the given queue in batches; for dataTobeSaved this is the real queue, not a copy. If one
// batch fails, its count is missing and the callback does not run, while onFailure may run once
// per failed batch. An empty queue calls neither.
void PlayFabManager::SplitAndWrite(PlayerDataQueue& data, std::function<void()> callback,
                                   std::function<void()> onFailure) {
  engine::LogInfo("Save DataTo Playfab SaveDataToPlayFabSplit:" + std::to_string(data.size()));
  if (data.empty()) return;
  // The callback runs once, after the last of the batches has succeeded.
  size_t batches = (data.size() + kMaxKeysPerWrite - 1) / kMaxKeysPerWrite;
  // The count is taken before the loop, as the queue shrinks in it, and is shared because the
  // answers come later. With a limit of 10, 23 keys make 3 batches.
  auto left = std::make_shared<size_t>(batches);
  auto done = callback ? std::function<void()>([left, callback = std::move(callback)] {
    if (--*left == 0) callback();
  })
                       : std::function<void()>();
  while (!data.empty()) {
    WritePairs(data.TakeFirst(kMaxKeysPerWrite), done, onFailure);
    engine::LogInfo("Send  DataTo dataTobeSaved Playfab:" + std::to_string(data.size()));
  }
}

void PlayFabManager::GetData(const std::vector<std::pair<std::string, std::function<void(const std::string&)>>>& keys) {
  svc::GetUserDataRequest request;
  // Keys is optional and must exist before names can be added; an empty list also differs from no
  // list.
  request.Keys.emplace();
  for (const auto& [key, action] : keys) request.Keys->push_back(key);
  Client().GetUserData(
      request,
      [keys](const svc::GetUserDataResult& result) {
        for (const auto& [key, action] : keys) {
          // A key the backend does not hold is passed over and its action is not called, unlike in
          // getData below.
          auto it = result.Data.find(key);
          if (it != result.Data.end() && action) action(it->second.Value);
        }
      },
      PlayFabErrorHandler::HandlePlayFabErrorMenu);
}

void PlayFabManager::getData(const std::string& key, std::function<void(const std::string&, const std::string&)> callback) {
  svc::GetUserDataRequest request;
  request.Keys = std::vector<std::string>{key};
  Client().GetUserData(
      request,
      [key, callback = std::move(callback)](const svc::GetUserDataResult& result) {
        auto it = result.Data.find(key);
        // A missing key gives an empty text and the callback still runs, so the caller cannot tell
        // it from a key stored empty.
        std::string value = it != result.Data.end() ? it->second.Value : std::string();
        engine::LogInfo("******************************************GetUserData:" + key + ":" + value);
        if (callback) callback(key, value);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::DeleteData(const std::string& key) { DeleteData(std::vector<std::string>{key}); }

void PlayFabManager::DeleteData(const std::vector<std::string>& keys) {
  // A deleted key is newer than any earlier write of it: a queued or failed write cannot bring
  // it back.
  for (const std::string& key : keys) {
    dataTobeSaved.Remove(key);
    queuedSeq_.erase(key);
    // The raised number has no pair of its own. If a write with number 8 is under way, the
    // deletion gets 9; 8 is then no longer the latest, so neither StoreQueue nor WriteFailed keeps
    // that value.
    latestSeq_[key] = nextSeq_++;
  }
  StoreQueue();
  svc::UpdateUserDataRequest request;
  request.KeysToRemove = keys;
  request.Permission = UserDataPermission::Private;
  Client().UpdateUserData(
      request, [](const svc::UpdateUserDataResult&) { engine::LogInfo("Data playfab saved:"); },
      PlayFabErrorHandler::HandlePlayFabError);
}

// ------------------------------------------------------------------------------ player events

void PlayFabManager::WriteEvent(const std::string& eventName, const std::string& subject, const std::string& body,
                                std::function<void()> writeCallback, std::function<void()> errorCallback) {
  // The outcome is logged here and then passed to the caller's callback, if given. A failure does
  // not go through PlayFabErrorHandler, so a lost event neither starts a sign-in nor publishes an
  // error event.
  svc::WriteClientPlayerEventRequest request;
  request.EventName = eventName;
  request.Timestamp = svc::FormatUtcTimestamp(engine::Device::Current().time().UtcNowMilliseconds());
  request.Body = {{"Subject", subject}, {"Body", body}};
  Client().WritePlayerEvent(
      request,
      [writeCallback = std::move(writeCallback)](const svc::WriteEventResponse& response) {
        Instance().WriteEventCallback(response);
        if (writeCallback) writeCallback();
      },
      [errorCallback = std::move(errorCallback)](const PlayFabError& error) {
        Instance().SharedErrorCallback(error);
        if (errorCallback) errorCallback();
      });
}

void PlayFabManager::WriteEvent(const std::string& eventName,
                                std::function<void(const svc::WriteEventResponse&)> callBackWrite,
                                std::function<void(const PlayFabError&)> callBackError, const std::string& subject,
                                const std::string& body) {
  // Hands both callbacks to the client as they are: this form logs nothing and leaves a failure
  // wholly to the caller.
  svc::WriteClientPlayerEventRequest request;
  request.EventName = eventName;
  request.Timestamp = svc::FormatUtcTimestamp(engine::Device::Current().time().UtcNowMilliseconds());
  request.Body = {{"Subject", subject}, {"Body", body}};
  Client().WritePlayerEvent(request, std::move(callBackWrite), std::move(callBackError));
}

void PlayFabManager::WriteEventCallback(const svc::WriteEventResponse&) {
  engine::LogWarning("WriteEvent posted successfully.");
}

void PlayFabManager::SharedErrorCallback(const PlayFabError& error) {
  // Builds one text from the message and a line per detail, as "key: text". The member keeps the
  // last failure's text until the next one replaces it.
  sharedErrorText_.clear();
  sharedErrorText_ += error.ErrorMessage;
  if (error.ErrorDetails)
    for (const auto& [key, texts] : *error.ErrorDetails)
      for (const std::string& t : texts) sharedErrorText_ += "\n" + key + ": " + t;
  engine::LogWarning(sharedErrorText_);
}

// ------------------------------------------------------------------------------ statistics

void PlayFabManager::PushStats(const std::vector<std::string>& force, std::function<void()> callback) {
  // The registered owner is authoritative here and becomes the manager's user; without one nothing
  // is pushed and the callback is not called.
  UserPtr owner = Registry().ResolveShared<User>("OWNER");
  if (!owner) return;
  _user = owner;
  PushStatsWithUpdate(owner, force, std::move(callback));
}

void PlayFabManager::PushStatsWithUpdate(const UserPtr& user, const std::vector<std::string>& force,
                                         std::function<void()> callback) {
  // A push reads the backend's values, adds the pending changes and writes the sums. If two
  // overlapped, the second could read 105 after the first had written 100 + 5 and add the same 5
  // again. Requests made meanwhile are therefore merged into one following push.
  if (pushRunning_) {
    // After the push under way, with the changes made since.
    if (!nextPush_) nextPush_.emplace();
    nextPush_->user = user;
    for (const std::string& name : force)
      if (std::find(nextPush_->force.begin(), nextPush_->force.end(), name) == nextPush_->force.end())
        nextPush_->force.push_back(name);
    if (callback) nextPush_->callbacks.push_back(std::move(callback));
    return;
  }
  PushRequest push{user, force, {}};
  if (callback) push.callbacks.push_back(std::move(callback));
  RunPush(std::move(push));
}

// Ends a push and starts the waiting one, if there is any. The written flag tells whether the
// changes reached the backend.
void PlayFabManager::FinishPush(bool written) {
  pushRunning_ = false;
  if (!nextPush_) return;
  // Moved out and cleared before callbacks or the next push run, since a callback may itself ask
  // for a push and must find nextPush_ free.
  PushRequest next = std::move(*nextPush_);
  nextPush_.reset();
  const User::Stats& stats = next.user->UserStatistics;
  if (written && stats.DataChange().empty() && !stats.IsCleanLocal() && next.force.empty()) {
    // What its callers changed went out with the write that just succeeded.
    for (auto& callback : next.callbacks) callback();
    return;
  }
  RunPush(std::move(next));
}

// Does the push in two requests: it reads the named statistics and then writes new values computed
// from the answer. User, names and callbacks are captured by the handlers, because the push object
// is gone when the answers arrive.
void PlayFabManager::RunPush(PushRequest push) {
  UserPtr user = push.user;
  User::Stats& stats = user->UserStatistics;
  std::map<std::string, int>& pending = stats.DataChange();
  engine::LogError("PushStatsWithUpdate dictChanged.Count:" + std::to_string(pending.size()));
  // With nothing to send it returns before pushRunning_ is set, so the next request is not held
  // up.
  if (pending.empty() && !stats.IsCleanLocal() && push.force.empty()) return;
  engine::LogError("PushStatsWithUpdate:" + std::to_string(stats.GetClean().size()));
  // Changed names first, then those marked clean, then the forced ones, without repeats. The
  // number of names matters: it is compared with the number of statistics in the answer.
  std::vector<std::string> names;
  auto listed = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  for (const auto& [name, change] : pending) names.push_back(name);
  for (const std::string& name : stats.GetClean())
    if (!listed(name)) {
      engine::LogError("PushStatsWithUpdate clean:" + name);
      names.push_back(name);
    }
  for (const std::string& name : push.force)
    if (!listed(name)) names.push_back(name);

  pushRunning_ = true;
  svc::GetPlayerStatisticsRequest request;
  request.StatisticNames = names;
  // Shared, because both the read and the write handlers need the same callbacks.
  auto callbacks = std::make_shared<std::vector<std::function<void()>>>(std::move(push.callbacks));
  auto callBack = [callbacks] {
    for (auto& c : *callbacks) c();
  };
  Client().GetPlayerStatistics(
      request,
      [user, names, callBack](const svc::GetPlayerStatisticsResult& result) {
        User::Stats& stats = user->UserStatistics;
        std::map<std::string, int>& pending = stats.DataChange();
        engine::LogError("GetPlayerStatistics Detection change name ask :" + std::to_string(names.size()) +
                         " receive: " + std::to_string(result.Statistics.size()));
        svc::UpdatePlayerStatisticsRequest update;
        std::map<std::string, int> adopted;
        // What this push takes of each pending entry; only that is removed when it succeeds.
        std::map<std::string, int> taken;
        std::set<std::string> takenAsSet;
        bool returnedCups = false;
        for (const svc::StatisticValue& s : result.Statistics) {
          const std::string& name = s.StatisticName;
          if (name == "TotalCups") returnedCups = true;
          std::optional<uint32_t> old = stats.GetVersion(name);
          // When SetVersion reports true the change counted for the earlier version no longer
          // applies: it is dropped and the name marked clean. The loop over GetClean below then
          // writes 0 for it.
          if (stats.SetVersion(name, s.Version)) {
            pending.erase(name);
            stats.AppendClean(name);
            engine::LogError("Detect stats flusher:" + name);
          }
          if (!stats.IsClean(name)) {
            if (auto it = pending.find(name); it != pending.end()) {
              // A change is relative to the backend's value: 120 with -30 pending becomes 90. The
              // value sent is not allowed below 0, so 10 with -30 goes out as 0. The pending entry
              // itself stays until the write has succeeded.
              const int sum = s.Value + it->second;
              update.Statistics.push_back({name, std::max(0, sum), std::nullopt});
              adopted[name] = sum;
              taken[name] = it->second;
            }
          }
          engine::LogError("GetPlayerStatistics : name: " + name + " old version:" +
                           (old ? std::to_string(*old) : std::string()) + " new version " + std::to_string(s.Version));
        }
        // Fewer statistics than asked means that the backend has no value for some of them. If
        // TotalCups is one of these, its pending change is handed to TopCupsChangedDetected, or 0
        // if there is none, before the statistic is cleared.
        if (result.Statistics.size() != names.size()) {
          engine::LogError("Detect stats flusher:1");
          if (std::find(names.begin(), names.end(), "TotalCups") != names.end()) {
            engine::LogError("Detect stats flusher:2");
            if (!returnedCups) {
              engine::LogError("Detect stats flusher:3");
              if (auto it = pending.find("TotalCups"); it != pending.end()) {
                UserDataManager::TopCupsChangedDetected() = it->second;
                stats.ClearStat(UserStatType::TotalCups);
              } else {
                UserDataManager::TopCupsChangedDetected() = 0;
              }
            }
          }
        }
        // A clean name is written as a plain value, without the backend's being added: with 80
        // there and 12 pending, 12 is sent, and 0 when nothing is pending. takenAsSet remembers
        // these names, as AdoptPush must treat them differently from sums.
        for (const std::string& name : stats.GetClean()) {
          auto it = pending.find(name);
          const int value = it != pending.end() ? it->second : 0;
          update.Statistics.push_back({name, std::max(0, value), std::nullopt});
          adopted[name] = value;
          taken[name] = value;
          takenAsSet.insert(name);
          engine::LogError("UpdatePlayerStatistics:TotalCupsLead _user.GetClean : " + name);
        }
        engine::LogError("PushStatsWithUpdate GetPlayerStatistics updateRequest:" + std::to_string(update.Statistics.size()));
        Client().UpdatePlayerStatistics(
            update,
            [user, adopted, taken, takenAsSet, callBack](const svc::EmptyResult&) {
              engine::LogError("UpdatePlayerStatistics: ");
              // The user's values are settled first, so the callbacks see the new state.
              // FinishPush comes last: a push asked for by a callback is still merged into the
              // waiting one and then started from there.
              Instance().AdoptPush(user, adopted, taken, takenAsSet);
              callBack();
              Instance().FinishPush(true);
            },
            [](const PlayFabError& error) {
              // The pending changes were left in place: the next push sends them.
              PlayFabErrorHandler::HandlePlayFabError(error);
              Instance().FinishPush(false);
            });
      },
      [user, callBack](const PlayFabError& error) {
        engine::LogInfo("Error in saving stats");
        // The read failed, so the changes are stored on the device for UpdateOfflineStats at the
        // next sign-in. This comes before the error handler, which may start that sign-in.
        Instance().StoreStatsChange(user->UserStatistics.DataChange());
        PlayFabErrorHandler::HandlePlayFabError(error);
        callBack();
        Instance().FinishPush(false);
      });
}

// Settles a successful push with the user's statistics: what was sent leaves the pending changes,
// the written values become the new base, and the copy kept in the settings loses the same names.
// Changes made while the write was under way must survive this.
void PlayFabManager::AdoptPush(const UserPtr& user, const std::map<std::string, int>& adopted,
                               const std::map<std::string, int>& taken, const std::set<std::string>& takenAsSet) {
  User::Stats& stats = user->UserStatistics;
  std::map<std::string, int>& pending = stats.DataChange();
  std::map<std::string, int> bases;
  for (const auto& [name, value] : adopted) {
    auto entry = pending.find(name);
    const int took = taken.at(name);
    const bool setNow = stats.IsClean(name);
    if (takenAsSet.count(name)) {
      // A value set on the device: done unless another value was set meanwhile.
      if (entry == pending.end() || entry->second == took) {
        if (entry != pending.end()) pending.erase(entry);
        stats.RemoveClean(name);
      }
    } else if (setNow) {
      // Set on the device while the write was under way: that value is the next push's.
    } else if (entry != pending.end()) {
      // Subtracts only what was sent: with 5 taken and 2 added meanwhile, 7 - 5 leaves 2 for the
      // next push. An entry that reaches 0 is removed, because an empty map means that nothing is
      // pending.
      entry->second -= took;
      if (entry->second == 0) pending.erase(entry);
    }
    bases[name] = value;
  }
  // The base values change without touching what is still pending.
  for (const auto& [name, value] : bases) stats.SetBase(name, value);
  user->RefreshCups();
  // What was kept for the next sign-in went out with this push.
  engine::Settings& settings = Stored();
  if (!settings.HasKey("StatsChange")) return;
  json kept = json::parse(settings.GetString("StatsChange"), nullptr, false);
  if (!kept.is_object()) return;
  // Names that were not part of this push stay stored; the key disappears with the last of them.
  for (const auto& [name, value] : adopted) kept.erase(name);
  if (kept.empty()) settings.DeleteKey("StatsChange");
  else settings.SetString("StatsChange", kept.dump());
  settings.Save();
}

// Replaces the stored object as a whole; earlier content is not merged. The form is a JSON object
// of names and changes, as UpdateOfflineStats reads it.
void PlayFabManager::StoreStatsChange(const std::map<std::string, int>& pending) {
  engine::Settings& settings = Stored();
  settings.SetString("StatsChange", json(pending).dump());
  settings.Save();
}

void PlayFabManager::KeepPendingStatsChange() {
  // Called before a repeated sign-in. The manager's user comes first, the registered owner is the
  // substitute. With nothing pending it returns, so an earlier stored change is not overwritten by
  // an empty one.
  UserPtr owner = _user ? _user : Registry().ResolveShared<User>("OWNER");
  if (!owner || owner->UserStatistics.DataChange().empty()) return;
  StoreStatsChange(owner->UserStatistics.DataChange());
}

// Sends the statistic changes an earlier session or sign-in could not deliver. It needs the
// backend's current values, so GetPlayerStats calls it after setting them.
void PlayFabManager::UpdateOfflineStats() {
  engine::LogInfo("Upload GetStatsChange:");
  engine::Settings& settings = Stored();
  if (!settings.HasKey("StatsChange")) return;
  json kept = json::parse(settings.GetString("StatsChange"), nullptr, false);
  if (!kept.is_object()) {
    engine::LogError("StatsChange is no JSON object; it is dropped");
    settings.DeleteKey("StatsChange");
    settings.Save();
    return;
  }
  std::map<std::string, int> bases = UserDataManager::GetStats();
  svc::UpdatePlayerStatisticsRequest update;
  std::map<std::string, int> adopted;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (!it->is_number_integer()) continue;
    auto base = bases.find(it.key());
    // The stored numbers are differences: a base of 200 and a kept -30 give 170. A statistic
    // without a base starts from 0. Entries that are no integers are passed over.
    const int value = (base != bases.end() ? base->second : 0) + it->get<int>();
    update.Statistics.push_back({it.key(), value, std::nullopt});
    adopted[it.key()] = value;
  }
  // The stored changes are deleted on success only; after a failure they remain for the next
  // sign-in.
  Client().UpdatePlayerStatistics(
      update,
      [adopted](const svc::EmptyResult&) {
        UserDataManager::UpdateStats(adopted);
        engine::Settings& settings = Stored();
        settings.DeleteKey("StatsChange");
        settings.Save();
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::GetVersion(const std::string& name, std::function<void(std::optional<uint32_t>)> callback) {
  svc::GetPlayerStatisticsRequest request;
  request.StatisticNames = std::vector<std::string>{name};
  Client().GetPlayerStatistics(
      request,
      [name, callback = std::move(callback)](const svc::GetPlayerStatisticsResult& result) {
        // Stays without a value if the answer does not contain the statistic, so the caller can
        // tell this from version 0.
        std::optional<uint32_t> version;
        for (const auto& s : result.Statistics)
          if (s.StatisticName == name) version = s.Version;
        if (callback) callback(version);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::GetPlayerStatisticVersion(const std::string& name, std::function<void(int)> callback) {
  svc::GetPlayerStatisticVersionsRequest request;
  request.StatisticName = name;
  Client().GetPlayerStatisticVersions(
      request,
      [callback = std::move(callback)](const svc::GetPlayerStatisticVersionsResult& result) {
        // Takes the first version of the answer's list; an empty list is reported as 0.
        int version = result.StatisticVersions.empty() ? 0 : static_cast<int>(result.StatisticVersions.front().Version);
        if (callback) callback(version);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

// ------------------------------------------------------------------------------ other services

void PlayFabManager::ExecuteFunction(const std::string& name, const json& argument, bool live,
                                     std::function<void(const svc::ExecuteCloudScriptResult&)> onResult,
                                     std::function<void(const PlayFabError&)> onError) {
  svc::ExecuteCloudScriptRequest request;
  request.FunctionName = name;
  request.FunctionParameter = argument;
  // Without live the choice of revision is left unset in the request.
  if (live) request.RevisionSelection = svc::CloudScriptRevisionOption::Live;
  // Failures go to onError alone; a caller that wants the usual handling passes
  // HandlePlayFabError, as the methods below do.
  Client().ExecuteCloudScript(request, std::move(onResult), std::move(onError));
}

void PlayFabManager::GetDailyBonus(std::function<void(bool, const json&)> callback) {
  ExecuteFunction(
      "GetDailyBonus", nullptr, true,
      [callback](const svc::ExecuteCloudScriptResult& result) {
        engine::LogInfo("GetDailyBonus");
        // An answer without a result is reported as a failure with a text in place of the data.
        // The callback must therefore look at the flag before it reads the JSON.
        if (result.FunctionResult.is_null()) {
          if (callback) callback(false, "No return");
          return;
        }
        engine::LogInfo("result.FunctionResult:" + result.FunctionResult.dump());
        if (callback) callback(true, result.FunctionResult);
      },
      [callback](const PlayFabError& error) {
        if (callback) callback(false, "error");
        PlayFabErrorHandler::HandlePlayFabError(error);
      });
}

void PlayFabManager::ClientGetTitleData(const std::optional<std::string>& key,
                                        std::function<void(const std::map<std::string, std::string>&)> callback) {
  svc::GetTitleDataRequest request;
  // With no key given, the list of keys is left unset rather than empty.
  if (key) request.Keys = std::vector<std::string>{*key};
  Client().GetTitleData(
      request,
      [callback = std::move(callback)](const svc::GetTitleDataResult& result) {
        engine::LogInfo("Got the following titleData:");
        if (callback) callback(result.Data);
      },
      [](const PlayFabError& error) { engine::LogError("Got error getting titleData:" + error.ErrorMessage); });
}

void PlayFabManager::ClientGetTitleNews(int count, std::function<void(const std::vector<svc::TitleNewsItem>&)> callback) {
  svc::GetTitleNewsRequest request;
  request.Count = count;
  Client().GetTitleNews(
      request,
      [callback = std::move(callback)](const svc::GetTitleNewsResult& result) {
        if (callback) callback(result.News);
      },
      [](const PlayFabError& error) { engine::LogError("Got error getting titleNews:" + error.ErrorMessage); });
}

void PlayFabManager::GetContentDownloadURL(const std::string& key,
                                           std::function<void(const svc::GetContentDownloadUrlResult&)> callback) {
  svc::GetContentDownloadUrlRequest request;
  request.Key = key;
  Client().GetContentDownloadUrl(
      request,
      [callback = std::move(callback)](const svc::GetContentDownloadUrlResult& result) {
        if (callback) callback(result);
      },
      [](const PlayFabError& error) { engine::LogError("Got error getting the URL:" + error.ErrorMessage); });
}

// Two lowercase digits per byte, the high half first and without separators: 0x0A becomes "0a".
// The leading zero matters, since the text could not be split into bytes without it.
std::string PlayFabManager::HexText(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Sends the device's push token now if a sign-in exists, or puts the request aside for the end of
// the next load. Without a token there is nothing to register, and the callback runs at once.
void PlayFabManager::IOSPushRegistration(const std::optional<std::vector<uint8_t>>& token, std::function<void()> callback) {
  if (!token) {
    if (callback) callback();
    return;
  }
  auto request = std::make_shared<svc::RegisterForIOSPushNotificationRequest>();
  request->DeviceToken = HexText(*token);
  // The token itself is never logged.
  engine::LogInfo("IOSPushRegistration:" + std::to_string(token->size()) + " bytes");
  BackendClient& client = Client();
  if (client.IsClientLoggedIn()) {
    client.RegisterForIOSPushNotification(
        *request,
        [callback = std::move(callback)](const svc::EmptyResult&) {
          if (callback) callback();
        },
        PlayFabErrorHandler::HandlePlayFabError);
    return;
  }
  // Not signed in yet: the request and its callback wait in the registry under these two names,
  // where IOSPushRegistrationUpdate looks for them. The names must match there.
  Registry().Register(request, "RegisterForIOSPushNotificationRequest");
  if (callback)
    Registry().Register(std::make_shared<std::function<void()>>(std::move(callback)),
                        "RegisterForIOSPushNotificationRequestCallback");
}

void PlayFabManager::IOSPushRegistrationUpdate() {
  auto request = Registry().ResolveShared<svc::RegisterForIOSPushNotificationRequest>("RegisterForIOSPushNotificationRequest");
  // No request was put aside, which is the usual case when the token came after the sign-in.
  if (!request) return;
  Client().RegisterForIOSPushNotification(
      *request,
      [](const svc::EmptyResult&) {
        // Looked up when the answer arrives. The callback is optional, so both the registry entry
        // and the function in it are tested.
        auto callback = Registry().ResolveShared<std::function<void()>>("RegisterForIOSPushNotificationRequestCallback");
        if (callback && *callback) (*callback)();
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::RequestTestPushNotification() {
  ExecuteFunction("SendPushNote", json{{"Msg", "This is a test, this is only a test."}, {"Subject", "Testing Push"}}, false,
                  nullptr, PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::DeleteUser(bool closeAfter, std::function<void()> onDeleted) {
  ExecuteFunction(
      "DeleteUsers", nullptr, false,
      [closeAfter, onDeleted = std::move(onDeleted)](const svc::ExecuteCloudScriptResult& result) {
        LogCloudScriptResult(result);
        // No result means that the deletion is not confirmed, so neither onDeleted nor the end of
        // the app follows. Otherwise onDeleted runs before Quit, so the caller can still clear its
        // own data.
        if (result.FunctionResult.is_null()) return;
        if (onDeleted) onDeleted();
        if (closeAfter) engine::Device::Current().Quit();
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::GetStatsServer(const std::string& playfabId, std::function<void(const UserPtr&)> callback,
                                    std::function<void()> onError) {
  svc::RunCloudScriptRequest request;
  request.ActionId = "GetStats";
  request.Params = json{{"playfabID", playfabId}};
  Client().RunCloudScript(
      request,
      [callback = std::move(callback)](const svc::RunCloudScriptResult& result) {
        engine::LogInfo("Got log entries for get stats:");
        engine::LogInfo(result.ActionLog);
        engine::LogInfo("and return value: " + result.Results.dump());
        if (!callback) return;
        // A separate user that serves only to carry another player's statistics; it is not
        // registered and _user stays as it is. Statistics that are no integers are left out.
        auto user = std::make_shared<User>(std::nullopt, "statName");
        engine::LogInfo("entry:" + result.Results.value("PlayFabId", std::string()));
        std::map<std::string, int> values;
        if (auto s = result.Results.find("UserStatistics"); s != result.Results.end() && s->is_object())
          for (auto it = s->begin(); it != s->end(); ++it)
            if (it->is_number_integer()) values[it.key()] = it->get<int>();
        user->UserStatistics.SetData(values);
        callback(user);
      },
      [onError = std::move(onError)](const svc::PlayFabError& error) {
        // The common handling runs first, then the caller's own reaction.
        PlayFabErrorHandler::HandlePlayFabError(error);
        if (onError) onError();
      });
}

void PlayFabManager::GrantItem(const std::vector<std::string>& ids) {
  ExecuteFunction("GrantItems", json{{"data", ids}}, false, LogCloudScriptResult, PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::LogCloudScriptResult(const svc::ExecuteCloudScriptResult& result) {
  engine::LogInfo("time request:" + SecondsText(result.ExecutionTimeSeconds));
  // An error inside the script comes in a successful answer, so the error handler does not see it
  // and it is logged here.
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
// Counts from the system clock's epoch and cuts off what is finer than a millisecond.
int64_t UtcMilliseconds(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
std::string IsoUtc(std::chrono::system_clock::time_point t) {
  return engine::FormatUtc(UtcMilliseconds(t), engine::UtcForm::isoSeconds);
}
}  // namespace

// Estimates the backend's time without a request: the sign-in time from the load plus the time the
// app has been running since. Changing the device's clock does not affect this as long as
// LoginDate is known.
std::chrono::system_clock::time_point PlayFabManager::GetServerTime() {
  auto& device = engine::Device::Current();
  if (LoginDate) {
    float running = static_cast<float>(device.time().realtimeSinceStartup());
    // Rounded to whole seconds: 12.0 at the load and 75.4 now give 63.4, so 63 seconds are added.
    double elapsed = std::nearbyint(static_cast<double>(running - realtimeSinceLogin));
    return *LoginDate + std::chrono::seconds(static_cast<long long>(elapsed));
  }
  auto now = device.time().UtcNow();
  engine::LogError("<color=red>ServerTIme Return local time instead</color>");
  // Before a successful load the device's own clock has to do, and an event is written so that
  // this can be seen on the backend.
  WriteEvent("ChallengeServerTIme", "Return local time instead:" + IsoUtc(now), "");
  return now;
}

std::optional<std::string> PlayFabManager::GetServerTimeShort() {
  // Without a sign-in time there is no value, so unlike GetServerTime this does not fall back to
  // the device's clock.
  if (!LoginDate) return std::nullopt;
  return engine::FormatUtc(UtcMilliseconds(GetServerTime()), engine::UtcForm::timeOfDay);
}
