#pragma once
// Counters of one match: how often each figure of each side took part in a duel and how often it
// won it. Also the ring of the local player's figure uses over the last games, kept in the player
// data under "MostPlayed", and the record in which the backend returns a player's statistics.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/model/figure.h"
#include "match/model/types.h"

class StatsFigure {
 public:
  StatsFigure(uint32_t figureId, PlayerType side) : id(figureId), playerType(side) {}
  uint32_t id;
  PlayerType playerType;
  int TotalActivities = 0;
  int TotalActivitiesSucceed = 0;
};

// One player's statistics as the backend returns them.
struct StatsPlayer {
  std::string PlayFabId;
  std::map<std::string, int> UserStatistics;
  // From {"PlayFabId": "...", "UserStatistics": {"TotalCups": 12, ...}}; none when the text is not
  // such an object (members that are not integers are skipped).
  static std::optional<StatsPlayer> FromJson(const std::string& json);
};

class StatsManager {
 public:
  // The uses of each figure in one game.
  struct Game {
    std::map<uint32_t, int> uses;
  };
  // The last games, a ring: `position` is the slot of the game stored last.
  struct MostPlayedPlayers {
    static constexpr int kSize = 30;
    int position = 0;
    int size = kSize;
    std::array<std::optional<Game>, kSize> Games;
  };

  StatsManager() = default;

  // By side, then by figure id.
  SideArray<std::map<uint32_t, StatsFigure>> Player;
  MostPlayedPlayers mostPlayed;

  // One more duel of the figure for the side (its entry made on first use).
  void AddActivity(PlayerType side, const Figure& figure);
  // One more won duel; the figure's entry must exist (a missing one is made, with a warning).
  void AddActivityWinner(PlayerType side, const Figure& figure);
  // Stores OWNER's uses of this match in the next slot of the ring and saves the ring as the
  // player data "MostPlayed".
  void SaveActivity();
  // The six figures used most over the ring, by id; among equal totals the one met first (slots
  // in ring order, ids in ascending order within a game) comes first.
  std::vector<std::pair<uint32_t, int>> MostPlayer() const;
  // Replaces the ring by its stored form. A text that is not a ring of 30 slots with a position
  // among them is discarded with a warning and the ring stays as it was; false then.
  bool SetMostPlayed(const std::string& json);
  // The stored form: {"position":n,"size":30,"Games":[null | {"uses":{"<id>":n,...}}, ...]}.
  std::string MostPlayedJson() const;

  // The match scene's manager, registered under "StatsManager"; none when there is none.
  static StatsManager* Find();
};
