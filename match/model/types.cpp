/*
 * Turns the match's enumeration values into their names and mirrors board positions between the
 * two devices. Enumerations numbered without gaps from 0 read their name from a table by number,
 * and the others go through a switch. A number without a name comes out in decimal, so an
 * unexpected value still shows up in a log line.
 */
#include "match/model/types.h"

namespace {

// Indexed by the position's number, FACE_OFF (0) to PROXY_DEFENDER_2 (12), so the order must
// follow the enumeration. NONE is -1 and has no entry; ToString answers it before the lookup.
const char* const kBoardPositionNames[] = {
    "FACE_OFF",        "OWNER_GOAL",       "OWNER_FORWARD_1",  "OWNER_FORWARD_2",  "OWNER_FORWARD_3",
    "OWNER_DEFENDER_1", "OWNER_DEFENDER_2", "PROXY_GOAL",       "PROXY_FORWARD_1",  "PROXY_FORWARD_2",
    "PROXY_FORWARD_3", "PROXY_DEFENDER_1", "PROXY_DEFENDER_2",
};

// Indexed by the bonus's number. The lookup is bounded by kBonusTypeCount and not by the table's
// own length, so a new bonus needs an entry here, in the right place, as well as a higher count.
const char* const kBonusTypeNames[] = {
    "none",
    "rerollXDice",
    "changeXDice",
    "chooseFaceoffPosition",
    "defenseAndForward",
    "quorvalPair",
    "rerollXDiceDuo",
    "automaticSuccess",
    "addDice",
    "addDiceWhenPlayersOnBoard",
    "changeXDiceWhenPlayersOnBoard",
    "disableFirePucks",
    "reduceResult",
    "reduceResultWhenPlayersOnBoard",
    "disableOpponentBonus",
    "disableOpponentBonusWhenPlayersOnBoard",
    "teamSalaryDiscount",
};

// Indexed by the statistic's number and bounded by kUserStatTypeCount. User::Stats uses these
// names as the keys of its maps and of its JSON, so a changed spelling no longer finds values
// stored under the old one.
const char* const kUserStatTypeNames[] = {
    "TotalTopCups",       "TotalCups",   "TotalGamesPlayed", "TotalGamesTie",     "TotalGamesLost",
    "TotalGamesWin",      "ConsecutiveWin", "TotalGamesGoals", "TotalTopCupsSeason", "TotalTrades",
    "ForeverTotalCups",   "OwnedLifeTimeCount", "TeamLogoCollectedCount",
};

}  // namespace

std::string ToString(PlayerType value) {
  switch (value) {
    case PlayerType::NONE: return "NONE";
    case PlayerType::OWNER: return "OWNER";
    case PlayerType::PROXY: return "PROXY";
  }
  return std::to_string(static_cast<int>(value));
}

std::string ToString(BoardPosition value) {
  int v = static_cast<int>(value);
  if (value == BoardPosition::NONE) return "NONE";
  if (v >= 0 && v <= 12) return kBoardPositionNames[v];
  return std::to_string(v);
}

// Names single flags only: FORWARD | DEFENDER is 3, matches no case and comes out as "3".
std::string ToString(FigureType value) {
  switch (value) {
    case FigureType::NONE: return "NONE";
    case FigureType::FORWARD: return "FORWARD";
    case FigureType::DEFENDER: return "DEFENDER";
    case FigureType::GOALER: return "GOALER";
  }
  return std::to_string(static_cast<int>(value));
}

std::string ToString(BonusType value) {
  int v = static_cast<int>(value);
  if (v >= 0 && v < kBonusTypeCount) return kBonusTypeNames[v];
  return std::to_string(v);
}

std::string ToString(UserStatType value) {
  int v = static_cast<int>(value);
  if (v >= 0 && v < kUserStatTypeCount) return kUserStatTypeNames[v];
  return std::to_string(v);
}

// Matches the whole number, not the flags within it: shot | shotBlock is 40 and has the name
// "shotShotBlock", but shot | interception is 24 and comes out as "24".
std::string ToString(ActionType value) {
  switch (value) {
    case ActionType::None: return "None";
    case ActionType::shortPass: return "shortPass";
    case ActionType::faceoff: return "faceoff";
    case ActionType::longPass: return "longPass";
    case ActionType::pass: return "pass";
    case ActionType::anyPass: return "anyPass";
    case ActionType::faceOffPass: return "faceOffPass";
    case ActionType::shot: return "shot";
    case ActionType::faceOffShot: return "faceOffShot";
    case ActionType::passShot: return "passShot";
    case ActionType::interception: return "interception";
    case ActionType::shotBlock: return "shotBlock";
    case ActionType::shortPassShotBlock: return "shortPassShotBlock";
    case ActionType::passShotBlock: return "passShotBlock";
    case ActionType::anyPassShotBlock: return "anyPassShotBlock";
    case ActionType::shotShotBlock: return "shotShotBlock";
    case ActionType::anyAction: return "anyAction";
  }
  return std::to_string(static_cast<int>(value));
}

// A switch, since the faces start at -1 and skip 2; a value of 2 comes out as "2".
std::string ToString(Dice value) {
  switch (value) {
    case Dice::NONE: return "NONE";
    case Dice::WINNING: return "WINNING";
    case Dice::LOSING: return "LOSING";
    case Dice::WINNINGEXTRA: return "WINNINGEXTRA";
  }
  return std::to_string(static_cast<int>(value));
}

std::string ToString(AIDifficulty value) {
  switch (value) {
    case AIDifficulty::easy: return "easy";
    case AIDifficulty::medium: return "medium";
    case AIDifficulty::hard: return "hard";
  }
  return std::to_string(static_cast<int>(value));
}

// The mapping is its own inverse: OWNER_FORWARD_1 becomes PROXY_FORWARD_3, which becomes
// OWNER_FORWARD_1 again. A change to one case needs the matching change in its counterpart, or a
// position sent there and back would end up elsewhere.
BoardPosition SeenFromOtherSide(BoardPosition position) {
  using BP = BoardPosition;
  switch (position) {
    case BP::OWNER_GOAL: return BP::PROXY_GOAL;
    case BP::OWNER_FORWARD_1: return BP::PROXY_FORWARD_3;
    case BP::OWNER_FORWARD_2: return BP::PROXY_FORWARD_2;
    case BP::OWNER_FORWARD_3: return BP::PROXY_FORWARD_1;
    case BP::OWNER_DEFENDER_1: return BP::PROXY_DEFENDER_2;
    case BP::OWNER_DEFENDER_2: return BP::PROXY_DEFENDER_1;
    case BP::PROXY_GOAL: return BP::OWNER_GOAL;
    case BP::PROXY_FORWARD_1: return BP::OWNER_FORWARD_3;
    case BP::PROXY_FORWARD_2: return BP::OWNER_FORWARD_2;
    case BP::PROXY_FORWARD_3: return BP::OWNER_FORWARD_1;
    case BP::PROXY_DEFENDER_1: return BP::OWNER_DEFENDER_2;
    case BP::PROXY_DEFENDER_2: return BP::OWNER_DEFENDER_1;
    default: return position;
  }
}
