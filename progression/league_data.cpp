/*
 * Holds the league record of the current device and answers the cup questions from it. SetStepCups
 * fills the record and copies its valueCups into the rewards table; the getters then read both,
 * with fallbacks for the time before a record is there. Leagues count from 1 while the lists count
 * from 0, so each lookup shifts or bounds its index.
 */
#include "progression/league_data.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"

namespace {

struct LeagueState {
  std::optional<LeagueData::SetStep> data;
  bool loaded = false;
  engine::Ref<LeagueManager> manager;
  // The 30 and -30 match the default valueCups, so results count the same before the record
  // arrives as with a record that omits that member.
  std::map<PlayerType, std::array<int, 3>> cupsRewards = {
      {PlayerType::NONE, {0, 0, 0}}, {PlayerType::OWNER, {0, 30, 0}}, {PlayerType::PROXY, {0, -30, 0}}};
};
LeagueState& State() { return engine::Device::Current().Get<LeagueState>(); }

// An empty list passes here. On failure `out` may be partly filled, so callers must drop it.
bool ReadList(const nlohmann::json& j, const char* member, std::vector<int>& out) {
  auto it = j.find(member);
  if (it == j.end() || !it->is_array()) return false;
  out.clear();
  for (const auto& v : *it) {
    if (!v.is_number_integer()) return false;
    out.push_back(v.get<int>());
  }
  return true;
}

}  // namespace

const std::optional<LeagueData::SetStep>& LeagueData::data() { return State().data; }
bool LeagueData::LeagueDataLoaded() { return State().loaded; }
std::map<PlayerType, std::array<int, 3>>& LeagueData::gameTypeCupsRewardsPerWinnerType() { return State().cupsRewards; }

void LeagueData::SetStepCups(const std::string& json) {
  LeagueState& s = State();
  s.loaded = true;
  // With exceptions off, a broken text yields a discarded value, which fails the is_object() test
  // below.
  auto j = nlohmann::json::parse(json, nullptr, false);
  SetStep step;
  bool ok = j.is_object() && ReadList(j, "stepCups", step.stepCups) && !step.stepCups.empty() &&
            ReadList(j, "stepRewardsCups", step.stepRewardsCups) &&
            ReadList(j, "stepRewardsTickets", step.stepRewardsTickets) && ReadList(j, "cupsadjstep", step.cupsadjstep) &&
            ReadList(j, "cupsadjvalue", step.cupsadjvalue);
  if (ok) {
    if (auto v = j.find("valueCups"); v != j.end()) {
      if (v->is_number_integer()) step.valueCups = v->get<int>();
      else ok = false;
    }
  }
  if (!ok) {
    engine::LogError("StepCups ignored: it needs the integer lists stepCups, stepRewardsCups, stepRewardsTickets, "
                     "cupsadjstep and cupsadjvalue: " + json);
    return;
  }
  // Only a complete record gets this far; `step` was filled apart so that a refusal cannot leave
  // half of it in force.
  s.data = std::move(step);
  s.cupsRewards[PlayerType::OWNER][static_cast<int>(GameType::ranked)] = s.data->valueCups;
  s.cupsRewards[PlayerType::PROXY][static_cast<int>(GameType::ranked)] = -s.data->valueCups;
}

// The index is the league itself because [0] is the upper bound of league 1. With {3500, 3000,
// 2400}, league 1 gives 3000 and league 3, one past the end, gives 0.
int LeagueData::GetMinCupsOfLeague(int league) {
  const auto& data = LeagueData::data();
  if (!data || league < 1) return 0;
  const auto size = static_cast<int>(data->stepCups.size());
  if (league >= size) return 0;
  return data->stepCups[static_cast<size_t>(league)];
}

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

// The adjustment favours the side with fewer cups, whatever the sign of the base. With steps {50,
// 100} and values {0, 2}, a difference of 80 selects 2: a base of 30 becomes 32 at diff -80 and 28
// at diff 80, and -30 becomes -28 and -32.
int LeagueData::GetCupsReward(GameType gameType, PlayerType winner, int diff) {
  auto& table = gameTypeCupsRewardsPerWinnerType();
  auto row = table.find(winner);
  const int type = static_cast<int>(gameType);
  if (row == table.end() || type < 0 || type > 2) return 0;
  const int base = row->second[static_cast<size_t>(type)];
  int compensation = 0;
  if (const auto& d = data(); d && !d->cupsadjvalue.empty()) {
    const int difference = std::abs(diff);
    // The last value stands for differences beyond all steps, unless the loop finds a step that
    // reaches them.
    compensation = d->cupsadjvalue.back();
    for (size_t i = 0; i < d->cupsadjstep.size() && i < d->cupsadjvalue.size(); ++i)
      if (d->cupsadjstep[i] >= difference) {
        compensation = d->cupsadjvalue[i];
        break;
      }
  }
  if (base == 0 || compensation <= 0) return base;
  return diff <= 0 ? base + compensation : base - compensation;
}

int LeagueManager::LeagueNumber(int cups) {
  const auto& data = LeagueData::data();
  if (!data || data->stepCups.empty()) return 8;
  const std::vector<int>& steps = data->stepCups;
  size_t i = 0;
  while (steps[i] > cups && i < steps.size() - 1) ++i;
  // The scan stops at the last threshold even when the cups are below it, so that case is told
  // apart here.
  if (cups < steps.back()) return 8;
  return std::max(1, static_cast<int>(i));
}

LeagueManager* LeagueManager::Instance() { return State().manager.Get(); }

void LeagueManager::Awake() { State().manager = this; }
