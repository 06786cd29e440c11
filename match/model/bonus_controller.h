#pragma once
// Figure bonuses turned into numbers for one roll: how many dice of the roll may be rerolled or
// changed and how many are added, and the questions the dice view asks when a roll ends (do this
// side's fire pucks and bonus dice count, does the opponent lower this side's result, is this
// side shielded from the opponent's bonus). Also the localised description of a figure's bonus.
//
// The per-side state (the bonus in force, the action and the figure of the side's current roll)
// lives on the device for the whole run; a new match overwrites it at its first faceoff. Both
// devices of a match run the same rolls in the same order, and every walk over figures here is in
// an order both compute alike (each player's figures from that player's own end), so both reach
// the same state for the same real player.

#include <array>
#include <string>
#include <vector>

#include "match/model/figure.h"
#include "match/model/types.h"

class BonusController {
 public:
  // Indexed by PlayerType (OWNER 0, PROXY 1).
  static SideArray<BonusType>& currentBonus();
  static SideArray<ActionType>& currentActionType();
  static SideArray<FigurePtr>& currentFigure();
  // The figures with a bonus for another figure found by the last GetBonusDiceToBeAddedFromAnotherFigure.
  static std::vector<FigurePtr>& GivenFigures();

  // Stores the rolling figure, its bonus and the action for the side.
  static void SetCurrentBonus(PlayerType side, const FigurePtr& figure, BonusType bonus, ActionType action);
  static BonusType GetCurrentBonus(PlayerType side);
  // Only logs; the next SetCurrentBonus replaces the state.
  static void ClearCurrentBonus(PlayerType side);

  // Dice the figure may reroll on this action (rerollXDice, rerollXDiceDuo), change to WINNING
  // (changeXDice, changeXDiceWhenPlayersOnBoard, quorvalPair), or gets added (addDice,
  // addDiceWhenPlayersOnBoard): its own bonus unless it gives it away, plus what the side's other
  // figures give it. A positive contribution to a reroll or change makes its kind the side's
  // bonus in force.
  static int GetNbReRoll(const Figure& figure, ActionType action, PlayerType side);
  static int GetNbChange(const Figure& figure, ActionType action, PlayerType side);
  static int GetNbToBeAdded(const Figure& figure, ActionType action, PlayerType side);

  // Every name of the partners (joined by exactly " and ") is a figure placed on the side.
  static bool CheckIfPlayersIsOnBoard(PlayerType side, const std::string& bonusduo);
  // The side's figures on the board that give their bonus to the figure.
  static std::vector<FigurePtr> GetBonusDiceToBeAddedFromAnotherFigure(PlayerType side, const Figure& figure);

  // The end-of-roll questions of the dice view for side S (the other side O).
  // False when O's bonus disables fire pucks.
  static bool IsFirePuckEnabled(PlayerType side);
  // False when O's bonus disables the opponent's bonus (for the duo kind, with its partners on
  // O's board).
  static bool IsBonusEnabled(PlayerType side);
  // S's own bonus shields it from O's effects.
  static bool DisableBonus(PlayerType side);
  // Winning dice O's bonus takes from S's result for a compatible action.
  static int ReduceResultBonus(PlayerType side);
  // Equal, or both passes of some kind (shortPass, longPass, pass, anyPass).
  static bool IsActionTypeCompatible(ActionType a, ActionType b);

  // The localised text of the figure's bonus for its card; empty for a bonus without text.
  static std::string GetTextAboutBonus(const Figure& figure);

  // The side's figures on the board in the order of their own end: OWNER defenders 1, 2,
  // forwards 1, 2, 3, goal; PROXY the mirror positions of those (defenders 2, 1, forwards 3, 2,
  // 1, goal). Both devices of a match walk one player's figures alike this way.
  static std::vector<FigurePtr> FiguresInOwnOrder(PlayerType side);
};
