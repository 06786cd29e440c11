/*
 * Plays whole possessions of the puck against a real MovePuckState, with scripted dice and
 * scripted players. A test fills the driver's moves and the two dice queues, starts the state
 * through Possession, and then steps frames with Drive until a condition holds. The state
 * publishes a question, the driver queues an answer, and the next flush executes it as a command,
 * which moves the state on. Results are read from the recorded events, the game core, the message
 * panel and the statistics. The board and core live for a whole test, so tests that loop over
 * cases cancel a possession that has not ended by itself.
 */
#include "framework/core/event_dispatcher.h"
#include "match/flow/move_puck_state.h"

#include <gtest/gtest.h>

#include <deque>

#include "match_scene_fixture.h"

namespace {

using BP = BoardPosition;
using MirellFramework::ApplicationController;
// A duel compares how many P faces each side shows: {P, X} against {P, P} is 1 against 2.
constexpr Dice P = Dice::WINNING, X = Dice::LOSING;

// Answers the turns of both sides as a player would, one frame after they are asked: the moves
// and picks of a script, else the first candidate of a pick.
struct Driver : MirellFramework::IEventHandler<ChooseMovePositionEvent>, MirellFramework::IEventHandler<ShowIntervenantEvent> {
  // When this runs out, a move turn goes unanswered and the possession rests in its choosing
  // state.
  std::deque<BP> moves;
  std::deque<BP> picks;
  // Answers are kept here instead of being executed inside Handle, where the command would
  // re-enter a state that is still publishing its question.
  std::vector<std::function<void()>> pending;
  int moveTurns = 0;
  Driver() {
    ApplicationController::Events().Subscribe<ChooseMovePositionEvent>(this);
    ApplicationController::Events().Subscribe<ShowIntervenantEvent>(this);
  }
  void Handle(ChooseMovePositionEvent& e) override {
    // Counted before the empty check, so a turn nobody answers is counted too; the turnover test
    // waits for such a second turn.
    ++moveTurns;
    if (moves.empty()) return;
    BP target = moves.front();
    moves.pop_front();
    // The side is read from the puck's position, so a scripted move is played for whoever holds
    // the puck at that moment.
    PlayerType side = GameCore::GameGetPlayerType(e.puckPosition);
    pending.push_back([side, target] {
      MovePuckCommand c(side, target);
      ApplicationController::Commands().Execute(c);
    });
  }
  void Handle(ShowIntervenantEvent& e) override {
    BP pick = e.intervenantsPosition.front();
    if (!picks.empty()) {
      pick = picks.front();
      picks.pop_front();
    }
    PlayerType side = e.playerType;
    pending.push_back([side, pick] {
      ChooseIntervenantCommand c(side, pick);
      ApplicationController::Commands().Execute(c);
    });
  }
  void Flush() {
    // The list is moved out first because running an answer can raise the next question, which
    // appends to pending. Looping over pending itself could then use invalid iterators; this way
    // the new answer waits for the next flush.
    auto now = std::move(pending);
    pending.clear();
    for (auto& f : now) f();
  }
};

class PossessionTest : public MatchSceneTest {
 protected:
  // Base members are constructed first, so the fixture's device is already current when the driver
  // subscribes.
  Driver driver;
  // One entry is taken for each roll. The queues belong to the holder and the intervenant, not to
  // OWNER and PROXY, so after a turnover the same queue serves the other side.
  std::deque<std::vector<Dice>> holderDice, intervenantDice;
  void SetUp() override {
    MatchSceneTest::SetUp();
    FillBoard();
  }
  std::shared_ptr<MovePuckState> Possession(BP puck) {
    // The puck has to be placed before Start, because it decides which side is asked for the first
    // move.
    core().GameSetPuckPosition(puck);
    auto state = std::make_shared<MovePuckState>();
    state->scriptDices = [this](bool holder) -> std::optional<std::vector<Dice>> {
      auto& queue = holder ? holderDice : intervenantDice;
      // An empty queue returns nullopt, which tells the state that there is no script for this
      // roll.
      if (queue.empty()) return std::nullopt;
      auto faces = queue.front();
      queue.pop_front();
      return faces;
    };
    state->Start();
    return state;
  }
  bool Drive(const std::function<bool()>& done, double seconds = 120) {
    return RunUntil(
        [&] {
          // Due answers are executed before the condition is tested, so the condition sees their
          // immediate effects in the same frame.
          driver.Flush();
          return done();
        },
        seconds);
  }
  std::string Shown() { return messages->messageText->text; }
};

TEST_F(PossessionTest, ShotsScoreThroughEveryGroupWithOneRollOfTheHolder) {
  struct Case {
    const char* name;
    BP from;
    int groups;
  };
  for (const Case& c : {Case{"from a forward: defender, goalie", BP::OWNER_FORWARD_1, 2},
                        Case{"from a defender: forwards, defenders, goalie", BP::OWNER_DEFENDER_1, 3}}) {
    SCOPED_TRACE(c.name);
    // The core is kept between the cases, so without this reset the second goal would make the
    // score 2 instead of the expected 1.
    core().scores = {0, 0};
    driver.moves = {BP::PROXY_GOAL};
    holderDice = {{P, P, P}};
    // One losing roll for each group: the holder's 3 pucks meet 0 every time, while the holder's
    // queue has a single entry to last the whole move.
    intervenantDice.assign(static_cast<size_t>(c.groups), {X, X});
    EventLog<BeginDicesRollEvent> rolls;
    EventLog<OnGoalEvent> goals;
    EventLog<ShowIntervenantEvent> asked;
    auto possession = Possession(c.from);
    ASSERT_TRUE(Drive([&] { return possession->isFinished(); }));
    EXPECT_EQ(asked.size(), static_cast<size_t>(c.groups));
    EXPECT_EQ(asked.seen.back()->intervenantsPosition, std::vector<BP>{BP::PROXY_GOAL}) << "the goalie alone last";
    int holderRolls = 0;
    for (auto& r : rolls.seen) holderRolls += r->playerType == PlayerType::OWNER ? 1 : 0;
    EXPECT_EQ(holderRolls, 1) << "one roll of the holder for the whole move";
    EXPECT_EQ(core().scores[0], 1);
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals.seen[0]->playerType, PlayerType::OWNER);
    EXPECT_EQ(core().currentPuckPosition(), c.from) << "the puck stays on the shooter";
    EXPECT_EQ(Shown(), "gameMessage_interceptionFailed_score");
    FigurePtr shooter = core().figuresPositions.at(c.from);
    // Each beaten group counts as one success. The statistics are not reset between the cases,
    // which works because each case shoots with a different figure.
    EXPECT_EQ(stats->Player[0].at(shooter->id).TotalActivitiesSucceed, c.groups);
  }
}

TEST_F(PossessionTest, DuelsAreDecidedByTheShownPucksAndTiesFavourThePass) {
  struct Case {
    const char* name;
    BP from, to;
    std::vector<Dice> holder, intervenant;
    bool holderWins;
  };
  // A pass succeeds when the holder shows at least as many pucks as the intervenant, while a shot
  // needs strictly more. So 3 against 3 lets the pass through but stops the shot, and the same
  // holds at 0 against 0.
  const Case cases[] = {
      {"pass, 3 against 3", BP::OWNER_DEFENDER_1, BP::OWNER_FORWARD_1, {P, P, P}, {P, P, P}, true},
      {"pass, 0 against 0", BP::OWNER_DEFENDER_1, BP::OWNER_FORWARD_1, {X}, {X}, true},
      {"pass, 1 against 2", BP::OWNER_DEFENDER_1, BP::OWNER_FORWARD_1, {P, X}, {P, P}, false},
      {"shot, 3 against 3", BP::OWNER_FORWARD_2, BP::PROXY_GOAL, {P, P, P}, {P, P, P}, false},
      {"shot, 0 against 0", BP::OWNER_FORWARD_2, BP::PROXY_GOAL, {X}, {X}, false},
      {"shot, 2 against 1", BP::OWNER_FORWARD_2, BP::PROXY_GOAL, {P, P}, {P, X}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.moves = {c.to};
    holderDice = {c.holder};
    intervenantDice = {c.intervenant};
    EventLog<OnGameActionResult> results;
    EventLog<IntervenantChosenEvent> picked;
    auto possession = Possession(c.from);
    // Two ways out are needed: a decided action publishes a result, but a shot that beats its
    // first group may have no result yet, so a finished roll after a pick also ends the wait.
    ASSERT_TRUE(Drive([&] { return !results.seen.empty() || (!picked.seen.empty() && possession->rollEndDone); }));
    if (c.holderWins && c.to == BP::PROXY_GOAL) {
      // The first of two groups was beaten: the goalie comes next.
      ASSERT_TRUE(Drive([&] { return Shown() == "gameMessage_interceptionFailed_shot_intervenantLeft"; }));
    } else if (c.holderWins) {
      ASSERT_EQ(results.size(), 1u);
      EXPECT_TRUE(results.seen[0]->succedded);
      ASSERT_TRUE(Drive([&] { return core().currentPuckPosition() == c.to; })) << "the pass arrives";
    } else {
      ASSERT_EQ(results.size(), 1u);
      EXPECT_FALSE(results.seen[0]->succedded);
      EXPECT_EQ(core().currentPuckPosition(), picked.seen[0]->intervenantPosition) << "turned over to the intervenant";
    }
    // Cancelling releases the command handlers, so this possession cannot react to the commands of
    // the next case.
    possession->Cancel();
  }
}

TEST_F(PossessionTest, TheGoalieSavesAndEndsThePossession) {
  driver.moves = {BP::PROXY_GOAL};
  holderDice = {{P}};
  // The holder's one puck beats the defender 1 to 0 and then, without a new roll, loses to the
  // goalie 1 to 2.
  intervenantDice = {{X}, {P, P}};
  EventLog<NewPuckPositionEvent> moved;
  auto possession = Possession(BP::OWNER_FORWARD_1);
  ASSERT_TRUE(Drive([&] { return possession->isFinished(); }));
  EXPECT_EQ(core().scores[0], 0);
  EXPECT_EQ(core().currentPuckPosition(), BP::PROXY_GOAL);
  EXPECT_EQ(Shown(), "gameMessage_interceptionSucceed_shot");
  // A single move event shows that the puck went straight to the goalie, with no stop at the
  // beaten defender.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved.seen[0]->newPosition, BP::PROXY_GOAL);
  EXPECT_EQ(Played("VORA_Crowd_Goal_Fail"), 1) << "the owner's shot stopped by its last group";
}

TEST_F(PossessionTest, AGoaliePassesShortToADefenderLongElsewhereAndWithAutomaticSuccessToADefenderWithoutADuel) {
  struct Case {
    const char* name;
    BP to;
    BonusType bonus;
    bool duel;
    int holderDice;  // the goalie's base dice when there is a duel
  };
  const Case cases[] = {
      {"short pass to a defender", BP::OWNER_DEFENDER_1, BonusType::none, true, 5},
      {"long pass to a forward", BP::OWNER_FORWARD_1, BonusType::none, true, 2},
      {"automatic success to a defender", BP::OWNER_DEFENDER_2, BonusType::automaticSuccess, false, 0},
      {"automatic success does not reach a forward", BP::OWNER_FORWARD_3, BonusType::automaticSuccess, true, 2},
  };
  FigurePtr goalie = core().figuresPositions.at(BP::OWNER_GOAL);
  // The three values differ so that the dice count reveals which one was used: 5 is the short
  // pass, 2 the long pass, and 1 would be the plain pass.
  goalie->pass = 1;
  goalie->shortpass = 5;
  goalie->longpass = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    goalie->bonustype = c.bonus;
    driver.moves = {c.to};
    holderDice = {{P}};
    intervenantDice = {{X}, {X}};
    EventLog<ShowIntervenantEvent> asked;
    EventLog<BeginDicesRollEvent> rolls;
    auto possession = Possession(BP::OWNER_GOAL);
    if (c.duel) {
      // The check is made as soon as the intervenant is asked for, since the holder's base dice
      // are already set by then.
      ASSERT_TRUE(Drive([&] { return asked.size() == 1; }));
      EXPECT_EQ(possession->ownerNbBaseDices, c.holderDice);
    } else {
      ASSERT_TRUE(Drive([&] { return core().currentPuckPosition() == c.to; })) << "the puck lands on the defender";
      EXPECT_TRUE(asked.seen.empty()) << "no intervenant";
      EXPECT_TRUE(rolls.seen.empty()) << "no dice";
      EXPECT_EQ(Shown(), "gameMessage_interceptionFailed_pass");
    }
    possession->Cancel();
  }
}

TEST_F(PossessionTest, ATurnoverGivesTheNextMoveToTheOtherSide) {
  driver.moves = {BP::OWNER_FORWARD_2};
  holderDice = {{X}};
  intervenantDice = {{P}};
  auto possession = Possession(BP::OWNER_DEFENDER_1);
  // Only one move was scripted, so the second turn stays open and the state can be examined while
  // it waits for PROXY.
  ASSERT_TRUE(Drive([&] { return driver.moveTurns == 2; }));
  EXPECT_EQ(GameCore::GameGetPlayerType(core().currentPuckPosition()), PlayerType::PROXY);
  EXPECT_EQ(possession->GetCurrentState(), GameState::MPSChooseMovePositionState);
  possession->Cancel();
  EXPECT_FALSE(ApplicationController::Commands().HasHandler<MovePuckCommand>()) << "cancelled with its sub-states";
}

TEST_F(PossessionTest, ClockOutDuringADuelEndsThePossessionAfterItsResult) {
  driver.moves = {BP::OWNER_FORWARD_1};
  holderDice = {{P}};
  intervenantDice = {{X}};
  int cancelled = 0;
  auto possession = Possession(BP::OWNER_DEFENDER_1);
  possession->OnCancelled.Add([&] { ++cancelled; });
  // Waits until the move has been chosen, so that the clock runs out between the choice and the
  // duel's result.
  ASSERT_TRUE(Drive([&] { return possession->chooseMoveState && possession->chooseMoveState->isFinished(); }));
  possession->OnGameTimeOut();
  ASSERT_TRUE(Drive([&] { return possession->isFinished(); }));
  // The possession ends through its cancelled callbacks, not as a normal completion, even though
  // the pass was won 1 to 0.
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(core().currentPuckPosition(), BP::OWNER_DEFENDER_1) << "the completed pass does not move the puck";
}

TEST_F(PossessionTest, OnlineTheVerdictsAreExchangedAndAMismatchKeepsTheOwnersOne) {
  scene->gameType = GameType::friendly;
  scene->opponentLeft = false;
  // The barriers of this test answer themselves: the peer announces every step at once.
  struct Peer : MirellFramework::IEventHandler<OnSynchStateEvent> {
    void Handle(OnSynchStateEvent& e) override {
      // The reply is an event of the same type and reaches this handler again; skipping PROXY's
      // events and answers keeps it from replying to itself without end.
      if (e.eventSender != PlayerType::OWNER || e.isAnswer) return;
      MirellFramework::ObjectExtensions::Post(this, std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, e.state, e.playerTurn, true));
    }
  } peer;
  ApplicationController::Events().Subscribe<OnSynchStateEvent>(&peer);
  driver.moves = {BP::OWNER_FORWARD_1};
  holderDice = {{P}};
  intervenantDice = {{X}};
  EventLog<ErrorEvents> errors;
  EventLog<OnDicesWinnerFound> verdicts;
  auto possession = Possession(BP::OWNER_DEFENDER_1);
  ASSERT_TRUE(Drive([&] { return verdicts.size() == 1; }));
  EXPECT_EQ(verdicts.seen[0]->winnerType, PlayerType::OWNER);
  EXPECT_FALSE(possession->rollEndDone) << "waits for the peer's verdict";
  // The peer claims the opposite winner. Publishing takes effect at once, so the roll is already
  // released on the next line without another frame.
  ApplicationController::Events().Publish(std::make_shared<OnDicesWinnerFound>(PlayerType::PROXY, PlayerType::PROXY));
  EXPECT_TRUE(possession->rollEndDone);
  // The mismatch is reported once as an error but does not stop the possession.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.seen[0]->Code, ErrorCodes::DicesCompareNotEqual);
  ASSERT_TRUE(Drive([&] { return core().currentPuckPosition() == BP::OWNER_FORWARD_1; })) << "the owner's verdict stands";
  possession->Cancel();
}

}  // namespace
