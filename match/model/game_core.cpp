/*
 * Keeps the state of a match (figures by position, puck, scores, dice and the groups still to be
 * met on the current move) and checks moves and placements against fixed tables. A move runs in
 * order: GameMovePuck finds the route and queues its groups, GameChooseIntervenant takes a group
 * off for an accepted choice, and GameSetPuckPosition changes the puck's position. The core lies
 * in a slot of the current device, made on first use and replaced whole by GameReset. GameStatus
 * answers questions about the current move from that core. FingerprintText writes the state in
 * player 1's frame, so that two devices in agreement produce the same text.
 */
#include "match/model/game_core.h"

#include <algorithm>
#include <string>

#include "match/model/model_links.h"
#include "match/scene/player_positions_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/random.h"

namespace {

using BP = BoardPosition;

constexpr BP OG = BP::OWNER_GOAL, OF1 = BP::OWNER_FORWARD_1, OF2 = BP::OWNER_FORWARD_2, OF3 = BP::OWNER_FORWARD_3,
             OD1 = BP::OWNER_DEFENDER_1, OD2 = BP::OWNER_DEFENDER_2;
constexpr BP PG = BP::PROXY_GOAL, PF1 = BP::PROXY_FORWARD_1, PF2 = BP::PROXY_FORWARD_2, PF3 = BP::PROXY_FORWARD_3,
             PD1 = BP::PROXY_DEFENDER_1, PD2 = BP::PROXY_DEFENDER_2;

// The move table in its order: each pass of one side met by one group, each shot one way and
// met by two groups (from a forward) or three (from a defender), the goalie last.
std::vector<PositionIntervenants> MakeMoveTable() {
  // Columns: start, destination, groups in the order they are met, and whether the entry also
  // serves the way back. A shot is one way: OF1 to PG has an entry, PG to OF1 has none and is
  // therefore an invalid move.
  return {
      {OG, OD1, {{PF1, PF2}}, true},
      {OG, OD2, {{PF2, PF3}}, true},
      {OG, OF1, {{PF1, PF2}}, true},
      {OG, OF2, {{PF1, PF2, PF3}}, true},
      {OG, OF3, {{PF2, PF3}}, true},
      {OD1, OD2, {{PF2}}, true},
      {OD1, OF1, {{PF1, PF2}}, true},
      {OD1, OF2, {{PF1, PF2}}, true},
      {OD1, OF3, {{PF2}}, true},
      {OD1, PG, {{PF1, PF2}, {PD1, PD2}, {PG}}, false},
      {OD2, OF1, {{PF2}}, true},
      {OD2, OF2, {{PF2, PF3}}, true},
      {OD2, OF3, {{PF2, PF3}}, true},
      {OD2, PG, {{PF2, PF3}, {PD1, PD2}, {PG}}, false},
      {OF1, OF2, {{PD1}}, true},
      {OF1, OF3, {{PD1, PD2}}, true},
      {OF1, PG, {{PD1}, {PG}}, false},
      {OF2, OF3, {{PD2}}, true},
      {OF2, PG, {{PD1, PD2}, {PG}}, false},
      {OF3, PG, {{PD2}, {PG}}, false},
      {PG, PD1, {{OF1, OF2}}, true},
      {PG, PD2, {{OF2, OF3}}, true},
      {PG, PF1, {{OF1, OF2}}, true},
      {PG, PF2, {{OF1, OF2, OF3}}, true},
      {PG, PF3, {{OF2, OF3}}, true},
      {PD1, PD2, {{OF2}}, true},
      {PD1, PF1, {{OF1, OF2}}, true},
      {PD1, PF2, {{OF1, OF2}}, true},
      {PD1, PF3, {{OF2}}, true},
      {PD1, OG, {{OF1, OF2}, {OD1, OD2}, {OG}}, false},
      {PD2, PF1, {{OF2}}, true},
      {PD2, PF2, {{OF2, OF3}}, true},
      {PD2, PF3, {{OF2, OF3}}, true},
      {PD2, OG, {{OF2, OF3}, {OD1, OD2}, {OG}}, false},
      {PF1, PF2, {{OD1}}, true},
      {PF1, PF3, {{OD1, OD2}}, true},
      {PF1, OG, {{OD1}, {OG}}, false},
      {PF2, PF3, {{OD2}}, true},
      {PF2, OG, {{OD1, OD2}, {OG}}, false},
      {PF3, OG, {{OD2}, {OG}}, false},
  };
}

// Indexed by the number of winning dice minus one, so both tables need five entries to match the
// clamp in FaceoffPuckPosition.
constexpr BP kOwnerFaceoffTable[] = {OF1, OF2, OF3, OD1, OD2};
constexpr BP kProxyFaceoffTable[] = {PF3, PF2, PF1, PD2, PD1};

// The flags lie beside the core and not inside it, so GameReset leaves them as they are.
struct GameCoreSlot {
  std::unique_ptr<GameCore> core;
  GameStatus::Flags flags;
};
GameCoreSlot& Slot() { return engine::Device::Current().Get<GameCoreSlot>(); }

bool Holds(const IntervenantGroup& group, BP p) { return std::find(group.begin(), group.end(), p) != group.end(); }

// Without a registered writer the event is dropped silently, so the model also runs where nothing
// listens.
void WriteEvent(const std::string& name, const std::string& subject, const std::string& body) {
  if (auto& write = ModelLinks::Current().writeEvent) write(name, subject, body);
}

}  // namespace

// Both sides get their entry in placedFigures at once, so a lookup finds a list, though an empty
// one, before the first placement.
GameCore::GameCore() : intervenants(MakeMoveTable()) {
  for (auto& sequence : playerDicesSequence) sequence.fill(Dice::WINNING);
  placedFigures[PlayerType::OWNER] = {};
  placedFigures[PlayerType::PROXY] = {};
}

// The reference holds only until the next GameReset, which destroys the core behind it; fetch it
// again instead of storing it.
GameCore& GameCore::instance() {
  auto& slot = Slot();
  if (!slot.core) slot.core = std::make_unique<GameCore>();
  return *slot.core;
}

void GameCore::GameReset() { Slot().core = std::make_unique<GameCore>(); }

// FACE_OFF and NONE are left out on purpose: GameGetPlayerType turns a missing entry into
// PlayerType::NONE, which the placement and swap checks use to refuse such positions.
const std::map<BoardPosition, PlayerType>& GameCore::boardplayertype() {
  static const std::map<BoardPosition, PlayerType> table = {
      {OG, PlayerType::OWNER}, {OF1, PlayerType::OWNER}, {OF2, PlayerType::OWNER}, {OF3, PlayerType::OWNER},
      {OD1, PlayerType::OWNER}, {OD2, PlayerType::OWNER}, {PG, PlayerType::PROXY}, {PF1, PlayerType::PROXY},
      {PF2, PlayerType::PROXY}, {PF3, PlayerType::PROXY}, {PD1, PlayerType::PROXY}, {PD2, PlayerType::PROXY},
  };
  return table;
}

const std::map<BoardPosition, FigureType>& GameCore::boardFigureTypes() {
  static const std::map<BoardPosition, FigureType> table = {
      {OG, FigureType::GOALER},    {OF1, FigureType::FORWARD},  {OF2, FigureType::FORWARD}, {OF3, FigureType::FORWARD},
      {OD1, FigureType::DEFENDER}, {OD2, FigureType::DEFENDER}, {PG, FigureType::GOALER},   {PF1, FigureType::FORWARD},
      {PF2, FigureType::FORWARD},  {PF3, FigureType::FORWARD},  {PD1, FigureType::DEFENDER}, {PD2, FigureType::DEFENDER},
  };
  return table;
}

PlayerType GameCore::GameGetPlayerType(BoardPosition position) {
  auto it = boardplayertype().find(position);
  return it != boardplayertype().end() ? it->second : PlayerType::NONE;
}

FigureType GameCore::GameGetFigureType(BoardPosition position) {
  auto it = boardFigureTypes().find(position);
  return it != boardFigureTypes().end() ? it->second : FigureType::NONE;
}

// The first side set stays for the life of this core and later calls change nothing.
// FingerprintText takes its frame from it, so a change in mid-match would alter the text of an
// unchanged state.
void GameCore::SetPlayer1Type(PlayerType side) {
  if (_player1 == PlayerType::NONE) _player1 = side;
}

int GameCore::CountFiguresOnBoard() const { return static_cast<int>(figuresPositions.size()); }

// The order is fixed (defenders, forwards, goalie), whatever the order of placement. Empty
// positions are skipped, so an index in the result does not identify a position; a side of NONE
// gives an empty list.
std::vector<FigurePtr> GameCore::GetFiguresOnBoard(PlayerType side) const {
  std::vector<BP> order;
  if (side == PlayerType::OWNER) order = {OD1, OD2, OF1, OF2, OF3, OG};
  else if (side == PlayerType::PROXY) order = {PD1, PD2, PF1, PF2, PF3, PG};
  std::vector<FigurePtr> out;
  for (BP p : order)
    if (auto it = figuresPositions.find(p); it != figuresPositions.end()) out.push_back(it->second);
  return out;
}

// Runs every check before the first write, so a refusal leaves the board untouched.
// figuresPositions and placedFigures must change together; GameSwapFigureFromInventory keeps the
// same rule.
bool GameCore::TryPlaceFigureOnBoard(const FigurePtr& figure, BoardPosition position) {
  PlayerType side = GameGetPlayerType(position);
  // Only the twelve side positions take a figure.
  if (!figure || side == PlayerType::NONE) return false;
  // An occupied position is refused, not overwritten; replacing a figure is the work of
  // GameSwapFigureFromInventory.
  if (figuresPositions.count(position)) return false;
  if (!figure->IsOfType(GameGetFigureType(position))) return false;
  figuresPositions[position] = figure;
  placedFigures[side].push_back(figure);
  return true;
}

std::optional<std::vector<IntervenantGroup>> GameCore::GetMoveIntervenants(BoardPosition destination) const {
  return GetMoveIntervenants(_currentPuckPosition, destination);
}

// The first matching entry wins. No value means that the move does not exist, which is different
// from a move with an empty list of groups.
std::optional<std::vector<IntervenantGroup>> GameCore::GetMoveIntervenants(BoardPosition start, BoardPosition destination) const {
  for (const PositionIntervenants& entry : intervenants) {
    if (entry.position1 == start && entry.position2 == destination) return entry.intervenants;
    // On the way back the groups are met in the opposite order, hence the reversed copy. OF2 to
    // OF1 is found here through the entry OF1 to OF2 and gives {PD1}.
    if (entry.isBidirectional && entry.position2 == start && entry.position1 == destination)
      return std::vector<IntervenantGroup>(entry.intervenants.rbegin(), entry.intervenants.rend());
  }
  return std::nullopt;
}

// Prepares a move without moving the puck. An invalid destination returns false and leaves the
// earlier destination and queue in place. A shot from OD1 to PG queues {PF1, PF2}, then {PD1,
// PD2}, then {PG}.
bool GameCore::GameMovePuck(BoardPosition destination) {
  if (isDebug)
    engine::LogInfo("Debug: GameMovePuck()=> " + ToString(_currentPuckPosition) + " move to " + ToString(destination));
  auto groups = GetMoveIntervenants(destination);
  if (!groups) {
    std::string text = "Trying to move puck to an invalid position " + ToString(destination);
    engine::LogWarning(text);
    WriteEvent("GameCoreEvent", "Invalid Position", text);
    return false;
  }
  _positionEnd = destination;
  // The queue is a copy, so taking groups off it leaves the move table whole for later moves.
  _intervenantsLeft = std::deque<IntervenantGroup>(groups->begin(), groups->end());
  return true;
}

// Only looks at the front group; asking repeatedly gives the same answer until
// GameChooseIntervenant accepts a position.
std::optional<IntervenantGroup> GameCore::GameGetNextIntervenants() const {
  if (_intervenantsLeft.empty()) return std::nullopt;
  return _intervenantsLeft.front();
}

// Accepts only a member of the front group, and then removes the whole group. A wrong position
// clears the selection but keeps the group, so the choice can be made again; with no groups left
// the earlier selection stays.
bool GameCore::GameChooseIntervenant(BoardPosition position) {
  if (_intervenantsLeft.empty()) return false;
  if (Holds(_intervenantsLeft.front(), position)) {
    _intervenantSelected = position;
    _intervenantsLeft.pop_front();
    return true;
  }
  WriteEvent("GameChooseIntervenant", "Not Valid",
             "position:" + ToString(position) + " intervenantsLeft:" + std::to_string(_intervenantsLeft.size()));
  _intervenantSelected = BoardPosition::NONE;
  return false;
}

// Does not check the position against the move table and does not touch the queue; the caller
// decides when the move is complete.
void GameCore::GameSetPuckPosition(BoardPosition position) {
  _previousPuckPosition = _currentPuckPosition;
  _currentPuckPosition = position;
}

// Moves only the puck shown on the panel; _currentPuckPosition stays at the start of the move, and
// the choice of step relies on that.
void GameCore::GameSetPuckPositionOnArrow() {
  if (_intervenantsLeft.empty()) return;
  const IntervenantGroup& head = _intervenantsLeft.front();
  if (isDebug) {
    std::string line = "DEBUG: GameGetNextIntervenants=> ";
    for (BP p : head) line += ToString(p) + " | ";
    engine::LogInfo(line);
  }
  bool fromDefender = IsDefender(_currentPuckPosition);
  int step;
  // The front group tells how far the move has come. From OD1 towards PG, the group {PD1, PD2}
  // gives step 1 and {PG} step 2; from OF1, {PD1} gives step 0 and {PG} step 3. A front group of
  // forwards moves nothing.
  if (Holds(head, PD1) || Holds(head, PD2) || Holds(head, OD1) || Holds(head, OD2)) {
    engine::LogWarning("MOVING PUCK FORWARD");
    step = fromDefender ? 1 : 0;
  } else if (Holds(head, PG) || Holds(head, OG)) {
    engine::LogWarning("MOVING PUCK TO GOALIE");
    step = fromDefender ? 2 : 3;
  } else {
    return;
  }
  if (PlayerPositionsPanel* panel = PlayerPositionsPanel::CurrentOrNull()) panel->SetPuckPosition(step);
}

void GameCore::SetFaceoffPuckPosition(PlayerType winner, int nbWinningDices) {
  // With no winning die the faceoff is rolled again; nothing moves.
  if (nbWinningDices < 1) {
    engine::LogWarning("SetFaceoffPuckPosition: no winning die, the puck stays on " + ToString(_currentPuckPosition));
    return;
  }
  _previousPuckPosition = _currentPuckPosition;
  _currentPuckPosition = FaceoffPuckPosition(winner, nbWinningDices);
}

// Any winner other than OWNER is read from the PROXY table. Three winning dice give index 2: OF3
// for OWNER, PF1 for PROXY.
BoardPosition GameCore::FaceoffPuckPosition(PlayerType winner, int nbWinningDices) {
  const BP* table = winner == PlayerType::OWNER ? kOwnerFaceoffTable : kProxyFaceoffTable;
  // The clamp keeps the index within the five entries: 0 dice reads the first entry and 7 the
  // last.
  return table[std::clamp(nbWinningDices, 1, 5) - 1];
}

void GameCore::SetFaceoffPuckPosition(BoardPosition position) {
  _previousPuckPosition = _currentPuckPosition;
  _currentPuckPosition = position;
}

// Exchanges two figures of one side and one type, such as OF1 with OF3; OF1 with OD1 is refused.
// placedFigures needs no update, because the side keeps the same figures.
bool GameCore::GameSwapFigurePosition(BoardPosition pos1, BoardPosition pos2) {
  auto a = figuresPositions.find(pos1);
  auto b = figuresPositions.find(pos2);
  if (a == figuresPositions.end() || b == figuresPositions.end()) {
    engine::LogError("Game Core: GameSwapFigurePosition() => Need two figures on two positions to swap.");
    return false;
  }
  if (a->second->IsOfType(FigureType::GOALER) || b->second->IsOfType(FigureType::GOALER)) {
    engine::LogError("Game Core: GameSwapFigurePosition() => Cannot swap with goaler.");
    return false;
  }
  if (GameGetPlayerType(pos1) != GameGetPlayerType(pos2)) {
    engine::LogError("Game Core: GameSwapFigurePosition() => Need to swap with your own figures.");
    return false;
  }
  if (GameGetFigureType(pos1) != GameGetFigureType(pos2)) {
    engine::LogError("Game Core: GameSwapFigurePosition() => Cannot swap with 2 different types.");
    return false;
  }
  std::swap(a->second, b->second);
  return true;
}

// Puts an owned figure on a position of the user's own side, whether that position is occupied or
// empty. All checks come before the first change, so a refusal alters nothing.
bool GameCore::GameSwapFigureFromInventory(const User& user, BoardPosition position, const FigurePtr& figure) {
  if (!figure || !ContainsFigure(user.ownedFigures, *figure)) {
    engine::LogError("GameCore: Trying to swap with a figure the player doesn't own");
    return false;
  }
  PlayerType side = GameGetPlayerType(position);
  PlayerType userSide = user.isOwner ? PlayerType::OWNER : PlayerType::PROXY;
  if (side != userSide) {
    engine::LogError("Game Core: GameSwapFigurePosition() => Need to swap with your own figures.");
    return false;
  }
  if (!figure->IsOfType(GameGetFigureType(position))) {
    engine::LogError("Game Core: GameSwapFigurePosition() => Cannot swap with 2 different types.");
    return false;
  }
  // Compares ids within this side only, so the opponent may have a figure of the same id. The
  // target position is included: swapping a figure for one of its own id is refused.
  for (const auto& [p, f] : figuresPositions) {
    if (GameGetPlayerType(p) == side && f && f->id == figure->id) {
      engine::LogError("Game Core: Swap from inventory but figure is already on the board");
      return false;
    }
  }
  auto& placed = placedFigures[side];
  // The old figure must leave the placed list before the next line overwrites its position, since
  // it is found through that position.
  if (auto old = figuresPositions.find(position); old != figuresPositions.end() && old->second) RemoveFigure(placed, *old->second);
  figuresPositions[position] = figure;
  placed.push_back(figure);
  return true;
}

// ------------------------------------------------------------------------------ GameStatus

PlayerType GameStatus::currentPuckHolder() { return GameCore::GameGetPlayerType(GameCore::instance().currentPuckPosition()); }
PlayerType GameStatus::currentIntervenant() { return GameCore::GameGetPlayerType(GameCore::instance().intervenantSelected()); }
BoardPosition GameStatus::currentPuckPosition() { return GameCore::instance().currentPuckPosition(); }
BoardPosition GameStatus::currentPuckDestination() { return GameCore::instance().moveDestination(); }
BoardPosition GameStatus::currentIntervenantPosition() { return GameCore::instance().intervenantSelected(); }

// A move between sides is a shot: OF1 to PG gives true, OF1 to OF2 false. Ask before the puck is
// set on its destination, because from then on both sides are equal.
bool GameStatus::isShot() {
  GameCore& core = GameCore::instance();
  return GameCore::GameGetPlayerType(core.currentPuckPosition()) != GameCore::GameGetPlayerType(core.moveDestination());
}

// Null when no figure stands where the puck is, so callers must check before using it.
FigurePtr GameStatus::CurrentFigure() {
  GameCore& core = GameCore::instance();
  auto it = core.figuresPositions.find(core.currentPuckPosition());
  return it != core.figuresPositions.end() ? it->second : nullptr;
}

GameStatus::Flags& GameStatus::flags() { return Slot().flags; }

// Both devices must build this text identically, so any value added here that depends on the side
// has to pass through frame or local first.
std::string GameCore::FingerprintText() const {
  // Player 1 is OWNER in its own frame: the other device exchanges sides and mirrors positions.
  const bool across = _player1 == PlayerType::PROXY;
  auto frame = [across](BP p) { return across ? SeenFromOtherSide(p) : p; };
  auto local = [across](PlayerType side) { return across ? OtherSide(side) : side; };
  // Keyed by the position after mirroring, so the entries are sorted in the shared frame and not
  // in each device's own.
  std::map<int, std::string> board;
  for (const auto& [position, figure] : figuresPositions)
    board[static_cast<int>(frame(position))] = figure ? std::to_string(figure->id) : "-";
  std::string text = "board";
  for (const auto& [position, id] : board) text += " " + std::to_string(position) + "=" + id;
  text += "; puck " + std::to_string(static_cast<int>(frame(_currentPuckPosition)));
  // first is player 1's side as this device sees it. If player 1 leads 2 to 1, one device reads
  // the 2 under OWNER and the other under PROXY, and both write "2:1".
  const PlayerType first = local(PlayerType::OWNER), second = local(PlayerType::PROXY);
  text += "; scores " + std::to_string(scores[first]) + ":" + std::to_string(scores[second]);
  for (PlayerType side : {first, second}) {
    text += "; dice";
    for (Dice face : playerDicesSequence[side]) text += " " + std::to_string(static_cast<int>(face));
    text += " taken " + std::to_string(playerDequeue[side]) + " left";
    // "none" keeps a side without a dice list distinct from one whose list is empty.
    if (!playerDices[side]) text += " none";
    else
      for (Dice face : *playerDices[side]) text += " " + std::to_string(static_cast<int>(face));
  }
  text += std::string("; seed ") + (_baseSeedValueIsSet ? std::to_string(_nextRandomSeedValue) : "none");
  text += "; draws " + std::to_string(engine::Device::Current().random().draws());
  return text;
}

// Folds the text into 64 bits one byte at a time, so the order of the bytes matters; overflow
// wraps, as defined for unsigned types. Reading bytes as unsigned char gives the same number
// whether or not a platform's char is signed.
uint64_t GameCore::Fingerprint() const {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : FingerprintText()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}
