/*
 * Checks the league record, keeps it for the current device and computes leagues, cups and tickets
 * from it. SetStepCups has Parse validate the text, then Apply stores the result and brings the
 * cups table in line with it. The lookups rely on what Parse enforces, above all the order and
 * length of the lists. Ticket rewards for match results come from fixed tables that the record
 * does not touch.
 */
#include "progression/leagues/league_data.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"

namespace {

// The length required of the thresholds and of both season reward lists. LeagueNumber returns the
// same bottom league as a literal 8, so the two must change together.
constexpr size_t kLeagues = 8;

struct LeagueState {
  std::optional<LeagueData::SetStep> data;
  bool loaded = false;
  engine::Ref<LeagueManager> manager;
  std::map<PlayerType, std::array<int, 3>> cupsRewards = {
      {PlayerType::NONE, {0, 0, 0}}, {PlayerType::OWNER, {0, 30, 0}}, {PlayerType::PROXY, {0, -30, 0}}};
};
LeagueState& State() { return engine::Device::Current().Get<LeagueState>(); }

// `reason` is written only on failure and names the member, for the log line of SetStepCups. `out`
// may then be partly filled.
bool ReadList(const nlohmann::json& j, const char* member, std::vector<int>& out, std::string& reason) {
  auto it = j.find(member);
  if (it == j.end() || !it->is_array()) {
    reason = std::string("\"") + member + "\" is not a list";
    return false;
  }
  out.clear();
  for (const auto& v : *it) {
    if (!v.is_number_integer()) {
      reason = std::string("\"") + member + "\" holds a value that is not an integer";
      return false;
    }
    out.push_back(v.get<int>());
  }
  if (out.empty()) {
    reason = std::string("\"") + member + "\" is empty";
    return false;
  }
  return true;
}

bool OfLength(const std::vector<int>& list, size_t length, const char* member, std::string& reason) {
  if (list.size() == length) return true;
  reason = std::string("\"") + member + "\" holds " + std::to_string(list.size()) + " values, not " + std::to_string(length);
  return false;
}

// `step` is moved from first, so the rewards are taken from the stored copy. Writing both here
// keeps the ranked cups equal to valueCups for one side and to its negative for the other.
void Apply(LeagueState& s, LeagueData::SetStep step) {
  s.data = std::move(step);
  s.cupsRewards[PlayerType::OWNER][static_cast<int>(GameType::ranked)] = s.data->valueCups;
  s.cupsRewards[PlayerType::PROXY][static_cast<int>(GameType::ranked)] = -s.data->valueCups;
}

// The bound is the row's three columns; a game type outside them earns 0 instead of reading past
// the array.
int ByGameType(const std::array<int, 3>& row, GameType gameType) {
  const int type = static_cast<int>(gameType);
  return type < 0 || type > 2 ? 0 : row[static_cast<size_t>(type)];
}

}  // namespace

const std::optional<LeagueData::SetStep>& LeagueData::data() { return State().data; }
bool LeagueData::LeagueDataLoaded() { return State().loaded; }
std::map<PlayerType, std::array<int, 3>>& LeagueData::gameTypeCupsRewardsPerWinnerType() { return State().cupsRewards; }

// Shared by all devices and constant. Unlike the cups, no entry is negative, so a result never
// costs tickets.
const std::map<PlayerType, std::array<int, 3>>& LeagueData::gameTypeTicketsRewardsPerWinnerType() {
  static const std::map<PlayerType, std::array<int, 3>> table = {
      {PlayerType::NONE, {0, 4, 0}}, {PlayerType::OWNER, {0, 8, 0}}, {PlayerType::PROXY, {0, 3, 0}}};
  return table;
}

const std::array<int, 3>& LeagueData::gameTypesTicketsRewardForMVP() {
  static const std::array<int, 3> table = {0, 1, 0};
  return table;
}

// These values meet the rules of Parse: eight falling thresholds, eight values in each reward
// list, and four rising steps with four values. Each season cups reward is the lowest cups of the
// next league down, as 2400 for league 1, and 0 for leagues 7 and 8.
LeagueData::SetStep LeagueData::DefaultStep() {
  SetStep step;
  step.valueCups = 30;
  step.stepCups = {3500, 3000, 2400, 1800, 1300, 900, 500, 200};
  step.stepRewardsCups = {2400, 1800, 1300, 900, 500, 200, 0, 0};
  step.stepRewardsTickets = {100, 80, 60, 45, 30, 20, 10, 5};
  step.cupsadjstep = {50, 100, 200, 400};
  step.cupsadjvalue = {0, 2, 4, 6};
  return step;
}

// Touches no stored state, so a text can be tested without applying it. `why` may be null and is
// written only on refusal, with the first problem found.
std::optional<LeagueData::SetStep> LeagueData::Parse(const std::string& json, std::string* why) {
  std::string reason;
  auto refuse = [&]() -> std::optional<SetStep> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) {
    reason = "the text is not a JSON object";
    return refuse();
  }
  SetStep step;
  // The only optional member: when absent it keeps the 30 of SetStep, but a null or a text refuses
  // the record.
  if (auto v = j.find("valueCups"); v != j.end()) {
    if (!v->is_number_integer()) {
      reason = "\"valueCups\" is not an integer";
      return refuse();
    }
    step.valueCups = v->get<int>();
  }
  // The || order matters: the length is checked only after a good read, so its message cannot
  // replace the reader's reason.
  if (!ReadList(j, "stepCups", step.stepCups, reason) || !OfLength(step.stepCups, kLeagues, "stepCups", reason))
    return refuse();
  // LeagueNumber stops at the first threshold reached, which needs falling values. Equal
  // neighbours are refused too, since they would leave a league without any cups range.
  for (size_t i = 1; i < step.stepCups.size(); ++i)
    if (step.stepCups[i] >= step.stepCups[i - 1]) {
      reason = "\"stepCups\" is not descending";
      return refuse();
    }
  // The two adjustment lists may have any length above zero, but they must match, because they are
  // read in pairs.
  if (!ReadList(j, "stepRewardsCups", step.stepRewardsCups, reason) ||
      !OfLength(step.stepRewardsCups, kLeagues, "stepRewardsCups", reason) ||
      !ReadList(j, "stepRewardsTickets", step.stepRewardsTickets, reason) ||
      !OfLength(step.stepRewardsTickets, kLeagues, "stepRewardsTickets", reason) ||
      !ReadList(j, "cupsadjstep", step.cupsadjstep, reason) || !ReadList(j, "cupsadjvalue", step.cupsadjvalue, reason) ||
      !OfLength(step.cupsadjvalue, step.cupsadjstep.size(), "cupsadjvalue", reason))
    return refuse();
  // Compensation takes the first step that is large enough; a step not above its predecessor could
  // never be chosen.
  for (size_t i = 1; i < step.cupsadjstep.size(); ++i)
    if (step.cupsadjstep[i] <= step.cupsadjstep[i - 1]) {
      reason = "\"cupsadjstep\" is not ascending";
      return refuse();
    }
  return step;
}

void LeagueData::SetStepCups(const std::string& json) {
  LeagueState& s = State();
  std::string reason;
  std::optional<SetStep> step = Parse(json, &reason);
  s.loaded = true;
  if (!step) {
    engine::LogError("StepCups refused: " + reason + (s.data ? "; the leagues in force stay" : "; the built-in leagues apply"));
    // Only a refusal with nothing in force brings in the built-in record, so after any call to
    // this method data() holds a value.
    if (!s.data) Apply(s, DefaultStep());
    return;
  }
  Apply(s, std::move(*step));
}

// With the built-in thresholds, league 1 starts at 3000 and league 7 at 200; league 8 has no entry
// and gives 0.
int LeagueData::GetMinCupsOfLeague(int league) {
  const auto& data = LeagueData::data();
  if (!data || league < 1) return 0;
  const auto size = static_cast<int>(data->stepCups.size());
  if (league >= size) return 0;
  return data->stepCups[static_cast<size_t>(league)];
}

// One place earlier in the list than the minimum, so the bound of league 2 is 3000, the same
// number that opens league 1.
int LeagueData::GetMaxCupsOfLeague(int league) {
  const auto& data = LeagueData::data();
  if (!data || league < 1 || league > static_cast<int>(data->stepCups.size())) return 0;
  return data->stepCups[static_cast<size_t>(league - 1)];
}

int LeagueData::LeavingGamePenaltyCups() {
  const auto& d = data();
  return d ? d->valueCups : 30;
}

namespace {
int AtLeague(const std::vector<int>& values, int league) {
  if (league < 1 || static_cast<size_t>(league) > values.size()) return 0;
  return values[static_cast<size_t>(league - 1)];
}
}  // namespace

int LeagueData::LeaderboardRewardsCups(int league) {
  const auto& d = data();
  return d ? AtLeague(d->stepRewardsCups, league) : 0;
}

int LeagueData::LeaderboardRewardsTickets(int league) {
  const auto& d = data();
  return d ? AtLeague(d->stepRewardsTickets, league) : 0;
}

// Expects a difference without sign. With the built-in lists, 50 gives 0, 51 gives 2, 400 gives 6,
// and anything larger also gets the last value, 6.
int LeagueData::Compensation(int difference) {
  const auto& d = data();
  if (!d || d->cupsadjvalue.empty()) return 0;
  for (size_t i = 0; i < d->cupsadjstep.size() && i < d->cupsadjvalue.size(); ++i)
    if (d->cupsadjstep[i] >= difference) return d->cupsadjvalue[i];
  return d->cupsadjvalue.back();
}

// Helps the side with fewer cups in victory and defeat. With the built-in record, a difference of
// 150 selects 4: an OWNER result gives 34 at diff -150 and 26 at diff 150, a PROXY result -26 and
// -34.
int LeagueData::GetCupsReward(GameType gameType, PlayerType winner, int diff) {
  auto& table = gameTypeCupsRewardsPerWinnerType();
  auto row = table.find(winner);
  if (row == table.end()) return 0;
  const int base = ByGameType(row->second, gameType);
  const int compensation = Compensation(std::abs(diff));
  // A base of 0 stays 0, so game types that award no cups are not given any by the adjustment.
  if (base == 0 || compensation <= 0) return base;
  return diff <= 0 ? base + compensation : base - compensation;
}

int LeagueData::GetTicketsReward(GameType gameType, PlayerType winner) {
  const auto& table = gameTypeTicketsRewardsPerWinnerType();
  auto row = table.find(winner);
  return row == table.end() ? 0 : ByGameType(row->second, gameType);
}

int LeagueData::GetTicketsRewardForMVP(GameType gameType) { return ByGameType(gameTypesTicketsRewardForMVP(), gameType); }

// With the built-in thresholds, 3000 gives league 1, 2999 league 2, 200 league 7 and 199 league 8.
// Above 3500 the index is 0 and is raised to 1.
int LeagueManager::LeagueNumber(int cups) {
  const auto& data = LeagueData::data();
  if (!data || data->stepCups.empty()) return 8;
  const std::vector<int>& steps = data->stepCups;
  size_t i = 0;
  while (steps[i] > cups && i < steps.size() - 1) ++i;
  if (cups < steps.back()) return 8;
  return std::max(1, static_cast<int>(i));
}

LeagueManager* LeagueManager::Instance() { return State().manager.Get(); }

// A later instance replaces an earlier one as the result of Instance().
void LeagueManager::Awake() { State().manager = this; }
