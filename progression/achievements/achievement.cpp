/*
 * Tracks one achievement with three levels: its targets and ticket rewards, the progress, and how
 * many levels are claimed. Configuration and user state arrive as JSON integer arrays, and the
 * configuration should come first, since the user update compares progress with the targets.
 * Progress changes run through UpdateCurrentValues, which decides whether the next level can be
 * claimed and tells the listeners. Claiming pays the tickets, moves to the next level and
 * evaluates again. Saving goes through the manager, and is skipped when there is none.
 */
#include "progression/achievements/achievement.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/services/language_manager.h"
#include "platform/engine/device.h"
#include "platform/services/platform_game_services.h"
#include "progression/achievements/achievements_manager.h"

namespace {

// Indexed by the enum's value, so the order must match it and the table needs kAchievementsCount +
// 1 entries. The names also form the platform ids, so renaming one changes its id.
constexpr const char* kNames[] = {"None",          "Gamer",      "Collector",       "GeneralTrader", "Training",
                                  "ChampionsRoad", "ForGlory",   "MostValuablePlayers", "KingofShots", "Goaler",
                                  "GetLucky",      "Friendly",   "BeProud",         "Bigfan",        "CollectorCommon",
                                  "Strategist",    "FindingTheGem", "Logomaniac",   "GoodTrader",    "SuperTrader",
                                  "EpicTrader"};

// The integers of a JSON array of exactly `count` integers; none for any other text.
std::optional<std::vector<int>> Integers(const std::string& text, size_t count) {
  if (text.empty()) return std::nullopt;
  // Parsing without exceptions gives a discarded value for malformed text, which then fails the
  // array test.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_array() || j.size() != count) return std::nullopt;
  std::vector<int> values;
  for (const auto& v : j) {
    // One fractional or non-numeric element, such as 1.5, rejects the whole array, so callers do
    // not apply half an update.
    if (!v.is_number_integer()) return std::nullopt;
    values.push_back(v.get<int>());
  }
  return values;
}

bool ManualAfterLoading(Achievements type) {
  return type == Achievements::Training || type == Achievements::ChampionsRoad || type == Achievements::BeProud ||
         type == Achievements::Bigfan;
}

}  // namespace

std::string ToString(Achievements value) {
  const int i = static_cast<int>(value);
  return i >= 0 && i <= kAchievementsCount ? kNames[i] : std::to_string(i);
}

std::optional<Achievements> AchievementsFromName(const std::string& name) {
  // Starts at 1, so "None" gives no result, like an unknown name.
  for (int i = 1; i <= kAchievementsCount; ++i)
    if (name == kNames[i]) return static_cast<Achievements>(i);
  return std::nullopt;
}

void Achievement::SetCurrent(int value) {
  Changed = true;
  _current = value;
  // Progress of the Game kind is not saved here or in SendChange; a claim saves it for all kinds.
  if (Kind != AchievementsType::Game) Save();
  UpdateCurrentValues(false, false);
}

// Index of the first target that progress has not passed. With targets 10, 50 and 100, a value of
// 10 gives 0, 30 gives 1, and 150 stays at the last index, 2.
int Achievement::Step() const {
  for (int i = 0; i < 3; ++i)
    if (Config[static_cast<size_t>(i)] >= _current) return i;
  return 2;
}

// UpdateUser reads these three integers back in the same order, so the two must change together.
std::string Achievement::Json() const {
  return "[" + std::to_string(Collected) + "," + std::to_string(_current) + "," +
         std::to_string(static_cast<int>(currentState)) + "]";
}

// Levels count from 1 and are padded to two digits: Gamer at level 2 gives "Gamer02".
std::string Achievement::PlatformId(int level) const {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", level);
  return ToString(Type) + digits;
}

void Achievement::SetSubTitle(int target) {
  SubTitle = MirellFramework::LanguageManager::Text(SubTitleKey(), {{"#X", std::to_string(target)}});
}

void Achievement::Save() {
  if (AchievementsManager* manager = AchievementsManager::Instance()) manager->SaveOnNetwork();
}

// Expects the kind, three targets, then three ticket amounts; any other shape leaves the old
// configuration untouched. The claimable state is not evaluated again here.
void Achievement::UpdateConfig(const std::string& json) {
  const auto a = Integers(json, 7);
  if (!a) return;
  Kind = static_cast<AchievementsType>((*a)[0]);
  for (size_t i = 0; i < 3; ++i) {
    Config[i] = (*a)[1 + i];
    TicketsConfig[i] = (*a)[4 + i];
  }
  SetSubTitle(Config[0]);
  Name = MirellFramework::LanguageManager::Text(TitleKey());
  _jsonConfig = json;
  SendChange();
}

void Achievement::UpdateUser(const std::string& json) {
  const auto a = Integers(json, 3);
  if (!a) return;
  // A claimed count outside 0 to 3 is ignored and the previous one stays.
  if ((*a)[0] >= 0 && (*a)[0] <= 3) Collected = (*a)[0];
  SetSubTitle(Config[static_cast<size_t>(std::clamp(Collected, 0, 2))]);
  if (ManualAfterLoading(Type)) Manual = true;
  const int state = (*a)[2];
  // A loaded state matters only if it is Completed; otherwise UpdateCurrentValues works it out
  // again from progress and target.
  currentState = state >= 0 && state <= 2 ? static_cast<State>(state) : State::InProgress;
  _current = (*a)[1];
  UpdateCurrentValues(true, true);
}

// While loading, a claimable level is marked but not sent to the platform as an unlock.
void Achievement::UpdateCurrentValues(bool, bool loadingInfo) {
  // Every level claimed: there is no further target.
  if (Collected >= 3) currentState = State::Completed;
  if (currentState != State::Completed) {
    const int target = Config[static_cast<size_t>(std::clamp(Collected, 0, 2))];
    bool claimable = false;
    if (Manual && (Type == Achievements::Training || Type == Achievements::ChampionsRoad)) {
      // Here lower is better: 3 meets a target of 5.
      claimable = _current <= target;
    } else if (Manual && Type == Achievements::BeProud) {
      engine::LogError("<color=red>AskedToGrab Manual " + std::to_string(_current) + " " + std::to_string(target) + " " +
                       std::to_string(Collected) + "</color>");
      // Lower is better here too, but 0 does not count as a result.
      claimable = _current != 0 && _current <= target;
    } else {
      if (Type == Achievements::Bigfan) {
        engine::LogInfo("BIG FAN _current:" + std::to_string(_current));
        engine::LogInfo("BIG FAN: Collected" + std::to_string(Collected));
        engine::LogInfo("BIG FAN: Config[Collected]" + std::to_string(target));
      }
      claimable = _current >= target;
    }
    currentState = claimable ? State::AskedToGrab : State::InProgress;
    auto& platform = engine::services::PlatformGameServices::Current();
    // Collected counts claimed levels, so the one now reached is one higher: with 1 claimed, level
    // 2 is unlocked.
    if (claimable && !loadingInfo && platform.IsConnected()) platform.UnlockAchievement(PlatformId(Collected + 1));
  }
  SendChange();
}

void Achievement::GrabDone() {
  if (currentState != State::AskedToGrab) return;
  Changed = true;
  // Read before Collected goes up, or the claim would pay the next level's tickets.
  const int tickets = TicketsConfig[static_cast<size_t>(std::clamp(Collected, 0, 2))];
  Collected += 1;
  if (Collected >= 3) {
    Collected = 3;
    currentState = State::Completed;
    SendChange();
  } else {
    SetSubTitle(Config[static_cast<size_t>(Collected)]);
    if (ManualAfterLoading(Type)) Manual = true;
    // Progress may already meet the next target: with targets 10, 50 and 100 and a value of 60,
    // claiming the first level makes the second claimable at once.
    UpdateCurrentValues(true, false);
  }
  // Needed for the Game kind, which SendChange does not save.
  Save();
  UserDataManager::AddCurrency(tickets, "Collected rewards for " + ToString(Type) + " Collected Level :" + std::to_string(Collected));
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<OnAchievementClaimedEvent>(
      AchievementsManager::Instance() ? AchievementsManager::Instance()->Find(Type) : nullptr));
}

void Achievement::SendChange(bool) {
  // Listeners run over a copy, so one may add or remove listeners during the call.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners)
    if (listener) listener();
  if (Kind != AchievementsType::Game) Save();
}

int Achievement::AddOnAchievementChange(std::function<void()> listener) {
  // The counter only goes up, so removing a listener does not free its id for another.
  listeners_.emplace_back(++nextListener_, std::move(listener));
  return nextListener_;
}

void Achievement::RemoveOnAchievementChange(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}
