#pragma once
// The leagues: the cup thresholds and rewards of the remote record "StepCups", and the league
// number of a cups total. This holds what the player profile uses so far.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/model/types.h"
#include "platform/engine/object.h"

class LeagueData {
 public:
  // The record "StepCups".
  struct SetStep {
    int valueCups = 30;
    // Descending: [0] the bound shown above league 1, [L] the lowest cups of league L (1..7).
    std::vector<int> stepCups;
    std::vector<int> stepRewardsCups;
    std::vector<int> stepRewardsTickets;
    std::vector<int> cupsadjstep;
    std::vector<int> cupsadjvalue;
  };

  // None until "StepCups" arrives.
  static const std::optional<SetStep>& data();
  static bool LeagueDataLoaded();
  // Cups of a result by winner side and game type.
  static std::map<PlayerType, std::array<int, 3>>& gameTypeCupsRewardsPerWinnerType();

  // Applies the title data "StepCups". The flag is set first; a text that cannot be read (or
  // lacks a required list) logs an error and leaves the record as it was.
  static void SetStepCups(const std::string& json);
  // The lowest cups of a league: 0 for the bottom league (the league one past the thresholds),
  // else its threshold. 0 without thresholds or for a league outside them.
  static int GetMinCupsOfLeague(int league);
  // The first cups above a league (for league 1 the shown upper bound); 0 without thresholds or
  // for a league outside them.
  static int GetMaxCupsOfLeague(int league);

  // The cups penalty of leaving a ranked match: valueCups (30 without "StepCups").
  static int LeavingGamePenaltyCups();
  // The season-end cups and tickets of a league (1..8); 0 without a value for it.
  static int LeaderboardRewardsCups(int league);
  static int LeaderboardRewardsTickets(int league);
  // The cups of a result: the base of the winner and game type, adjusted by the compensation of
  // |diff| (diff = own cups - opponent's cups).
  static int GetCupsReward(GameType gameType, PlayerType winner, int diff);
};

// The league component of the scenes; it keeps no state of its own.
class LeagueManager : public engine::Behaviour {
 public:
  // The last one created, none when there is none.
  static LeagueManager* Instance();
  // The league of a cups total: 1 (top) to 8. 8 while no thresholds are known.
  static int LeagueNumber(int cups);
  const char* TypeName() const override { return "LeagueManager"; }

 protected:
  void Awake() override;
};
