#pragma once
// The die records: one die of a roll as the roll and the dice view handle it, and one die as the
// match record keeps it. The faces come from the board model's seeded sequences (GameCore).

#include <string>

#include "match/model/types.h"

class DiceResult {
 public:
  DiceResult() = default;
  DiceResult(Dice face, int dieId) : dice(face), id(dieId) {}
  Dice dice = Dice::NONE;
  // The die's number within the roll; -1 when not set.
  int id = -1;
  // Seconds a die that may be used stays before it is used by itself (set by the dice view).
  float autoRerollTime = 0;
};

class DiceData {
 public:
  DiceData(Dice face, BoardPosition position, float secondsLeft)
      : timeLeft(secondsLeft), dice(face), boardPosition(position) {}
  // The match clock's seconds left when the die was recorded.
  float timeLeft;
  Dice dice;
  // The position of the figure that rolled it.
  BoardPosition boardPosition;

  // {"BoardPosition":OWNER_GOAL, "TimeLeft":"12.5", "Dice":"WINNING"}, for diagnostics.
  std::string ToString() const;
};
