// Cost of the match model's dice and bonuses: one roll of the seeded dice, and the bonus
// computation of a full board (every figure's three counts and the end-of-roll questions).

#include <benchmark/benchmark.h>

#include "match/model/bonus_controller.h"
#include "match/model/game_core.h"
#include "platform/engine/device.h"

namespace {

// A device that keeps no log lines, so that a long run measures the work and not the memory.
engine::DeviceOptions QuietOptions() {
  // With the console log off and the working folder as resources root, both benchmarks here need
  // only the match model and a bare device, with no window, scene or data folder.
  engine::DeviceOptions options;
  options.consoleLog = false;
  options.resourcesRoot = ".";
  return options;
}

// Times one request for a set of dice plus one request for a single further die. The argument is
// the size of the set, so the run with 5 asks for five dice and then one more in each iteration.
void BM_RollOfDice(benchmark::State& state) {
  engine::Device device(QuietOptions());
  engine::DeviceScope scope(device);
  // Seeded once before the loop and not again inside it, so the iterations go on through one
  // sequence instead of repeating the same roll.
  GameCore::instance().SetBaseSeedValue(20260101);
  const int dice = static_cast<int>(state.range(0));
  long winning = 0;
  for (auto _ : state) {
    auto roll = GameCore::GetNewDices(dice, PlayerType::OWNER, false, AIDifficulty::medium);
    // The comparison counts as 0 or 1, and every face other than LOSING adds one.
    for (const DiceResult& d : *roll) winning += d.dice != Dice::LOSING;
    // The single die comes back through a pointer that may be empty, so the sum tests it before it
    // reads the face.
    auto extra = GameCore::GetNextDice(PlayerType::OWNER);
    winning += extra && extra->dice != Dice::LOSING;
  }
  // Nothing else reads the tally; without this the compiler could drop the counting.
  benchmark::DoNotOptimize(winning);
  // An item is a whole iteration, not a die, so the rates for 1, 5 and 12 dice are not per die.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RollOfDice)->Arg(1)->Arg(5)->Arg(12);

// Makes a figure with one bonus. The two optional names tie it to other figures by their name
// text: duo for partners that must be present, to for the one that receives the bonus.
FigurePtr Carrier(uint32_t id, const std::string& name, BonusType kind, ActionType action, const std::string& duo = "",
                  const std::string& to = "") {
  auto f = std::make_shared<Figure>();
  f->id = id;
  // All three roles are set at once, so the same helper serves the goal, forward and defender
  // positions.
  f->figuretype = FigureType::FORWARD | FigureType::DEFENDER | FigureType::GOALER;
  f->name = name;
  f->bonustype = kind;
  // Alternates between two values: id 1 gives 2, id 2 gives 1.
  f->bonusvalue = 1 + static_cast<int>(id % 2);
  f->bonusactiontype = action;
  f->bonusduo = duo;
  f->bonusto = to;
  return f;
}

// Twelve figures with duos, bonuses given to a partner and every kind that the counts read.
void FillBoard() {
  using B = BonusType;
  using A = ActionType;
  using P = BoardPosition;
  // The partner texts repeat the names of other rows exactly, and one text may join two names with
  // "and". Renaming a figure means changing each text that mentions it, or the pairing is no
  // longer exercised.
  const std::vector<std::pair<P, FigurePtr>> board = {
      {P::OWNER_GOAL, Carrier(1, "Owner Goal", B::disableOpponentBonus, A::shot)},
      {P::OWNER_FORWARD_1, Carrier(2, "Owner Left", B::rerollXDice, A::anyPass, "", "Owner Centre")},
      {P::OWNER_FORWARD_2, Carrier(3, "Owner Centre", B::changeXDiceWhenPlayersOnBoard, A::shot, "Owner Left and Owner Right")},
      {P::OWNER_FORWARD_3, Carrier(4, "Owner Right", B::addDice, A::passShot, "", "Owner Centre")},
      {P::OWNER_DEFENDER_1, Carrier(5, "Owner Back Left", B::rerollXDiceDuo, A::interception, "Owner Back Right")},
      {P::OWNER_DEFENDER_2, Carrier(6, "Owner Back Right", B::reduceResultWhenPlayersOnBoard, A::pass, "Owner Goal")},
      {P::PROXY_GOAL, Carrier(7, "Proxy Goal", B::disableOpponentBonusWhenPlayersOnBoard, A::shot, "Proxy Centre")},
      {P::PROXY_FORWARD_1, Carrier(8, "Proxy Left", B::addDiceWhenPlayersOnBoard, A::shot, "Proxy Centre and Proxy Right")},
      {P::PROXY_FORWARD_2, Carrier(9, "Proxy Centre", B::quorvalPair, A::anyPass)},
      {P::PROXY_FORWARD_3, Carrier(10, "Proxy Right", B::disableFirePucks, A::shot)},
      {P::PROXY_DEFENDER_1, Carrier(11, "Proxy Back Left", B::reduceResult, A::shortPass, "", "")},
      {P::PROXY_DEFENDER_2, Carrier(12, "Proxy Back Right", B::rerollXDice, A::shotBlock, "", "Proxy Goal")},
  };
  for (const auto& [position, figure] : board) GameCore::instance().TryPlaceFigureOnBoard(figure, position);
}

void BM_BonusesOfAFullBoard(benchmark::State& state) {
  engine::Device device(QuietOptions());
  engine::DeviceScope scope(device);
  FillBoard();
  // A reference to the core's own container, not a copy, so nothing in the loop may place or
  // remove figures.
  const auto& positions = GameCore::instance().figuresPositions;
  long total = 0;
  for (auto _ : state) {
    for (const auto& [position, figure] : positions) {
      PlayerType side = GameCore::GameGetPlayerType(position);
      ActionType action = figure->bonusactiontype;
      // Must come before the questions below: the last four receive only the side, so this call is
      // what tells them about the figure at hand.
      BonusController::SetCurrentBonus(side, figure, figure->bonustype, action);
      total += BonusController::GetNbReRoll(*figure, action, side);
      total += BonusController::GetNbChange(*figure, action, side);
      total += BonusController::GetNbToBeAdded(*figure, action, side);
      total += BonusController::IsFirePuckEnabled(side) + BonusController::IsBonusEnabled(side) +
               BonusController::DisableBonus(side) + BonusController::ReduceResultBonus(side);
    }
  }
  benchmark::DoNotOptimize(total);
  // One item is a pass over the whole board, not one figure.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BonusesOfAFullBoard);

}  // namespace

BENCHMARK_MAIN();
