#pragma once
// The match's commands: each carries a player's decision to the one match state that accepts
// it. A side is always seen from the device that holds the record.

#include "framework/core/command_dispatcher.h"
#include "match/model/figure.h"
#include "match/model/types.h"

// Choice of a goalie who holds the puck.
enum class GoalerChoice : int { none = 0, pass = 1, faceoff = 2 };

class StartGameCommand : public MirellFramework::Command {
 public:
  StartGameCommand(PlayerType p, int seed) : playerType(p), randomSeedValue(seed) {}
  PlayerType playerType;
  int randomSeedValue;
};

class PlaceFigureOnBoardCommand : public MirellFramework::Command {
 public:
  PlaceFigureOnBoardCommand(PlayerType p, FigurePtr f, BoardPosition pos) : playerType(p), figure(std::move(f)), position(pos) {}
  PlayerType playerType;
  FigurePtr figure;
  BoardPosition position;
};

// Both positions NONE: the side declines to swap.
class SwapFigureOnBoardCommand : public MirellFramework::Command {
 public:
  SwapFigureOnBoardCommand(PlayerType p, BoardPosition a, BoardPosition b) : playerType(p), pos1(a), pos2(b) {}
  PlayerType playerType;
  BoardPosition pos1;
  BoardPosition pos2;
};

class SwapFigureInInventoryCommand : public MirellFramework::Command {
 public:
  SwapFigureInInventoryCommand(PlayerType p, BoardPosition pos, FigurePtr f) : playerType(p), position(pos), figure(std::move(f)) {}
  PlayerType playerType;
  BoardPosition position;
  FigurePtr figure;  // brought in from the bench
};

class MovePuckCommand : public MirellFramework::Command {
 public:
  MovePuckCommand(PlayerType p, BoardPosition pos) : playerType(p), position(pos) {}
  PlayerType playerType;
  BoardPosition position;  // the pass's target, or a goal for a shot
};

class ChooseIntervenantCommand : public MirellFramework::Command {
 public:
  ChooseIntervenantCommand(PlayerType p, BoardPosition pos) : playerType(p), positionIntervenant(pos) {}
  PlayerType playerType;
  BoardPosition positionIntervenant;
};

class ChooseFaceOffPuckHolderCommand : public MirellFramework::Command {
 public:
  ChooseFaceOffPuckHolderCommand(PlayerType p, BoardPosition pos) : playerType(p), position(pos) {}
  PlayerType playerType;
  BoardPosition position;
};

class GoalerChoiceCommand : public MirellFramework::Command {
 public:
  GoalerChoiceCommand(PlayerType p, GoalerChoice c) : Choice(c), player(p) {}
  GoalerChoice Choice;
  PlayerType player = PlayerType::NONE;
};

class RestartGameCommand : public MirellFramework::Command {
 public:
  explicit RestartGameCommand(PlayerType p) : playerType(p) {}
  PlayerType playerType;
};

// The running turn countdown reached its end; the running state knows whose turn it was.
class TimedActionTimeOutCommand : public MirellFramework::Command {};

// The match clock ran out.
class GameTimeOutCommand : public MirellFramework::Command {};
class GoBackToMenuCommand : public MirellFramework::Command {};
// Quit the running match.
class LeaveGameCommand : public MirellFramework::Command {};

// A position the peer device sent, in this device's frame: its own positions become PROXY ones
// (1->7, 2->10, 3->9, 4->8, 5->12, 6->11) and its opponent's goal becomes OWNER_GOAL (7->1). A
// peer never sends another of this side's positions: those, the faceoff spot and NONE give NONE.
BoardPosition MirrorPosition(BoardPosition position);
