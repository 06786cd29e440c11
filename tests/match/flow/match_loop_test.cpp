// The match loop over its cycles: what the goalie's decision does to the swap, the next faceoff
// and the match clock, and how the clock running out ends the match.

#include <gtest/gtest.h>

#include <deque>

#include "framework/core/event_dispatcher.h"
#include "match/flow/game_state_controller.h"
#include "match/flow/state_synchronizer.h"
#include "match_scene_fixture.h"

namespace {

using BP = BoardPosition;
using MirellFramework::ApplicationController;
constexpr Dice P = Dice::WINNING, X = Dice::LOSING;

// Answers the move and the pick of a possession one frame after they are asked.
struct Answers : MirellFramework::IEventHandler<ChooseMovePositionEvent>, MirellFramework::IEventHandler<ShowIntervenantEvent> {
  // Answers a single question. NONE leaves the question open, and the field falls back to NONE
  // after use, so a later possession waits unless a case sets it again.
  BP move = BP::NONE;
  // Answers are queued and not sent from Handle, because the state asking is still publishing its
  // question at that moment.
  std::vector<std::function<void()>> pending;
  Answers() {
    ApplicationController::Events().Subscribe<ChooseMovePositionEvent>(this);
    ApplicationController::Events().Subscribe<ShowIntervenantEvent>(this);
  }
  ~Answers() override {
    // Fixture members are destroyed after TearDown. With no current device left, the dispatcher is
    // not touched.
    if (!engine::Device::CurrentOrNull()) return;
    ApplicationController::Events().Unsubscribe<ChooseMovePositionEvent>(this);
    ApplicationController::Events().Unsubscribe<ShowIntervenantEvent>(this);
  }
  void Handle(ChooseMovePositionEvent& e) override {
    if (move == BP::NONE) return;
    PlayerType side = GameCore::GameGetPlayerType(e.puckPosition);
    // The side and the target are copied into the closure, as the event may be gone by the time it
    // runs.
    pending.push_back([side, to = move] {
      MovePuckCommand c(side, to);
      ApplicationController::Commands().Execute(c);
    });
    move = BP::NONE;
  }
  void Handle(ShowIntervenantEvent& e) override {
    // Picks the first one offered, so the list must not be empty.
    pending.push_back([side = e.playerType, pick = e.intervenantsPosition.front()] {
      ChooseIntervenantCommand c(side, pick);
      ApplicationController::Commands().Execute(c);
    });
  }
  void Flush() {
    // The list is moved out before it is run, since a command may lead to a new question and push
    // into `pending` during the loop. Such an answer waits for the next Flush. The clear is there
    // because a moved-from vector has no specified content.
    auto now = std::move(pending);
    pending.clear();
    for (auto& f : now) f();
  }
};

class GameLoopTest : public MatchSceneTest {
 protected:
  std::shared_ptr<GameLoopState> loop;
  // Built before SetUp runs, so the event dispatcher must be usable as soon as the base fixture is
  // constructed.
  Answers answers;
  void SetUp() override {
    MatchSceneTest::SetUp();
    FillBoard();
    // The first faceoff normally starts the match clock, but StartLoop cancels it, so the clock is
    // started here.
    timer->StartTimer();
  }
  // The loop with its first cycle's faceoff (and, unless `withMove`, its move) passed over: the
  // cycle goes on from the puck on `puck`.
  void StartLoop(BP puck, bool withMove) {
    core().GameSetPuckPosition(puck);
    loop = std::make_shared<GameLoopState>();
    loop->Start();
    // Cancelled before the first Update, so the cycle starts with the move or, without one, after
    // it.
    loop->_faceoffState->Cancel();
    if (!withMove) loop->_movePuckState->Cancel();
  }
  // Steps frames, and the loop as the match controller does, until the predicate holds.
  bool Run(const std::function<bool()>& done, double seconds = 60) {
    return RunUntil(
        [&] {
          // Answers to the previous frame's questions go first, then the loop advances, and the
          // predicate sees the outcome of both.
          answers.Flush();
          loop->Update();
          return done();
        },
        seconds);
  }
};

TEST_F(GameLoopTest, TheGoaliesDecisionRulesTheSwapTheNextFaceoffAndPausesTheClock) {
  struct Case {
    const char* name;
    BP puck;
    GoalerChoice choice;  // none: no goalie holds the puck, no decision is asked
    bool swapRuns;
    bool nextCycleHasAFaceoff;
  };
  const Case cases[] = {
      {"the goalie passes", BP::OWNER_GOAL, GoalerChoice::pass, false, false},
      {"the goalie asks for a faceoff", BP::OWNER_GOAL, GoalerChoice::faceoff, false, true},
      {"no goalie holds the puck", BP::OWNER_FORWARD_1, GoalerChoice::none, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left the clock paused, which would make the check for the pause
    // below pass by itself.
    timer->Resume();
    StartLoop(c.puck, false);
    // Kept from the first cycle, so the checks after the cycle change still look at these states,
    // whatever the loop holds by then.
    auto goalie = loop->_goalerPlayerState;
    auto swap = loop->_swapPlayerState;
    ASSERT_TRUE(Run([&] { return goalie->isStarted(); }));
    if (c.choice != GoalerChoice::none) {
      ASSERT_FALSE(goalie->isFinished()) << "the goalie's side decides";
      GoalerChoiceCommand decision(PlayerType::OWNER, c.choice);
      ApplicationController::Commands().Execute(decision);
    }
    // Without a goalie holding the puck the state finishes by itself, with the choice at none, and
    // still pauses the clock.
    ASSERT_TRUE(goalie->isFinished());
    EXPECT_TRUE(timer->_timerPaused) << "the clock stops at the goalie's decision";
    EXPECT_EQ(goalie->GoalerChoiceToTake, c.choice);
    if (c.swapRuns) {
      ASSERT_TRUE(Run([&] { return swap->isStarted(); }));
      EXPECT_EQ(loop->cycles, 1);
    } else {
      ASSERT_TRUE(Run([&] { return loop->cycles == 2; }));
      EXPECT_FALSE(swap->isStarted()) << "the swap of the cycle is cancelled";
      // The counter has only just reached 2; one more update lets the new cycle start its first
      // state, which is a faceoff or not.
      loop->Update();
      EXPECT_EQ(loop->_faceoffState->isStarted(), c.nextCycleHasAFaceoff);
      EXPECT_EQ(loop->GetCurrentState() == GameState::FaceoffState, c.nextCycleHasAFaceoff);
      if (!c.nextCycleHasAFaceoff) {
        EXPECT_FALSE(timer->_timerPaused) << "the cycle from the goalie resumes the clock";
        EXPECT_EQ(core().currentPuckPosition(), BP::OWNER_GOAL) << "the goalie keeps the puck";
      }
    }
    loop->Cancel();
  }
}

TEST_F(GameLoopTest, TheClockRunningOutEndsTheMatchAtOnceOrAfterTheDuelUnderWay) {
  struct Case {
    const char* name;
    bool duringTheDuel;
  };
  for (const Case& c : {Case{"while the move is chosen", false}, Case{"during the duel", true}}) {
    SCOPED_TRACE(c.name);
    EventLog<OnGameActionResult> results;
    EventLog<EndGameEvent> ended;
    // With NONE the question for the move stays unanswered, so the time-out meets a possession
    // that is still choosing.
    answers.move = c.duringTheDuel ? BP::OWNER_FORWARD_1 : BP::NONE;
    StartLoop(BP::OWNER_DEFENDER_1, true);
    // The holder rolls a winning die and the other side a losing one, so the duel's outcome does
    // not depend on chance.
    loop->_movePuckState->scriptDices = [](bool holder) -> std::optional<std::vector<Dice>> {
      return holder ? std::vector<Dice>{P} : std::vector<Dice>{X};
    };
    ASSERT_TRUE(Run([&] { return loop->_movePuckState->chooseMoveState != nullptr; }));
    if (c.duringTheDuel) {
      ASSERT_TRUE(Run([&] { return loop->_movePuckState->chooseMoveState->isFinished(); }));
    }
    // The match clock's own command, as it runs out.
    GameTimeOutCommand out;
    ApplicationController::Commands().Execute(out);
    // While the move is being chosen the end is taken at once; in the duel the flag stays false
    // until the result is out.
    EXPECT_EQ(loop->endGame, !c.duringTheDuel);
    size_t resultsAtTheEnd = 0;
    ASSERT_TRUE(Run([&] {
      // Stores the number of results plus one, so that 0 can mean "not taken yet". With one result
      // published before the end it holds 2, and the check below subtracts the one again.
      if (ended.size() == 1 && resultsAtTheEnd == 0) resultsAtTheEnd = results.size() + 1;
      return loop->isFinished();
    }));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(resultsAtTheEnd - 1, c.duringTheDuel ? 1u : 0u) << "the duel's result comes before the end";
    EXPECT_EQ(messages->messageText->text, "gameMessage_timeUp");
    EXPECT_EQ(loop->cycles, 1);
    EXPECT_FALSE(loop->_goalerPlayerState->isStarted()) << "no goalie decision after the end";
  }
}

// Online, the clocks of the two devices run out in states of their own: the end is taken when the
// barrier that player 1's device names completes, on both devices at the same point.
TEST_F(GameLoopTest, OnlineTheClockEndsAtTheBarrierThatPlayer1Names) {
  struct Case {
    const char* name;
    PlayerType player1;
    bool opponentLeaves;
  };
  const Case cases[] = {
      {"player 1 here: the barrier after the one that waits, in the duel", PlayerType::OWNER, false},
      {"player 1 the peer: the barrier it names, before the move", PlayerType::PROXY, false},
      {"the peer gone before it named one: this device's clock decides", PlayerType::PROXY, true},
  };
  scene->gameType = GameType::friendly;
  // One inbox serves all the cases, so it listens once, and the barrier kept for the clock's end
  // is cleared at the start of each case.
  BarrierInbox& inbox = BarrierInbox::Current();
  inbox.Listen();
  // The peer's message that completes the barrier waiting here.
  auto meet = [&inbox] {
    // A failed assert here leaves only the lambda, not the test. The reply repeats the state and
    // turn of the waiting barrier, as these have to match for it to complete.
    ASSERT_TRUE(inbox.waiting);
    MirellFramework::ObjectExtensions::Publish(
        0, std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, inbox.waiting->stateToSynch(), inbox.waiting->playerTurn(), false));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->opponentLeft = false;
    inbox.clockEndAt = 0;
    // The reset comes first, so that the board and player 1 set after it hold for this case.
    GameCore::GameReset();
    FillBoard();
    core().SetPlayer1Type(c.player1);
    EventLog<OnMatchClockEnd> named;
    answers.move = BP::OWNER_FORWARD_1;
    StartLoop(BP::OWNER_DEFENDER_1, true);
    ASSERT_TRUE(Run([&] { return inbox.waiting != nullptr; })) << "the move's barrier waits";
    // Serves as the number of the barrier now waiting. If it is 3, player 1's device names 4:
    // completing 3 only leads on to the pick, and completing 4 brings the clock's end.
    const int waiting = inbox.ownMessages;
    GameTimeOutCommand out;
    ApplicationController::Commands().Execute(out);
    EXPECT_FALSE(loop->endGame) << "no device ends by its own clock alone";
    if (c.player1 == PlayerType::OWNER) {
      ASSERT_EQ(named.size(), 1u);
      EXPECT_EQ(named.seen[0]->barrier, waiting + 1);
      meet();
      ASSERT_TRUE(Run([&] { return inbox.waiting != nullptr && inbox.ownMessages == waiting + 1; })) << "the pick's barrier";
      EXPECT_FALSE(loop->_gameTimeIsOut);
      meet();
      EXPECT_TRUE(loop->_gameTimeIsOut) << "in the duel: the possession ends after its result";
      EXPECT_FALSE(loop->endGame);
    } else if (!c.opponentLeaves) {
      EXPECT_EQ(named.size(), 0u) << "only player 1's device names the barrier";
      // The peer names the barrier that is already waiting. The update shows that the name alone
      // ends nothing; the meeting does.
      MirellFramework::ObjectExtensions::Publish(0, std::make_shared<OnMatchClockEnd>(PlayerType::PROXY, waiting));
      loop->Update();
      EXPECT_FALSE(loop->endGame);
      meet();
      EXPECT_TRUE(loop->endGame) << "before the move is chosen: at once";
    } else {
      // No reply can complete the barrier any more, so the next update takes the end from the
      // time-out already received.
      scene->opponentLeft = true;
      loop->Update();
      EXPECT_TRUE(loop->endGame);
    }
    loop->Cancel();
  }
}

}  // namespace
