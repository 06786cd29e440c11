// The seeded dice: golden faces of a fixed seed, the seed chain, the per-side sequences and the
// refused requests.

#include <gtest/gtest.h>

#include "match/model/game_core.h"
#include "support.h"

namespace {

using engine::LogLevel;
constexpr Dice L = Dice::LOSING, W = Dice::WINNING, X = Dice::WINNINGEXTRA;
constexpr PlayerType OWNER = PlayerType::OWNER, PROXY = PlayerType::PROXY;
constexpr AIDifficulty kMedium = AIDifficulty::medium;

// A refused roll and a roll of no dice both come out as an empty list, so tests that must tell
// them apart check the optional itself.
std::vector<Dice> Faces(const std::optional<std::vector<DiceResult>>& roll) {
  std::vector<Dice> out;
  if (roll)
    for (const DiceResult& d : *roll) out.push_back(d.dice);
  return out;
}

class DiceTest : public MatchTest {
 protected:
  GameCore& core() { return GameCore::instance(); }
  // The faces of a fixed script of rolls: OWNER 3 (no fire pucks), 2 more for OWNER, PROXY 4,
  // OWNER 0, PROXY 2 and 1 more; with `between` run before every roll.
  std::vector<std::vector<Dice>> Script(const std::function<void()>& between = [] {}) {
    std::vector<std::vector<Dice>> out;
    between();
    out.push_back(Faces(GameCore::GetNewDices(3, OWNER, true, kMedium)));
    // The elements of a braced list are evaluated from left to right, so GetNextDice takes the
    // fourth face of the sequence and GetNextDiceElement the fifth.
    out.push_back({GameCore::GetNextDice(OWNER)->dice, *GameCore::GetNextDiceElement(OWNER)});
    between();
    out.push_back(Faces(GameCore::GetNewDices(4, PROXY, false, AIDifficulty::easy)));
    between();
    out.push_back(Faces(GameCore::GetNewDices(0, OWNER, false, AIDifficulty::hard)));
    between();
    out.push_back(*GameCore::GetNewDicesElement(2, PROXY, false, kMedium));
    out.push_back({GameCore::GetNextDice(PROXY)->dice});
    return out;
  }
};

// The values were worked out apart from this code, from the generator's published algorithm.
TEST_F(DiceTest, TheFacesOfAFixedSeedArePinned) {
  core().SetBaseSeedValue(20260101);
  EXPECT_EQ(Script(), (std::vector<std::vector<Dice>>{
                          {W, L, L},
                          {L, L},
                          {L, W, L, L},
                          {},
                          {L, W},
                          {W},
                      }));
  // Full sequences of the next rolls, and the chained seed.
  ASSERT_TRUE(GameCore::GetNewDices(20, OWNER, false, kMedium));
  EXPECT_EQ(std::vector<Dice>(core().playerDicesSequence[0].begin(), core().playerDicesSequence[0].end()),
            (std::vector<Dice>{L, X, L, L, W, L, L, X, L, X, X, L, W, W, W, L, W, L, L, W}));
  // The script makes four rolls, the one of no dice included, and the roll of 20 is the fifth, so
  // this is the seed after five steps of the chain.
  EXPECT_EQ(core().nextRandomSeedValue(), 1863814962);
}

TEST_F(DiceTest, TheSeedChainDependsOnTheBaseSeedAndTheNumberOfRollsOnly) {
  core().SetBaseSeedValue(777);
  const auto reference = Script();
  const int seedAfter = core().nextRandomSeedValue();

  // setUp prepares a reset game and between runs before each roll of the script. With same set,
  // both the faces and the final seed must equal the reference; otherwise both must differ.
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> between;
    bool same;
  };
  const Case cases[] = {
      {"another model, same seed", [] { GameCore::instance().SetBaseSeedValue(777); }, [] {}, true},
      {"other draws between rolls",
       [] { GameCore::instance().SetBaseSeedValue(777); },
       [] {
         // These draws use the device's own generator, which must stay separate from the one
         // behind the dice.
         for (int i = 0; i < 5; ++i) engine::Device::Current().random().Range(0, 1000);
       },
       true},
      {"a second base seed changes nothing",
       [] {
         // The first base seed stays in force, so the later 778 has no effect until the game is
         // reset.
         GameCore::instance().SetBaseSeedValue(777);
         GameCore::instance().SetBaseSeedValue(778);
       },
       [] {}, true},
      {"another seed", [] { GameCore::instance().SetBaseSeedValue(778); }, [] {}, false},
      {"a roll of no dice before the script shifts it",
       [] {
         // Even a roll of no dice moves the seed chain one step, so each roll of the script then
         // starts from a later seed.
         GameCore::instance().SetBaseSeedValue(777);
         GameCore::GetNewDices(0, PROXY, false, kMedium);
       },
       [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore::GameReset();
    c.setUp();
    EXPECT_EQ(Script(c.between) == reference, c.same);
    EXPECT_EQ(core().nextRandomSeedValue() == seedAfter, c.same);
  }
}

TEST_F(DiceTest, AFixedSeedOfTheConfigurationReplacesTheMatchSeed) {
  GameConfiguration::seedNumber(777);
  GameConfiguration::manualSeedNumber(true);
  // The 5 is ignored while the manual seed is on, and the configured 777 is neither replaced nor
  // changed by it.
  core().SetBaseSeedValue(5);
  const auto fixed = Script();
  EXPECT_EQ(GameConfiguration::seedNumber(), 777);

  GameConfiguration::manualSeedNumber(false);
  GameCore::GameReset();
  // With the manual seed off, the match's own 777 has to give the same faces as the configured 777
  // did.
  core().SetBaseSeedValue(777);
  EXPECT_EQ(Script(), fixed);
  GameCore::GameReset();
  core().SetBaseSeedValue(31);
  EXPECT_EQ(GameConfiguration::seedNumber(), 31) << "the configuration shows the match's seed";
}

TEST_F(DiceTest, EachSideHasItsOwnSequence) {
  // A seed whose first roll draws a fire puck among its three base dice.
  std::optional<std::vector<DiceResult>> owner;
  // Seeds are tried until one of the first three faces is a fire puck; without one, the
  // replacement checked below would never be exercised.
  for (int seed = 1;; ++seed) {
    GameCore::GameReset();
    core().SetBaseSeedValue(seed);
    owner = GameCore::GetNewDices(3, OWNER, true, kMedium);
    const auto& s = core().playerDicesSequence[0];
    if (s[0] == X || s[1] == X || s[2] == X) break;
  }
  ASSERT_TRUE(owner);
  // This is a copy and not a reference, so that it can show later whether the other side's roll
  // changed the sequence.
  const auto ownerSequence = core().playerDicesSequence[0];
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ((*owner)[k].id, k);
    // The stored sequence keeps the fire puck; only the returned die is lowered to a plain winning
    // face.
    EXPECT_EQ((*owner)[k].dice, ownerSequence[k] == X ? W : ownerSequence[k]) << "no fire puck with noWinningExtra";
  }
  const std::deque<Dice> ownerLeft = *core().playerDices[0];

  // A roll of the other side leaves this side's faces and count alone.
  ASSERT_TRUE(GameCore::GetNewDices(5, PROXY, false, kMedium));
  EXPECT_EQ(core().playerDicesSequence[0], ownerSequence);
  EXPECT_EQ(*core().playerDices[0], ownerLeft);
  EXPECT_EQ(core().playerDequeue[0], 3);

  // Further dice follow the sequence, fire pucks included, with the next ids.
  EXPECT_NE(std::find(ownerSequence.begin() + 3, ownerSequence.end(), X), ownerSequence.end());
  // The three base dice had the ids 0 to 2, so the further ones run from 3 to 19 and use up the 20
  // faces.
  for (int k = 3; k < 20; ++k) {
    auto d = GameCore::GetNextDice(OWNER);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, k);
    EXPECT_EQ(d->dice, ownerSequence[static_cast<size_t>(k)]);
  }
  EXPECT_EQ(core().playerDequeue[0], 20);

  // A 21st face from one sequence is refused, for each way of taking one.
  h.capture().Clear();
  EXPECT_FALSE(GameCore::GetNextDice(OWNER));
  EXPECT_FALSE(GameCore::GetNextDiceElement(OWNER));
  EXPECT_EQ(core().playerDequeue[0], 20);
  // Both refused calls log a warning, and the count of faces taken stays at 20.
  EXPECT_EQ(h.capture().Count(LogLevel::Warning, "No die for OWNER"), 2);
  const int seed = core().nextRandomSeedValue();
  // The size is refused before the seed chain moves; otherwise a refused request on one device
  // would shift all its later rolls.
  EXPECT_FALSE(GameCore::GetNewDices(21, PROXY, false, kMedium));
  EXPECT_EQ(core().nextRandomSeedValue(), seed) << "a refused roll draws nothing";

  // A new roll of the side discards what was left of its sequence.
  ASSERT_TRUE(GameCore::GetNewDices(2, OWNER, false, kMedium));
  // The new sequence has 20 faces and the roll took 2 of them, which leaves 18.
  EXPECT_EQ(core().playerDices[0]->size(), 18u);
}

TEST_F(DiceTest, RollsNeedTheBaseSeedAndASide) {
  h.capture().Clear();
  EXPECT_FALSE(GameCore::GetNewDices(3, OWNER, false, kMedium));
  EXPECT_FALSE(GameCore::GetNextDice(PROXY));
  EXPECT_EQ(h.capture().Count(LogLevel::Warning, "the base seed of the match is not set"), 2);
  core().SetBaseSeedValue(1);
  // The base seed is set by now, so the refusal can only come from the side.
  EXPECT_FALSE(GameCore::GetNewDicesElement(1, PlayerType::NONE, false, kMedium));
  EXPECT_TRUE(h.capture().Contains(LogLevel::Warning, "not NONE"));
}

TEST_F(DiceTest, TheLogLinesOfARoll) {
  core().SetBaseSeedValue(20260101);
  // Cleared after the base seed is set, so the exact counts below cover the lines of this one
  // roll.
  h.capture().Clear();
  GameCore::GetNewDicesElement(2, PROXY, false, kMedium);
  auto errors = h.capture().Entries(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "SetNextRandomSeedValue " + std::to_string(core().nextRandomSeedValue()));
  auto info = h.capture().Entries(LogLevel::Info);
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[0].message, "<color=red>GenerateDicesForPlayer:PROXY</color>");
  // Only the beginning of the line is compared, since the faces that follow depend on the seed.
  EXPECT_EQ(info[1].message.rfind("<color=red>List<DiceResult> GetNewDices:PROXY: ", 0), 0u) << info[1].message;
  EXPECT_EQ(DiceData(Dice::WINNINGEXTRA, BoardPosition::PROXY_GOAL, 12.5f).ToString(),
            "{\"BoardPosition\":PROXY_GOAL, \"TimeLeft\":\"12.5\", \"Dice\":\"WINNINGEXTRA\"}");
}

}  // namespace
