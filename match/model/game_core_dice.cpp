// The seeded dice of GameCore.

#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "platform/engine/device.h"

namespace {

// The generator belongs to the current device and is shared with whatever else draws from it
// there, which is why each roll reseeds it instead of relying on its state.
engine::Random& Generator() { return engine::Device::Current().random(); }

// Draw r in [0, 12): LOSING below `losing`, WINNINGEXTRA from 10 on, WINNING between.
Dice FaceOf(int32_t r, int32_t losing) {
  // With a `losing` of 6, the twelve draws split into 0 to 5 LOSING, 6 to 9 WINNING and 10 to 11
  // WINNINGEXTRA, so 6, 4 and 2 chances of 12.
  if (r < losing) return Dice::LOSING;
  if (r < 10) return Dice::WINNING;
  return Dice::WINNINGEXTRA;
}

}  // namespace

void GameCore::SetBaseSeedValue(int seedValue) {
  if (_baseSeedValueIsSet) return;
  _baseSeedValueIsSet = true;
  if (GameConfiguration::manualSeedNumber()) {
    _nextRandomSeedValue = GameConfiguration::seedNumber();
  } else {
    _nextRandomSeedValue = seedValue;
    // The seed in use is written back to the configuration, so seedNumber() names this match's
    // seed in both branches.
    GameConfiguration::seedNumber(seedValue);
  }
  // The queues must exist before any roll: CanRoll tests only the flag set above, and the rolling
  // code then dereferences these optionals unchecked.
  playerDices[PlayerType::OWNER].emplace();
  playerDices[PlayerType::PROXY].emplace();
  SetNextRandomSeedValue();
}

void GameCore::SetNextRandomSeedValue() {
  engine::Random& random = Generator();
  // Seeding comes first, so the next seed is the first draw after it and the faces of a roll are
  // the draws that follow. The chain thus depends on the previous seed alone, not on draws made
  // between rolls.
  random.InitState(static_cast<int32_t>(_nextRandomSeedValue));
  _nextRandomSeedValue = random.Range(0, 2147483647);
  engine::LogError("SetNextRandomSeedValue " + std::to_string(_nextRandomSeedValue));
}

void GameCore::GenerateDicesForPlayer(int nbDices, PlayerType side, AIDifficulty) {
  if (!CanRoll(side, "GenerateDicesForPlayer")) return;
  if (nbDices > MAX_DICE) {
    engine::LogWarning("GenerateDicesForPlayer: a sequence holds " + std::to_string(MAX_DICE) + " faces, not " +
                       std::to_string(nbDices));
    nbDices = MAX_DICE;
  }
  engine::LogInfo("<color=red>GenerateDicesForPlayer:" + ToString(side) + "</color>");
  std::deque<Dice>& queue = *playerDices[side];
  // Queue and counter are reset together, so that faces taken plus faces left add up to the new
  // sequence.
  queue.clear();
  playerDequeue[side] = 0;
  for (int i = 0; i < nbDices; ++i) {
    Dice face = GetNewDice();
    playerDicesSequence[side][static_cast<size_t>(i)] = face;
    queue.push_back(face);
  }
}

bool GameCore::CanRoll(PlayerType side, const char* operation) const {
  if (!IsSide(side)) {
    engine::LogWarning(std::string(operation) + " refused: dice are rolled for OWNER or PROXY, not " + ToString(side));
    return false;
  }
  if (!_baseSeedValueIsSet) {
    engine::LogWarning(std::string(operation) + " refused: the base seed of the match is not set");
    return false;
  }
  return true;
}

// Callers must have passed CanRoll first, and they advance playerDequeue themselves; this method
// changes the queue alone.
std::optional<Dice> GameCore::TakeNextFace(PlayerType side) {
  std::deque<Dice>& queue = *playerDices[side];
  if (queue.empty()) {
    engine::LogWarning("No die for " + ToString(side) + ": the " + std::to_string(MAX_DICE) +
                       " faces of its sequence are taken");
    return std::nullopt;
  }
  Dice face = queue.front();
  queue.pop_front();
  return face;
}

std::optional<std::vector<Dice>> GameCore::RollFaces(int nbDices, PlayerType side, bool noWinningExtra,
                                                    AIDifficulty difficulty) {
  if (!CanRoll(side, "GetNewDices")) return std::nullopt;
  // An oversized roll is refused before the reseeding below, so it leaves the seed chain and the
  // current sequence as they were.
  if (nbDices > MAX_DICE) {
    engine::LogWarning("GetNewDices refused: a roll of " + std::to_string(nbDices) + " dice needs more than the " +
                       std::to_string(MAX_DICE) + " faces of one sequence");
    return std::nullopt;
  }
  SetNextRandomSeedValue();
  // A full sequence is drawn whatever nbDices is, leaving faces for GetNextDice. After a roll of
  // 3, 17 faces remain and the next single die is the fourth one drawn.
  GenerateDicesForPlayer(MAX_DICE, side, difficulty);
  std::vector<Dice> faces;
  for (int k = 0; k < nbDices; ++k) {
    // The dereference holds because 20 faces were just queued and nbDices is at most 20.
    Dice face = *TakeNextFace(side);
    ++playerDequeue[side];
    // Only the returned copy is changed; playerDicesSequence keeps the WINNINGEXTRA that was
    // drawn.
    if (noWinningExtra && face == Dice::WINNINGEXTRA) face = Dice::WINNING;
    faces.push_back(face);
  }
  return faces;
}

std::optional<std::vector<Dice>> GameCore::GetNewDicesElement(int nbDices, PlayerType side, bool noWinningExtra,
                                                              AIDifficulty difficulty) {
  auto faces = instance().RollFaces(nbDices, side, noWinningExtra, difficulty);
  if (!faces) return std::nullopt;
  std::string line = "<color=red>List<DiceResult> GetNewDices:" + ToString(side) + ":";
  for (Dice face : *faces) line += " " + ToString(face);
  engine::LogInfo(line + "</color>");
  return faces;
}

std::optional<std::vector<DiceResult>> GameCore::GetNewDices(int nbDices, PlayerType side, bool noWinningExtra,
                                                             AIDifficulty difficulty) {
  auto faces = instance().RollFaces(nbDices, side, noWinningExtra, difficulty);
  if (!faces) return std::nullopt;
  std::vector<DiceResult> roll;
  roll.reserve(faces->size());
  for (size_t k = 0; k < faces->size(); ++k) roll.emplace_back((*faces)[k], static_cast<int>(k));
  return roll;
}

std::optional<Dice> GameCore::GetNextDiceElement(PlayerType side) {
  GameCore& core = instance();
  if (!core.CanRoll(side, "GetNextDice")) return std::nullopt;
  std::optional<Dice> face = core.TakeNextFace(side);
  if (face) ++core.playerDequeue[side];
  return face;
}

std::optional<DiceResult> GameCore::GetNextDice(PlayerType side) {
  GameCore& core = instance();
  if (!core.CanRoll(side, "GetNextDice")) return std::nullopt;
  std::optional<Dice> face = core.TakeNextFace(side);
  if (!face) return std::nullopt;
  // The old count becomes the id, which continues the numbering of GetNewDices: after a roll with
  // ids 0 to 2 the added die gets id 3.
  int c = core.playerDequeue[side]++;
  return DiceResult(*face, c);
}

Dice GameCore::GetNewDice() { return FaceOf(Generator().Range(0, 12), 6); }
// One more losing draw is taken from WINNING: 7, 3 and 2 chances of 12. The threshold 5 below
// gives 5, 5 and 2.
Dice GameCore::GetNewDiceEasy() { return FaceOf(Generator().Range(0, 12), 7); }
Dice GameCore::GetNewDiceHard() { return FaceOf(Generator().Range(0, 12), 5); }
