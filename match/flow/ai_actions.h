#pragma once
// The computer opponent's decisions: a position, or the match command for a side announced and
// executed like a player's. Each decision has one behaviour for easy and one for every other
// difficulty (medium plays as hard).
//
// Random draws (coin flips, the placement's free position) come from the computer's own
// generator on the device, never from the match's dice generator: the dice never depend on what
// the computer drew. The generator is seeded from the device's shuffle generator on first use, or
// by SetRandomSeed (tests, the headless match), so that the same seeds give the same match.

#include <cstdint>
#include <vector>

#include "match/flow/match_commands.h"
#include "match/model/types.h"

class AIActions {
 public:
  // A candidate pass route of the goalie: one cost per leg, and the relay position.
  struct Path {
    std::vector<int> costs;
    BoardPosition position = BoardPosition::NONE;
  };

  static const std::vector<BoardPosition>& ownerForwards();
  static const std::vector<BoardPosition>& proxyForwards();

  static void SetRandomSeed(uint32_t seed);
  // 0 or 1 with equal chances.
  static int CoinFlip();

  static void PlaceFigureOnBoard(PlayerType playerType, const std::vector<uint32_t>& availableFigures,
                                 const std::vector<uint32_t>& placedFigures, AIDifficulty difficulty);
  static void ChooseMovePosition(BoardPosition currentPuckPosition, AIDifficulty difficulty);
  static BoardPosition ChooseMovePositionEasy(BoardPosition currentPuckPosition);
  static BoardPosition ChooseMovePositionHard(BoardPosition currentPuckPosition);
  static BoardPosition ChooseProxyPlayerFromGoaler(BoardPosition goal);
  static BoardPosition ChooseProxyPlayerFromDefender(BoardPosition defender);
  static BoardPosition ChooseProxyPlayerFromForward(BoardPosition forward);
  static void ChooseIntervenant(PlayerType playerType, const std::vector<BoardPosition>& intervenantsPosition, bool isShot,
                                AIDifficulty difficulty);
  static BoardPosition ChooseIntervenantEasy(PlayerType playerType, const std::vector<BoardPosition>& intervenantsPosition,
                                             bool isShot, AIDifficulty difficulty);
  static BoardPosition ChooseIntervenantHard(PlayerType playerType, const std::vector<BoardPosition>& intervenantsPosition,
                                             bool isShot, AIDifficulty difficulty);
  static void SwapPlayer(PlayerType playerType, AIDifficulty difficulty);
  static void GoalerPlayerChoice(PlayerType playerType, AIDifficulty difficulty);
  static BoardPosition ChooseFaceoffPuckHolder(PlayerType playerType, AIDifficulty difficulty);
  // A PROXY forward the puck can be passed to from where it stands (the weakest shooter for easy,
  // the strongest otherwise); a shot at OWNER_GOAL when no forward can be reached.
  static BoardPosition ChooseFaceoffPuckHolderOnFreePass(AIDifficulty difficulty);
  static bool IsSwapGood(BoardPosition first, BoardPosition second, ActionType firstAction, ActionType secondAction);

  // The statistic of the figure on a position for an action; 0 without a figure.
  static int GetStatValue(BoardPosition position, ActionType actionType);
  static BoardPosition GetHighestStat(const std::vector<BoardPosition>& positions, ActionType actionType);
  static BoardPosition GetLowestStat(const std::vector<BoardPosition>& positions, ActionType actionType);
  static int GetHighestStatValue(const std::vector<BoardPosition>& positions, ActionType actionType);
  // The highest interception in the first group of the move; 0 when the move is not legal.
  static int IntervenantsBlock(BoardPosition origin, BoardPosition target);
  static BoardPosition RandomPositionProxy(PlayerType playerType);

 private:
  static BoardPosition PickIntervenant(const std::vector<BoardPosition>& positions, bool isShot, bool weakest);
};
