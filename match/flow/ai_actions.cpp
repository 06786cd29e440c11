/*
 * Makes the computer's decisions in a match: which figure to place, where to move the puck, who
 * intercepts, which figures to swap and what the goaler does. Each choice compares the stats of
 * the figures on the board, read through GetStatValue, and the result is usually announced as a
 * command for the game to execute. The easy level tends to pick the weakest candidate or a coin
 * flip, the other levels the strongest one or the best odds. Randomness comes from one generator
 * per device, so a fixed seed and the same sequence of calls repeat the same choices.
 */
#include "match/flow/ai_actions.h"

#include <algorithm>
#include <memory>

#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "platform/engine/device.h"

namespace {

using BP = BoardPosition;

// Empty until the first draw or until SetRandomSeed fills it.
struct AIRandom {
  std::optional<engine::Random> generator;
};

engine::Random& Generator() {
  auto& r = engine::Device::Current().Get<AIRandom>();
  // The first use takes one number from the device's shuffle generator as seed. Calling
  // SetRandomSeed beforehand avoids that draw and leaves the shuffle sequence untouched.
  if (!r.generator) r.generator.emplace(engine::Device::Current().shuffleRandom().NextUInt32());
  return *r.generator;
}

// Its address identifies the sender; the value is not read here.
const int kSource = 0;  // the sender of the computer's announcements

template <class Announcement, class C>
void Announce(std::shared_ptr<C> command) {
  AnnounceAndExecute<Announcement>(&kSource, std::move(command));
}

FigurePtr FigureOn(BP position) {
  auto& board = GameCore::instance().figuresPositions;
  // Looks up with find, because operator[] would add an entry for a position that has none.
  auto it = board.find(position);
  return it == board.end() ? nullptr : it->second;
}

// The strongest interception in the group; an empty group, or one without figures, gives 0.
int HighestInterception(const IntervenantGroup& group) {
  int best = 0;
  for (BP p : group) best = std::max(best, AIActions::GetStatValue(p, ActionType::interception));
  return best;
}

}  // namespace

const std::vector<BoardPosition>& AIActions::ownerForwards() {
  static const std::vector<BP> v = {BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_2, BP::OWNER_FORWARD_3};
  return v;
}

const std::vector<BoardPosition>& AIActions::proxyForwards() {
  static const std::vector<BP> v = {BP::PROXY_FORWARD_1, BP::PROXY_FORWARD_2, BP::PROXY_FORWARD_3};
  return v;
}

void AIActions::SetRandomSeed(uint32_t seed) { engine::Device::Current().Get<AIRandom>().generator.emplace(seed); }

// The upper bound is exclusive, so the result is 0 or 1.
int AIActions::CoinFlip() { return Generator().Range(0, 2); }

// A position without a figure, or an action without a stat here, counts as 0. Callers can
// therefore compare positions without checking them first, but an empty position can win a search
// for the lowest value.
int AIActions::GetStatValue(BoardPosition position, ActionType actionType) {
  FigurePtr f = FigureOn(position);
  if (!f) return 0;
  switch (actionType) {
    case ActionType::shortPass: return f->shortpass;
    case ActionType::faceoff: return f->faceoff;
    case ActionType::longPass: return f->longpass;
    case ActionType::pass:
    case ActionType::anyPass: return f->pass;
    case ActionType::shot: return f->shot;
    case ActionType::interception: return f->interception;
    case ActionType::shotBlock: return f->shotblock;
    default: return 0;
  }
}

// Walks the list once and keeps the best position so far; an equal later one replaces it on a coin
// flip of 1. With three equal figures the last is chosen half of the time and the first two a
// quarter each. The coin is drawn only on a tie, so the number of draws depends on the stats.
BoardPosition AIActions::GetHighestStat(const std::vector<BoardPosition>& positions, ActionType actionType) {
  if (positions.empty()) return BP::NONE;
  BP best = positions.front();
  for (size_t i = 1; i < positions.size(); ++i) {
    int v = GetStatValue(positions[i], actionType), b = GetStatValue(best, actionType);
    if (v > b || (v == b && CoinFlip() == 1)) best = positions[i];
  }
  return best;
}

// Works like GetHighestStat with the comparison reversed, including the coin flip on ties.
BoardPosition AIActions::GetLowestStat(const std::vector<BoardPosition>& positions, ActionType actionType) {
  if (positions.empty()) return BP::NONE;
  BP best = positions.front();
  for (size_t i = 1; i < positions.size(); ++i) {
    int v = GetStatValue(positions[i], actionType), b = GetStatValue(best, actionType);
    if (v < b || (v == b && CoinFlip() == 1)) best = positions[i];
  }
  return best;
}

int AIActions::GetHighestStatValue(const std::vector<BoardPosition>& positions, ActionType actionType) {
  int best = 0;
  bool first = true;
  for (BP p : positions) {
    int v = GetStatValue(p, actionType);
    // The first value is taken whatever it is, so best does not stay at its initial 0 when all
    // values are below it. An empty list returns 0.
    if (first || v > best) best = v;
    first = false;
  }
  return best;
}

// The strength a pass from origin to target has to beat: the highest interception in the first
// group of intervenants. It is 0 when the move has no groups.
int AIActions::IntervenantsBlock(BoardPosition origin, BoardPosition target) {
  auto groups = GameCore::instance().GetMoveIntervenants(origin, target);
  if (!groups || groups->empty()) return 0;
  return HighestInterception(groups->front());
}

// Picks one of the side's free positions with equal chance, for OWNER as well as PROXY. NONE means
// that all six are taken or that the player type is neither. The order of the list matters for
// repeatable games, since the random index points into it.
BoardPosition AIActions::RandomPositionProxy(PlayerType playerType) {
  std::vector<BP> order;
  if (playerType == PlayerType::OWNER)
    order = {BP::OWNER_FORWARD_2, BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_3, BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2,
             BP::OWNER_GOAL};
  else if (playerType == PlayerType::PROXY)
    order = {BP::PROXY_FORWARD_2, BP::PROXY_FORWARD_1, BP::PROXY_FORWARD_3, BP::PROXY_DEFENDER_1, BP::PROXY_DEFENDER_2,
             BP::PROXY_GOAL};
  else
    return BP::NONE;
  std::vector<BP> free;
  for (BP p : order)
    if (!FigureOn(p)) free.push_back(p);
  if (free.empty()) return BP::NONE;
  return free[static_cast<size_t>(Generator().Range(0, static_cast<int>(free.size())))];
}

// The position is drawn first and the figure is then chosen to suit it. For the second forward
// position, an available figure from CenterPlayers has priority; everywhere else, and when that
// search finds nothing, the first available figure of the type the position needs is taken.
void AIActions::PlaceFigureOnBoard(PlayerType playerType, const std::vector<uint32_t>& availableFigures,
                                   const std::vector<uint32_t>&, AIDifficulty) {
  BP position = RandomPositionProxy(playerType);
  FigurePtr figure;
  auto& catalogue = GameConfiguration::figuresInfos();
  if (position == BP::OWNER_FORWARD_2 || position == BP::PROXY_FORWARD_2) {
    const auto& centres = GameConfiguration::instance().CenterPlayers;
    engine::LogInfo("<color=green>position</color>" + std::to_string(centres.size()));
    if (!centres.empty()) {
      for (uint32_t id : availableFigures)
        if (std::find(centres.begin(), centres.end(), id) != centres.end()) {
          if (id != 0 && catalogue.ContainsKey(id)) {
            engine::LogInfo("figureid:" + std::to_string(id));
            figure = catalogue.Find(id);
          }
          // Only the first available centre is tried; if the catalogue lacks it, the search by
          // type below takes over.
          break;
        }
    }
  }
  if (!figure) {
    FigureType needed = GameCore::GameGetFigureType(position);
    for (uint32_t id : availableFigures) {
      FigurePtr f = catalogue.Find(id);
      if (f && f->IsOfType(needed)) {
        figure = f;
        break;
      }
    }
  }
  Announce<OnExecutePlaceFigureOnBoardCommand>(std::make_shared<PlaceFigureOnBoardCommand>(playerType, figure, position));
}

void AIActions::ChooseMovePosition(BoardPosition currentPuckPosition, AIDifficulty difficulty) {
  BP target = difficulty == AIDifficulty::easy ? ChooseMovePositionEasy(currentPuckPosition)
                                               : ChooseMovePositionHard(currentPuckPosition);
  // The side comes from the position of the puck, so the caller does not say who is moving.
  PlayerType side = GameCore::GameGetPlayerType(currentPuckPosition);
  Announce<OnExecuteMovePuckCommand>(std::make_shared<MovePuckCommand>(side, target));
}

BoardPosition AIActions::ChooseMovePositionEasy(BoardPosition currentPuckPosition) {
  PlayerType side = GameCore::GameGetPlayerType(currentPuckPosition);
  // A goaler passes, a defender passes on a coin flip of 1, and a forward shoots. The order of the
  // conditions means that the coin is drawn for defenders only.
  bool pass = IsGoal(currentPuckPosition) || (IsDefender(currentPuckPosition) && CoinFlip() == 1);
  if (pass)
    return side == PlayerType::PROXY ? GetLowestStat(proxyForwards(), ActionType::pass)
                                     : GetLowestStat(ownerForwards(), ActionType::shot);
  return side == PlayerType::PROXY ? BP::OWNER_GOAL : BP::PROXY_GOAL;
}

// For PROXY the choice weighs interceptions and depends on who holds the puck. For the other side
// it is simple: goaler and defenders pass to the best shooter among the forwards, and a forward
// shoots.
BoardPosition AIActions::ChooseMovePositionHard(BoardPosition currentPuckPosition) {
  PlayerType side = GameCore::GameGetPlayerType(currentPuckPosition);
  if (side != PlayerType::PROXY) {
    if (IsGoal(currentPuckPosition) || IsDefender(currentPuckPosition)) return GetHighestStat(ownerForwards(), ActionType::shot);
    return BP::PROXY_GOAL;
  }
  if (IsGoal(currentPuckPosition)) return ChooseProxyPlayerFromGoaler(currentPuckPosition);
  if (IsDefender(currentPuckPosition)) return ChooseProxyPlayerFromDefender(currentPuckPosition);
  return ChooseProxyPlayerFromForward(currentPuckPosition);
}

// Looks for the best way to bring the puck to the strongest shooter. It goes directly if that
// shooter is a defender or if the long pass beats the interception; otherwise it compares four
// two-step routes and returns the first stop of the cheapest.
BoardPosition AIActions::ChooseProxyPlayerFromGoaler(BoardPosition goal) {
  BP target = GetHighestStat({BP::PROXY_DEFENDER_1, BP::PROXY_DEFENDER_2, BP::PROXY_FORWARD_1, BP::PROXY_FORWARD_2,
                              BP::PROXY_FORWARD_3},
                             ActionType::shot);
  if (IsDefender(target)) return target;
  std::vector<BP> relays;
  // The target is one of the three forwards at this point, so exactly two remain and relays[0] and
  // relays[1] exist.
  for (BP f : proxyForwards())
    if (f != target) relays.push_back(f);
  int longPass = GetStatValue(goal, ActionType::longPass);
  int shortPass = GetStatValue(goal, ActionType::shortPass);
  // The pass has to be strictly stronger: an interception of 3 against a long pass of 3 leads to
  // the relays.
  if (IntervenantsBlock(BP::PROXY_GOAL, target) < longPass) return target;
  std::vector<Path> paths;
  for (BP relay : {BP::PROXY_DEFENDER_1, BP::PROXY_DEFENDER_2, relays[0], relays[1]}) {
    Path p;
    p.position = relay;
    // A cost is the interception minus the pass stat, so negative means a margin for the passer.
    // With short pass 4 and interception 2 the first leg costs -2; a second leg with interception
    // 5 against pass 3 costs 2, so the route sums to 0 and beats one with costs 1 and 0.
    int first = IntervenantsBlock(BP::PROXY_GOAL, relay) - (IsDefender(relay) ? shortPass : longPass);
    int second = IntervenantsBlock(relay, target) - GetStatValue(relay, ActionType::pass);
    p.costs = {first, second};
    paths.push_back(p);
  }
  auto sum = [](const Path& p) {
    int s = 0;
    for (int c : p.costs) s += c;
    return s;
  };
  // The pointer is taken after the last push_back, as a growing vector could move its elements.
  // Starting from the last path with a strict comparison means that the last path wins a tie for
  // the minimum; among the others the earliest wins.
  const Path* best = &paths.back();
  int minimum = sum(*best);
  for (const Path& p : paths)
    if (sum(p) < minimum) {
      best = &p;
      minimum = sum(p);
    }
  return best->position;
}

// Finds the teammate whose pass meets the weakest interception, then decides in order: shoot if
// the defender out-shoots all forwards, pass to that safest teammate if he shoots at least as well
// as the best forward, otherwise try the best shooter and fall back on the safest one.
BoardPosition AIActions::ChooseProxyPlayerFromDefender(BoardPosition defender) {
  BP other = defender == BP::PROXY_DEFENDER_1 ? BP::PROXY_DEFENDER_2 : BP::PROXY_DEFENDER_1;
  std::vector<BP> candidates = {BP::PROXY_FORWARD_1, BP::PROXY_FORWARD_2, BP::PROXY_FORWARD_3, other};
  BP safest = BP::NONE;
  // A starting value above the expected stats, so the first candidate with intervenants replaces
  // it.
  int lowest = 1000;
  for (BP c : candidates) {
    auto groups = GameCore::instance().GetMoveIntervenants(defender, c);
    if (!groups || groups->empty()) continue;
    int block = HighestInterception(groups->front());
    if (block < lowest) {
      lowest = block;
      safest = c;
    }
  }
  int bestShot = GetHighestStatValue(proxyForwards(), ActionType::shot);
  if (GetStatValue(defender, ActionType::shot) > bestShot) return BP::OWNER_GOAL;
  if (GetStatValue(safest, ActionType::shot) >= bestShot) return safest;
  BP shooter = GetHighestStat(proxyForwards(), ActionType::shot);
  // An equal pass is enough here: pass 3 against interception 3 goes to the shooter, while pass 3
  // against 4 goes to the safest teammate.
  if (GetStatValue(defender, ActionType::pass) < IntervenantsBlock(defender, shooter)) return safest;
  return shooter;
}

BoardPosition AIActions::ChooseProxyPlayerFromForward(BoardPosition forward) {
  BP shooter = GetHighestStat(proxyForwards(), ActionType::shot);
  // The comparison of values covers ties, where the coin flip may have named another forward with
  // the same shot: passing to him would gain nothing.
  if (shooter == forward || GetStatValue(shooter, ActionType::shot) == GetStatValue(forward, ActionType::shot))
    return BP::OWNER_GOAL;
  auto groups = GameCore::instance().GetMoveIntervenants(forward, shooter);
  // Passes only if the first group's best interception is strictly below the forward's pass stat.
  // Without groups to compare, or on a tie, the forward shoots.
  if (groups && !groups->empty() && HighestInterception(groups->front()) < GetStatValue(forward, ActionType::pass)) return shooter;
  return BP::OWNER_GOAL;
}

// Compares shotBlock against a shot and interception against a pass. Ties keep the earlier
// position without a coin flip: for the values 3, 5, 5 the strongest is the second and the weakest
// the first. An empty list gives NONE.
BoardPosition AIActions::PickIntervenant(const std::vector<BoardPosition>& positions, bool isShot, bool weakest) {
  if (positions.empty()) return BP::NONE;
  ActionType stat = isShot ? ActionType::shotBlock : ActionType::interception;
  BP best = positions.front();
  for (size_t i = 1; i < positions.size(); ++i) {
    int v = GetStatValue(positions[i], stat), b = GetStatValue(best, stat);
    if (weakest ? v < b : v > b) best = positions[i];
  }
  return best;
}

BoardPosition AIActions::ChooseIntervenantEasy(PlayerType, const std::vector<BoardPosition>& intervenantsPosition, bool isShot,
                                               AIDifficulty) {
  return PickIntervenant(intervenantsPosition, isShot, true);
}

BoardPosition AIActions::ChooseIntervenantHard(PlayerType, const std::vector<BoardPosition>& intervenantsPosition, bool isShot,
                                               AIDifficulty) {
  return PickIntervenant(intervenantsPosition, isShot, false);
}

void AIActions::ChooseIntervenant(PlayerType playerType, const std::vector<BoardPosition>& intervenantsPosition, bool isShot,
                                  AIDifficulty difficulty) {
  BP best = PickIntervenant(intervenantsPosition, isShot, difficulty == AIDifficulty::easy);
  Announce<OnExecuteChooseIntervenantCommand>(std::make_shared<ChooseIntervenantCommand>(playerType, best));
}

// Considers at most one swap, defenders before forwards, and only for PROXY above the easy level.
// If no swap helps, the command is still announced, with NONE for both positions.
void AIActions::SwapPlayer(PlayerType playerType, AIDifficulty difficulty) {
  BP pos1 = BP::NONE, pos2 = BP::NONE;
  if (playerType == PlayerType::PROXY && difficulty != AIDifficulty::easy) {
    engine::LogError("SwapPlayer");
    int s1 = GetStatValue(BP::OWNER_FORWARD_1, ActionType::shot), s3 = GetStatValue(BP::OWNER_FORWARD_3, ActionType::shot);
    int b1 = GetStatValue(BP::PROXY_DEFENDER_1, ActionType::shotBlock),
        b2 = GetStatValue(BP::PROXY_DEFENDER_2, ActionType::shotBlock);
    // Sets the better blocker against the better shooter, pairing defender 1 with forward 1 and
    // defender 2 with forward 3. With shots 2 and 5 and blocks 4 and 1, the swap moves the block
    // of 4 to defender 2. Equal values on either side mean no swap, and after a swap the condition
    // no longer holds.
    if ((s3 > s1 && b2 < b1) || (s1 > s3 && b1 < b2)) {
      pos1 = BP::PROXY_DEFENDER_1;
      pos2 = BP::PROXY_DEFENDER_2;
    } else {
      int f1 = GetStatValue(BP::PROXY_FORWARD_1, ActionType::shot), f3 = GetStatValue(BP::PROXY_FORWARD_3, ActionType::shot);
      int d1 = GetStatValue(BP::OWNER_DEFENDER_1, ActionType::shotBlock),
          d2 = GetStatValue(BP::OWNER_DEFENDER_2, ActionType::shotBlock);
      // The reverse aim in attack: the better shooter should face the weaker blocker. With shots 2
      // and 5 against blocks 1 and 4, the forward with 5 moves to position 1, opposite the block
      // of 1.
      if ((f3 > f1 && d2 > d1) || (f1 > f3 && d1 > d2)) {
        pos1 = BP::PROXY_FORWARD_1;
        pos2 = BP::PROXY_FORWARD_3;
      }
    }
  }
  Announce<OnExecuteSwapFigureOnBoardCommand>(std::make_shared<SwapFigureOnBoardCommand>(playerType, pos1, pos2));
}

void AIActions::GoalerPlayerChoice(PlayerType playerType, AIDifficulty difficulty) {
  GoalerChoice choice = GoalerChoice::pass;
  if (playerType == PlayerType::PROXY && difficulty != AIDifficulty::easy) {
    engine::LogInfo("GoalerPlayerChoice Faceoff");
    // Risks a faceoff only if the PROXY centre is strictly better; on equal stats the goaler
    // passes.
    choice = GetStatValue(BP::OWNER_FORWARD_2, ActionType::faceoff) >= GetStatValue(BP::PROXY_FORWARD_2, ActionType::faceoff)
                 ? GoalerChoice::pass
                 : GoalerChoice::faceoff;
  } else {
    engine::LogInfo("GoalerPlayerChoice ACTION");
  }
  MirellFramework::ObjectExtensions::Publish(&kSource, std::make_shared<OnGoalerChoice>(choice, playerType));
}

BoardPosition AIActions::ChooseFaceoffPuckHolder(PlayerType, AIDifficulty) { return BP::PROXY_GOAL; }

BoardPosition AIActions::ChooseFaceoffPuckHolderOnFreePass(AIDifficulty difficulty) {
  BP puck = GameCore::instance().currentPuckPosition();
  std::vector<BP> reachable;
  for (BP f : proxyForwards())
    if (f != puck && GameCore::instance().GetMoveIntervenants(puck, f)) reachable.push_back(f);
  // With nobody to pass to, the free pass becomes a shot at the opposing goal.
  if (reachable.empty()) return BP::OWNER_GOAL;
  return difficulty == AIDifficulty::easy ? GetLowestStat(reachable, ActionType::shot) : GetHighestStat(reachable, ActionType::shot);
}

bool AIActions::IsSwapGood(BoardPosition first, BoardPosition, ActionType firstAction, ActionType) {
  return GetStatValue(first, firstAction) > 1;
}
