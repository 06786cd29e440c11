/*
 * Plays dice rolls of a match on a virtual clock and checks which dice are offered, who clicks
 * them and when, which clicks and peer reports are refused, and how a stuck roll is ended. Some
 * tests put dice straight into the dice component; the others fix the base faces with SeedFor,
 * start a roll state through Roll and then fix the later draws with NextFaces. Time is then
 * advanced or Try events are published, and the outcome is read from event logs, die states, view
 * counts and captured warnings. The game core, scene and dice component are shared by the cases of
 * a test, so loops reset what they use.
 */
#include <gtest/gtest.h>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "match/flow/player_dices_roll_state.h"
#include "match/model/bonus_controller.h"
#include "match/scene/dice_component.h"
#include "match_scene_fixture.h"

namespace {

// F is both a winner and a request for one more die: a roll of F and X whose bonus die is P counts
// 2 winning dice. X is the face that rerolls and changes apply to.
constexpr Dice P = Dice::WINNING, X = Dice::LOSING, F = Dice::WINNINGEXTRA;

class DiceRollTest : public MatchSceneTest {
 protected:
  // Makes the base seed one whose first roll for the side starts with these faces.
  void SeedFor(const std::vector<Dice>& prefix, PlayerType side = PlayerType::OWNER) {
    // Searches by trial: each seed gets a freshly reset core, draws as many faces as the prefix
    // has and is kept only on an exact match. Long prefixes match fewer seeds, so the search gets
    // longer with each added face.
    for (int seed = 1; seed < 200000; ++seed) {
      GameCore::GameReset();
      core().SetPlayer1Type(PlayerType::OWNER);
      core().SetBaseSeedValue(seed);
      auto faces = GameCore::GetNewDicesElement(static_cast<int>(prefix.size()), side, false, AIDifficulty::medium);
      if (faces && *faces == prefix) {
        // The trial draw has used up the first faces, so the core is reset and given the same seed
        // again; otherwise the roll under test would start after the prefix.
        GameCore::GameReset();
        core().SetPlayer1Type(PlayerType::OWNER);
        core().SetBaseSeedValue(seed);
        return;
      }
    }
    // This leaves only the helper: the calling test goes on, with whatever faces the last seed
    // tried gives.
    FAIL() << "no seed found";
  }
  // The faces the side's next drawn dice take (bonus dice, rerolls).
  void NextFaces(PlayerType side, std::deque<Dice> faces) { *core().playerDices[side] = std::move(faces); }

  // Builds and starts a roll in which both trailing flags are on, the second being the one that
  // allows fire pucks. The base count goes to the player's figures as well as to the roll. The
  // base dice are drawn by the time it returns, so NextFaces is called after it and affects only
  // later draws.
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
    // A timeout is recorded without ending the test, and the elapsed time is still returned, so
    // the caller's own range check runs too.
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
  // An allowance is offered only if it covers the X dice: one reroll for three X dice offers none,
  // not one. The pair bonus asks for two X dice, so {X, P} with one change gives nothing while {X,
  // X} with two changes gives both.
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
    // Drops the dice of the case before, so that the ids start again at 0.
    dice->Clear(PlayerType::OWNER);
    dice->SetInfo(PlayerType::OWNER, nullptr, static_cast<int>(c.faces.size()), 0, c.rerolls, c.changes, true, true);
    BonusController::SetCurrentBonus(PlayerType::OWNER, nullptr, c.bonus, ActionType::shot);
    for (size_t i = 0; i < c.faces.size(); ++i) {
      dice->AppendDice(PlayerType::OWNER, DiceResult(c.faces[i], static_cast<int>(i)), {});
      dice->AppendView(PlayerType::OWNER, static_cast<int>(i), dicesPanel->CreateOwnerDice());
      // No roll state runs here to bring a die to the end of its throw, so DONE is set by hand; an
      // X die is offered once its face has shown.
      dice->SetDiceState(PlayerType::OWNER, static_cast<int>(i), DiceState::DONE);
    }
    // This call makes the offers as well as answering, so the two counters mean something only
    // after it.
    EXPECT_EQ(dice->IsPlayerAvailableBonus(PlayerType::OWNER), c.available);
    EXPECT_EQ(dice->Side(PlayerType::OWNER).NbXDicesRerollAllowedShow, c.rerollsOffered);
    EXPECT_EQ(dice->Side(PlayerType::OWNER).NbXDicesChangeAllowedShow, c.changesOffered);
  }
}

// Allowances of both kinds, and the pair bonus when rerolls cover the X dice; each die is offered
// once even though every offer re-evaluates the side inside the walk, as the roll state does.
TEST_F(DiceRollTest, OffersWithBothAllowancesAndTheirNestedReEvaluation) {
  struct Case {
    const char* name;
    std::vector<Dice> faces;
    int rerolls, changes;
    BonusType bonus;
    bool available;
    int rerollsOffered, changesOffered;
  };
  // The allowances are not added together: one reroll and one change do not cover two X dice.
  // Where rerolls cover every X die they are preferred, as with {X, P} and one of each, which
  // offers the reroll and leaves the change at 0.
  const Case cases[] = {
      // The change offered to the first die re-evaluates the side: the second die alone is then
      // covered by the reroll, and the outer walk finds it offered already.
      {"two X dice, one reroll and two changes: a change, and a reroll inside it", {X, X, P}, 1, 2, BonusType::none, true,
       1, 1},
      {"three X dice, three rerolls and a change: rerolls for all", {X, X, X}, 3, 1, BonusType::none, true, 3, 0},
      {"two X dice, one reroll and one change: nothing", {X, X}, 1, 1, BonusType::none, false, 0, 0},
      {"one X die, a reroll and a change: the reroll", {X, P}, 1, 1, BonusType::none, true, 1, 0},
      {"the pair bonus after a reroll of the only X die: offered, yet no bonus said", {X, P}, 1, 1,
       BonusType::quorvalPair, false, 1, 0},
      {"two X dice, two rerolls", {X, X}, 2, 0, BonusType::none, true, 2, 0},
      {"two X dice, two changes with the pair bonus", {X, X}, 0, 2, BonusType::quorvalPair, true, 0, 2},
  };
  GameConfiguration::fastTestMode(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dice->Clear(PlayerType::OWNER);
    dice->SetInfo(PlayerType::OWNER, nullptr, static_cast<int>(c.faces.size()), 0, c.rerolls, c.changes, true, true);
    BonusController::SetCurrentBonus(PlayerType::OWNER, nullptr, c.bonus, ActionType::shot);
    // Unlike the test above, no views are appended by hand: the event published next makes the
    // panel create them, so the dice have to be there before it.
    for (size_t i = 0; i < c.faces.size(); ++i) dice->AppendDice(PlayerType::OWNER, DiceResult(c.faces[i], static_cast<int>(i)), {});
    // The panel shows the roll; every face is shown.
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<BeginDicesRollEvent>(PlayerType::OWNER));
    for (size_t i = 0; i < c.faces.size(); ++i) dice->SetDiceState(PlayerType::OWNER, static_cast<int>(i), DiceState::DONE);
    // Each offered die is shown again at once and reports its face: evaluated again meanwhile.
    int nested = 0;
    dice->AttachToRollDone(PlayerType::OWNER, {this, 1, [&](VisualDices& side, const DiceEventData& data) {
                                                 // The report that the whole side is done belongs to
                                                 // no single die and would spoil the count of one
                                                 // report for each offered die.
                                                 if (data.ALLDone) return;
                                                 ++nested;
                                                 side.IsPlayerAvailableBonus();
                                               }});
    EXPECT_EQ(dice->IsPlayerAvailableBonus(PlayerType::OWNER), c.available);
    // The callback refers to this iteration's local count, so it is detached, with the same owner
    // and key it was attached with, before that variable goes out of scope.
    dice->DetachToRollDone(PlayerType::OWNER, this, 1);
    EXPECT_EQ(dice->Side(PlayerType::OWNER).NbXDicesRerollAllowedShow, c.rerollsOffered);
    EXPECT_EQ(dice->Side(PlayerType::OWNER).NbXDicesChangeAllowedShow, c.changesOffered);
    // The counters tell how many offers were made, the states how many dice hold one. If the outer
    // walk offered again a die already taken by the nested call, the counters would add up to 3
    // for the two X dice of the first case.
    int clickable = 0;
    for (size_t i = 0; i < c.faces.size(); ++i)
      clickable += Die(PlayerType::OWNER, static_cast<int>(i))->DiceStatus() == DiceState::CLICKABLE;
    EXPECT_EQ(clickable, c.rerollsOffered + c.changesOffered) << "every offered die once";
    EXPECT_EQ(nested, clickable) << "one report of each offered die";
  }
}

// The dice of a roll come from a sequence of 20: at 20 held a click still asks for its die, and
// then no die of the roll can be clicked any more.
TEST_F(DiceRollTest, TwentyDiceHeldEndTheClicks) {
  for (int held : {19, 20}) {
    SCOPED_TRACE(held);
    dice->Clear(PlayerType::OWNER);
    dice->SetInfo(PlayerType::OWNER, nullptr, held, 0, 0, 0, true, true);
    // Dice 0, 5, 10 and 15 are clickable fire pucks with 19 held as well as with 20. Die 0 is the
    // one clicked, and die 5 shows what the click does to those left.
    for (int i = 0; i < held; ++i) {
      dice->AppendDice(PlayerType::OWNER, DiceResult(i % 5 == 0 ? F : P, i), {});
      dice->AppendView(PlayerType::OWNER, i, dicesPanel->CreateOwnerDice());
      dice->SetDiceState(PlayerType::OWNER, i, i % 5 == 0 ? DiceState::CLICKABLE : DiceState::DONE);
    }
    EventLog<TryRollBonusDiceEvent> tries;
    dice->HandleClickedDice(PlayerType::OWNER, 0);
    ASSERT_EQ(tries.size(), 1u);
    EXPECT_EQ(tries.seen[0]->index, 0);
    // At 19 there is room for one more die, so the clicked puck turns BUSY and the others stay
    // open. At 20 the sequence is full, and both end as DONE so that the side does not wait for
    // clicks that could bring nothing.
    EXPECT_EQ(Die(PlayerType::OWNER, 0)->DiceStatus(), held == 20 ? DiceState::DONE : DiceState::BUSY);
    EXPECT_EQ(Die(PlayerType::OWNER, 5)->DiceStatus(), held == 20 ? DiceState::DONE : DiceState::CLICKABLE);
    EXPECT_EQ(Die(PlayerType::OWNER, 5)->Clickable(), held != 20);
  }
}

// One repeating tick serves both sides; the opponent's clickable dice are counted down on this
// device only when its side is played here (training, or once the opponent has left).
TEST_F(DiceRollTest, OneTickForBothSidesAndTheOpponentsOnlyWhenItIsPlayedHere) {
  struct Case {
    const char* name;
    GameType type;
    bool opponentLeft;
    bool proxyTicks;
  };
  const Case cases[] = {
      {"training", GameType::training, false, true},
      {"ranked", GameType::ranked, false, false},
      {"friendly", GameType::friendly, false, false},
      {"ranked after the opponent left", GameType::ranked, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->gameType = c.type;
    scene->opponentLeft = c.opponentLeft;
    // Each side's set-up starts its updates.
    for (PlayerType side : {PlayerType::OWNER, PlayerType::PROXY}) {
      dice->Clear(side);
      dice->SetInfo(side, nullptr, 1, 0, 0, 0, true, true);
      dice->AppendDice(side, DiceResult(F, 0), {});
      dice->AppendView(side, 0, side == PlayerType::OWNER ? dicesPanel->CreateOwnerDice() : dicesPanel->CreateProxyDice());
      dice->SetDiceState(side, 0, DiceState::CLICKABLE);
      // Set well above the five ticks of this test, so the countdown can be read at each step
      // without running out and clicking the die.
      Die(side, 0)->diceResult.autoRerollTime = 10;
    }
    // Ticks at 0, 1, 2 and 3 s.
    h.Advance(3.5);
    // Four ticks take 10 down to 6. A separate repeating call for each side, each serving both,
    // would make it eight steps and leave 2.
    EXPECT_EQ(Die(PlayerType::OWNER, 0)->diceResult.autoRerollTime, 6) << "one tick a second, not one per side";
    EXPECT_EQ(Die(PlayerType::PROXY, 0)->diceResult.autoRerollTime, c.proxyTicks ? 6 : 10);
    dice->Clear(PlayerType::OWNER);
    EXPECT_TRUE(dice->IsInvoking("UpdateDices")) << "the other side's updates go on";
    // The clock goes from 3.5 s to 4.5 s and passes one tick, at 4 s, which takes the opponent's 6
    // to 5. Clearing one side must leave the shared tick running; it stops when the second side is
    // cleared too.
    h.Advance(1);
    EXPECT_EQ(Die(PlayerType::PROXY, 0)->diceResult.autoRerollTime, c.proxyTicks ? 5 : 10);
    dice->Clear(PlayerType::PROXY);
    EXPECT_FALSE(dice->IsInvoking("UpdateDices"));
  }
}

// A fire puck is clicked by itself on the second tick for OWNER and on the first for an
// opponent played here; a die of the side still rolling holds the countdown.
TEST_F(DiceRollTest, AFirePuckIsClickedOnItsTickUnlessADieStillRolls) {
  GameConfiguration::fastTestMode(true);
  struct Case {
    const char* name;
    PlayerType side;
    bool rolling;
    bool clickedAfterFirstTick, clickedAfterSecondTick;
  };
  const Case cases[] = {
      {"OWNER", PlayerType::OWNER, false, false, true},
      {"a local opponent", PlayerType::PROXY, false, true, true},
      {"OWNER with a die still rolling", PlayerType::OWNER, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides are cleared because the cases switch sides and one tick serves both: a fire puck
    // left from an earlier case could be clicked as well and add to this case's count.
    dice->Clear(PlayerType::OWNER);
    dice->Clear(PlayerType::PROXY);
    EventLog<TryRollBonusDiceEvent> tries;
    dice->SetInfo(c.side, nullptr, 2, 0, 0, 0, true, true);
    dice->AppendDice(c.side, DiceResult(F, 0), {});
    dice->AppendDice(c.side, DiceResult(P, 1), {});
    // The panel shows both dice; the fire puck is offered as it is bound, the other die is done
    // once its face shows, as the roll state records it (or still rolls).
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<BeginDicesRollEvent>(c.side));
    ASSERT_EQ(Die(c.side, 0)->DiceStatus(), DiceState::CLICKABLE);
    if (!c.rolling) dice->SetDiceState(c.side, 1, DiceState::DONE);
    // The tick at 0 s falls in this half second and the one at 1 s in the second that follows, so
    // the two checks stand just after the first and the second tick. The opponent's count stays at
    // 1 after the second: a clicked puck is not clicked again.
    h.Advance(0.5);
    EXPECT_EQ(tries.size(), c.clickedAfterFirstTick ? 1u : 0u);
    h.Advance(1);
    EXPECT_EQ(tries.size(), c.clickedAfterSecondTick ? 1u : 0u);
  }
}

TEST_F(DiceRollTest, AFirePuckBringsABonusDieAndTheRollEndsAfterTheFades) {
  SeedFor({F, X});
  EventLog<BeginDicesRollEvent> begun;
  EventLog<RollBonusDiceEvent> bonus;
  EventLog<OnDiceRollDoneEvent> shown;
  auto roll = Roll(PlayerType::OWNER, 2);
  // The bonus die takes the first P; the second is a spare, since only one bonus die is expected.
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
  // The roll has no reroll or change, so the X die stays as it fell and adds nothing: F and the
  // bonus P make 2.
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
    // The face shows at about 1.05 s, just after a tick, so the next two ticks come roughly 0.95 s
    // and 1.95 s later. The opponent's die is used on the first of them and OWNER's on the second,
    // hence the ranges up to 1 s and from 1 s to 2 s.
    if (side == PlayerType::OWNER) {
      EXPECT_GT(clicked, 1.0);
      EXPECT_LE(clicked, 2.0);
    } else {
      EXPECT_LE(clicked, 1.0);
    }
    ASSERT_TRUE(RunUntil([&] { return roll->isFinished(); }));
    // A rerolled die stays in the side, marked as used; the one winner counted is the P drawn in
    // its place.
    EXPECT_EQ(Die(side, 0)->DiceStatus(), DiceState::BONUSUSEDONIT);
    EXPECT_EQ(roll->nbCurrentShownWinningDices(), 1);
  }
}

TEST_F(DiceRollTest, AChangeTurnsTheXDieIntoAPuck) {
  SeedFor({X, X, P});
  EventLog<TryChangeXDiceEvent> tries;
  // Two X dice with one reroll and two changes is the mixed case tested above, where one offer of
  // each kind comes out. The kind of click does not follow the kind of offer: both dice are
  // changed, which with the P already there gives 3 winners.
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
  // The faces are used in the order of the accepted clicks. The reroll of die 0 draws X as die 3,
  // which gives the later case a real X die to try past the allowance; the fire puck then draws P.
  NextFaces(PlayerType::PROXY, {X, P, P});
  EventLog<RerollXDiceEvent> rerolled;
  EventLog<RollBonusDiceEvent> bonus;
  // Publishes the Try event directly, as a click arriving from the other device would, without
  // going through the local click handling and its check of what is clickable.
  auto peer = [](auto event) { MirellFramework::ApplicationController::Events().Publish(event); };
  struct Case {
    const char* name;
    std::function<void()> click;
    size_t rerolls, bonuses;
  };
  // All cases act on the same roll, in this order, and the numbers are running totals: a refused
  // click shows as an unchanged total. Moving a case changes what the later ones find.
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
  // Built by hand because Roll turns both flags on, and here the last one, which allows fire
  // pucks, must be off. The allowance is one change for two X dice, so the second change has a
  // valid die and fails on the count alone.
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
  // No seed is fixed, as a roll of zero dice draws nothing. With no die to report its face, the
  // roll must still reach its end by itself and not wait for a report.
  auto roll = Roll(PlayerType::OWNER, 0);
  double took = TimeUntil([&] { return roll->isFinished(); });
  EXPECT_NEAR(took, 1.0, 0.1) << "the usual fade and all-done delays";
  EXPECT_EQ(roll->nbCurrentShownWinningDices(), 0);
}

TEST_F(DiceRollTest, APresetRollDrawsNothingAndWritesItsFacesInTheSequence) {
  auto roll = Roll(PlayerType::PROXY, 3, 0, 0, 0, std::vector<Dice>{F, P, X});
  // Roll passes no tutorial setting: the preset alone makes the roll a tutorial one.
  EXPECT_TRUE(roll->isTutorial);
  EXPECT_EQ(dice->Count(PlayerType::PROXY), 3);
  // Preset dice are numbered down from -1, so F is -1, P is -2 and X is -3, apart from drawn dice,
  // which count up from 0. The sequence keeps the plain order, with X as its third face at index
  // 2.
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
  // Whole texts are compared here and below, so any change of spelling, spacing or field order in
  // the output fails the test.
  EXPECT_EQ(dice->PrintDices(), "Onwer:[[noDices]]Proxy:[[noDices]]");
  dice->Clear(PlayerType::OWNER);
  EXPECT_NE(dice->Side(PlayerType::OWNER).ToJson().find(R"("Dices":{})"), std::string::npos);
  dice->AppendDice(PlayerType::OWNER, DiceResult(X, 0), {});
  dice->SetDiceState(PlayerType::OWNER, 0, DiceState::DONE);
  EXPECT_EQ(dice->PrintDices(PlayerType::OWNER), "OWNER:[[0LOSINGDONE] ]");
  // The JSON holds an id and a face number for each die, here die 0 with 1 for X. The state, which
  // the printed text shows as DONE, is not part of it, so a peer cannot learn it from this report.
  EXPECT_EQ(dice->Side(PlayerType::OWNER).ToJson(),
            R"({"NbXDicesRerollAllowed":0,"NbXDicesChangeAllowed":0,"NbXDicesRerollAllowedUsed":0,"NbXDicesChangeAllowedUsed":0,"NbDicesTobeAdded":0,"NbBaseDices":0,"Dices":{"0":1}})");
  ErrorEvents error(ErrorCodes::TimeOutOnGameState, "stuck");
  dice->Handle(error);
  ASSERT_FALSE(links.events.empty());
  EXPECT_EQ(links.events.back()[0], "DicesControllers_TimeOutOnGameState_Handling");
  EXPECT_EQ(links.events.back()[1], "Code Error: TimeOutOnGameState message:stuck");
}

TEST_F(DiceRollTest, APeersDiceReportRebuildsTheOpponentsDiceWithTheFacesDrawnHere) {
  scene->gameType = GameType::ranked;
  // Four faces are fixed although the roll has three base dice: the fourth is what the extra die
  // of the report must turn out to be here.
  SeedFor({X, X, X, P}, PlayerType::PROXY);
  auto roll = Roll(PlayerType::PROXY, 3, 0, 0, 1);
  int views = dicesPanel->ViewCount(PlayerType::PROXY);
  // Four dice for the three held: one changed, one claimed as a fire puck, one rerolled in.
  dice->ErrorsDices(PlayerType::PROXY, R"({"NbXDicesChangeAllowed":1,"NbBaseDices":3,"Dices":{"0":0,"1":1,"2":3,"3":0}})");
  // No time is advanced after the report, so the report itself has to end the roll.
  EXPECT_TRUE(roll->isFinished());
  ASSERT_EQ(dice->Count(PlayerType::PROXY), 4);
  EXPECT_EQ(dicesPanel->ViewCount(PlayerType::PROXY), views + 4) << "the old views stay, each rebuilt die gets one";
  EXPECT_EQ(dice->GetSourcesOfADice(PlayerType::PROXY, 3), std::vector<Source>{Source::Fixes});
  // The report may choose which X die was changed, but not the faces. Die 0 becomes a puck through
  // the one change allowed, die 2 is claimed as a fire puck yet stays the X drawn here, and die 3
  // gets the fourth face of the seed, P.
  const Dice expected[] = {P, X, X, P};
  for (int id = 0; id < 4; ++id) {
    EXPECT_TRUE(dice->IsDiceAsValue(PlayerType::PROXY, id, expected[id])) << id;
    EXPECT_EQ(Die(PlayerType::PROXY, id)->DiceStatus(), DiceState::DONE) << id;
  }
  EXPECT_EQ(roll->nbCurrentShownWinningDices(), 2);
}

TEST_F(DiceRollTest, APeersDiceReportWithinTheRollSettlesItAndAnyOtherIsRefused) {
  scene->gameType = GameType::ranked;
  SeedFor({X, P, X}, PlayerType::PROXY);
  auto report = [&](const std::string& dices, const std::string& counts = R"("NbBaseDices":3,"NbXDicesChangeAllowed":1)") {
    dice->ErrorsDices(PlayerType::PROXY, "{" + counts + R"(,"Dices":{)" + dices + "}}");
  };
  // Sent before a roll exists: even a report with fitting numbers is refused when there is nothing
  // running to settle.
  report(R"("0":0,"1":0,"2":1)");
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "ErrorsDices PROXY refused: no roll of PROXY is running"));
  auto roll = Roll(PlayerType::PROXY, 3, 0, 0, 1);
  std::string twentyOne;
  for (int id = 0; id <= 20; ++id) twentyOne += (id ? "," : "") + ("\"" + std::to_string(id) + "\":1");
  struct Case {
    const char* name;
    std::string dices, counts, why;
  };
  const std::string counts = R"("NbBaseDices":3,"NbXDicesChangeAllowed":1)";
  // Drawn here are X, P, X. Showing all three as pucks therefore needs two changes, as die 1 is a
  // puck anyway, and one is allowed. Ids run from 0 to 19, which makes 20 the first one out of
  // range.
  const Case cases[] = {
      {"21 dice", twentyOne, counts, "21 dice, more than 20"},
      {"an id past the sequence", R"("0":1,"1":0,"20":1)", counts, "unknown die id 20"},
      {"a negative id", R"("-1":1,"1":0,"2":1)", counts, "unknown die id -1"},
      {"two X dice shown as pucks with one change", R"("0":0,"1":0,"2":0)", counts, "more changed dice than the 1 allowed"},
      {"more base dice", R"("0":1,"1":0,"2":1)", R"("NbBaseDices":4,"NbXDicesChangeAllowed":1)", "counts beyond the roll's set-up"},
      {"more changes", R"("0":1,"1":0,"2":1)", R"("NbBaseDices":3,"NbXDicesChangeAllowed":2)", "counts beyond the roll's set-up"},
      {"changes used past the allowance", R"("0":1,"1":0,"2":1)", counts + R"(,"NbXDicesChangeAllowedUsed":2)",
       "counts beyond the roll's set-up"},
      {"a reroll the roll never had", R"("0":1,"1":0,"2":1)", counts + R"(,"NbXDicesRerollAllowed":1)",
       "counts beyond the roll's set-up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases expect the same warning text, so the capture is emptied each time; otherwise
    // the warning of an earlier case would satisfy this one.
    h.capture().Clear();
    report(c.dices, c.counts);
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "ErrorsDices PROXY refused: " + c.why));
    // A refusal must leave no trace: the roll goes on, and the dice, the base count and the face
    // of die 0 are as before. The next case and the accepted report below rely on that same roll.
    EXPECT_FALSE(roll->isFinished());
    EXPECT_EQ(dice->Count(PlayerType::PROXY), 3);
    EXPECT_EQ(dice->Side(PlayerType::PROXY).NbBaseDices, 3);
    EXPECT_TRUE(dice->IsDiceAsValue(PlayerType::PROXY, 0, X));
  }
  // Within the bounds: one X die changed, the faces otherwise as drawn here.
  int views = dicesPanel->ViewCount(PlayerType::PROXY);
  report(R"("0":0,"1":1,"2":1)");
  EXPECT_TRUE(roll->isFinished());
  EXPECT_EQ(dicesPanel->ViewCount(PlayerType::PROXY), views) << "the same dice: no view added";
  EXPECT_TRUE(dice->IsDiceAsValue(PlayerType::PROXY, 0, P));
  EXPECT_TRUE(dice->IsDiceAsValue(PlayerType::PROXY, 1, P)) << "the puck drawn here, not the peer's X";
  EXPECT_TRUE(dice->IsDiceAsValue(PlayerType::PROXY, 2, X));
  for (int id = 0; id < 3; ++id) EXPECT_EQ(Die(PlayerType::PROXY, id)->DiceStatus(), DiceState::DONE);
  h.capture().Clear();
  report(R"("0":0,"1":0,"2":1)");
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "refused: no roll of PROXY is running")) << "the roll has ended";
  EXPECT_TRUE(dice->IsDiceAsValue(PlayerType::PROXY, 2, X));
}

// A roll that stops making progress: the watch on the virtual clock.
class StuckRollTest : public DiceRollTest {
 protected:
  std::vector<DicesEventData> reports;
  void SetUp() override {
    // The fixture's own set-up goes first, because the observer is attached to the dice component
    // used from it.
    DiceRollTest::SetUp();
    dice->AttachToErrorsDices(PlayerType::OWNER, {this, 0, [this](VisualDices&, const DicesEventData& d) { reports.push_back(d); }});
  }
  // A training roll of three dice whose last view never shows its face.
  std::shared_ptr<PlayerDicesRollState> StuckRoll() {
    SeedFor({P, X, P});
    auto roll = Roll(PlayerType::OWNER, 3);
    // Stopping the view's tasks keeps the face of die 2 from ever being shown, so its state stays
    // NONE and the roll cannot finish. The X die plays no part, as the roll has no allowance to
    // use on it.
    Die(PlayerType::OWNER, 2)->view->StopAllTasks();
    return roll;
  }
  int Problems() const {
    // Compares the whole event name, so longer names that begin the same way are not counted.
    return static_cast<int>(std::count_if(links.events.begin(), links.events.end(),
                                          [](const auto& e) { return e[0] == "DicesControllers"; }));
  }
};

TEST_F(StuckRollTest, AStuckSideIsEndedOnceAfterTheWaitWhenTheWatchIsOn) {
  struct Case {
    const char* name;
    bool on, tutorial, corrected;
  };
  const Case cases[] = {
      {"watch on", true, false, true},
      {"watch off", false, false, false},
      {"watch on, in the tutorial", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reports and link events live in the fixture and would carry over, and the checks below
    // read the first entry of each.
    reports.clear();
    links.events.clear();
    // The settings are shared, so each case writes all three: whether the watch is on, whether
    // this is the tutorial, and the wait in seconds. They are in place before the roll starts.
    DiceAutoCorrection::Current() = {c.on, c.tutorial, 10};
    EventLog<OnPlayingGameWithAI> ai;
    double start = h->time().realtimeSinceStartup();
    auto roll = StuckRoll();
    h.StepUntil([&] { return h->time().realtimeSinceStartup() - start >= 9.9; }, 100000);
    EXPECT_FALSE(roll->isFinished()) << "nothing before the wait is over";
    EXPECT_EQ(Problems(), 0);
    // Three times the wait: long enough for a watch that failed to stop after its first correction
    // to report again and break the counts of 1.
    h.StepUntil([&] { return h->time().realtimeSinceStartup() - start >= 30; }, 100000);
    EXPECT_EQ(roll->isFinished(), c.corrected);
    EXPECT_EQ(Problems(), c.corrected ? 1 : 0);
    EXPECT_EQ(reports.size(), c.corrected ? 1u : 0u);
    EXPECT_EQ(ai.size(), c.corrected ? 1u : 0u);
    // Dice 0 and 1 are done in every case; die 2 is done only where the watch ended the roll.
    for (int id = 0; id < 3; ++id)
      EXPECT_EQ(Die(PlayerType::OWNER, id)->DiceStatus() == DiceState::DONE, c.corrected || id < 2) << id;
    if (!c.corrected) continue;
    EXPECT_EQ(links.events[0][1], "Problem for OWNER id:1");
    // This text describes the side as it was found, with die 2 still NONE, although by now the
    // correction has set that die to DONE.
    EXPECT_EQ(links.events[0][2], "[0WINNINGDONE] [1LOSINGDONE] [2WINNINGNONE] ");
    EXPECT_EQ(reports[0].playerType, PlayerType::OWNER);
    EXPECT_EQ(reports[0].data,
              R"({"NbXDicesRerollAllowed":0,"NbXDicesChangeAllowed":0,"NbXDicesRerollAllowedUsed":0,"NbXDicesChangeAllowedUsed":0,"NbDicesTobeAdded":0,"NbBaseDices":3,"Dices":{"0":0,"1":1,"2":0}})");
    EXPECT_TRUE(dice->Side(PlayerType::OWNER).WeGotProblem);
  }
}

TEST_F(StuckRollTest, ACountdownStepOfAnAutomaticClickRestartsTheWait) {
  // The X die is offered at about 1 s and clicked by itself two ticks later: without the
  // countdown's restart a wait of 2.5 s would end the roll at the third tick.
  DiceAutoCorrection::Current() = {true, false, 2.5};
  EventLog<OnPlayingGameWithAI> ai;
  SeedFor({X});
  auto roll = Roll(PlayerType::OWNER, 1, 0, 1, 0);
  NextFaces(PlayerType::OWNER, {P});
  ASSERT_TRUE(RunUntil([&] { return roll->isFinished(); }, 20));
  // A finished roll proves little here, since the watch finishes a roll too. That it stayed out
  // shows in the two zero counts and in the winner, which only the reroll can have brought.
  EXPECT_EQ(ai.size(), 0u);
  EXPECT_EQ(Problems(), 0);
  EXPECT_EQ(roll->nbCurrentShownWinningDices(), 1) << "the reroll was played";
}

}  // namespace
