#pragma once
// The parameter of a transition to a match.

#include <string>

#include "match/model/types.h"

struct GameParameters {
  GameParameters(GameType type, AIDifficulty difficulty, std::string roomName, std::string message)
      : gameType(type), aiDifficulty(difficulty), RoomName(std::move(roomName)), Message(std::move(message)) {}
  GameType gameType;
  // The computer player's difficulty in a training match.
  AIDifficulty aiDifficulty;
  // The room of a friendly match, empty otherwise.
  std::string RoomName;
  // The localisation key of a friendly match's loading message.
  std::string Message;
};
