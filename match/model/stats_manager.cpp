/*
 * Turns the duel counts of one match into a stored history and reads that history back.
 * AddActivity is expected before AddActivityWinner for the same figure, and SaveActivity belongs
 * after the last duel, since it copies the counts as they stand and moves the ring on at each
 * call. The ring leaves through the saveData link as the text of MostPlayedJson, and SetMostPlayed
 * accepts that same form. MostPlayer reads the ring alone, so a match counts there once
 * SaveActivity has run.
 */
#include "match/model/stats_manager.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "framework/core/application_controller.h"
#include "framework/core/extensions.h"
#include "framework/core/registry.h"
#include "match/model/model_links.h"
#include "platform/engine/log.h"

std::optional<StatsPlayer> StatsPlayer::FromJson(const std::string& json) {
  // With exceptions off, malformed text gives a discarded value, for which is_object() is false,
  // so bad text and a wrong kind share one exit.
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  StatsPlayer p;
  if (auto it = j.find("PlayFabId"); it != j.end() && it->is_string()) p.PlayFabId = it->get<std::string>();
  // A missing or mistyped member keeps its default and the record is still returned: "{}" gives an
  // empty id and no statistics. A value such as 12.0 is a float to the parser and is skipped.
  if (auto it = j.find("UserStatistics"); it != j.end() && it->is_object())
    for (auto& [name, value] : it->items())
      if (value.is_number_integer()) p.UserStatistics[name] = value.get<int>();
  return p;
}

void StatsManager::AddActivity(PlayerType side, const Figure& figure) {
  if (side != PlayerType::OWNER && side != PlayerType::PROXY) return;
  auto& map = Player[side];
  // try_emplace leaves an existing entry and its counts alone, so the first duel makes the entry
  // and later ones only raise it.
  auto it = map.try_emplace(figure.id, figure.id, side).first;
  ++it->second.TotalActivities;
}

void StatsManager::AddActivityWinner(PlayerType side, const Figure& figure) {
  if (side != PlayerType::OWNER && side != PlayerType::PROXY) return;
  auto& map = Player[side];
  auto it = map.find(figure.id);
  if (it == map.end()) {
    engine::LogWarning("StatsManager: a won duel of figure " + std::to_string(figure.id) + " without its duel");
    // The entry made here keeps TotalActivities at 0 while its wins rise, so code that divides
    // wins by duels must allow for zero.
    it = map.try_emplace(figure.id, figure.id, side).first;
  }
  ++it->second.TotalActivitiesSucceed;
}

void StatsManager::SaveActivity() {
  Game game;
  for (const auto& [id, stats] : Player[0]) game.uses[id] = stats.TotalActivities;
  // The position moves before the write, so it names the newest game. A fresh ring at 0 fills slot
  // 1 first; from 29 the next game goes to (29 + 1) % 30 = slot 0 and replaces what was there.
  mostPlayed.position = (mostPlayed.position + 1) % mostPlayed.size;
  mostPlayed.Games[mostPlayed.position] = std::move(game);
  if (auto& save = ModelLinks::Current().saveData) save("MostPlayed", MostPlayedJson());
}

std::vector<std::pair<uint32_t, int>> StatsManager::MostPlayer() const {
  // Totals in the order the ids are first met.
  std::vector<std::pair<uint32_t, int>> totals;
  for (const auto& game : mostPlayed.Games) {
    if (!game) continue;
    for (const auto& [id, uses] : game->uses) {
      auto it = std::find_if(totals.begin(), totals.end(), [id](const auto& t) { return t.first == id; });
      if (it == totals.end())
        totals.emplace_back(id, uses);
      else
        it->second += uses;
    }
  }
  // Only a stable sort keeps the first-met order among equals: totals 7:3, 9:5, 2:3 become 9, 7,
  // 2.
  std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (totals.size() > 6) totals.resize(6);
  return totals;
}

std::string StatsManager::MostPlayedJson() const {
  nlohmann::ordered_json j;
  j["position"] = mostPlayed.position;
  j["size"] = mostPlayed.size;
  nlohmann::ordered_json games = nlohmann::ordered_json::array();
  for (const auto& game : mostPlayed.Games) {
    if (!game) {
      // An unused slot is written as null to keep every game at its index; SetMostPlayed counts
      // the entries and refuses a shorter list.
      games.push_back(nullptr);
      continue;
    }
    nlohmann::ordered_json uses = nlohmann::ordered_json::object();
    for (const auto& [id, n] : game->uses) uses[std::to_string(id)] = n;
    games.push_back({{"uses", uses}});
  }
  j["Games"] = games;
  return j.dump();
}

bool StatsManager::SetMostPlayed(const std::string& json) {
  auto discard = [](const std::string& why) {
    engine::LogWarning("StatsManager: stored \"MostPlayed\" discarded: " + why);
    return false;
  };
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return discard("not a JSON object");
  auto position = j.find("position");
  auto size = j.find("size");
  auto games = j.find("Games");
  if (position == j.end() || !position->is_number_integer() || size == j.end() || !size->is_number_integer() ||
      games == j.end() || !games->is_array())
    return discard("members missing or of the wrong kind");
  if (size->get<long long>() != MostPlayedPlayers::kSize || games->size() != MostPlayedPlayers::kSize)
    return discard("the ring has not " + std::to_string(MostPlayedPlayers::kSize) + " slots");
  // Checked as long long before narrowing, so a huge number cannot wrap into the valid range.
  long long pos = position->get<long long>();
  if (pos < 0 || pos >= MostPlayedPlayers::kSize) return discard("position " + std::to_string(pos) + " outside the ring");
  // Filled apart from mostPlayed and moved in at the end, so a bad slot found halfway leaves the
  // current ring whole.
  MostPlayedPlayers ring;
  ring.position = static_cast<int>(pos);
  for (size_t i = 0; i < games->size(); ++i) {
    const auto& g = (*games)[i];
    if (g.is_null()) continue;
    auto uses = g.is_object() ? g.find("uses") : g.end();
    if (!g.is_object() || uses == g.end() || !uses->is_object()) return discard("slot " + std::to_string(i) + " is no game");
    Game game;
    for (auto& [key, value] : uses->items()) {
      auto id = MirellFramework::ParseDecimalId(key);
      if (!id || !value.is_number_integer()) return discard("slot " + std::to_string(i) + " holds a bad use");
      game.uses[*id] = value.get<int>();
    }
    ring.Games[i] = std::move(game);
  }
  mostPlayed = std::move(ring);
  return true;
}

StatsManager* StatsManager::Find() {
  return MirellFramework::ApplicationController::Registry().Resolve<StatsManager>("StatsManager");
}
