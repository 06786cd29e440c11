#pragma once
// The rules model of one match: the side and kind of each board position, the figures on the
// board, the legal puck moves with the ordered groups of opposing positions that may intervene,
// the puck, the move under way and its queue of interventions, the chosen intervenant, the side
// that plays first and the score. Every device runs its own model with itself as OWNER; the
// message layer mirrors positions before they reach it.
//
// Refused actions return false, write their line and leave the state as it was.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/model/dice.h"
#include "match/model/figure.h"
#include "match/model/types.h"
#include "match/model/user.h"

// One group of positions of the defending side, of which one figure intervenes.
using IntervenantGroup = std::vector<BoardPosition>;

// One entry of the move table.
struct PositionIntervenants {
  PositionIntervenants(BoardPosition p1, BoardPosition p2, std::vector<IntervenantGroup> groups, bool bidirectional)
      : position1(p1), position2(p2), intervenants(std::move(groups)), isBidirectional(bidirectional) {}
  // Where the puck starts and where it goes.
  BoardPosition position1;
  BoardPosition position2;
  // The groups in the order they intervene.
  std::vector<IntervenantGroup> intervenants;
  // Legal the other way too, with the groups reversed.
  bool isBidirectional;
};

class GameCore {
 public:
  GameCore();

  // The current model, made on first use.
  static GameCore& instance();
  // Replaces the current model by a new one (every field, the table and the dice).
  static void GameReset();
  // The side and the figure type of each of the twelve side positions.
  static const std::map<BoardPosition, PlayerType>& boardplayertype();
  static const std::map<BoardPosition, FigureType>& boardFigureTypes();
  // The side of a position; NONE for FACE_OFF, NONE and any other value.
  static PlayerType GameGetPlayerType(BoardPosition position);
  // The figure type a position needs; NONE outside the twelve side positions.
  static FigureType GameGetFigureType(BoardPosition position);

  // Writes the information lines of GameMovePuck and of the arrow steps.
  bool isDebug = true;
  std::map<BoardPosition, FigurePtr> figuresPositions;
  std::map<PlayerType, std::vector<FigurePtr>> placedFigures;
  // Goals of OWNER and PROXY.
  SideArray<int> scores{0, 0};
  // The move table, 40 entries.
  std::vector<PositionIntervenants> intervenants;

  BoardPosition currentPuckPosition() const { return _currentPuckPosition; }
  BoardPosition previousPuckPosition() const { return _previousPuckPosition; }
  BoardPosition moveDestination() const { return _positionEnd; }
  BoardPosition intervenantSelected() const { return _intervenantSelected; }
  PlayerType player1() const { return _player1; }
  const std::deque<IntervenantGroup>& intervenantsLeft() const { return _intervenantsLeft; }

  // Stores the side that plays first only while none is stored.
  void SetPlayer1Type(PlayerType side);
  int CountFiguresOnBoard() const;
  // The side's figures in the order defender 1, defender 2, forward 1, 2, 3, goal (positions
  // without a figure are left out); empty for a side other than OWNER and PROXY.
  std::vector<FigurePtr> GetFiguresOnBoard(PlayerType side) const;
  // Places a figure on a free side position whose kind it has.
  bool TryPlaceFigureOnBoard(const FigurePtr& figure, BoardPosition position);
  // Declares the move from the puck's position (it does not move the puck).
  bool GameMovePuck(BoardPosition destination);
  // The groups of a move, found forward or (for a two-way move) reversed; none when illegal.
  std::optional<std::vector<IntervenantGroup>> GetMoveIntervenants(BoardPosition destination) const;
  std::optional<std::vector<IntervenantGroup>> GetMoveIntervenants(BoardPosition start, BoardPosition destination) const;
  // The group at the head of the queue, none when no group is left.
  std::optional<IntervenantGroup> GameGetNextIntervenants() const;
  // The defending side's choice from the head group.
  bool GameChooseIntervenant(BoardPosition position);
  void GameSetPuckPosition(BoardPosition position);
  // Moves the board's puck picture to the next point of intervention.
  void GameSetPuckPositionOnArrow();
  // Puts the puck after a faceoff on the winner's entry for the number of winning dice.
  void SetFaceoffPuckPosition(PlayerType winner, int nbWinningDices);
  // The position the faceoff winner's puck count (1 to 5, more as 5) gives the puck to.
  static BoardPosition FaceoffPuckPosition(PlayerType winner, int nbWinningDices);
  void SetFaceoffPuckPosition(BoardPosition position);
  bool GameSwapFigurePosition(BoardPosition pos1, BoardPosition pos2);
  bool GameSwapFigureFromInventory(const User& user, BoardPosition position, const FigurePtr& figure);

  // ---- seeded dice
  // Each roll reseeds the device's match generator from a chained seed and draws a sequence of
  // MAX_DICE faces per side; the roll's dice and the dice it adds later are taken from it in
  // order. Both devices of a match draw the same faces for the same real player, whatever else
  // uses the generator between rolls. A side never takes more than MAX_DICE faces from one
  // sequence: a request for more is refused with a warning (none), as is any roll before the base
  // seed or for a side other than OWNER and PROXY.
  static constexpr int MAX_DICE = 20;
  // The faces of each side's current sequence not yet taken; made by SetBaseSeedValue.
  SideArray<std::optional<std::deque<Dice>>> playerDices;
  // Each side's current sequence in draw order; the tutorial's preset rolls write into it too.
  SideArray<std::array<Dice, MAX_DICE>> playerDicesSequence;
  // Faces each side has taken from its current sequence.
  SideArray<int> playerDequeue{0, 0};

  // Takes the match's base seed (the sum of both sides' start seeds); only the first call after
  // construction counts. A fixed seed of the configuration replaces it.
  void SetBaseSeedValue(int seedValue);
  // Seeds the generator for one roll and chains the next seed.
  void SetNextRandomSeedValue();
  // Draws a new sequence of nbDices faces (at most MAX_DICE) for the side; the difficulty does
  // not change the faces.
  void GenerateDicesForPlayer(int nbDices, PlayerType side, AIDifficulty difficulty);
  // A new roll of nbDices base dice (ids 0 to nbDices-1); with noWinningExtra a WINNINGEXTRA face
  // reads WINNING. Every roll draws a full sequence, also one of no dice.
  static std::optional<std::vector<DiceResult>> GetNewDices(int nbDices, PlayerType side, bool noWinningExtra,
                                                            AIDifficulty difficulty);
  static std::optional<std::vector<Dice>> GetNewDicesElement(int nbDices, PlayerType side, bool noWinningExtra,
                                                             AIDifficulty difficulty);
  // One more die of the side's current sequence, its id the number of faces taken before it.
  static std::optional<DiceResult> GetNextDice(PlayerType side);
  static std::optional<Dice> GetNextDiceElement(PlayerType side);
  int nextRandomSeedValue() const { return _nextRandomSeedValue; }
  bool baseSeedValueIsSet() const { return _baseSeedValueIsSet; }

  // ---- fingerprint
  // What both devices of a match must agree on, as text: the board and the puck, the scores, each
  // side's dice (its sequence, faces taken, faces left), the seed of the next roll and the draws
  // made from the device's match generator. Written in player 1's frame (positions and sides as
  // player 1's device sees them; this device's own frame while player 1 is not known), so the two
  // devices' texts are equal, not mirrored.
  std::string FingerprintText() const;
  // FNV-1a of FingerprintText.
  uint64_t Fingerprint() const;

 private:
  // One face from one draw in [0, 12) without reseeding.
  static Dice GetNewDice();
  static Dice GetNewDiceEasy();
  static Dice GetNewDiceHard();
  // Whether the side may roll: the base seed is set and the side is OWNER or PROXY.
  bool CanRoll(PlayerType side, const char* operation) const;
  std::optional<Dice> TakeNextFace(PlayerType side);
  std::optional<std::vector<Dice>> RollFaces(int nbDices, PlayerType side, bool noWinningExtra, AIDifficulty difficulty);

  int _nextRandomSeedValue = 0;
  bool _baseSeedValueIsSet = false;
  BoardPosition _currentPuckPosition = BoardPosition::FACE_OFF;
  BoardPosition _previousPuckPosition = BoardPosition::FACE_OFF;
  PlayerType _player1 = PlayerType::NONE;
  std::deque<IntervenantGroup> _intervenantsLeft;
  BoardPosition _intervenantSelected = BoardPosition::NONE;
  BoardPosition _positionEnd = BoardPosition::OWNER_GOAL;
};

// The state of the current model as read-only values, and the flags the match keeps beside it.
class GameStatus {
 public:
  static PlayerType currentPuckHolder();
  static PlayerType currentIntervenant();
  static BoardPosition currentPuckPosition();
  static BoardPosition currentPuckDestination();
  static BoardPosition currentIntervenantPosition();
  // The side of the puck differs from the side of the destination.
  static bool isShot();
  // The figure on the puck's position; none when it is empty.
  static FigurePtr CurrentFigure();

  struct Flags {
    bool isLastIntervenant = true;
    bool freePassAvailable = false;
    bool gameTimeIsOut = false;
    bool puckHolderDone = false;
    bool intervenantDone = false;
    TutorialSteps currentTutorial = TutorialSteps::none;
    std::optional<std::vector<Dice>> puckHolderPresetDices;
    std::optional<std::vector<Dice>> intervenantPresetDices;
  };
  // The flags of the current device.
  static Flags& flags();
};
