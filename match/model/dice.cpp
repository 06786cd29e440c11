/*
 * Writes a die record as one diagnostic line; `std::to_chars` gives the shortest exact seconds,
 * whatever the locale.
 */
#include "match/model/dice.h"

#include <charconv>

std::string DiceData::ToString() const {
  char seconds[32];
  auto end = std::to_chars(seconds, seconds + sizeof seconds, timeLeft).ptr;
  return "{\"BoardPosition\":" + ::ToString(boardPosition) + ", \"TimeLeft\":\"" + std::string(seconds, end) +
         "\", \"Dice\":\"" + ::ToString(dice) + "\"}";
}
