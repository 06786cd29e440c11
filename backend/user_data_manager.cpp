/*
 * Keeps the player's record (figures, trades, tickets, cups, name, season rewards) in step between
 * memory, the stored settings and the backend. Most methods look up the User registered as
 * "OWNER", change it in memory, then write settings, call PlayFabManager or publish events;
 * without an owner they skip the change to it. What must last between calls sits in one
 * UserDataState per device. SetStats takes in the backend's statistics and runs the season check,
 * which can force the cups, pay a reward and leave EndSeasonData in the registry. Functions in
 * BackendLinks and ModelLinks may be unset, and are then skipped or replaced by a default.
 */
#include "backend/user_data_manager.h"

#include "framework/core/extensions.h"
#include "framework/core/registry.h"
#include "platform/engine/utf8.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cctype>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "backend/backend_links.h"
#include "backend/collect_events.h"
#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/events/application_events.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/model_links.h"
#include "match/model/text.h"
#include "match/flow/match_facts.h"
#include "platform/engine/device.h"

namespace {

// An absent swearWords means the list was not parsed yet, while an empty one means it holds no
// words. An absent topCupsChangedDetected means there is no detected change to handle. Once
// rewardsGiven is set, LeaderBoardChecking returns at once; it stays set until a caller clears it
// through RewardsGiven().
struct UserDataState {
  std::optional<std::vector<std::string>> swearWords;
  std::optional<int> topCupsChangedDetected;
  std::vector<FigurePtr> oldInventory;
  bool rewardsGiven = false;
};

auto& Events() { return MirellFramework::ApplicationController::Events(); }

// Removes every occurrence of the id and does nothing when it is not in the list.
void EraseId(std::vector<uint32_t>& ids, uint32_t id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

UserPtr Owner() {
  return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
}
UserDataState& State() { return engine::Device::Current().Get<UserDataState>(); }

uint32_t DecodeCharacter(const std::string& s, size_t i, size_t& length) { return engine::Utf8Decode(s, i, length); }

// Letters and digits, roughly after the Unicode categories: ASCII letters and digits, the
// Latin-1 letters and number signs, and every character beyond those outside the blocks of
// punctuation, symbols, spaces and emoji.
bool IsLetterOrDigit(uint32_t cp) {
  if (cp < 0x80) return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  if (cp < 0xC0) return cp == 0xAA || cp == 0xB2 || cp == 0xB3 || cp == 0xB5 || cp == 0xB9 || cp == 0xBA || (cp >= 0xBC && cp <= 0xBE);
  // The two exceptions are the multiplication and division signs, which sit among the Latin-1
  // letters.
  if (cp <= 0xFF) return cp != 0xD7 && cp != 0xF7;
  if (cp >= 0x2000 && cp <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
  if (cp >= 0x3000 && cp <= 0x303F) return false;  // ideographic spaces and punctuation
  if (cp >= 0xFE00 && cp <= 0xFE0F) return false;  // variation selectors
  if (cp >= 0xFF00 && cp <= 0xFF0F) return false;  // full-width punctuation
  // This bound has no upper end, so it also rejects the supplementary ideographs from 0x20000 on.
  if (cp >= 0x1F000) return false;                 // emoji and pictographs
  return true;
}

// Copies whole characters, all bytes of each, so multi-byte letters stay intact: "a.b c" becomes
// "abc".
std::string LettersAndDigits(const std::string& message) {
  std::string out;
  for (size_t i = 0; i < message.size();) {
    size_t n = 1;
    uint32_t cp = DecodeCharacter(message, i, n);
    if (IsLetterOrDigit(cp)) out.append(message, i, n);
    i += n;
  }
  return out;
}

}  // namespace

// Parsed on first use and then kept. All white space is removed before the split, so "bad word,
// Other" yields "badword" and "other"; that still matches, because CheckWords strips the spaces
// from the message too.
const std::vector<std::string>& UserDataManager::SwearWords() {
  auto& words = State().swearWords;
  if (!words) {
    std::string text;
    for (char c : GameConfiguration::SwearWords())
      if (!std::isspace(static_cast<unsigned char>(c))) text.push_back(c);
    words.emplace();
    // An empty entry would match every name, and the message is compared in lower case.
    for (const std::string& word : SplitText(text, ","))
      if (!word.empty()) words->push_back(ToLowerText(word));
  }
  return *words;
}

// Returns an empty string when no word is found, otherwise the text with the first matching word
// of the list starred out. The returned text has lost its spaces and punctuation: with "bad" in
// the list, "B.a d boy" is reduced to "Badboy" and comes back as "***boy".
std::string UserDataManager::CheckWords(const std::string& message) {
  if (message.empty()) return "";
  std::string normalised = LettersAndDigits(message);
  std::string lowered = ToLowerText(normalised);
  for (const std::string& word : SwearWords()) {
    if (lowered.find(word) == std::string::npos) continue;
    // One star per character, not per byte, so an accented letter of two bytes gives a single
    // star.
    return CaseInsenstiveReplace(normalised, word, std::string(CharacterCount(word), '*'));
  }
  return "";
}

std::string UserDataManager::CaseInsenstiveReplace(const std::string& text, const std::string& oldValue,
                                                   const std::string& newValue) {
  // An empty needle is found at every position without moving the search on, so the loop below
  // would never end.
  if (oldValue.empty()) return text;
  // Lower-casing keeps every character's length, so offsets in the lowered text are offsets in
  // the original.
  std::string lowered = ToLowerText(text);
  std::string needle = ToLowerText(oldValue);
  std::string out;
  size_t from = 0;
  // The search runs on the lowered copy while the output is cut from the original, so the case of
  // the rest is kept. Replacing "ab" by "**" in "aBcab" finds offsets 0 and 3 and gives "**c**".
  // The replacement is never searched, so it may contain the old value.
  for (size_t at = lowered.find(needle); at != std::string::npos; at = lowered.find(needle, from)) {
    out.append(text, from, at - from);
    out += newValue;
    from = at + needle.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::vector<uint32_t> UserDataManager::GetFavoriteFigures() {
  auto& settings = engine::Device::Current().settings();
  std::vector<uint32_t> ids;
  if (!settings.HasKey("favorites")) return ids;
  // Parsing does not throw here; unreadable text gives a discarded value, which is no array and
  // ends in the warning below.
  auto list = nlohmann::json::parse(settings.GetString("favorites"), nullptr, false);
  if (!list.is_array()) {
    engine::LogWarning("The stored favourites are no JSON list; none are kept");
    return ids;
  }
  // Unfit entries are skipped one by one instead of rejecting the list: [3, -1, "x", 7] gives 3
  // and 7.
  for (const auto& v : list)
    if (v.is_number_unsigned() && v.get<uint64_t>() <= 0xFFFFFFFFull) ids.push_back(v.get<uint32_t>());
  return ids;
}

void UserDataManager::SaveFavoriteFigures(const std::vector<uint32_t>& ids) {
  engine::Device::Current().settings().SetString("favorites", nlohmann::json(ids).dump());
}

void UserDataManager::UpdtateFavoriteFigures(const UserPtr& user) {
  if (!user) return;
  const std::vector<uint32_t>& ids = user->favoriteFigures();
  // With no favourites the key itself goes, which GetFavoriteFigures reads as an empty list.
  if (ids.empty()) engine::Device::Current().settings().DeleteKey("favorites");
  else SaveFavoriteFigures(ids);
}

// ------------------------------------------------------------------------------ figures

bool UserDataManager::HasFigure(uint32_t id) { return ContainsFigureId(State().oldInventory, id); }

// The figures as they were before the last AddNewFigure, so HasFigure tells whether a figure was
// owned before that addition, not whether it is owned now. Empty until the first call.
const std::vector<FigurePtr>& UserDataManager::oldInventory() { return State().oldInventory; }

// Adds figures to the owner, marks those not yet owned as new, and announces and saves the result.
// With forceNew each known id is marked but none is added, which suits NewAccount, whose ids are
// already owned. Ids missing from the catalogue are skipped, and a figure already owned is added
// again as a duplicate.
void UserDataManager::AddNewFigure(const std::vector<uint32_t>& ids, bool forceNew) {
  UserPtr owner = Owner();
  if (!owner) {
    engine::LogError("AddNewFigure: no owner registered");
    return;
  }
  // The copy must be taken before the loop, which appends to ownedFigures.
  State().oldInventory = owner->ownedFigures;
  bool marked = false;
  FigureDictionary& catalogue = GameConfiguration::figuresInfos();
  for (uint32_t id : ids) {
    FigurePtr figure = catalogue.Find(id);
    if (!figure) continue;
    // The test sees figures added earlier in this loop: for ids {5, 5} with 5 not owned, both are
    // added but only the first is marked.
    if (forceNew || !ContainsFigureId(owner->ownedFigures, id)) {
      User::MarkFigureAsNew(id);
      marked = true;
    }
    if (!forceNew) owner->ownedFigures.push_back(figure);
    if (std::find(owner->TradingWishes.begin(), owner->TradingWishes.end(), id) != owner->TradingWishes.end()) {
      // The wish leaves the owner's list only when the backend reports Done; the other results
      // keep it. The callback holds the id by value and looks the owner up again, because the
      // answer may come after this call has returned.
      PlayFabManagerTrading::Instance().RemoveTradeOnMarket(
          id, TradeKind::Wish, figure->quality, [id](TradeOnMarketResult result, const std::string& text) {
            switch (result) {
              case TradeOnMarketResult::Done:
                if (UserPtr user = Owner()) EraseId(user->TradingWishes, id);
                Events().Publish(std::make_shared<MirellFramework::OnFigureEvent>());
                break;
              case TradeOnMarketResult::NoResult:
                PlayFabManager::Instance().WriteEvent("TradingEventLog", "AddNewFigureNoResultOnRemovingWishes",
                                                      std::to_string(id));
                break;
              case TradeOnMarketResult::Error:
                PlayFabManager::Instance().WriteEvent("TradingEventLogError", "AddNewFigureErrorOnRemovingWishes", text);
                break;
              default:
                break;
            }
          });
    }
  }
  // Sent once, however many figures were marked.
  if (marked) Events().Publish(std::make_shared<MirellFramework::OnLockerPanelInitialized>());
  // A single id is announced as a figure and only if the catalogue knows it; several are announced
  // together as the id list passed in, unknown ones included.
  if (ids.size() == 1) {
    if (FigurePtr figure = catalogue.Find(ids.front())) Events().Publish(std::make_shared<CollectEvent>(figure));
  } else if (ids.size() > 1) {
    Events().Publish(std::make_shared<BundleCollectEvent>(ids));
  }
  if (!ids.empty()) Events().Publish(std::make_shared<MirellFramework::OnFigureEvent>());
  // The whole inventory is written each time, duplicates included, and after the loop so that the
  // new figures are part of it.
  nlohmann::ordered_json figures = nlohmann::ordered_json::array();
  for (const FigurePtr& f : owner->ownedFigures) figures.push_back(f->ToJson());
  engine::Device::Current().settings().SetString("figures", figures.dump());
  SaveEndOfGameToPlayFab(nullptr);
}

// Marks everything the owner already has as new. The ids are gathered first because AddNewFigure
// works on ids, and forceNew keeps it from adding the figures a second time.
void UserDataManager::NewAccount() {
  UserPtr owner = Owner();
  if (!owner) return;
  std::vector<uint32_t> ids;
  for (const FigurePtr& f : owner->ownedFigures) ids.push_back(f->id);
  AddNewFigure(ids, true);
}

// Here offer is the figure that comes in and wish the one that goes out. Each id is parsed on its
// own, so text that is no number skips only its half, and the event is published either way.
void UserDataManager::ChangeInventoryOnTrade(const std::string& offer, const std::string& wish) {
  UserPtr owner = Owner();
  if (!owner) return;
  if (auto in = MirellFramework::ParseDecimalId(offer)) {
    EraseId(owner->TradingWishes, *in);
    // Ownership has to be tested before the figure is added below, or it would never count as new.
    if (!ContainsFigureId(owner->ownedFigures, *in)) {
      User::MarkFigureAsNew(*in);
      if (auto& refresh = BackendLinks::Current().refreshNewPlayerNotif) refresh();
    }
    if (FigurePtr figure = GameConfiguration::figuresInfos().Find(*in)) owner->ownedFigures.push_back(figure);
  }
  if (auto out = MirellFramework::ParseDecimalId(wish)) EraseId(owner->TradingOffers, *out);
  Events().Publish(std::make_shared<MirellFramework::OnFigureEvent>());
}

// The roles are the reverse of ChangeInventoryOnTrade: offer is the outgoing figure and wish the
// incoming one. Both ids must parse, or nothing is kept.
void UserDataManager::AddAcceptedTrade(const UserPtr& user, const std::string& offer, const std::string& wish) {
  if (!user) return;
  auto out = MirellFramework::ParseDecimalId(offer);
  auto in = MirellFramework::ParseDecimalId(wish);
  if (!out || !in) {
    engine::LogError("AddAcceptedTrade: figure ids that are no numbers are not kept");
    return;
  }
  user->AcceptedTrades.push_back(Trade{*in, *out});
}

// A null user stands for the owner.
void UserDataManager::ClearTrade(UserPtr user) {
  if (!user) user = Owner();
  if (user) user->AcceptedTrades.clear();
}

bool UserDataManager::IsUserHasLogo(Logo logo) {
  UserPtr owner = Owner();
  return owner && std::find(owner->logos.begin(), owner->logos.end(), logo) != owner->logos.end();
}

// An owned logo is not listed twice, but it still becomes the icon and is saved again.
void UserDataManager::AddNewLogo(Logo logo) {
  UserPtr owner = Owner();
  if (!owner) return;
  if (std::find(owner->logos.begin(), owner->logos.end(), logo) == owner->logos.end()) owner->logos.push_back(logo);
  owner->setIcon(logo);
  SaveDisplayNameAndIcon(owner, nullptr);
}

// Nothing is added to the inventory here; the id is handed as text to the startPurchase link, or
// dropped after the log line if that is unset.
void UserDataManager::AddFigureToAccount(const Figure& figure) {
  engine::LogInfo("figure id:" + std::to_string(figure.id));
  if (auto& purchase = BackendLinks::Current().startPurchase) purchase(std::to_string(figure.id));
}

// ------------------------------------------------------------------------------ tickets, cups

void UserDataManager::AddCurrency(int amount, const std::string& information, std::function<void(bool)> callback) {
  PlayFabManager& manager = PlayFabManager::Instance();
  manager.WriteEvent("AddCurrency", "ticketsAmount : " + std::to_string(amount) + " information: " + information, "");
  // Amounts of zero or less have been logged by now but change nothing, and the callback is not
  // called for them.
  if (amount < 1) return;
  if (UserPtr owner = Owner()) owner->SetTickets(owner->tickets() + amount);
  manager.SaveCurrency(amount, "tc", std::move(callback));
}

// Changes the count in memory only, in either direction; unlike AddCurrency it tells the backend
// nothing.
void UserDataManager::changeTickets(int amount) {
  if (UserPtr owner = Owner()) owner->SetTickets(owner->tickets() + amount);
}

void UserDataManager::AddCups(int amount) {
  if (UserPtr owner = Owner()) owner->setCups(owner->cups() + amount);
  PlayFabManager::Instance().PushStats();
}

void UserDataManager::SaveTutorialProgessionData(int flags) {
  engine::Device::Current().settings().SetInt("tutorialFlag", flags);
  PlayFabManager& backend = PlayFabManager::Instance();
  // The flags are already in the settings at this point. Offline, the mark records that the
  // backend still has to receive the data.
  if (!backend.IsConnected()) {
    SetNeededUpdateData(true);
    return;
  }
  backend.SaveData("tutorialFlag", std::to_string(flags));
}

// The presence of the key is the flag; its value is never read, so clearing it means deleting the
// key. The achievement flag below works the same way.
bool UserDataManager::NeededUpdateData() { return engine::Device::Current().settings().HasKey("NeededUpdateData"); }

void UserDataManager::SetNeededUpdateData(bool value) {
  auto& settings = engine::Device::Current().settings();
  if (value) settings.SetInt("NeededUpdateData", 1);
  else settings.DeleteKey("NeededUpdateData");
}

bool UserDataManager::NeededUpdateAchievement() {
  return engine::Device::Current().settings().HasKey("NeededUpdateAchievement");
}

void UserDataManager::SetNeededUpdateAchievement(bool value) {
  auto& settings = engine::Device::Current().settings();
  if (value) settings.SetInt("NeededUpdateAchievement", 1);
  else settings.DeleteKey("NeededUpdateAchievement");
}

void UserDataManager::CheckUser(UserPtr user, const std::string& name) {
  engine::LogInfo("CheckUser:" + name);
  if (!user) user = std::make_shared<User>(std::nullopt, "noname");
  // This must come before setDisplayName, as it compares with the old name, and before the update
  // below, as the icon is part of the name sent to the backend.
  if (!name.empty() && name != user->displayName() && user->icon() == Logo::blank) user->setIcon(Logo::club01);
  if (user->seenTutorials() == Tutorials::notSet) user->SetTutorials(Tutorials::none);
  engine::LogInfo("tutorial:" + std::to_string(static_cast<int>(user->seenTutorials())));
  if (name.empty()) return;
  user->setDisplayName(CharacterSubstring(name, 0, 15));
  PlayFabManager& manager = PlayFabManager::Instance();
  manager.UpdateDisplayName(BackendDisplayName(*user, manager.PlayFabUserNameID), nullptr);
}

// The device keeps name, icon and banner separately, while the backend receives name and icon
// packed into one string. The user must not be null.
void UserDataManager::SaveDisplayNameAndIcon(const UserPtr& user, std::function<void()> callback) {
  auto& settings = engine::Device::Current().settings();
  settings.SetString("displayName", user->displayName());
  settings.SetString("icon", ToString(user->icon()));
  settings.SetInt("banner", static_cast<int>(user->banner()));
  PlayFabManager& manager = PlayFabManager::Instance();
  manager.UpdateDisplayName(BackendDisplayName(*user, manager.PlayFabUserNameID), std::move(callback));
}

// Packs the start of the player id, the icon number padded to three digits and the name. Id
// "AB12CD34EF", icon 7 and name "Leo" give "AB12CD007Leo"; with no id yet, the prefix is "000000".
// Whatever reads the name back depends on these widths.
std::string UserDataManager::BackendDisplayName(const User& user, const std::string& playFabId) {
  std::string id = playFabId.empty() ? std::string("000000") : CharacterSubstring(playFabId, 0, 6);
  std::string logo = std::to_string(static_cast<int>(user.icon()));
  while (logo.size() < 3) logo.insert(logo.begin(), '0');
  return id + logo + user.displayName();
}

std::map<std::string, int> UserDataManager::GetStats() {
  UserPtr owner = Owner();
  return owner ? owner->UserStatistics.Data() : std::map<std::string, int>{};
}

std::map<std::string, int> UserDataManager::GetStatsChange() {
  UserPtr owner = Owner();
  return owner ? owner->UserStatistics.DataChange() : std::map<std::string, int>{};
}

void UserDataManager::UpdateStats(const std::map<std::string, int>& values) {
  UserPtr owner = Owner();
  if (!owner) return;
  owner->UserStatistics.Update(values);
  owner->UserStatistics.ClearClean();
  owner->RefreshCups();
}

// Returned by reference so that callers can set it; LeaderBoardChecking consumes the value and
// clears it.
std::optional<int>& UserDataManager::TopCupsChangedDetected() { return State().topCupsChangedDetected; }

bool& UserDataManager::RewardsGiven() { return State().rewardsGiven; }

// ------------------------------------------------------------------------------ the season

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
// Without the link every player counts as being in league 8.
int LeagueOf(int cups) {
  auto& league = ModelLinks::Current().leagueNumber;
  return league ? league(cups) : 8;
}
// Cups won on this device whose push failed: they make the TotalCups value of a player who has
// none yet, so the new player's rule must not force it to 0 over them.
bool KeptCupsChange() {
  auto& settings = engine::Device::Current().settings();
  if (!settings.HasKey("StatsChange")) return false;
  // Unreadable text is no object and so counts as no kept change.
  auto kept = nlohmann::json::parse(settings.GetString("StatsChange"), nullptr, false);
  return kept.is_object() && kept.contains("TotalCups");
}
// Both statistics get the same value because LeaderBoardChecking takes a difference between them
// as the sign of a reset; setting only one would trigger it again.
void ForceCups(User& user, int value) {
  user.UserStatistics.SetUserStat(UserStatType::TotalCups, value);
  user.UserStatistics.SetUserStat(UserStatType::ForeverTotalCups, value);
}
}  // namespace

// Loads the backend's values into the user, corrects those the device knows better and pushes only
// if something changed. The user must not be null. Data and versions have to be in place before
// LeaderBoardChecking, which reads both.
UserPtr UserDataManager::SetStats(const UserPtr& user, const std::map<std::string, int>& stats,
                                  const std::map<std::string, uint32_t>& versions) {
  User::Stats& statistics = user->UserStatistics;
  statistics.SetData(stats);
  statistics.SetVersionMap(versions);
  const bool forced = LeaderBoardChecking(user);
  bool changed = forced;
  auto& links = BackendLinks::Current();
  const int everOwned = links.ownedLifeTimeCount ? static_cast<int>(links.ownedLifeTimeCount()) : 0;
  if (statistics.Get(UserStatType::OwnedLifeTimeCount) != everOwned) {
    statistics.Set(UserStatType::OwnedLifeTimeCount, everOwned);
    changed = true;
  }
  const int logos = static_cast<int>(user->logos.size());
  if (statistics.Get(UserStatType::TeamLogoCollectedCount) != logos) {
    statistics.Set(UserStatType::TeamLogoCollectedCount, logos);
    changed = true;
  }
  if (changed) {
    std::vector<std::string> force;
    // The two cup statistics are named for the push only when the season check has rewritten them,
    // not when just the counts above differ.
    if (forced) force = {"TotalCups", "ForeverTotalCups"};
    PlayFabManager::Instance().PushStatsWithUpdate(user, force, nullptr);
  }
  engine::LogInfo("json:" + statistics.DataJson());
  return user;
}

void UserDataManager::SaveLeaderBoardVersion(const UserPtr& user) {
  // The weak pointer keeps a waiting request from prolonging the user's life. If the user is gone
  // when the answer arrives, the version is still saved.
  std::weak_ptr<User> weak = user;
  PlayFabManager::Instance().GetVersion("TotalCups", [weak](std::optional<uint32_t> version) {
    PlayFabManager& manager = PlayFabManager::Instance();
    manager.SaveData("LeaderBoardRewards", version ? std::to_string(*version) : std::string());
    if (UserPtr u = weak.lock()) u->TotalCupsVersion = version;
    // While the sign-in holds the writes, the menu's release sends the queue.
    if (manager.dataTobeSavedOK) manager.SaveDataToPlayFab();
  });
}

// Returns true when it has rewritten the cup statistics, so that SetStats pushes them. The cases
// are tried in order and only one applies: a detected change, then cups that differ from the
// forever value, then a player with no TotalCups at all.
bool UserDataManager::LeaderBoardChecking(const UserPtr& user) {
  if (RewardsGiven()) {
    engine::LogInfo("Rewards already given");
    return false;
  }
  if (!user) {
    engine::LogError("LeaderBoardChecking user null");
    return false;
  }
  User::Stats& statistics = user->UserStatistics;
  const auto version = statistics.GetVersion(UserStatType::TotalCups);
  // It is the same season only when both versions are known and equal. Stored 4 against current 5
  // is new, and so is a missing version on either side.
  const bool newSeason = !(user->TotalCupsVersion && version && *version == *user->TotalCupsVersion);
  if (newSeason) SaveLeaderBoardVersion(user);
  bool result = false;
  std::optional<int>& detected = TopCupsChangedDetected();
  if (detected) {
    engine::LogError("LeaderBoardChecking user TopCupsChangedDetected   update");
    // A detected change gives the reward without looking at newSeason; values below 1 are passed
    // on as 0.
    LeaderBoardGiveReward(user, *detected >= 1 ? *detected : 0);
    result = true;
  } else {
    const int forever = statistics.Get(UserStatType::ForeverTotalCups);
    // A forever value of 120 beside a TotalCups of 0 shows that the cups were reset. A forever
    // value of 0 means there is nothing to reward.
    if (forever >= 1 && forever != statistics.Get(UserStatType::TotalCups)) {
      engine::LogError(std::string("LeaderBoardRewardLeaderBoardReward") + TrueFalse(newSeason));
      // The reward is paid only when the version has changed; otherwise both statistics are just
      // set to 0.
      if (newSeason) LeaderBoardGiveReward(user, 0);
      else ForceCups(*user, 0);
      result = true;
    } else if (!statistics.IsExist(UserStatType::TotalCups) && !KeptCupsChange()) {
      engine::LogError(std::string("UserStatType.LEAGUE not exist") + TrueFalse(newSeason));
      ForceCups(*user, 0);
      result = true;
    }
  }
  // Cleared so that one detection is handled once. The early returns above leave it for a later
  // call.
  detected.reset();
  return result;
}

void UserDataManager::LeaderBoardGiveReward(const UserPtr& user, int amount) {
  // Set before anything is paid, so a later check cannot give the reward again.
  RewardsGiven() = true;
  // The old league is taken from the cups without the new amount: forever 130 and amount 30 give
  // 100. With a reward of 20 cups for that league, the player then starts at 30 + 20 = 50.
  int oldCups = user->UserStatistics.Get(UserStatType::ForeverTotalCups);
  if (amount >= 1) oldCups = std::max(0, oldCups - amount);
  const int oldLeague = LeagueOf(oldCups);
  auto& links = BackendLinks::Current();
  const int rewardCups = links.leaderboardRewardsCups ? links.leaderboardRewardsCups(oldLeague) : 0;
  const int tickets = links.leaderboardRewardsTickets ? links.leaderboardRewardsTickets(oldLeague) : 0;
  ForceCups(*user, amount + rewardCups);
  const int newLeague = LeagueOf(amount + rewardCups);
  PlayFabManager::Instance().WriteEvent(
      "LeaderBoardReset",
      "NewLeague:" + std::to_string(newLeague) + " OldLeague:" + std::to_string(oldLeague) + " Tickets:" +
          std::to_string(tickets) + " OldForever:" + std::to_string(oldCups) + " amount:" + std::to_string(amount) +
          " leaderboardRewardsCups:" + std::to_string(rewardCups),
      "");
  auto data = std::make_shared<EndSeasonData>();
  data->OldLeague = oldLeague;
  data->NewLeague = newLeague;
  data->Tickets = tickets;
  auto& registry = MirellFramework::ApplicationController::Registry();
  // Takes out the data of an earlier reward first, so the name holds only this one.
  registry.Remove("EndSeasonData");
  registry.Register(data, "EndSeasonData");
  // A league without tickets passes 0, which AddCurrency logs but does not pay.
  AddCurrency(tickets, "LeaderBoardGiveReward");
}

void UserDataManager::ShowEndOfSeasonLeaderBoard(int oldLeague, int newLeague, int position, int tickets) {
  std::time_t now = std::chrono::system_clock::to_time_t(engine::Device::Current().time().UtcNow());
  std::tm local{};
  localtime_r(&now, &local);
  int month = local.tm_mon;  // the month before, 1..12
  int year = local.tm_year + 1900;
  // tm_mon counts from 0, so its value is already the number of the previous month: 2 in March
  // means February. January gives 0 and becomes December of the year before.
  if (month == 0) {
    month = 12;
    --year;
  }
  using MirellFramework::LanguageManager;
  const std::string season = LanguageManager::Text("month_upperCase_" + std::to_string(month)) + " " + std::to_string(year);
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->title = LanguageManager::Text("endseason_title");
  settings->message = LanguageManager::Text("endseason_message", {{"#Season", season},
                                                                  {"#OldLeague", std::to_string(oldLeague)},
                                                                  {"#NewLeague", std::to_string(newLeague)},
                                                                  {"#RewardTickets", std::to_string(tickets)},
                                                                  {"#Ranking", std::to_string(position)}});
  settings->buttons = std::vector<MirellFramework::UI::ModalWindowButton>{
      MirellFramework::UI::ModalWindowButton{LanguageManager::Text("global_upperCase_ok"), nullptr}};
  // The last argument points into the buttons vector held by settings, so that vector must not be
  // resized or replaced while the window uses the pointer.
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "TutorialModalWindow", &settings->buttons->front());
  else
    engine::LogWarning("ShowEndOfSeasonLeaderBoard: no modal window manager");
}

// ------------------------------------------------------------------------------ end of a match

void UserDataManager::SaveEndOfGameToPlayFab(std::function<void()> callback) {
  engine::LogInfo("SaveEndOfGameToPlayFab");
  PlayFabManager& manager = PlayFabManager::Instance();
  // Called before the connection is checked, so the push is asked for offline as well, and the
  // callback belongs to it alone.
  manager.PushStats({"TotalCups"}, std::move(callback));
  if (manager.IsConnected()) {
    if (auto& save = BackendLinks::Current().saveOnNetwork) save();
    return;
  }
  auto& settings = engine::Device::Current().settings();
  // Offline, the unfinished end of the match is noted in the settings and saved at once.
  settings.SetInt("EndGameDone", 0);
  settings.Save();
  engine::LogInfo("SaveEndOfGameToPlayFab not connected");
}

int UserDataManager::GetPenalityCupsOnLeaving() {
  if (MatchFacts::gameType() != GameType::ranked) return 0;
  auto& base = BackendLinks::Current().leavingGamePenaltyCups;
  const int penalty = base ? base() : 30;
  auto& registry = MirellFramework::ApplicationController::Registry();
  UserPtr owner = Owner();
  UserPtr opponent = registry.ResolveShared<User>("PROXY");
  auto& reward = ModelLinks::Current().getCupsReward;
  // Without both players or a reward function the cup difference cannot be rated, so the base
  // penalty stands.
  if (!owner || !opponent || !reward) return penalty;
  const int diff = std::abs(owner->cups() - opponent->cups());
  // The reward is negated to compare it as a loss, and the larger loss wins. With a base of 30, a
  // reward of -42 costs 42 cups, while -12 still costs 30.
  return std::max(penalty, -reward(GameType::ranked, PlayerType::PROXY, diff));
}
