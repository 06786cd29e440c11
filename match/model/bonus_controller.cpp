/*
 * Adds up what a figure's own bonus and the gifts of its side are worth for a roll, and answers
 * how the bonus in force on one side affects the other. SetCurrentBonus stores figure, kind and
 * action per side; the counting functions may then replace the kind, and the end-of-roll questions
 * read whatever was stored last. The order of calls therefore matters: a count made after
 * SetCurrentBonus can change the later answers. The card text stands apart and depends on the
 * figure and the language texts, not on this state.
 */
#include "match/model/bonus_controller.h"

#include <span>

#include "framework/services/language_manager.h"
#include "match/model/game_core.h"
#include "match/model/text.h"
#include "platform/engine/device.h"

namespace {

using MirellFramework::LanguageManager;
using MirellFramework::TextParameters;

struct BonusState {
  SideArray<BonusType> currentBonus{BonusType::none, BonusType::none};
  SideArray<ActionType> currentActionType{ActionType::None, ActionType::None};
  SideArray<FigurePtr> currentFigure;
  std::vector<FigurePtr> givenFigures;
};
// The public accessors return references into this one object, so writing through them changes
// what the later questions see.
BonusState& State() { return engine::Device::Current().Get<BonusState>(); }

// The kinds are grouped by their effect on the dice. A kind missing from all three lists adds
// nothing to any count. The kinds that need partners need no special treatment here, because
// GetCountBonus tests the partners itself.
constexpr BonusType kRerollKinds[] = {BonusType::rerollXDice, BonusType::rerollXDiceDuo};
constexpr BonusType kChangeKinds[] = {BonusType::changeXDice, BonusType::changeXDiceWhenPlayersOnBoard,
                                      BonusType::quorvalPair};
constexpr BonusType kAddKinds[] = {BonusType::addDice, BonusType::addDiceWhenPlayersOnBoard};

// True when every bit of the action is present in the flags. Flags 6 hold action 2, since 6 & 2 is
// 2; flags 4 do not hold action 6, since 4 & 6 is only 4.
bool HoldsAll(ActionType flags, ActionType action) {
  int f = static_cast<int>(flags), a = static_cast<int>(action);
  return (f & a) == a;
}

// The figure's bonus value when its partners are placed, its kind is `kind` and its actions
// answer `action`; else 0.
int GetCountBonus(const Figure& figure, BonusType kind, ActionType action, PlayerType side) {
  // The partner test depends on bonusduo, not on the kind, so a plain addDice with partners named
  // needs them on the board too. The empty case is tested first because CheckIfPlayersIsOnBoard
  // answers false for an empty text.
  if (!figure.bonusduo.empty() && !BonusController::CheckIfPlayersIsOnBoard(side, figure.bonusduo)) return 0;
  if (figure.bonustype != kind) return 0;
  // A roll for anyPass is also answered by a figure whose actions hold pass. Other actions need a
  // match on all their own bits.
  bool answers = action == ActionType::anyPass
                     ? HoldsAll(figure.bonusactiontype, ActionType::anyPass) || HoldsAll(figure.bonusactiontype, ActionType::pass)
                     : HoldsAll(figure.bonusactiontype, action);
  return answers ? figure.bonusvalue : 0;
}

int CountOfKinds(const Figure& figure, std::span<const BonusType> kinds, ActionType action, PlayerType side) {
  int c = 0;
  // A figure has a single kind, so at most one turn of this loop adds anything and the sum is
  // either 0 or its bonusvalue.
  for (BonusType kind : kinds) c += GetCountBonus(figure, kind, action, side);
  return c;
}

// The three counts: givers first, then the figure's own bonus unless it gives it away.
int Count(const Figure& figure, ActionType action, PlayerType side, std::span<const BonusType> kinds,
          bool ownSetsCurrent, int* ownCount) {
  int total = 0;
  auto& current = State().currentBonus;
  // This call also rebuilds givenFigures, so every count refreshes that list.
  for (const FigurePtr& giver : BonusController::GetBonusDiceToBeAddedFromAnotherFigure(side, figure)) {
    int c = CountOfKinds(*giver, kinds, action, side);
    total += c;
    // The last contributing giver wins, and the figure's own bonus may replace it below. A giver
    // worth 1 reroll and an own bonus worth 2 give a total of 3, with the own kind left in force.
    if (c > 0 && IsSide(side)) current[side] = giver->bonustype;
  }
  int own = 0;
  if (figure.bonusto.empty()) {
    own = CountOfKinds(figure, kinds, action, side);
    total += own;
    // GetNbToBeAdded passes false for ownSetsCurrent, so a figure's own dice-adding bonus leaves
    // the stored kind as it was.
    if (ownSetsCurrent && own > 0 && IsSide(side)) current[side] = figure.bonustype;
  }
  if (ownCount) *ownCount = own;
  return total;
}

// False for a null figure and for a figure that names no partners.
bool DuoOnBoard(PlayerType side, const FigurePtr& figure) {
  return figure && BonusController::CheckIfPlayersIsOnBoard(side, figure->bonusduo);
}

// The partner names of a duo, each trimmed.
std::vector<std::string> Partners(const std::string& bonusduo) {
  std::vector<std::string> names;
  for (const std::string& part : SplitText(bonusduo, " and ")) names.push_back(TrimText(part));
  return names;
}

}  // namespace

SideArray<BonusType>& BonusController::currentBonus() { return State().currentBonus; }
SideArray<ActionType>& BonusController::currentActionType() { return State().currentActionType; }
SideArray<FigurePtr>& BonusController::currentFigure() { return State().currentFigure; }
std::vector<FigurePtr>& BonusController::GivenFigures() { return State().givenFigures; }

void BonusController::SetCurrentBonus(PlayerType side, const FigurePtr& figure, BonusType bonus, ActionType action) {
  // The per-side arrays have entries for OWNER and PROXY only, so any other side has to be turned
  // away before they are indexed.
  if (!IsSide(side)) {
    engine::LogWarning("SetCurrentBonus ignored: a bonus belongs to OWNER or PROXY, not " + ToString(side));
    return;
  }
  BonusState& s = State();
  s.currentFigure[side] = figure;
  s.currentBonus[side] = bonus;
  s.currentActionType[side] = action;
  engine::LogError("<color=green> SetCurrentBonus " + ToString(side) + " " + ToString(bonus) + " </color>");
}

BonusType BonusController::GetCurrentBonus(PlayerType side) {
  BonusType bonus = IsSide(side) ? State().currentBonus[side] : BonusType::none;
  engine::LogError("<color=green> GetCurrentBonus " + ToString(side) + " " + ToString(bonus) + " </color>");
  return bonus;
}

void BonusController::ClearCurrentBonus(PlayerType side) {
  BonusType bonus = IsSide(side) ? State().currentBonus[side] : BonusType::none;
  engine::LogError("<color=green> ClearCurrentBonus " + ToString(side) + " " + ToString(bonus) + " </color>");
}

// Changes state as well as counting: a positive contribution overwrites the kind that
// SetCurrentBonus stored for the side, while the stored figure and action stay. The log shows the
// own share, the return value includes the gifts.
int BonusController::GetNbReRoll(const Figure& figure, ActionType action, PlayerType side) {
  int own = 0;
  int total = Count(figure, action, side, kRerollKinds, true, &own);
  engine::LogError("<color=red> GetNbReRoll " + std::to_string(own) + " " + ToString(action) + " </color>");
  return total;
}

int BonusController::GetNbChange(const Figure& figure, ActionType action, PlayerType side) {
  int own = 0;
  int total = Count(figure, action, side, kChangeKinds, true, &own);
  engine::LogError("<color=red> GetNbChange " + std::to_string(own) + " " + ToString(action) + " </color>");
  return total;
}

int BonusController::GetNbToBeAdded(const Figure& figure, ActionType action, PlayerType side) {
  return Count(figure, action, side, kAddKinds, false, nullptr);
}

bool BonusController::CheckIfPlayersIsOnBoard(PlayerType side, const std::string& bonusduo) {
  if (bonusduo.empty()) return false;
  GameCore& core = GameCore::instance();
  auto placed = core.placedFigures.find(side);
  if (placed == core.placedFigures.end()) return false;
  // One missing partner settles it: "A and B" with only A placed gives false. Null entries among
  // the placed figures are skipped.
  for (const std::string& name : Partners(bonusduo)) {
    bool found = false;
    for (const FigurePtr& f : placed->second) found = found || (f && f->IsGoodName(name));
    if (!found) return false;
  }
  return true;
}

std::vector<FigurePtr> BonusController::FiguresInOwnOrder(PlayerType side) {
  using BP = BoardPosition;
  // Stays empty for a side other than OWNER and PROXY, which then yields an empty list.
  std::vector<BP> order;
  if (side == PlayerType::OWNER)
    order = {BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2, BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_2, BP::OWNER_FORWARD_3,
             BP::OWNER_GOAL};
  else if (side == PlayerType::PROXY)
    order = {BP::PROXY_DEFENDER_2, BP::PROXY_DEFENDER_1, BP::PROXY_FORWARD_3, BP::PROXY_FORWARD_2, BP::PROXY_FORWARD_1,
             BP::PROXY_GOAL};
  const auto& positions = GameCore::instance().figuresPositions;
  std::vector<FigurePtr> out;
  // Positions that are absent or hold null are left out, so callers can use the returned pointers
  // without testing them.
  for (BP p : order)
    if (auto it = positions.find(p); it != positions.end() && it->second) out.push_back(it->second);
  return out;
}

std::vector<FigurePtr> BonusController::GetBonusDiceToBeAddedFromAnotherFigure(PlayerType side, const Figure& figure) {
  std::vector<FigurePtr>& given = State().givenFigures;
  // Emptied first, so the list never mixes the givers of two calls. It collects all givers of the
  // side, while the returned list keeps only those whose gift is meant for this figure.
  given.clear();
  for (const FigurePtr& f : FiguresInOwnOrder(side))
    if (!f->bonusto.empty()) given.push_back(f);
  // Leaving here also keeps given.front() in the log line below from being called on an empty
  // list.
  if (given.empty()) return {};
  std::vector<FigurePtr> out;
  for (const FigurePtr& f : given)
    if (f->IsBonusTo(figure.name)) out.push_back(f);
  engine::LogError("givenFigure givenFigureLoaded: " + given.front()->name + " to " + figure.name);
  return out;
}

bool BonusController::IsFirePuckEnabled(PlayerType side) {
  if (!IsSide(side)) return true;
  // It is the opponent's bonus that switches off this side's fire pucks, hence the lookup under
  // the other side.
  return State().currentBonus[OtherSide(side)] != BonusType::disableFirePucks;
}

bool BonusController::IsBonusEnabled(PlayerType side) {
  PlayerType other = OtherSide(side);
  const BonusState& s = State();
  BonusType bonus = s.currentBonus[other];
  if (bonus == BonusType::disableOpponentBonus) return false;
  // The partners are looked for on the opponent's side, using the figure stored with its bonus. If
  // no figure is stored, the duo does not count and this side's bonus stays enabled.
  if (bonus == BonusType::disableOpponentBonusWhenPlayersOnBoard && DuoOnBoard(other, s.currentFigure[other]))
    return false;
  return true;
}

bool BonusController::DisableBonus(PlayerType side) {
  if (!IsSide(side)) return false;
  const BonusState& s = State();
  BonusType bonus = s.currentBonus[side];
  if (bonus == BonusType::disableOpponentBonus) return true;
  if (bonus == BonusType::disableOpponentBonusWhenPlayersOnBoard) {
    const FigurePtr& figure = s.currentFigure[side];
    // With no figure stored the shield holds; with one, its partners must be on this side's board.
    return !figure || DuoOnBoard(side, figure);
  }
  return false;
}

int BonusController::ReduceResultBonus(PlayerType side) {
  PlayerType other = OtherSide(side);
  // Called before the side test because GetCurrentBonus copes with any side by answering none.
  BonusType bonus = GetCurrentBonus(other);
  if (!IsSide(side)) return 0;
  const BonusState& s = State();
  const FigurePtr& figure = s.currentFigure[other];
  if (!figure) return 0;
  // The action comes from the rolling side and the bonus from its opponent. If this side rolled a
  // shortPass and the opponent's reduceResult figure is worth 2 on longPass, both are passes and
  // the answer is 2, a positive number of dice to take away.
  if (!IsActionTypeCompatible(s.currentActionType[side], figure->bonusactiontype)) return 0;
  if (bonus == BonusType::reduceResult) return figure->bonusvalue;
  if (bonus == BonusType::reduceResultWhenPlayersOnBoard && DuoOnBoard(other, figure)) return figure->bonusvalue;
  return 0;
}

bool BonusController::IsActionTypeCompatible(ActionType a, ActionType b) {
  auto isPass = [](ActionType t) {
    return t == ActionType::shortPass || t == ActionType::longPass || t == ActionType::pass || t == ActionType::anyPass;
  };
  return a == b || (isPass(a) && isPass(b));
}

// Chooses a language key and its parameters from the kind, with separate texts for a bonus given
// away and one the figure keeps. A case that sets no key ends in an empty text.
std::string BonusController::GetTextAboutBonus(const Figure& figure) {
  auto text = [](const std::string& key) { return LanguageManager::Text(key); };

  std::string names;
  if (!figure.bonusduo.empty()) {
    std::vector<std::string> parts = Partners(figure.bonusduo);
    names = parts.front();
    // No spaces are added around the localised word, so the language text has to bring its own;
    // the partner names arrive trimmed.
    for (size_t i = 1; i < parts.size(); ++i) names += text("global_lowerCase_and") + parts[i];
  }

  const int value = figure.bonusvalue;
  std::string diceWord, puckWord, rerollWord;
  // Below 1 the three words stay empty, and texts that use them get an empty replacement.
  if (value >= 1) {
    diceWord = text(value > 1 ? "bonusType_dices" : "bonusType_dice");
    puckWord = text(value > 1 ? "bonusType_pucks" : "bonusType_puck");
    rerollWord = text(value > 1 ? "bonusType_rerolls" : "bonusType_reroll");
  }
  const std::string action = text("actionType_upperCase_" + ToString(figure.bonusactiontype));
  const std::string number = std::to_string(value);
  const std::string count = value == 1 ? "1 " : value > 1 ? "2 " : "";
  const std::string kindKey = "bonusType_" + ToString(figure.bonustype);

  std::string key;
  TextParameters p;
  // Only three kinds have a text for a bonus given away. Any other kind with bonusto set falls to
  // the default and shows nothing.
  if (!figure.bonusto.empty()) {
    switch (figure.bonustype) {
      case BonusType::rerollXDice:
        key = "bonusType_giveRerollXDiceToOtherPlayer";
        p = {{"#TONAME", figure.bonusto}, {"#NB_DICES", number}, {"#DICE", diceWord}, {"#REROLL", rerollWord}, {"#ACTION", action}};
        break;
      case BonusType::rerollXDiceDuo:
        key = "bonusType_giveRerollXDiceToOtherPlayerWhenPlayersOnBoard";
        p = {{"#NAMES", names},   {"#TONAME", figure.bonusto}, {"#NB_DICES", number},
             {"#DICE", diceWord}, {"#REROLL", rerollWord},     {"#ACTION", action}};
        break;
      case BonusType::addDice:
        key = "bonusType_giveDiceToOtherPlayer";
        p = {{"#TONAME", figure.bonusto}, {"#NB_DICES", number}, {"#DICE", diceWord}, {"#ACTION", action}};
        break;
      default:
        break;
    }
  } else {
    // There is no default here, so a kind without a case leaves the key empty and gets no text.
    switch (figure.bonustype) {
      case BonusType::none:
      case BonusType::automaticSuccess:
        break;
      case BonusType::rerollXDice:
      case BonusType::addDice:
        key = kindKey;
        p = {{"#NB_DICES", count}, {"#DICE", diceWord}, {"#ACTION", action}};
        break;
      case BonusType::changeXDice:
        key = kindKey;
        p = {{"#PUCK", puckWord}, {"#NB_DICES", count}, {"#DICE", diceWord}, {"#ACTION", action}};
        break;
      case BonusType::chooseFaceoffPosition:
      case BonusType::defenseAndForward:
      case BonusType::disableFirePucks:
      case BonusType::disableOpponentBonus:
      case BonusType::teamSalaryDiscount:
        key = kindKey;
        break;
      case BonusType::quorvalPair:
        // Without partners there are no names to put into the pair text, so a text that needs only
        // the action is used.
        if (names.empty()) {
          key = "bonusType_quorvalPairSpecial";
          p = {{"#ACTION", action}};
        } else {
          key = "bonusType_quorvalPair";
          p = {{"#ACTION", action}, {"#NAMES", names}};
        }
        break;
      case BonusType::rerollXDiceDuo:
        key = "bonusType_rerollXDiceDuo";
        p = {{"#NAMES", names}, {"#REROLL", number}, {"#DICE", diceWord}, {"#ACTION", action}};
        break;
      case BonusType::addDiceWhenPlayersOnBoard:
        key = "bonusType_addDiceWhenPlayersOnBoard";
        p = {{"#NAMES", names}, {"#NB_DICES", number}, {"#DICE", diceWord}, {"#ACTION", action}};
        break;
      case BonusType::changeXDiceWhenPlayersOnBoard:
        key = "bonusType_changeXDiceWhenPlayersOnBoard";
        p = {{"#NAMES", names}, {"#NB_DICES", number}, {"#DICE", diceWord}, {"#ACTION", action}, {"#PUCK", puckWord}};
        break;
      case BonusType::reduceResult:
        key = kindKey;
        p = {{"#NB_DICES", count}, {"#ACTION", action}};
        break;
      case BonusType::reduceResultWhenPlayersOnBoard:
        key = kindKey;
        p = {{"#NAMES", names}, {"#NB_DICES", count}, {"#ACTION", action}};
        break;
      case BonusType::disableOpponentBonusWhenPlayersOnBoard:
        key = kindKey;
        p = {{"#NAMES", names}};
        break;
    }
  }
  engine::LogError("bonusParameters type:" + ToString(figure.bonustype) + " " + key);
  // Returns before the lookup, so the language manager is not asked for an empty key.
  if (key.empty()) return "";
  return LanguageManager::Text(key, p);
}
