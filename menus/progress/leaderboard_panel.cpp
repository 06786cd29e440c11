/*
 * Draws the leaderboard page and its rows, and fills three boards from the backend: world, around
 * the player, and friends. A tab click selects the board type and calls GetNewData, which lets one
 * request run at a time and numbers it. The answer returns through Answer, AddRange merges it into
 * that board's vector, ShowLeaderBoard rebuilds the rows, and EndRequest frees the page for the
 * next request. The request number, the running flag and the selected type are shared by these
 * steps, so they must be set before the backend is called. BuildLayout has to run before listeners
 * are attached, because it creates the widgets.
 */
#include "menus/progress/leaderboard_panel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "backend/friend_entry.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "framework/ui/scroll_view.h"
#include "framework/ui/ui_manager.h"
#include "menus/menu_widgets.h"
#include "menus/social/stats_player_panel.h"
#include "online/friends_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/utc_time.h"
#include "platform/engine/utf8.h"
#include "progression/leagues/league_data.h"

using MirellFramework::LanguageManager;
using MirellFramework::ResourcesCache;
namespace svc = engine::services;

namespace {

void Press() { MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1); }

// May be null when no owner is registered; callers test the pointer before using it.
UserPtr Owner() { return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"); }

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) { return ResourcesCache::Load<engine::Sprite>(path); }

// Cuts ASCII white space from both ends, so " club01 " becomes "club01" and a string of blanks
// becomes empty. Bytes of multi-byte UTF-8 characters never equal these characters, so such names
// stay intact.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\n' || s[a] == '\r' || s[a] == '\f' || s[a] == '\v')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\n' || s[b - 1] == '\r' || s[b - 1] == '\f' ||
                   s[b - 1] == '\v'))
    --b;
  return s.substr(a, b - a);
}

// A null object is skipped, and the overloads below rely on it, so callers can pass references
// that are unset or whose object is gone.
void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
// Switches the whole game object that carries the component, not just the component, so its
// children disappear with it.
template <class C>
void Show(const engine::Ref<C>& ref, bool shown) {
  if (C* c = ref.Get()) Show(c->gameObject(), shown);
}
void Show(const engine::Ref<engine::GameObject>& ref, bool shown) { Show(ref.Get(), shown); }

const std::string& LocalId() { return PlayFabManager::Instance().PlayFabUserNameID; }

// "option_btn_connected" with the name, cut to 22 characters and "..." when longer.
JekSocial* Social() { return JekSocial::Instance(); }

}  // namespace

// ---------------------------------------------------------------- rows

std::string LeaderboardEntryUIListElement::CheckForSwears(const std::string& displayName) const {
  // The player's own name is returned unmasked. For others, an empty result from CheckWords falls
  // back to the name as given, so a row is not left without a name.
  if (_elementData.isOwnUser) return displayName;
  std::string masked = UserDataManager::CheckWords(displayName);
  return masked.empty() ? displayName : masked;
}

// Writes one entry into the row's widgets. Each widget is optional and skipped when unset.
void LeaderboardEntryUIListElement::UpdateElement() {
  const LeaderboardEntry& e = _elementData;
  if (engine::Text* t = _playerPosition.Get()) t->text = std::to_string(e.positionLocal);
  if (engine::Image* logo = _playerTeamImage.Get()) {
    // A number that names no logo asks for no picture.
    const bool known = e.icon != Logo::blank && LogoFromValue(static_cast<int>(e.icon)).has_value();
    auto sprite = known ? ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + ToString(e.icon)) : nullptr;
    logo->sprite = sprite ? sprite : Sprite("iconTeamLogo/blank");
  }
  if (engine::Text* t = _playerName.Get()) t->text = CheckForSwears(e.DisplayName);
  if (engine::Text* t = _playerStatValue.Get()) t->text = std::to_string(e.StatValue);
  if (engine::Text* t = _playerLeague.Get())
    t->text = LanguageManager::Text("league_txtAndNumber_upperCase", {{"#LEAGUE", std::to_string(e.league)}});
  // The owner's row replaces the backend's name with the one held locally, so a rename shows at
  // once. Rows are pooled and reused for other entries, so both branches must set both
  // backgrounds; otherwise a row that once showed the owner would keep the owner's look.
  if (e.isOwnUser) {
    if (engine::Text* t = _playerName.Get())
      if (UserPtr owner = Owner()) t->text = owner->displayName();
    if (engine::Image* i = _backgroundImage.Get()) i->sprite = _ownerBackgroundTexture;
    if (engine::Image* i = _cupsBackgroundImage.Get()) i->sprite = _ownerCupsGackgroundTexture;
  } else {
    if (engine::Image* i = _backgroundImage.Get()) i->sprite = _otherPlayersBackgroundTexture;
    if (engine::Image* i = _cupsBackgroundImage.Get()) i->sprite = _otherPlayersCupsBackgroundTexture;
  }
}

// ---------------------------------------------------------------- names and the season

LeaderboardPanel::ParsedName LeaderboardPanel::ParseDisplayName(const std::string& n) {
  ParsedName parsed;
  if (n.empty()) {
    parsed.name = User::GenerateName();
    return parsed;
  }
  // "Ann | club01 | x" gives the name "Ann" and the logo club01; what follows the second bar is
  // ignored. Without a second bar the logo piece runs to the end of the string.
  if (const size_t bar = n.find('|'); bar != std::string::npos) {
    parsed.name = Trim(n.substr(0, bar));
    const size_t next = n.find('|', bar + 1);
    const std::string logo = Trim(n.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1));
    // A piece that names no logo, or none, gives the first logo.
    parsed.icon = LogoFromName(logo).value_or(Logo::club01);
    return parsed;
  }
  // The length is counted in characters, not bytes, so accented letters do not push a short name
  // into this form. A name of exactly 10 characters is kept whole.
  if (engine::Utf8Length(n) > 10) {
    parsed.name = engine::Utf8Substring(n, 9);
    // Characters 6 to 8 hold the logo number and the name starts at character 9: "abcdef012Bob"
    // gives logo 12 and "Bob". If the three characters are not all ASCII digits, the icon keeps
    // its default but the name is still cut.
    const std::string digits = engine::Utf8Substring(n, 6, 3);
    const bool number = digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The number is not checked against the known logos here, so the value may name none;
    // UpdateElement tests it before loading a picture and falls back to the blank one.
    if (number) parsed.icon = static_cast<Logo>(std::stoi(digits));
    return parsed;
  }
  parsed.name = n;
  return parsed;
}

// Finds the season running at the given UTC time and what is left of it. A season ends at 18:00
// UTC on the last day of its month, and from that instant on the next month's season counts.
LeaderboardPanel::SeasonLeft LeaderboardPanel::SeasonTimeLeft(int64_t utcMilliseconds) {
  using namespace std::chrono;
  const sys_time<milliseconds> now{milliseconds(utcMilliseconds)};
  const year_month_day today{floor<days>(now)};
  year_month month = today.year() / today.month();
  auto endOf = [](year_month ym) { return sys_days{ym / last} + hours(18); };
  // The comparison includes the end itself: at 18:00 on 31 January the season is February's, and
  // 28 days remain in a common year. Adding a month to a year_month carries into the next year, so
  // the evening of 31 December belongs to January of the new year.
  if (now >= endOf(month)) month += months(1);
  // Rounded up to whole minutes, so the last seconds still show 1 minute. As the end is later than
  // now, the result is at least 1.
  const auto left = ceil<minutes>(endOf(month) - now);
  SeasonLeft s;
  s.year = static_cast<int>(month.year());
  s.month = static_cast<int>(static_cast<unsigned>(month.month()));
  // Splits the minutes: 1501 left gives 1501 / 1440 = 1 day, 25 % 24 = 1 hour and 1501 % 60 = 1
  // minute.
  s.days = static_cast<int>(left.count() / (24 * 60));
  s.hours = static_cast<int>(left.count() / 60 % 24);
  s.minutes = static_cast<int>(left.count() % 60);
  return s;
}

// Nothing here ticks: the text is written anew when ShowLeaderBoard rebuilds the rows and when the
// language changes, so it can lag behind the clock in between.
void LeaderboardPanel::CurrentSeasonTimeLeft() {
  const SeasonLeft s = SeasonTimeLeft(engine::Device::Current().time().UtcNowMilliseconds());
  if (engine::Text* t = _currentSeason.Get())
    t->text = LanguageManager::Text("leaderboard_txt_currentSeason",
                                    {{"#MONTH", LanguageManager::Text("month_upperCase_" + std::to_string(s.month))},
                                     {"#YEAR", std::to_string(s.year)}});
  engine::Text* left = _currentSeasonTimeLeft.Get();
  if (!left) return;
  // Only the two largest useful units are shown: days and hours, then hours and minutes below one
  // day, then minutes alone below one hour.
  if (s.days >= 1)
    left->text = LanguageManager::Text("leaderboard_txt_seasonTimeLeft",
                                       {{"#DAY", std::to_string(s.days)}, {"#HOUR", std::to_string(s.hours)}});
  else if (s.hours >= 1)
    left->text = LanguageManager::Text("leaderboard_txt_seasonTimeLeft_Last_Day",
                                       {{"#HOUR", std::to_string(s.hours)}, {"#MINUTE", std::to_string(s.minutes)}});
  else
    left->text = LanguageManager::Text("leaderboard_txt_seasonTimeLeft_Last_Hour", {{"#MINUTE", std::to_string(s.minutes)}});
}

// ---------------------------------------------------------------- panel

void LeaderboardPanel::Awake() {
  // The layout comes first, because the listeners below are attached to widgets that BuildLayout
  // creates.
  Panel::Awake();
  BuildLayout();
  subscriptions_.Subscribe<OnSocialEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnLanguageChanged>(this);
  if (engine::Button* b = _worldButton.Get()) b->onClick.AddListener([this] { OnWorldButtonClick(); });
  // Selects the world tab and starts the first request without waiting for a click.
  OnWorldButtonClick();
  if (engine::Button* b = _yourPositionButton.Get()) b->onClick.AddListener([this] { OnYourPositionButtonClick(); });
  if (engine::Button* b = _friendButton.Get()) b->onClick.AddListener([this] { OnFriendButtonClick(); });
  if (engine::Button* b = _connectGameCenter.Get()) b->onClick.AddListener([this] { OnButtonSignup(); });
  if (engine::Button* b = _disconnectGameCenter.Get()) b->onClick.AddListener([this] { OnButtonSignOut(); });
  if (engine::Button* b = _connectFacebook.Get()) b->onClick.AddListener([this] { onLinkFacebookConnect(); });
  if (engine::Button* b = _disconnectFacebook.Get()) b->onClick.AddListener([this] { onLinkFacebookDisConnect(); });
  if (engine::ScrollRect* s = _scrollbarLeaderboard.Get())
    s->onValueChanged.AddListener([this](engine::Vector2 p) { OnScrollValueChanged(p); });
  Show(_social, false);
  if (JekSocial* social = Social()) {
    // The callback is added to the social object's list and is not taken out in OnDestroy, so it
    // holds a reference that yields null once the panel is gone instead of a raw pointer.
    engine::Ref<LeaderboardPanel> self(this);
    social->OnFacebookName.push_back([self](const std::string& name) {
      if (LeaderboardPanel* p = self.Get()) p->OnFacebookName(name);
    });
  }
  for (const auto& image : {_connectGameCenterImage, _disconnectGameCenterImage})
    if (engine::Image* i = image.Get()) i->sprite = _connectGameCenterAndroidSprite;
  Show(_loadingFriends, false);
  // Both boards share one click handler; the row's own data tells which player was chosen.
  for (const auto& list : {_leaderboard, _leaderboardFriends})
    if (LeaderboardEntryUIList* l = list.Get())
      l->OnElementClicked.AddListener([this](MirellFramework::UI::BaseListElement<LeaderboardEntry>* row) {
        if (row) OnRowClicked(row->Data());
      });
}

// Ends the event subscriptions made in Awake, so that no event is delivered to a destroyed panel.
void LeaderboardPanel::OnDestroy() { subscriptions_.Clear(); }

// Marks one tab as chosen and records its type. It must run before GetNewData, which picks the
// backend call by leaderboardType.
void LeaderboardPanel::SelectTab(LeaderboardType type) {
  // The order has to match the numeric values of LeaderboardType, since the index is compared with
  // the type below.
  const std::pair<engine::Ref<engine::Button>, engine::Ref<engine::Text>> tabs[] = {
      {_worldButton, _textWorldButton}, {_yourPositionButton, _textYourPositionButton}, {_friendButton, _textFriendButton}};
  for (int i = 0; i < 3; ++i) {
    const bool selected = i == static_cast<int>(type);
    if (engine::Text* t = tabs[i].second.Get()) t->color = selected ? _colorClickedButton : _colorNotClickedButton;
    if (engine::Button* b = tabs[i].first.Get()) {
      // The chosen tab cannot be clicked again, so a repeated tap does not start another request.
      b->SetInteractable(!selected);
      if (auto* back = b->GetComponent<engine::Image>())
        back->color = selected ? engine::Color::FromRGBA8(242, 193, 78) : engine::Color::FromRGBA8(30, 56, 92);
    }
  }
  leaderboardType = type;
}

void LeaderboardPanel::OnWorldButtonClick() {
  // The sound is left out when neither of the other two tabs was selected, so opening the world
  // board from itself stays silent.
  if (leaderboardType == LeaderboardType::YOU || leaderboardType == LeaderboardType::FRIEND) Press();
  Show(_scrollbarLeaderboard, true);
  Show(_scrollbarLeaderboardFriends, false);
  Show(_social, false);
  SelectTab(LeaderboardType::WORLD);
  GetNewData();
}

// Shares the world board's scroll view and list; only the vector from which ShowLeaderBoard fills
// it differs.
void LeaderboardPanel::OnYourPositionButtonClick() {
  Show(_social, false);
  Show(_scrollbarLeaderboard, true);
  Show(_scrollbarLeaderboardFriends, false);
  Press();
  SelectTab(LeaderboardType::YOU);
  GetNewData();
}

// The friends board has a list of its own, placed lower on the page to leave room for the sign-in
// and link buttons, so the two scroll views are swapped here.
void LeaderboardPanel::OnFriendButtonClick() {
  Show(_social, true);
  Show(_loadingFriends, true);
  Press();
  Show(_scrollbarLeaderboardFriends, true);
  Show(_scrollbarLeaderboard, false);
  ShowPlatformButtons();
  ShowSocialButtons();
  SelectTab(LeaderboardType::FRIEND);
  GetNewData();
}

// A normalized position of 0 is the bottom of the list, so reaching the end asks for more rows.
// The position can stay at or below 0 for many events in a row, and the running flag keeps them
// from starting more than one request.
void LeaderboardPanel::OnScrollValueChanged(engine::Vector2) {
  engine::ScrollRect* scroll = _scrollbarLeaderboard.Get();
  if (scroll && scroll->verticalNormalizedPosition() <= 0 && !_handlingScrollBar) GetNewData();
}

// Wraps the merge step in a callback that is tied to the request current at the time of this call,
// so it must be made after GetNewData has raised _request. The callback may outlive the panel and
// then does nothing.
PlayFabManager::LeaderboardCallback LeaderboardPanel::Answer(bool friends) {
  engine::Ref<LeaderboardPanel> self(this);
  const uint64_t request = _request;
  return [self, request, friends](LeaderboardType type, const Entries& entries) {
    LeaderboardPanel* p = self.Get();
    // An answer to a request given up on must not end the one running now.
    if (!p || p->_request != request || !p->_handlingScrollBar) return;
    if (friends)
      p->callbackLeaderboardFriends(type, entries);
    else
      p->callbackLeaderboard(type, entries);
  };
}

// Closes the running request, whether it was answered or timed out. The pending timeout is
// cancelled too, so that it does not linger into the next request.
void LeaderboardPanel::EndRequest() {
  Show(_loadingFriends, false);
  _handlingScrollBar = false;
  CancelInvoke(kTimeoutKey);
}

void LeaderboardPanel::GetNewData(int) {
  // A call during a running request is dropped, not queued.
  if (_handlingScrollBar) return;
  // The flag, the number and the timeout are set before the backend is called, so that an answer
  // arriving during the call itself already finds a request it can end.
  _handlingScrollBar = true;
  const uint64_t request = ++_request;
  Show(_loadingFriends, true);
  // Without an answer the page would stay locked by the flag, so the timeout ends the request. It
  // also raises the number: if request 7 times out, _request becomes 8, and a late answer still
  // carrying 7 is ignored by Answer and by CheckIfNewFriends.
  Invoke(kTimeoutKey, kRequestTimeoutSeconds, [this, request] {
    if (_request != request || !_handlingScrollBar) return;
    ++_request;
    EndRequest();
  });
  PlayFabManager& backend = PlayFabManager::Instance();
  switch (leaderboardType) {
    case LeaderboardType::WORLD:
      // Passes the number of rows already held, so with 100 rows loaded the call carries 100. Rows
      // that come back twice are sorted out by AddRange.
      backend.GetWorldLeaderBoard(LeaderboardType::WORLD, UserStatType::TotalCups, Answer(false), static_cast<int>(_world.size()));
      break;
    case LeaderboardType::YOU:
      backend.GetLeaderBoardAroundPlayer(LeaderboardType::YOU, UserStatType::TotalCups, Answer(false), 100);
      break;
    case LeaderboardType::FRIEND:
      // The friends board is built from nothing on each request, so a removed friend does not
      // linger, whereas the world board keeps growing.
      _friend.clear();
      FriendsList::Current().Friends.clear();
      CheckIfNewFriends();
      break;
  }
  // Draws what is held now, before the answer is in: the world rows already loaded, or on the
  // friends board at least the local player's row.
  ShowLeaderBoard();
}

// Works in two steps: the friend list first gives names, logos and ids, then the friends'
// leaderboard gives the cups. The request ends only with the second answer, or by the timeout.
void LeaderboardPanel::CheckIfNewFriends() {
  engine::Ref<LeaderboardPanel> self(this);
  const uint64_t request = _request;
  auto withFriends = [self, request](std::vector<FriendEntryPtr>& friends) {
    LeaderboardPanel* p = self.Get();
    // Checked between the two steps, so a request that has timed out does not go on to ask for the
    // leaderboard.
    if (!p || p->_request != request) return;
    for (const FriendEntryPtr& f : friends) {
      if (!f) continue;
      const std::string& id = f->infoPlayFab().FriendPlayFabId;
      // ShowLeaderBoard may already have put the local player's row in the vector, and the list
      // may repeat an id, so entries are matched by id before being added.
      const bool known = std::any_of(p->_friend.begin(), p->_friend.end(), [&](const LeaderboardEntry& e) { return e.PlayFabId == id; });
      if (!known) p->_friend.push_back(p->doLeaderboardEntry(*f));
    }
    PlayFabManager::Instance().GetFriendsLeaderBoard(p->leaderboardType, UserStatType::TotalCups, p->Answer(true));
  };
  JekSocial* social = Social();
  FriendsManager* friends = FriendsManager::Instance();
  if (social && social->IsConnected() && friends) {
    // With a social sign-in, the friends found there are handled first and the backend's list is
    // read when that is done; otherwise the list is read directly.
    friends->GetFriendsOnSocial([withFriends] { PlayFabManager::Instance().GetFriend(withFriends); });
  } else {
    PlayFabManager::Instance().GetFriend(withFriends);
  }
}

void LeaderboardPanel::callbackLeaderboard(LeaderboardType type, const Entries& entries) {
  if (AddRange(type, entries)) ShowLeaderBoard();
  EndRequest();
}

// An answer marked with another board type is not merged, but the request is ended all the same,
// so the page does not wait for the timeout.
void LeaderboardPanel::callbackLeaderboardFriends(LeaderboardType type, const Entries& entries) {
  if (type == LeaderboardType::FRIEND && AddRange(LeaderboardType::FRIEND, entries)) ShowLeaderBoard();
  EndRequest();
}

// Merges an answer into the vector of its board and tells whether the rows need to be drawn again.
bool LeaderboardPanel::AddRange(LeaderboardType type, const Entries& entries) {
  auto byPosition = [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.Position < b.Position; };
  auto holdsPosition = [](const std::vector<LeaderboardEntry>& list, int position) {
    return std::any_of(list.begin(), list.end(), [&](const LeaderboardEntry& e) { return e.Position == position; });
  };
  switch (type) {
    case LeaderboardType::FRIEND:
      for (const auto& entry : entries) {
        auto it = std::find_if(_friend.begin(), _friend.end(), [&](const LeaderboardEntry& e) { return e.PlayFabId == entry.PlayFabId; });
        // A friend already listed keeps the name and logo from the friend list and takes just the
        // cups from the leaderboard. Changed cups alter the order, so any non-empty answer asks
        // for a redraw, even if no row was added.
        if (it != _friend.end())
          it->StatValue = entry.StatValue;
        else
          _friend.push_back(doLeaderboardEntry(entry));
      }
      return !entries.empty();
    case LeaderboardType::YOU: {
      // Replaced on each answer, unlike the world board, because the window around the player
      // moves with the player's rank.
      _yourPosition.clear();
      UserPtr owner = Owner();
      // Without an owner, the league that belongs to 0 cups is used.
      const int league = owner ? owner->league() : LeagueManager::LeagueNumber(0);
      bool added = false;
      for (const auto& entry : entries) {
        // Keeps players of the owner's own league and drops a position already held, so the board
        // shows a league ranking cut from the world ranking.
        if (holdsPosition(_yourPosition, entry.Position) || LeagueManager::LeagueNumber(entry.StatValue) != league) continue;
        _yourPosition.push_back(doLeaderboardEntry(entry));
        added = true;
      }
      std::stable_sort(_yourPosition.begin(), _yourPosition.end(), byPosition);
      return added;
    }
    case LeaderboardType::WORLD: {
      bool added = false;
      for (const auto& entry : entries) {
        // The position identifies a world row. If positions 0 to 99 are held and an answer brings
        // 95 to 105, just 100 to 105 are added.
        if (holdsPosition(_world, entry.Position)) continue;
        _world.push_back(doLeaderboardEntry(entry));
        added = true;
      }
      std::stable_sort(_world.begin(), _world.end(), byPosition);
      return added;
    }
  }
  return false;
}

LeaderboardEntry LeaderboardPanel::doLeaderboardEntry(const svc::PlayerLeaderboardEntry& entry) const {
  const ParsedName parsed = ParseDisplayName(entry.DisplayName);
  LeaderboardEntry e;
  e.DisplayName = parsed.name;
  e.icon = parsed.icon;
  e.PlayFabId = entry.PlayFabId;
  e.Position = entry.Position;
  e.StatValue = entry.StatValue;
  // Backend positions start at 0, so the first player is shown as 1. The other two boards
  // overwrite this with a rank of their own when drawn.
  e.positionLocal = entry.Position + 1;
  // The empty test matters while the local id is still empty: without it, an entry lacking an id
  // would pass for the player's own.
  e.isOwnUser = !entry.PlayFabId.empty() && entry.PlayFabId == LocalId();
  e.league = LeagueManager::LeagueNumber(entry.StatValue);
  return e;
}

// The friend list supplies no leaderboard position or StatValue here; the cups shown in the row
// come later through AddRange, and the rank is set in ShowLeaderBoard.
LeaderboardEntry LeaderboardPanel::doLeaderboardEntry(const FriendEntry& f) const {
  LeaderboardEntry e;
  e.DisplayName = f.DisplayName;
  e.PlayFabId = f.infoPlayFab().FriendPlayFabId;
  e.icon = f.icon;
  e.league = LeagueManager::LeagueNumber(static_cast<int>(f.cups));
  return e;
}

// Rebuilds the rows of the selected board from its vector. It sends no request itself, so it can
// be called whenever the vectors change.
void LeaderboardPanel::ShowLeaderBoard() {
  LeaderboardEntryUIList* list = _leaderboard.Get();
  if (!list) return;
  list->Clear();
  switch (leaderboardType) {
    case LeaderboardType::FRIEND: {
      LeaderboardEntryUIList* friends = _leaderboardFriends.Get();
      if (friends) friends->Clear();
      const std::string& id = LocalId();
      const bool hasOwn = std::any_of(_friend.begin(), _friend.end(), [&](const LeaderboardEntry& e) { return e.PlayFabId == id; });
      // Adds the local player, so that they see themselves ranked among their friends. The row
      // stays in the vector, and a later answer finds it by id and updates its cups instead of
      // adding a second one.
      if (!hasOwn)
        if (UserPtr owner = Owner()) {
          LeaderboardEntry own;
          own.DisplayName = owner->displayName();
          own.icon = owner->icon();
          own.StatValue = owner->cups();
          own.PlayFabId = id;
          own.league = owner->league();
          own.isOwnUser = true;
          _friend.push_back(own);
        }
      // Friends are ranked by cups, not by world position. Equal cups keep their order but still
      // get different ranks: 300, 500, 300 becomes 500 as 1 and the two 300s as 2 and 3.
      std::stable_sort(_friend.begin(), _friend.end(),
                       [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.StatValue > b.StatValue; });
      int rank = 1;
      for (LeaderboardEntry& e : _friend) {
        e.positionLocal = rank++;
        if (friends) friends->Add(e);
      }
      break;
    }
    case LeaderboardType::YOU: {
      int rank = 1, owner = 0, index = 0;
      for (LeaderboardEntry& e : _yourPosition) {
        // Numbers the league's rows from 1, so world positions 840 and 841 show as 1 and 2.
        e.positionLocal = rank++;
        // Remembers the index of the owner's row for the centering; it stays 0, the top, when the
        // owner is not in the list.
        if (e.isOwnUser) owner = index;
        ++index;
        list->Add(e);
      }
      if (gameObject()->activeInHierarchy()) {
        // A centering still waiting for its frame is stopped, so that it does not scroll to an
        // index of the former rows.
        StopTask(_centering);
        _centering = StartTask(CenterOnOwner(static_cast<float>(owner)));
      }
      break;
    }
    case LeaderboardType::WORLD: {
      // The rows are built again; the view stays where the player left it (the top at first).
      engine::ScrollRect* scroll = _scrollbarLeaderboard.Get();
      engine::GameObject* content = scroll ? scroll->content.Get() : nullptr;
      // Read before the rows are added and written back after the forced layout, which gives the
      // content its new height. Otherwise the list could jump each time a further page is loaded.
      const float kept = content ? content->rectTransform().anchoredPosition.y : 0;
      for (const LeaderboardEntry& e : _world) list->Add(e);
      if (content) {
        engine::LayoutRebuilder::ForceRebuild(content);
        content->rectTransform().anchoredPosition = {content->rectTransform().anchoredPosition.x, kept};
      }
      break;
    }
  }
  CurrentSeasonTimeLeft();
}

// Scrolls so that the owner's row lies near the middle of the view. It waits one frame and looks
// the scroll view up afterwards, since the view may have gone in the meantime.
engine::Task LeaderboardPanel::CenterOnOwner(float ownerPosition) {
  co_await engine::NextFrame{};
  engine::ScrollRect* scroll = _scrollbarLeaderboard.Get();
  if (!scroll || !scroll->content) co_return;
  // The rows added last frame are measured as laid out.
  engine::LayoutRebuilder::ForceRebuild(scroll->content.Get());
  // Maps the index to 0..1 over the list. A single row is handled apart, as the divisor would be
  // 0.
  const float ratio = _yourPosition.size() == 1 ? 1.f : ownerPosition / static_cast<float>(_yourPosition.size() - 1);
  const float contentHeight = engine::rects::LocalRect(scroll->content.Get()).height;
  const float viewHeight = engine::rects::LocalRect(scroll->gameObject()).height;
  const float travel = std::max(0.f, contentHeight - viewHeight);
  // With a content height of 3000, a view of 1000 and row 10 of 21, the ratio is 0.5 and the
  // offset 1500 - 500 = 1000. The clamp to 0..2000 keeps the first and last rows at the edges
  // instead of scrolling past them, and content shorter than the view stays at 0.
  const float offset = std::clamp(contentHeight * ratio - viewHeight * 0.5f, 0.f, travel);
  auto& rt = scroll->content->rectTransform();
  rt.anchoredPosition = {rt.anchoredPosition.x, offset};
}

// Shows either the sign-in or the sign-out button. With no social object the player counts as
// signed out.
void LeaderboardPanel::ShowPlatformButtons() {
  JekSocial* social = Social();
  const bool signedIn = social && social->IsConnected();
  Show(_connectGameCenter, !signedIn);
  Show(_disconnectGameCenter, signedIn);
  if (signedIn && !social->Name().empty())
    if (engine::Text* t = _connectGameCenterText.Get()) t->text = ConnectedNameText(social->Name());
}

void LeaderboardPanel::ShowSocialButtons() {
  JekSocial* social = Social();
  const bool linked = social && social->IsFaceBookConnected();
  Show(_disconnectFacebook, linked);
  Show(_connectFacebook, !linked);
}

void LeaderboardPanel::Handle(OnSocialEvent& e) {
  JekSocial* social = Social();
  // The event type is tested besides the state, so a log-out event shows the link button even if
  // the connection is still reported as open.
  if (social && social->IsFaceBookConnected() && e.EventType != OnSocialEvent::eventType::LogOutFacebook) {
    Show(_disconnectFacebook, true);
    Show(_connectFacebook, false);
    GetNewData();
  } else {
    Show(_disconnectFacebook, false);
    Show(_connectFacebook, true);
  }
  ShowPlatformButtons();
  GetNewData();
}

// Renews the texts that the page writes itself: the season, the two connected-name labels and the
// rows. The other button labels carry a translator of their own.
void LeaderboardPanel::Handle(MirellFramework::OnLanguageChanged&) {
  CurrentSeasonTimeLeft();
  ShowSocialButtons();
  if (JekSocial* social = Social(); social && social->IsFaceBookConnected() && !social->FacebookName.empty())
    OnFacebookName(social->FacebookName);
  ShowPlatformButtons();
  GetNewData();
}

void LeaderboardPanel::OnFacebookName(const std::string& facebookName) {
  if (engine::Text* t = _nameFacebook.Get()) t->text = ConnectedNameText(facebookName);
}

void LeaderboardPanel::onLinkFacebookConnect() {
  if (JekSocial* social = Social()) social->FacebookConnect(true);
}

// Switches the buttons at once instead of waiting for an event. The cached friends are dropped
// before the friends manager is set up again, so friends from the closed link do not remain.
void LeaderboardPanel::onLinkFacebookDisConnect() {
  if (JekSocial* social = Social()) social->FaceBookDisconnect();
  Show(_disconnectFacebook, false);
  Show(_connectFacebook, true);
  FriendsList::Current().Friends.clear();
  if (FriendsManager* friends = FriendsManager::Instance()) friends->Init();
}

void LeaderboardPanel::OnButtonSignup() {
  if (JekSocial* social = Social()) social->Authenticate();
}

void LeaderboardPanel::OnButtonSignOut() {
  if (JekSocial* social = Social()) social->SignOut();
  Show(_disconnectGameCenter, false);
  Show(_connectGameCenter, true);
}

// Fills the world board with made-up rows for the positions from start up to, but not including,
// end: AddData(0, 3) yields the ranks 1, 2 and 3. They pass through AddRange like backend rows, so
// positions already held are skipped.
void LeaderboardPanel::AddData(int start, int end) {
  Entries entries;
  for (int position = start; position < end; ++position) {
    svc::PlayerLeaderboardEntry e;
    e.DisplayName = "hello";
    e.Position = position;
    e.StatValue = engine::Device::Current().shuffleRandom().Range(1, 10000);
    entries.push_back(e);
  }
  if (AddRange(LeaderboardType::WORLD, entries)) ShowLeaderBoard();
}

void LeaderboardPanel::SocialOn() { Show(_social, true); }
void LeaderboardPanel::SocialOff() { Show(_social, false); }

void LeaderboardPanel::OnRowClicked(const LeaderboardEntry& entry) {
  Press();
  // Asks the UI manager for the profile panel first and searches the world if it has none. Without
  // a panel the click has no effect beyond its sound.
  auto open = [](const UserPtr& user) {
    StatsPlayerPanel* panel = nullptr;
    if (auto* ui = MirellFramework::UI::UIManager::Current()) panel = ui->GetPanel<StatsPlayerPanel>();
    if (!panel) {
      auto found = engine::Device::Current().world().FindObjectsOfType<StatsPlayerPanel>(true);
      if (!found.empty()) panel = found[0];
    }
    if (!panel) return;
    panel->Open();
    panel->Setup(user);
  };
  // The local player's own row opens the own profile, whatever names the others chose.
  if (entry.isOwnUser) {
    if (UserPtr owner = Owner()) open(owner);
    return;
  }
  // Copied, because the rows may be cleared and rebuilt before the answer arrives, and the
  // reference would then point to a row that no longer holds this entry.
  const LeaderboardEntry shown = entry;
  PlayFabManager::Instance().GetStatsServer(entry.PlayFabId, [shown, open](const UserPtr& record) {
    if (!record) return;
    // The name and logo are taken from the clicked row, so the profile agrees with what the list
    // showed.
    record->setDisplayName(shown.DisplayName);
    record->setIcon(shown.icon);
    open(record);
  });
}

// ---------------------------------------------------------------- layout

namespace {

const engine::Color kGold = engine::Color::FromRGBA8(242, 193, 78);
const engine::Color kPale = engine::Color::FromRGBA8(156, 201, 232);

engine::Text* Label(engine::GameObject* parent, const std::string& name, int size, engine::Vector2 at, engine::Vector2 box,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = alignment;
  text->color = engine::Color::White();
  // Labels let touches through, so that a button or row beneath its text still gets the click.
  text->raycastTarget = false;
  return text;
}

engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite, engine::Vector2 at,
                       engine::Vector2 size) {
  engine::Image* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, size);
  // An empty path loads nothing and leaves the sprite to the caller.
  if (!sprite.empty()) image->sprite = Sprite(sprite);
  image->raycastTarget = false;
  return image;
}

// A rectangle across the page's width, its top `top` below the page's top edge.
engine::GameObject* Band(engine::GameObject* parent, const std::string& name, float top, float height) {
  engine::GameObject* band = engine::ui::CreateRect(name, parent);
  auto& rt = band->rectTransform();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  // The anchors already span the parent's width, so an extra width of 0 makes the band exactly as
  // wide as the page.
  rt.sizeDelta = {0, height};
  rt.anchoredPosition = {0, -top};
  return band;
}

engine::Button* TextButton(engine::GameObject* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                           engine::Ref<engine::Text>* label, const std::string& key, bool translated = true) {
  engine::Button* button = engine::ui::CreateButton(name, parent, "", at, size);
  auto* back = button->GetComponent<engine::Image>();
  back->sprite = Sprite("UI/panel");
  back->type = engine::ImageType::Sliced;
  back->color = engine::Color::FromRGBA8(30, 56, 92);
  // A selected tab stops responding without fading.
  button->colors.disabledColor = engine::Color::White();
  // The label that CreateButton adds is replaced by one in the page's own style; keeping it would
  // leave two texts in the button.
  engine::GameObject* text = button->gameObject()->Find("Text");
  if (text) engine::Destroy(text);
  engine::Text* t = Label(button->gameObject(), "Label", 34, {0, 0}, {size.x - 20, size.y - 10});
  t->text = LanguageManager::Text(key);
  // A label the page writes itself keeps no translator.
  if (translated) t->gameObject()->AddComponent<MirellFramework::TextTranslator>()->PresetKey(key);
  if (label) *label = engine::Ref<engine::Text>(t);
  return button;
}

// The widgets are wired to the element once, in the template, and UpdateElement then only fills
// them in.
engine::TemplateRef Row() {
  return engine::MakeTemplate("LeaderboardEntry", [](engine::GameObject& row) {
    row.rectTransform().sizeDelta = {960, 120};
    auto* back = row.AddComponent<engine::Image>();
    auto* element = row.AddComponent<LeaderboardEntryUIListElement>();
    element->_backgroundImage = engine::Ref<engine::Image>(back);
    element->_ownerBackgroundTexture = Sprite("UI/Leaderboard/rowOwner");
    element->_otherPlayersBackgroundTexture = Sprite("UI/Leaderboard/rowOther");
    element->_ownerCupsGackgroundTexture = Sprite("UI/Leaderboard/cupsOwner");
    element->_otherPlayersCupsBackgroundTexture = Sprite("UI/Leaderboard/cupsOther");
    back->sprite = element->_otherPlayersBackgroundTexture;
    element->_playerPosition = engine::Ref<engine::Text>(Label(&row, "Position", 40, {-410, 0}, {110, 80}));
    element->_playerPosition->color = kGold;
    engine::Image* logo = Picture(&row, "TeamImage", "iconTeamLogo/blank", {-295, 0}, {96, 96});
    logo->preserveAspect = true;
    element->_playerTeamImage = engine::Ref<engine::Image>(logo);
    element->_playerName = engine::Ref<engine::Text>(Label(&row, "Name", 38, {-20, 18}, {420, 56}, engine::TextAnchor::MiddleLeft));
    // The names are chosen by players, so any markup in them is shown as plain characters instead
    // of changing the row's look.
    element->_playerName->richText = false;
    element->_playerLeague = engine::Ref<engine::Text>(Label(&row, "League", 26, {-20, -30}, {420, 40}, engine::TextAnchor::MiddleLeft));
    element->_playerLeague->color = kPale;
    engine::Image* cups = Picture(&row, "CupsBackground", "UI/Leaderboard/cupsOther", {340, 0}, {220, 84});
    element->_cupsBackgroundImage = engine::Ref<engine::Image>(cups);
    Picture(cups->gameObject(), "Cup", "UI/TopMenu/cup", {-72, 0}, {56, 56})->preserveAspect = true;
    element->_playerStatValue = engine::Ref<engine::Text>(Label(cups->gameObject(), "Cups", 38, {28, 0}, {140, 70}));
    element->_playerStatValue->color = engine::Color::White();
  });
}

// A scroll view with a column of rows, filling the page from `top` to `bottom` (page units
// from the top and bottom edges).
LeaderboardEntryUIList* Board(engine::GameObject* page, const std::string& name, float top, float bottom,
                              engine::Ref<engine::ScrollRect>* scrollOut) {
  engine::GameObject* view = engine::ui::CreateRect(name, page);
  auto& rt = view->rectTransform();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 0.5f};
  // The view is stretched over the page and then pulled in by the two margins, so it follows the
  // page's height.
  rt.SetOffsets({0, bottom}, {0, -top});
  const MirellFramework::UI::VerticalScrollView scroll = MirellFramework::UI::MakeVerticalScrollView(view);
  auto* rows = scroll.content->AddComponent<engine::VerticalLayoutGroup>();
  rows->spacing = 14;
  // The group places the rows but neither stretches nor resizes them, so each keeps the template's
  // 960 x 120. With the spacing, one rank takes 120 + 14 = 134 units of scrolling.
  rows->childForceExpandHeight = false;
  rows->childForceExpandWidth = false;
  rows->childControlHeight = false;
  rows->childControlWidth = false;
  rows->childAlignment = engine::TextAnchor::UpperCenter;
  rows->padding = {0, 0, 10, 30};
  auto* list = view->AddComponent<LeaderboardEntryUIList>();
  list->listElementTemplate = Row();
  MirellFramework::UI::InitializeWithPoolOutOfLayout(*list);
  *scrollOut = engine::Ref<engine::ScrollRect>(scroll.scroll);
  return list;
}

}  // namespace

void LeaderboardPanel::BuildLayout() {
  // The list reference doubles as the sign that the layout exists, so a second call does not build
  // the page twice.
  if (_leaderboard) return;
  engine::GameObject* page = gameObject();
  engine::GameObject* season = Band(page, "Season", 220, 130);
  _currentSeason = engine::Ref<engine::Text>(Label(season, "CurrentSeason", 46, {0, 30}, {1000, 64}));
  _currentSeason->color = kGold;
  _currentSeasonTimeLeft = engine::Ref<engine::Text>(Label(season, "CurrentSeasonTimeLeft", 32, {0, -30}, {1000, 50}));
  _currentSeasonTimeLeft->color = kPale;

  engine::GameObject* tabs = Band(page, "Tabs", 370, 100);
  _worldButton = engine::Ref<engine::Button>(TextButton(tabs, "WorldButton", {-335, 0}, {310, 90}, &_textWorldButton, "leaderboard_btn_world"));
  _yourPositionButton = engine::Ref<engine::Button>(
      TextButton(tabs, "YourPositionButton", {0, 0}, {310, 90}, &_textYourPositionButton, "leaderboard_btn_yourPosition"));
  _friendButton = engine::Ref<engine::Button>(TextButton(tabs, "FriendButton", {335, 0}, {310, 90}, &_textFriendButton, "leaderboard_btn_friends"));

  engine::GameObject* social = Band(page, "Social", 490, 110);
  _social = engine::Ref<engine::GameObject>(social);
  _connectGameCenter = engine::Ref<engine::Button>(TextButton(social, "ConnectGameCenter", {-250, 0}, {460, 90}, nullptr, "leaderboard_btn_signIn"));
  // Its label shows the signed-in player's name, so it is kept for ShowPlatformButtons and gets no
  // translator, which would write over the name.
  _disconnectGameCenter = engine::Ref<engine::Button>(TextButton(social, "DisconnectGameCenter", {-250, 0}, {460, 90}, &_connectGameCenterText, "leaderboard_btn_signOut", false));
  _connectGameCenterImage = engine::Ref<engine::Image>(Picture(_connectGameCenter->gameObject(), "Icon", "", {-190, 0}, {60, 60}));
  _disconnectGameCenterImage = engine::Ref<engine::Image>(Picture(_disconnectGameCenter->gameObject(), "Icon", "", {-190, 0}, {60, 60}));
  _connectGameCenterAndroidSprite = Sprite("UI/TopMenu/profile");
  _connectFacebook = engine::Ref<engine::Button>(TextButton(social, "ConnectFacebook", {250, 0}, {460, 90}, nullptr, "leaderboard_btn_link"));
  _disconnectFacebook = engine::Ref<engine::Button>(TextButton(social, "DisconnectFacebook", {250, 0}, {460, 90}, &_nameFacebook, "leaderboard_btn_unlink", false));
  // Both pairs of buttons share a place, so the sign-out and unlink buttons start hidden until the
  // social state is read.
  _disconnectGameCenter->gameObject()->SetActive(false);
  _disconnectFacebook->gameObject()->SetActive(false);

  _leaderboard = engine::Ref<LeaderboardEntryUIList>(Board(page, "Leaderboard", 490, 210, &_scrollbarLeaderboard));
  // Starts at 610, below the social band that covers 490 to 600; the world board has no such band
  // and starts at 490.
  _leaderboardFriends = engine::Ref<LeaderboardEntryUIList>(Board(page, "LeaderboardFriends", 610, 210, &_scrollbarLeaderboardFriends));

  engine::Image* spinner = Picture(page, "LoadingFriends", "UI/Widgets/spinner", {0, 0}, {120, 120});
  spinner->preserveAspect = true;
  spinner->gameObject()->AddComponent<SpinLoading>();
  _loadingFriends = engine::Ref<engine::GameObject>(spinner->gameObject());
}
