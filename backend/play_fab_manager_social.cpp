// PlayFabManager: leaderboards and season versions, friends and invitations.

#include <cctype>
#include <charconv>
#include <ctime>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "backend/play_fab_smart_sender.h"
#include "platform/engine/device.h"

namespace svc = engine::services;
using nlohmann::json;
using svc::BackendClient;
using svc::PlayFabError;

namespace {

// Hands out the current backend client and sees to it that a response listener is in place. The
// listener is set only when the client has none, so repeated calls do not replace it; it marks
// PlayFabSmartSender as done when a response has been handled.
BackendClient& Client() {
  BackendClient& client = BackendClient::Current();
  if (!client.HasResponseHandledListener()) client.SetResponseHandledListener([] { PlayFabSmartSender::SetDone(); });
  return client;
}

// "YYYY-MM-DDTHH:MM:SS[.mmm]Z" as a time; none when it is not one.
std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text) {
  std::tm tm{};
  int ms = 0;
  char tail = 0;
  // The return value counts the fields read: "2024-03-05T10:20:30.250Z" gives 8 with ms at 250,
  // while the same text without ".250" stops at the absent point and gives 6.
  const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                               &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &ms, &tail);
  // Date through seconds is the minimum; the fraction may be absent. For an empty text sscanf
  // returns EOF, which is negative and ends here too.
  if (read < 6) return std::nullopt;
  // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // timegm takes the fields as UTC; mktime would shift them by the device's time zone.
  const std::time_t seconds = timegm(&tm);
  return std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(read >= 7 ? ms : 0);
}

std::string UtcText(std::chrono::system_clock::time_point t) {
  return svc::FormatUtcTimestamp(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

std::string Unquoted(std::string s) {
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  // Tests for empty again because a text of one lone quote has just been emptied, and back() needs
  // a character.
  if (!s.empty() && s.back() == '"') s.pop_back();
  return s;
}

// Starts with one empty part, so n separators give n + 1 parts: "a::b" becomes "a", "" and "b",
// and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& s, char at) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == at) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

}  // namespace

// ------------------------------------------------------------------------------ leaderboards

void PlayFabManager::GetWorldLeaderBoard(LeaderboardType type, UserStatType stat, LeaderboardCallback callback, int start) {
  BackendClient& client = Client();
  // Without a login no request goes out and the callback hears an empty list before this method
  // returns. A request that fails later goes to PlayFabErrorHandler alone; the callback is not run
  // then.
  if (!client.IsClientLoggedIn()) {
    if (callback) callback(type, {});
    return;
  }
  svc::GetLeaderboardRequest request;
  request.StatisticName = ToString(stat);
  request.MaxResultsCount = 20;
  request.StartPosition = start;
  client.GetLeaderboard(
      request,
      [type, callback = std::move(callback)](const svc::GetLeaderboardResult& result) {
        if (callback) callback(type, result.Leaderboard);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

// Works like GetWorldLeaderBoard, with the same empty answer when not logged in, but the window is
// placed around PlayFabUserNameID and the caller chooses its size.
void PlayFabManager::GetLeaderBoardAroundPlayer(LeaderboardType type, UserStatType stat, LeaderboardCallback callback,
                                                int maxcount) {
  BackendClient& client = Client();
  if (!client.IsClientLoggedIn()) {
    if (callback) callback(type, {});
    return;
  }
  svc::GetLeaderboardAroundPlayerRequest request;
  request.StatisticName = ToString(stat);
  request.MaxResultsCount = maxcount;
  request.PlayFabId = PlayFabUserNameID;
  client.GetLeaderboardAroundPlayer(
      request,
      [type, callback = std::move(callback)](const svc::GetLeaderboardResult& result) {
        if (callback) callback(type, result.Leaderboard);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

// Asks for at most 15 entries and takes no start position, so there is no paging here; login and
// failure are handled as in the other two leaderboards.
void PlayFabManager::GetFriendsLeaderBoard(LeaderboardType type, UserStatType stat, LeaderboardCallback callback) {
  BackendClient& client = Client();
  if (!client.IsClientLoggedIn()) {
    if (callback) callback(type, {});
    return;
  }
  svc::GetFriendLeaderboardRequest request;
  request.StatisticName = ToString(stat);
  request.MaxResultsCount = 15;
  client.GetFriendLeaderboard(
      request,
      [type, callback = std::move(callback)](const svc::GetLeaderboardResult& result) {
        if (callback) callback(type, result.Leaderboard);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::Callback(LeaderboardType type, const std::vector<svc::PlayerLeaderboardEntry>& entries) {
  // The empty check matters for the search below: find() with an empty id succeeds at position 0,
  // so each entry would pass for the player's own.
  if (type != LeaderboardType::YOU || !_user || PlayFabUserNameID.empty()) return;
  for (const auto& entry : entries) {
    if (entry.PlayFabId.find(PlayFabUserNameID) == std::string::npos) continue;
    // An unchanged rank is neither logged nor saved, so reading the same leaderboard again queues
    // no new "LastRanking".
    if (entry.Position == _user->LastRank) continue;
    _user->LastRank = entry.Position;
    engine::LogInfo("<color=red>you:</color>" + std::to_string(entry.Position));
    SaveData("LastRanking", std::to_string(entry.Position));
  }
}

// Adds seven days to the activation, then one calendar month, and keeps the time of day. The date
// and the time are handled apart because month arithmetic works on calendar dates, not on a fixed
// number of hours.
std::chrono::system_clock::time_point PlayFabManager::SeasonEnd(std::chrono::system_clock::time_point activation) {
  using namespace std::chrono;
  const sys_time<milliseconds> t1 = time_point_cast<milliseconds>(activation) + days(7);
  const sys_days day = floor<days>(t1);
  const milliseconds timeOfDay = t1 - day;
  year_month_day ymd{day};
  year_month_day next = ymd + months(1);
  // The month step keeps the day number, which the next month may lack. An activation on
  // 2024-01-24 at 10:00 gives 31 January, then the invalid 31 February, which is pulled back to 29
  // February at 10:00.
  if (!next.ok()) next = year_month_day{year_month_day_last(next.year(), month_day_last(next.month()))};
  return sys_days(next) + timeOfDay;
}

void PlayFabManager::GetVersionsLeaderBoard(std::function<void(std::optional<std::chrono::milliseconds>)> callback) {
  svc::GetPlayerStatisticVersionsRequest request;
  request.StatisticName = "TIE";
  Client().GetPlayerStatisticVersions(
      request,
      [callback = std::move(callback)](const svc::GetPlayerStatisticVersionsResult& result) {
        for (const auto& v : result.StatisticVersions) {
          engine::LogInfo("---------------------------------:" + v.StatisticName);
          engine::LogInfo("-----------Version-------------:" + std::to_string(v.Version));
          engine::LogInfo("ScheduledActivationTime:" + v.ScheduledActivationTime);
          engine::LogInfo("ScheduledDeactivationTime:" + v.ScheduledDeactivationTime);
          engine::LogInfo("ActivationTime:" + v.ActivationTime);
          engine::LogInfo("DeactivationTime:" + v.DeactivationTime);
        }
        // No version, or no activation time: no season to count down.
        std::optional<std::chrono::system_clock::time_point> activation;
        // The last version in the list is the one that counts; back() is reached only when the
        // list has an entry.
        if (!result.StatisticVersions.empty()) activation = ParseUtc(result.StatisticVersions.back().ActivationTime);
        if (!activation) {
          if (callback) callback(std::nullopt);
          return;
        }
        const auto t1 = *activation + std::chrono::days(7);
        engine::LogInfo("time activation:" + UtcText(t1));
        // SeasonEnd adds the seven days itself, so it gets the plain activation and not t1, which
        // is only logged. The result is negative once the season's end has passed.
        const auto left = SeasonEnd(*activation) - engine::Device::Current().time().UtcNow();
        if (callback) callback(std::chrono::duration_cast<std::chrono::milliseconds>(left));
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

// ------------------------------------------------------------------------------ friends

void PlayFabManager::GetFriend(std::function<void(std::vector<FriendEntryPtr>&)> callback) {
  svc::GetFriendsListRequest request;
  // An unset facebookConnected hook counts as not connected; calling an empty std::function would
  // throw.
  request.IncludeFacebookFriends = facebookConnected ? facebookConnected() : false;
  request.IncludeSteamFriends = false;
  // Counted up before the request and down again in both the result and the error handler, so the
  // number returns to its old value whichever way the request ends. Only a success raises
  // readsDone.
  ++FriendsList::Current().readsInFlight;
  Client().GetFriendsList(
      request,
      [callback = std::move(callback)](const svc::GetFriendsListResult& result) {
        engine::LogInfo("<color=blue> GetFriendsList:</color>" + std::to_string(result.Friends.size()));
        FriendsList& list = FriendsList::Current();
        --list.readsInFlight;
        ++list.readsDone;
        std::vector<FriendEntryPtr>& friends = list.Friends;
        for (const svc::FriendInfo& info : result.Friends) {
          // Friends are matched by FriendPlayFabId. A known friend keeps the present entry, along
          // with the status and cups read earlier, and only new ids are appended.
          const bool known = std::any_of(friends.begin(), friends.end(), [&](const FriendEntryPtr& f) {
            return f && f->infoPlayFab().FriendPlayFabId == info.FriendPlayFabId;
          });
          if (known) continue;
          auto entry = std::make_shared<FriendEntry>();
          entry->setInfoPlayFab(info);
          friends.push_back(std::move(entry));
        }
        // The callback gets the shared list itself, not a copy, so changes it makes there stay.
        if (callback) callback(friends);
      },
      [](const svc::PlayFabError& error) {
        --FriendsList::Current().readsInFlight;
        PlayFabErrorHandler::HandlePlayFabError(error);
      });
}

// Works on the dumped text: the outer braces go, commas part the members and a colon parts id from
// value. {"A1":"Online 250"} sets the friend A1 to online with 250 cups.
void PlayFabManager::ReadFriendsStatus(const json& result, std::vector<FriendEntryPtr>& friends) {
  std::string text = result.dump();
  while (!text.empty() && text.front() == '{') text.erase(0, 1);
  while (!text.empty() && text.back() == '}') text.pop_back();
  for (const std::string& member : Split(text, ',')) {
    engine::LogInfo("item:" + member);
    const std::vector<std::string> parts = Split(member, ':');
    // A member must split into exactly two parts, so a value that itself holds a colon is passed
    // over and its friend stays unchanged.
    if (parts.size() != 2) continue;
    const std::string id = Unquoted(parts[0]);
    auto it = std::find_if(friends.begin(), friends.end(),
                           [&](const FriendEntryPtr& f) { return f && f->infoPlayFab().FriendPlayFabId == id; });
    if (it == friends.end()) continue;
    const std::string value = Unquoted(parts[1]);
    (*it)->status = value.find("Online") != std::string::npos;
    std::string digits;
    for (char c : value)
      if (c >= '0' && c <= '9') digits += c;
    uint32_t cups = 0;
    // Accepts the number only when all collected digits were read. No digits, or a number beyond
    // 32 bits, gives 0 cups.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), cups);
    (*it)->cups = error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? cups : 0;
  }
}

// The vector is a copy but its entries are shared pointers, so the status and cups written on the
// response show in the caller's entries as well.
void PlayFabManager::GetFriendsStatus(std::vector<FriendEntryPtr> friends,
                                      std::function<void(std::vector<FriendEntryPtr>&)> callback) {
  engine::LogInfo("GetFriendsStatus time: " + UtcText(engine::Device::Current().time().UtcNow()));
  // The ids are gathered before the vector is moved into the result handler. Null entries send no
  // id but stay in the vector the callback receives.
  json ids = json::array();
  for (const FriendEntryPtr& f : friends)
    if (f) ids.push_back(f->infoPlayFab().FriendPlayFabId);
  ExecuteFunction(
      "GetFriendsInfo", json{{"data", ids}}, false,
      [friends = std::move(friends), callback = std::move(callback)](const svc::ExecuteCloudScriptResult& result) mutable {
        LogCloudScriptResult(result);
        // Without a function result the entries stay as they were and the caller still hears.
        if (!result.FunctionResult.is_null()) ReadFriendsStatus(result.FunctionResult, friends);
        if (callback) callback(friends);
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

// Success is only logged; FriendsList is not touched here.
void PlayFabManager::AddFriend(const std::string& id) {
  svc::AddFriendRequest request;
  request.FriendPlayFabId = id;
  engine::LogInfo("AddFriend");
  Client().AddFriend(
      request, [](const svc::AddFriendResult&) { engine::LogInfo("addfriend:"); }, PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::SendInvitation(const std::string& id) {
  ExecuteFunction("SetInvitation2", json{{"data", id}}, false, LogCloudScriptResult, PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::CancelInvitation(const std::string& id) {
  ExecuteFunction("CancelInvitation", json{{"data", id}}, false, LogCloudScriptResult,
                  PlayFabErrorHandler::HandlePlayFabError);
}

// Turns the code into its number as text, so both overloads send "answer" to the script as a
// string.
void PlayFabManager::SendAcceptation(const std::string& id, FriendInvitationCode code) {
  SendAcceptation(id, std::to_string(static_cast<int>(code)));
}

void PlayFabManager::SendAcceptation(const std::string& id, const std::string& answer) {
  ExecuteFunction("SetAcceptation2", json{{"data", {{"playfabid", id}, {"answer", answer}}}}, false, LogCloudScriptResult,
                  PlayFabErrorHandler::HandlePlayFabError);
}
