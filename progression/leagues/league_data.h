#pragma once
// The leagues: the cup thresholds and rewards of the remote record "StepCups", the fixed ticket
// tables of a match result, and the league number of a cups total.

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
    // Season-end cups and tickets of league L at index L - 1.
    std::vector<int> stepRewardsCups;
    std::vector<int> stepRewardsTickets;
    // Ascending cup-difference steps and the compensation of each.
    std::vector<int> cupsadjstep;
    std::vector<int> cupsadjvalue;
  };

  // None until "StepCups" arrives.
  static const std::optional<SetStep>& data();
  static bool LeagueDataLoaded();
  // Cups of a result by winner side, indexed by game type (training 0, ranked 1, friendly 2).
  static std::map<PlayerType, std::array<int, 3>>& gameTypeCupsRewardsPerWinnerType();
  // Tickets of a result by winner side and game type, and of the local player's most valuable
  // figure by game type.
  static const std::map<PlayerType, std::array<int, 3>>& gameTypeTicketsRewardsPerWinnerType();
  static const std::array<int, 3>& gameTypesTicketsRewardForMVP();

  // The record built into the game, the same as the shipped title data; in force when the first
  // "StepCups" of a run is refused.
  static SetStep DefaultStep();
  // Reads a "StepCups" text; none (with the reason) when it does not parse or a list is missing,
  // of the wrong length, empty or out of order.
  static std::optional<SetStep> Parse(const std::string& json, std::string* reason = nullptr);

  // Applies the title data "StepCups". A refused text logs an error naming the key and keeps the
  // record in force (the built-in one when there is none yet); the loaded flag is set either way.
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
  // The compensation of a cup difference: the value of the first step at least that large, the
  // last value past every step; 0 without "StepCups".
  static int Compensation(int difference);
  // The cups of a result: the base of the winner and game type, adjusted by the compensation of
  // |diff| (diff = own cups - opponent's cups): the player with fewer cups wins more and loses
  // less.
  static int GetCupsReward(GameType gameType, PlayerType winner, int diff);
  // The tickets of a result, and of the local player's most valuable figure.
  static int GetTicketsReward(GameType gameType, PlayerType winner);
  static int GetTicketsRewardForMVP(GameType gameType);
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
