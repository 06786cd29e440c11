#pragma once
// The shared value types of a match: sides, board positions, figure kinds, actions, dice and
// the statistics kept per player. Every enumeration has the numbers of the game's data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The side of a player as seen from one device.
enum class PlayerType : int { NONE = -1, OWNER = 0, PROXY = 1 };

// The thirteen positions of the board; every device sees itself as OWNER.
enum class BoardPosition : int {
  NONE = -1,
  FACE_OFF = 0,
  OWNER_GOAL = 1,
  OWNER_FORWARD_1 = 2,
  OWNER_FORWARD_2 = 3,
  OWNER_FORWARD_3 = 4,
  OWNER_DEFENDER_1 = 5,
  OWNER_DEFENDER_2 = 6,
  PROXY_GOAL = 7,
  PROXY_FORWARD_1 = 8,
  PROXY_FORWARD_2 = 9,
  PROXY_FORWARD_3 = 10,
  PROXY_DEFENDER_1 = 11,
  PROXY_DEFENDER_2 = 12,
};

// Bit flags: the kinds of board position a figure may take.
enum class FigureType : int { NONE = 0, FORWARD = 1, DEFENDER = 2, GOALER = 4 };

constexpr FigureType operator|(FigureType a, FigureType b) {
  return static_cast<FigureType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr FigureType operator&(FigureType a, FigureType b) {
  return static_cast<FigureType>(static_cast<int>(a) & static_cast<int>(b));
}
// Whether every flag of `wanted` is set in `flags`.
constexpr bool HasAllFlags(FigureType flags, FigureType wanted) { return (flags & wanted) == wanted; }

// Bit flags of match actions, tested as "holds every flag of".
enum class ActionType : int {
  None = 0,
  shortPass = 2,
  faceoff = 3,
  longPass = 4,
  pass = 5,
  anyPass = 6,
  faceOffPass = 7,
  shot = 8,
  faceOffShot = 11,
  passShot = 14,
  interception = 16,
  shotBlock = 32,
  shortPassShotBlock = 34,
  passShotBlock = 37,
  anyPassShotBlock = 38,
  shotShotBlock = 40,
  anyAction = 63,
};

// The seventeen bonus kinds a figure may carry.
enum class BonusType : int {
  none = 0,
  rerollXDice = 1,
  changeXDice = 2,
  chooseFaceoffPosition = 3,
  defenseAndForward = 4,
  quorvalPair = 5,
  rerollXDiceDuo = 6,
  automaticSuccess = 7,
  addDice = 8,
  addDiceWhenPlayersOnBoard = 9,
  changeXDiceWhenPlayersOnBoard = 10,
  disableFirePucks = 11,
  reduceResult = 12,
  reduceResultWhenPlayersOnBoard = 13,
  disableOpponentBonus = 14,
  disableOpponentBonusWhenPlayersOnBoard = 15,
  teamSalaryDiscount = 16,
};
constexpr int kBonusTypeCount = 17;

// One die face.
enum class Dice : int { NONE = -1, WINNING = 0, LOSING = 1, WINNINGEXTRA = 3 };

enum class GameType : int { training = 0, ranked = 1, friendly = 2 };

// The computer opponent's level.
enum class AIDifficulty : int { easy = 0, medium = 1, hard = 2 };

// The statistics kept per player; a statistic is keyed by its name ("TotalCups").
enum class UserStatType : int {
  TotalTopCups = 0,
  TotalCups = 1,
  TotalGamesPlayed = 2,
  TotalGamesTie = 3,
  TotalGamesLost = 4,
  TotalGamesWin = 5,
  ConsecutiveWin = 6,
  TotalGamesGoals = 7,
  TotalTopCupsSeason = 8,
  TotalTrades = 9,
  ForeverTotalCups = 10,
  OwnedLifeTimeCount = 11,
  TeamLogoCollectedCount = 12,
};
constexpr int kUserStatTypeCount = 13;

// The names of the values, as log lines and stored keys write them; the number in decimal for a
// value without a name.
std::string ToString(PlayerType value);
std::string ToString(BoardPosition value);
std::string ToString(FigureType value);
std::string ToString(BonusType value);
std::string ToString(ActionType value);
std::string ToString(Dice value);
std::string ToString(AIDifficulty value);
std::string ToString(UserStatType value);

// The other side: PROXY for OWNER, OWNER for any other value.
constexpr PlayerType OtherSide(PlayerType side) {
  return side == PlayerType::OWNER ? PlayerType::PROXY : PlayerType::OWNER;
}

// Whether a value names one of the two players: OWNER or PROXY, not NONE.
constexpr bool IsSide(PlayerType side) { return side == PlayerType::OWNER || side == PlayerType::PROXY; }

// A side's slot in a SideArray: 1 for PROXY, 0 for any other value (NONE reads OWNER's slot).
constexpr size_t SideIndex(PlayerType side) { return side == PlayerType::PROXY ? 1 : 0; }

// One value per side, OWNER's first; indexed by a side (through SideIndex) or by its number.
template <class T>
struct SideArray : std::array<T, 2> {
  using std::array<T, 2>::operator[];
  constexpr T& operator[](PlayerType side) { return (*this)[SideIndex(side)]; }
  constexpr const T& operator[](PlayerType side) const { return (*this)[SideIndex(side)]; }
};

// The kinds of board position, of either side; FACE_OFF and NONE are none of them.
constexpr bool IsGoal(BoardPosition p) { return p == BoardPosition::OWNER_GOAL || p == BoardPosition::PROXY_GOAL; }
constexpr bool IsForward(BoardPosition p) {
  return p == BoardPosition::OWNER_FORWARD_1 || p == BoardPosition::OWNER_FORWARD_2 ||
         p == BoardPosition::OWNER_FORWARD_3 || p == BoardPosition::PROXY_FORWARD_1 ||
         p == BoardPosition::PROXY_FORWARD_2 || p == BoardPosition::PROXY_FORWARD_3;
}
constexpr bool IsDefender(BoardPosition p) {
  return p == BoardPosition::OWNER_DEFENDER_1 || p == BoardPosition::OWNER_DEFENDER_2 ||
         p == BoardPosition::PROXY_DEFENDER_1 || p == BoardPosition::PROXY_DEFENDER_2;
}

// A position as the other device of the match sees it: each side's positions become the other
// side's with left and right exchanged (forward 1 and 3, defender 1 and 2); FACE_OFF and NONE
// stay.
BoardPosition SeenFromOtherSide(BoardPosition position);

// A colour of one byte per channel, as the catalogue's tables give it.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
};
