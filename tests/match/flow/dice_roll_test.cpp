#include <gtest/gtest.h>

#include "framework/core/event_dispatcher.h"
#include "match/flow/player_dices_roll_state.h"
#include "match/model/bonus_controller.h"
#include "match_scene_fixture.h"

namespace {

constexpr Dice P = Dice::WINNING, X = Dice::LOSING, F = Dice::WINNINGEXTRA;

class DiceRollTest : public MatchSceneTest {
 protected:
  // Makes the base seed one whose first roll for the side starts with these faces.
  void SeedFor(const std::vector<Dice>& prefix, PlayerType side = PlayerType::OWNER) {
    for (int seed = 1; seed < 200000; ++seed) {
      GameCore::GameReset();
      core().SetPlayer1Type(PlayerType::OWNER);
      core().SetBaseSeedValue(seed);
      auto faces = GameCore::GetNewDicesElement(static_cast<int>(prefix.size()), side, false, AIDifficulty::medium);
      if (faces && *faces == prefix) {
        GameCore::GameReset();
        core().SetPlayer1Type(PlayerType::OWNER);
        core().SetBaseSeedValue(seed);
        return;
      }
    }
    FAIL() << "no seed found";
  }
  // The faces the side's next drawn dice take (bonus dice, rerolls).
  void NextFaces(PlayerType side, std::deque<Dice> faces) { *core().playerDices[side] = std::move(faces); }

  std::shared_ptr<PlayerDicesRollState> Roll(PlayerType side, int base, int added = 0, int rerolls = 0, int changes = 0,
                                             std::optional<std::vector<Dice>> preset = std::nullopt) {
    auto roll = std::make_shared<PlayerDicesRollState>(side, MakePlayer(1, FigureType::FORWARD, 3, 3, base, 3, 3), base, added,
                                                       rerolls, changes, true, true, preset);
    roll->Start();
    return roll;
  }
  // Seconds from `from` until the predicate holds.
  double TimeUntil(const std::function<bool()>& done, double limit = 20) {
    double start = h->time().realtimeSinceStartup();
    EXPECT_TRUE(RunUntil(done, limit));
    return h->time().realtimeSinceStartup() - start;
  }
  VisualDice* Die(PlayerType side, int id) { return dice->GetVisualDice(side, id); }
};

TEST_F(DiceRollTest, OffersOfXDiceFollowTheAllowances) {
  struct Case {
    const char* name;
    std::vector<Dice> faces;
    int rerolls, changes;
    BonusType bonus;
    bool available;
    int rerollsOffered, changesOffered;
  };
  const Case cases[] = {
      {"three X dice, one reroll: nothing", {X, X, X}, 1, 0, BonusType::none, false, 0, 0},
      {"two X dice, two rerolls: both", {X, X, P}, 2, 0, BonusType::none, true, 2, 0},
      {"one X die, one change: offered", {X, P}, 0, 1, BonusType::none, true, 0, 1},
      {"pair change with one X die: nothing", {X, P}, 0, 1, BonusType::quorvalPair, false, 0, 0},
      {"pair change with two X dice: both", {X, X}, 0, 2, BonusType::quorvalPair, true, 0, 2},
      {"no X die", {P, P}, 2, 2, BonusType::none, false, 0, 0},
  };
  GameConfiguration::fastTestMode(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dice->Clear(PlayerType::OWNER);
    dice->SetInfo(PlayerType::OWNER, nullptr, static_cast<int>(c.faces.size()), 0, c.rerolls, c.changes, true, true);
    BonusController::SetCurrentBonus(PlayerType::OWNER, nullptr, c.bonus, ActionType::shot);
    for (size_t i = 0; i < c.faces.size(); ++i) {
      dice->AppendDice(PlayerType::OWNER, DiceResult(c.faces[i], static_cast<int>(i)), {});
      dice->AppendView(PlayerType::OWNER, static_cast<int>(i), dicesPanel->CreateOwnerDice());
      dice->SetDiceState(PlayerType::OWNER, static_cast<int>(i), DiceState::DONE);
    }
    EXPECT_EQ(dice->IsPlayerAvailableBonus(PlayerType::OWNER), c.available);
    EXPECT_EQ(dice->Side(PlayerType::OWNER).NbXDicesRerollAllowedShow, c.rerollsOffered);
    EXPECT_EQ(dice->Side(PlayerType::OWNER).NbXDicesChangeAllowedShow, c.changesOffered);
  }
}

TEST_F(DiceRollTest, AFirePuckBringsABonusDieAndTheRollEndsAfterTheFades) {
  SeedFor({F, X});
  EventLog<BeginDicesRollEvent> begun;
  EventLog<RollBonusDiceEvent> bonus;
  EventLog<OnDiceRollDoneEvent> shown;
  auto roll = Roll(PlayerType::OWNER, 2);
  NextFaces(PlayerType::OWNER, {P, P});
  EXPECT_EQ(begun.size(), 1u);
  EXPECT_EQ(dicesPanel->ViewCount(PlayerType::OWNER), 2);
  EXPECT_EQ(Die(PlayerType::OWNER, 0)->DiceStatus(), DiceState::CLICKABLE) << "a fire puck is offered from the start";
  ASSERT_TRUE(RunUntil([&] { return roll->isFinished(); }));
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_EQ(bonus.seen[0]->clickedDice.id, 0);
  EXPECT_EQ(bonus.seen[0]->dice.id, 2) << "the bonus die continues the roll's numbering";
  EXPECT_EQ(dice->GetSourcesOfADice(PlayerType::OWNER, 2), std::vector<Source>{Source::FirePucks});
  EXPECT_EQ(dicesPanel->ViewCount(PlayerType::OWNER), 3);
  EXPECT_EQ(roll->nbCurrentShownWinningDices(), 2) << "fire puck and bonus puck";
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(Played("diceThrow5"), 1);
  EXPECT_EQ(Played("diceThrow4"), 1);
}

TEST_F(DiceRollTest, XDicesAreUsedByThemselvesAfterTwoSecondsForTheOwnerAndOneForALocalOpponent) {
  for (PlayerType side : {PlayerType::OWNER, PlayerType::PROXY}) {
    SCOPED_TRACE(ToString(side));
    SeedFor({X}, side);
    EventLog<TryRerollXDiceEvent> tries;
    auto roll = Roll(side, 1, 0, 1, 0);
    NextFaces(side, {P});
    double offered = TimeUntil([&] { return Die(side, 0) && Die(side, 0)->DiceStatus() == DiceState::CLICKABLE; });
    EXPECT_NEAR(offered, 1.05, 0.1) << "offered once its face shows";
    double clicked = TimeUntil([&] { return tries.size() == 1; });
    if (side == PlayerType::OWNER) {
      EXPECT_GT(clicked, 1.0);
      EXPECT_LE(clicked, 2.0);
    } else {
      EXPECT_LE(clicked, 1.0);
    }
    ASSERT_TRUE(RunUntil([&] { return roll->isFinished(); }));
    EXPECT_EQ(Die(side, 0)->DiceStatus(), DiceState::BONUSUSEDONIT);
    EXPECT_EQ(roll->nbCurrentShownWinningDices(), 1);
  }
}

TEST_F(DiceRollTest, AChangeTurnsTheXDieIntoAPuck) {
  SeedFor({X, X, P});
  EventLog<TryChangeXDiceEvent> tries;
  auto roll = Roll(PlayerType::OWNER, 3, 0, 1, 2);
  ASSERT_TRUE(RunUntil([&] { return roll->isFinished(); }));
  EXPECT_EQ(tries.size(), 2u) << "with a change allowance a click asks for a change, never a reroll";
  EXPECT_EQ(roll->nbCurrentShownWinningDices(), 3);
  EXPECT_EQ(dice->Count(PlayerType::OWNER), 3) << "no die drawn";
}

TEST_F(DiceRollTest, ClicksThatBothDevicesWouldRefuseAreRefused) {
  // An online match: the opponent's dice are clicked only by the peer.
  scene->gameType = GameType::ranked;
  SeedFor({X, F, P}, PlayerType::PROXY);
  auto roll = Roll(PlayerType::PROXY, 3, 0, 1, 0);
  NextFaces(PlayerType::PROXY, {X, P, P});
  EventLog<RerollXDiceEvent> rerolled;
  EventLog<RollBonusDiceEvent> bonus;
  auto peer = [](auto event) { MirellFramework::ApplicationController::Events().Publish(event); };
  struct Case {
    const char* name;
    std::function<void()> click;
    size_t rerolls, bonuses;
  };
  const Case cases[] = {
      {"no such die", [&] { peer(std::make_shared<TryRerollXDiceEvent>(PlayerType::PROXY, 9)); }, 0, 0},
      {"a reroll of a puck", [&] { peer(std::make_shared<TryRerollXDiceEvent>(PlayerType::PROXY, 2)); }, 0, 0},
      {"a bonus die for an X die", [&] { peer(std::make_shared<TryRollBonusDiceEvent>(PlayerType::PROXY, 0)); }, 0, 0},
      // The peer's click comes while the die still rolls here: it is taken.
      {"the reroll", [&] { peer(std::make_shared<TryRerollXDiceEvent>(PlayerType::PROXY, 0)); }, 1, 0},
      {"the same die again", [&] { peer(std::make_shared<TryRerollXDiceEvent>(PlayerType::PROXY, 0)); }, 1, 0},
      {"a second reroll past the allowance", [&] { peer(std::make_shared<TryRerollXDiceEvent>(PlayerType::PROXY, 3)); }, 1, 0},
      {"the fire puck", [&] { peer(std::make_shared<TryRollBonusDiceEvent>(PlayerType::PROXY, 1)); }, 1, 1},
      {"the fire puck again", [&] { peer(std::make_shared<TryRollBonusDiceEvent>(PlayerType::PROXY, 1)); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.click();
    EXPECT_EQ(rerolled.size(), c.rerolls);
    EXPECT_EQ(bonus.size(), c.bonuses);
  }
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "refused: no reroll left"));
  EXPECT_EQ(dice->Side(PlayerType::PROXY).NbXDicesRerollAllowedShow, 1) << "the peer's reroll counts as offered here";
  ASSERT_TRUE(RunUntil([&] { return roll->isFinished(); }))
      << "nothing is left to offer here, so the roll ends without waiting for the peer";
  EXPECT_EQ(roll->nbCurrentShownWinningDices(), 3) << "the fire puck, the puck and the bonus puck";
}

TEST_F(DiceRollTest, AChangePastTheAllowanceAndABonusDieWithFirePucksOffAreRefused) {
  scene->gameType = GameType::ranked;
  SeedFor({X, X, F}, PlayerType::PROXY);
  auto roll = std::make_shared<PlayerDicesRollState>(PlayerType::PROXY, MakePlayer(1, FigureType::FORWARD, 3, 3, 3, 3, 3), 3, 0,
                                                     0, 1, true, false, std::nullopt);
  roll->Start();
  EventLog<ChangeXDiceEvent> changed;
  EventLog<RollBonusDiceEvent> bonus;
  auto peer = [](auto event) { MirellFramework::ApplicationController::Events().Publish(event); };
  peer(std::make_shared<TryChangeXDiceEvent>(PlayerType::PROXY, 0));
  EXPECT_EQ(changed.size(), 1u) << "the one change allowed";
  peer(std::make_shared<TryChangeXDiceEvent>(PlayerType::PROXY, 1));
  EXPECT_EQ(changed.size(), 1u);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "refused: no change left"));
  peer(std::make_shared<TryRollBonusDiceEvent>(PlayerType::PROXY, 2));
  EXPECT_EQ(bonus.size(), 0u) << "fire pucks are off in this roll";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "refused: it is no fire puck of this roll"));
}

TEST_F(DiceRollTest, ARollOfNoDiceEndsWithNoWinningDie) {
  auto roll = Roll(PlayerType::OWNER, 0);
  double took = TimeUntil([&] { return roll->isFinished(); });
  EXPECT_NEAR(took, 1.0, 0.1) << "the usual fade and all-done delays";
  EXPECT_EQ(roll->nbCurrentShownWinningDices(), 0);
}

TEST_F(DiceRollTest, APresetRollDrawsNothingAndWritesItsFacesInTheSequence) {
  auto roll = Roll(PlayerType::PROXY, 3, 0, 0, 0, std::vector<Dice>{F, P, X});
  EXPECT_TRUE(roll->isTutorial);
  EXPECT_EQ(dice->Count(PlayerType::PROXY), 3);
  EXPECT_TRUE(dice->IsDiceAsValue(PlayerType::PROXY, -1, F));
  EXPECT_TRUE(dice->IsDiceAsValue(PlayerType::PROXY, -3, X));
  EXPECT_EQ(core().playerDicesSequence[1][2], X);
  EventLog<RollBonusDiceEvent> bonus;
  ASSERT_TRUE(RunUntil([&] { return roll->isFinished(); }));
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_EQ(bonus.seen[0]->dice.id, -2) << "the scripted bonus die";
  EXPECT_EQ(bonus.seen[0]->dice.dice, P);
}

TEST_F(DiceRollTest, DiagnosticTextsReportAndErrorEvents) {
  EXPECT_EQ(dice->PrintDices(), "Onwer:[[noDices]]Proxy:[[noDices]]");
  dice->Clear(PlayerType::OWNER);
  dice->AppendDice(PlayerType::OWNER, DiceResult(X, 0), {});
  dice->SetDiceState(PlayerType::OWNER, 0, DiceState::DONE);
  EXPECT_EQ(dice->PrintDices(PlayerType::OWNER), "OWNER:[[0LOSINGDONE] ]");
  EXPECT_EQ(dice->Side(PlayerType::OWNER).ToJson(),
            R"({"NbXDicesRerollAllowed":0,"NbXDicesChangeAllowed":0,"NbXDicesRerollAllowedUsed":0,"NbXDicesChangeAllowedUsed":0,"NbDicesTobeAdded":0,"NbBaseDices":0,"Dices":{"0":1}})");
  ErrorEvents error(ErrorCodes::TimeOutOnGameState, "stuck");
  dice->Handle(error);
  ASSERT_FALSE(links.events.empty());
  EXPECT_EQ(links.events.back()[0], "DicesControllers_TimeOutOnGameState_Handling");
  EXPECT_EQ(links.events.back()[1], "Code Error: TimeOutOnGameState message:stuck");
}

TEST_F(DiceRollTest, APeersDiceReportRebuildsTheOpponentsDiceAndEndsTheRoll) {
  scene->gameType = GameType::ranked;
  SeedFor({X, X, X}, PlayerType::PROXY);
  auto roll = Roll(PlayerType::PROXY, 3);
  dice->ErrorsDices(PlayerType::PROXY, R"({"NbBaseDices":4,"Dices":{"0":0,"1":0,"2":3,"3":0}})");
  EXPECT_TRUE(roll->isFinished());
  EXPECT_EQ(dice->Count(PlayerType::PROXY), 4);
  EXPECT_EQ(dice->GetSourcesOfADice(PlayerType::PROXY, 3), std::vector<Source>{Source::Fixes});
  EXPECT_EQ(roll->nbCurrentShownWinningDices(), 4);
  dice->ErrorsDices(PlayerType::PROXY, "nonsense");
  EXPECT_EQ(dice->Count(PlayerType::PROXY), 4);
}

}  // namespace
