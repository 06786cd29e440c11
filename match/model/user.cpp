/*
 * Keeps a player's statistics, name, cups, tutorial progress, logos and favourite figures, and
 * tells listeners when they change. Statistics are a base value plus a pending entry, and cups are
 * one of them; the league is worked out from the cups at each call. Saving, word filtering and
 * granting items go through the optional hooks of ModelLinks, so each hook is tested before it is
 * called. Favourites are read from storage on first use and then kept, so a player's owned figures
 * must be filled in before that.
 */
#include "match/model/user.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/events/application_events.h"
#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/model_links.h"
#include "match/model/text.h"
#include "platform/engine/device.h"

namespace {

// Counted in characters, not bytes, so accented letters do not shorten the name.
constexpr size_t kDisplayNameLength = 20;
const char* const kNewFiguresKey = "NewFigures";

bool HasBits(int flags, int bits) { return (flags & bits) == bits; }

// A decimal text that fits in 32 bits unsigned.
std::optional<uint32_t> ParseUnsigned(const std::string& text) {
  if (!IsDecimalDigits(text)) return std::nullopt;
  unsigned long long v = 0;
  for (char c : text) {
    v = v * 10 + static_cast<unsigned>(c - '0');
    // Tested after each digit, so `v` never grows far enough to overflow, however long the text:
    // "4294967295" passes, "4294967296" does not.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<uint32_t>(v);
}

}  // namespace

// ------------------------------------------------------------------------------ User::Stats

int User::Stats::Get(UserStatType type) const {
  // A clean statistic's pending entry is the value itself; otherwise it is a difference to add, so
  // base 10 and pending 3 read 13. Without a base the answer is 0, which is why Set creates one.
  std::string name = ::ToString(type);
  auto change = _change.find(name);
  if (change != _change.end() && IsClean(name)) return change->second;
  auto value = _stats.find(name);
  if (value == _stats.end()) return 0;
  return value->second + (change != _change.end() ? change->second : 0);
}

void User::Stats::Set(UserStatType type, int value) {
  std::string name = ::ToString(type);
  auto base = _stats.find(name);
  if (IsClean(name)) {
    // A statistic set locally keeps its pending entry as the absolute value to send.
    _change[name] = value;
  } else if (base == _stats.end()) {
    // A base of 0 makes the difference equal to the value, and lets Get find the statistic.
    _stats[name] = 0;
    _change[name] = value;
  } else {
    // The difference is always taken from the base, not added to the last one: with base 10,
    // setting 13 and then 11 leaves 1 pending, not 4.
    _change[name] = value - base->second;
  }
}

// Marks the statistic clean, so from here on Get and Set treat its pending entry as an absolute
// value. The base takes the same value and stays readable once Update drops the entry.
void User::Stats::SetUserStat(UserStatType type, int value) {
  std::string name = ::ToString(type);
  AppendClean(name);
  _stats[name] = value;
  _change[name] = value;
}

// An incoming value replaces the base and drops the pending entry, which was relative to the old
// base. Statistics not among the values keep both, and clean marks stay.
void User::Stats::Update(const std::map<std::string, int>& values) {
  for (const auto& [name, value] : values) {
    _stats[name] = value;
    _change.erase(name);
  }
}

void User::Stats::SetData(const std::map<std::string, int>& values) {
  _stats.clear();
  _change.clear();
  Update(values);
}

// Writes the base values only; pending entries are left out.
std::string User::Stats::DataJson() const {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [name, value] : _stats) j[name] = value;
  return j.dump();
}

void User::Stats::SetDataJson(const std::string& json) {
  // The last argument turns exceptions off: bad text gives a discarded value, and the statistics
  // stay as they were.
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::LogError("Statistics ignored: not a JSON object: " + json);
    return;
  }
  std::map<std::string, int> values;
  for (auto it = parsed.begin(); it != parsed.end(); ++it)
    if (it->is_number_integer()) values[it.key()] = it->get<int>();
  SetData(values);
}

void User::Stats::SetVersionMap(const std::map<std::string, uint32_t>& versions) { _version = versions; }

// True only when a known version is replaced by a different one. For a new name, 5 stores and
// gives false, 5 again gives false, and 6 then gives true.
bool User::Stats::SetVersion(const std::string& name, uint32_t version) {
  auto it = _version.find(name);
  if (it == _version.end()) {
    _version[name] = version;
    return false;
  }
  if (it->second == version) return false;
  it->second = version;
  return true;
}

std::optional<uint32_t> User::Stats::GetVersion(UserStatType type) const { return GetVersion(::ToString(type)); }

std::optional<uint32_t> User::Stats::GetVersion(const std::string& name) const {
  auto it = _version.find(name);
  if (it == _version.end()) return std::nullopt;
  return it->second;
}

bool User::Stats::IsExist(UserStatType type) const { return _stats.count(::ToString(type)) != 0; }
// Removes the base only. The next Set of a statistic that is not clean starts again from a base of
// 0.
void User::Stats::ClearStat(UserStatType type) { _stats.erase(::ToString(type)); }

void User::Stats::AppendClean(const std::string& name) {
  if (!IsClean(name)) _cleanLocal.push_back(name);
}

void User::Stats::RemoveClean(const std::string& name) {
  _cleanLocal.erase(std::remove(_cleanLocal.begin(), _cleanLocal.end(), name), _cleanLocal.end());
}

// Decides how an entry of `_change` is read: as an absolute value for a listed name, as a
// difference from the base for others.
bool User::Stats::IsClean(const std::string& name) const {
  return std::find(_cleanLocal.begin(), _cleanLocal.end(), name) != _cleanLocal.end();
}

int User::Stats::GetCleanLocal(const std::string& name) const {
  auto it = _change.find(name);
  return it != _change.end() ? it->second : 0;
}

// ------------------------------------------------------------------------------ User

User::User(std::optional<std::string> name, const std::string&) {
  username = name;
  ConvertToDisplayName(name);
}

std::string User::displayName() const {
  if (isOwner) return _displayName;
  auto& links = ModelLinks::Current();
  if (links.checkWords) {
    // An empty answer from the filter counts as none, and the unfiltered name is used below.
    std::string filtered = links.checkWords(_displayName);
    if (!filtered.empty()) return MirellFramework::EscapeOuterText(filtered);
  }
  // Another player's name is their own text: it must not act as markup or as a placeholder.
  return MirellFramework::EscapeOuterText(_displayName);
}

void User::setDisplayName(const std::string& value) {
  if (value.empty() || value == _displayName) return;
  // The full text is kept beside the cut one: of a 25-character name, `_displayName` holds the
  // first 20. The test above compares with the cut name, so setting the same long name twice
  // notifies twice.
  completeDisplayName = value;
  _displayName = CharacterCount(value) > kDisplayNameLength ? CharacterSubstring(value, 0, kDisplayNameLength) : value;
  if (OnDisplayNameChange) OnDisplayNameChange(_displayName);
}

// Splits a stored name by character position: six characters, three logo digits, then the name to
// show. "abcdef007Bears" gives the digits "007" and the name "Bears". A missing name, or one of 10
// characters or fewer, gets a generated name instead.
void User::ConvertToDisplayName(const std::optional<std::string>& backendName, const std::string&) {
  if (!backendName) {
    setDisplayName(GenerateName());
    username = std::nullopt;
    return;
  }
  const std::string& name = *backendName;
  if (CharacterCount(name) <= 10) {
    setDisplayName(GenerateName());
    username = "club01";
    return;
  }
  // Only the 55 logo numbers name a logo; any other number reads as club01, like a non-number.
  Logo logo = Logo::club01;
  std::string digits = CharacterSubstring(name, 6, 3);
  // The digit test must come first, since stoll throws on text that is no number; three digits
  // cannot overflow it.
  if (IsDecimalDigits(digits))
    if (auto known = LogoFromValue(std::stoll(digits))) logo = *known;
  username = name;
  setDisplayName(CharacterSubstring(name, 9));
  setIcon(logo);
}

std::string User::GenerateName() {
  int n = engine::Device::Current().shuffleRandom().Range(0, 9999);
  // Sixteen bytes hold "User", any int and the closing zero. Numbers are padded to four digits, so
  // 42 gives "User0042".
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "User%04d", n);
  return buffer;
}

void User::SetSpriteIcon(const std::any& picture) {
  if (OnSpriteChange) OnSpriteChange(picture);
}

void User::setIcon(Logo value) {
  if (value == _icon) return;
  // Stored before the call, so a listener that reads the icon back sees the new one.
  _icon = value;
  if (OnIconTeamChange) OnIconTeamChange(value);
}

void User::setBanner(Banner value) {
  if (value == _banner) return;
  _banner = value;
  if (OnBannerChange) OnBannerChange(value);
}

std::string User::ToString() const {
  // The ordered type keeps the fields in the order written here; the plain json type would sort
  // them by name.
  nlohmann::ordered_json j;
  j["User"] = displayName();
  j["Icon"] = ::ToString(_icon);
  j["Figure"] = std::to_string(ownedFigures.size());
  j["cups"] = std::to_string(cups());
  j["league"] = std::to_string(league());
  return j.dump();
}

void User::SetTickets(int value) {
  // A negative value leaves the stored tickets alone, while the offset is cleared in either case.
  if (value >= 0) _tickets = value;
  OffsetTickets = 0;
  if (OnTicketsChange) OnTicketsChange(value);
}

int User::cups() const { return UserStatistics.Get(UserStatType::TotalCups); }

void User::setCups(int value) {
  // Both must be read before the statistics change, since league() is worked out from the current
  // cups.
  int oldLeague = league();
  int oldCups = cups();
  // Cups never go below zero: -5 is stored as 0.
  int stored = std::max(value, 0);
  UserStatistics.Set(UserStatType::TotalCups, stored);
  UserStatistics.Set(UserStatType::ForeverTotalCups, stored);
  engine::LogError("_cups change:" + std::to_string(stored));
  if (cups() != oldCups && OnCupsChange) OnCupsChange(cups());
  // The record only rises; losing cups leaves it untouched.
  if (cups() > topCups()) setTopCups(cups());
  int newLeague = league();
  if (newLeague != oldLeague && isOwner) {
    // Leagues count downwards, so a larger number is a lower league: going from 5 to 6 is DOWN. It
    // is set before the event goes out, so handlers can read the direction.
    leagueChange = newLeague > oldLeague ? LeagueChange::DOWN : LeagueChange::UP;
    MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnLeagueChangeEvent>(newLeague));
    engine::LogInfo("new league:" + std::to_string(newLeague));
    // Empty when no shared_ptr owns this user; registration is then skipped.
    if (auto self = weak_from_this().lock())
      MirellFramework::ApplicationController::Registry().Register<User>(self, "OnLeagueChangeEvent");
  }
}

int User::topCups() const { return UserStatistics.Get(UserStatType::TotalTopCups); }
void User::setTopCups(int value) { UserStatistics.Set(UserStatType::TotalTopCups, value); }
int User::topSeason() const { return UserStatistics.Get(UserStatType::TotalTopCupsSeason); }
void User::setTopSeason(int value) { UserStatistics.Set(UserStatType::TotalTopCupsSeason, value); }

int User::league() const {
  auto& links = ModelLinks::Current();
  // Without the hook the league is 8 whatever the cups, so setCups sees no league change.
  return links.leagueNumber ? links.leagueNumber(cups()) : 8;
}

void User::RefreshCups() {
  engine::LogError("RefreshCups:" + std::to_string(cups()));
  if (OnCupsChange) OnCupsChange(cups());
}

void User::setSeenTutorials(Tutorials value) {
  Tutorials old = _seenTutorial;
  _seenTutorial = value;
  // The first value replaces notSet and counts as loading known progress: nothing is saved,
  // published or given.
  if (old == Tutorials::notSet) return;
  // Goes on only if a flag is new: from 1 to 3 adds flag 2, while from 3 to 1 adds none and stops
  // here, with the new value already stored.
  if ((static_cast<int>(value) & ~static_cast<int>(old)) == 0) return;
  if (auto& save = ModelLinks::Current().saveTutorialProgessionData) save(static_cast<int>(value));
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnEndedTutorial>());
  // Owning partner19 stands for having received the whole set, so the logos are not given again.
  if (HasBits(static_cast<int>(value), static_cast<int>(Tutorials::required)) &&
      std::find(logos.begin(), logos.end(), Logo::partner19) == logos.end()) {
    logosTogive({Logo::partner19, Logo::conference34, Logo::conference35, Logo::partner38, Logo::partner36,
                 Logo::partner37});
    _justGotLogosFromTutorial = true;
  }
}

bool User::HasSeenTutorial(Tutorials tutorial) const {
  // Progress that has not been set counts as seen, for every tutorial.
  if (_seenTutorial == Tutorials::notSet) return true;
  return HasBits(static_cast<int>(_seenTutorial), static_cast<int>(tutorial));
}

bool User::HasSeenRequiredTutorialStep(TutorialSteps step) const {
  return HasBits(static_cast<int>(_requiredTutorialSeenSteps), static_cast<int>(step));
}

void User::AddSeenTutorialStep(TutorialSteps step) {
  _requiredTutorialSeenSteps = _requiredTutorialSeenSteps | step;
  // Once all required steps are in, this runs again at each further call; setSeenTutorials finds
  // no new flag then and does nothing more.
  if (_requiredTutorialSeenSteps == TutorialSteps::allRequired) setSeenTutorials(_seenTutorial | Tutorials::required);
  switch (step) {
    case TutorialSteps::friendly: setSeenTutorials(_seenTutorial | Tutorials::friendly); break;
    case TutorialSteps::ranked: setSeenTutorials(_seenTutorial | Tutorials::ranked); break;
    case TutorialSteps::xDice: setSeenTutorials(_seenTutorial | Tutorials::xDice); break;
    default: break;
  }
}

void User::logosTogive(const std::vector<Logo>& given) {
  std::vector<Logo> added;
  std::vector<std::string> itemIds;
  for (Logo logo : given) {
    // `logos` grows within the loop, so this also drops a logo listed twice in `given`.
    if (std::find(logos.begin(), logos.end(), logo) != logos.end()) continue;
    logos.push_back(logo);
    added.push_back(logo);
    char id[16];
    // The item id is the logo's number plus 10000: number 19 gives "10019".
    std::snprintf(id, sizeof id, "%05d", static_cast<int>(logo) + 10000);
    itemIds.push_back(id);
  }
  // With nothing new, neither hook is called, so repeating a gift has no effect.
  if (added.empty()) return;
  auto& links = ModelLinks::Current();
  if (links.logosGiven) links.logosGiven(*this, added);
  if (links.grantItem) links.grantItem(itemIds);
}

const std::vector<uint32_t>& User::favoriteFigures() {
  if (_favoriteFigures) return *_favoriteFigures;
  // Filled before anything is read, so even an empty result is kept and later calls return it
  // without asking storage again.
  _favoriteFigures.emplace();
  if (isOwner && !ownedFigures.empty()) {
    auto& links = ModelLinks::Current();
    std::vector<uint32_t> stored = links.getFavoriteFigures ? links.getFavoriteFigures() : std::vector<uint32_t>{};
    for (uint32_t id : stored)
      if (ContainsFigureId(ownedFigures, id)) _favoriteFigures->push_back(id);
    // A shorter list means that some stored favourites are no longer owned; the reduced list is
    // written back.
    if (_favoriteFigures->size() != stored.size() && links.saveFavoriteFigures) links.saveFavoriteFigures(*_favoriteFigures);
  }
  return *_favoriteFigures;
}

std::vector<FigurePtr> User::favoriteFiguresList() {
  std::vector<FigurePtr> out;
  for (uint32_t id : favoriteFigures())
    if (FigurePtr f = GameConfiguration::figuresInfos().Find(id)) out.push_back(f);
  return out;
}

void User::AddFigureToFavorites(uint32_t id) {
  // Also loads the list, which the push_back below needs; `current` refers to that same list.
  const std::vector<uint32_t>& current = favoriteFigures();
  if (std::find(current.begin(), current.end(), id) != current.end()) return;
  _favoriteFigures->push_back(id);
  if (auto& save = ModelLinks::Current().saveFavoriteFigures) save(*_favoriteFigures);
}

void User::RemoveFigureFromFavorites(uint32_t id) {
  // Called for its loading alone: the optional must hold a list before the next line uses it.
  favoriteFigures();
  _favoriteFigures->erase(std::remove(_favoriteFigures->begin(), _favoriteFigures->end(), id), _favoriteFigures->end());
}

// Removes one copy and returns whether there was one. With two copies of figure 7, the first call
// keeps it as a favourite and the second drops it from the favourites too.
bool User::RemoveOwnedFigure(uint32_t id) {
  auto it = std::find_if(ownedFigures.begin(), ownedFigures.end(), [id](const FigurePtr& f) { return f && f->id == id; });
  if (it == ownedFigures.end()) return false;
  ownedFigures.erase(it);
  if (ContainsFigureId(ownedFigures, id)) return true;
  auto& links = ModelLinks::Current();
  // Not loaded yet: the stored list, as the first read would find it.
  std::vector<uint32_t> favourites = _favoriteFigures ? *_favoriteFigures
                                     : isOwner && links.getFavoriteFigures ? links.getFavoriteFigures()
                                                                          : std::vector<uint32_t>{};
  auto at = std::find(favourites.begin(), favourites.end(), id);
  if (at == favourites.end()) return true;
  favourites.erase(at);
  // A list not yet loaded stays unloaded; the first read then fetches the one saved below.
  if (_favoriteFigures) *_favoriteFigures = favourites;
  if (links.saveFavoriteFigures) links.saveFavoriteFigures(favourites);
  return true;
}

void User::SetIsNewFigure(uint32_t id) {
  auto& settings = engine::Device::Current().settings();
  // Each id is added with a leading "_": 12 and then 7 give "_12_7".
  settings.SetString(kNewFiguresKey, settings.GetString(kNewFiguresKey) + "_" + std::to_string(id));
}

void User::SetFigureAsSeen(uint32_t id) {
  auto& settings = engine::Device::Current().settings();
  std::string old = settings.GetString(kNewFiguresKey);
  settings.SetString(kNewFiguresKey, "");
  std::string rebuilt;
  for (const std::string& part : SplitText(old, "_")) {
    auto number = ParseUnsigned(part);
    // Drops the empty part before the first "_", unreadable parts, zeros and each entry of `id`:
    // with 12 seen, "_12_7" becomes "_7".
    if (number && *number != 0 && *number != id) rebuilt += "_" + std::to_string(*number);
  }
  settings.SetString(kNewFiguresKey, rebuilt);
  // Compares the whole text, so dropping an unreadable part also counts as a change.
  if (rebuilt != old)
    if (auto& dequeue = ModelLinks::Current().dequeuePlayerNotif) dequeue(-1);
}
