/*
 * Checks the countdown of a single turn, whose length follows how late a player acts, and the
 * clock of the whole match. Simulated time is moved on by hand, and what the timer reports is
 * caught by event logs and counting command handlers.
 */
#include <gtest/gtest.h>

#include "framework/core/event_dispatcher.h"
#include "match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;

// Registers itself as the handler of the command, so time-outs can be counted with no match state
// running.
template <class C>
struct Counter : MirellFramework::ICommandHandler<C> {
  int count = 0;
  Counter() { ApplicationController::Commands().RegisterHandler<C>(this); }
  void Execute(C&) override { ++count; }
};

class GameTimerTest : public MatchSceneTest {};

TEST_F(GameTimerTest, LatePlayShortensRankedTurnsWithinTheirBounds) {
  scene->gameType = GameType::ranked;
  EventLog<OnTurnDurationChangedEvent> changes;
  EventLog<OnTimedActionBegin> begun;
  // Seconds left when the side acts -> its next turn length.
  const std::pair<float, float> turns[] = {{8, 25}, {8, 20}, {8, 15}, {8, 15}, {12, 30}, {9, 25}};
  // Acting with 8 or 9 seconds left takes 5 seconds off the next turn, down to 15; acting with 12
  // left restores the full 30. The fourth turn stays at 15, so six turns publish five changes.
  for (auto [left, next] : turns) {
    timer->StartTimedActionTimer(30, PlayerType::PROXY, false);
    // Counted from the current length: a turn of 25 seconds with 8 to be left runs for 17.
    h.Advance(timer->_currentTimedActionDuration - left);
    timer->StopTimedActionTimer();
    EXPECT_EQ(timer->gameTurnDurationPerPlayer[1], next);
  }
  ASSERT_EQ(changes.size(), 5u) << "every change is published, none when the length stays";
  EXPECT_EQ(changes.seen.back()->playerType, PlayerType::PROXY);
  EXPECT_EQ(begun.seen.back()->totalTime, 30) << "the nominal length, not the shortened one";

  timer->StartTimedActionTimer(30, PlayerType::PROXY, true);
  EXPECT_EQ(timer->_currentTimedActionDuration, GameConfiguration::placingTurnDurationInSeconds());
  timer->StopTimedActionTimer();

  scene->opponentLeft = true;
  // A shortened length is planted so that the return to 30 can be seen. Of 30 seconds, 25 leave
  // only 5, which would count as late play against a present opponent.
  timer->gameTurnDurationPerPlayer[1] = 20;
  timer->StartTimedActionTimer(30, PlayerType::PROXY, false);
  h.Advance(25);
  timer->StopTimedActionTimer();
  EXPECT_EQ(timer->gameTurnDurationPerPlayer[1], 30) << "after the opponent left, back to full";
  scene->gameType = GameType::training;
  timer->StartTimedActionTimer(30, PlayerType::OWNER, false);
  h.Advance(29);
  timer->StopTimedActionTimer();
  EXPECT_EQ(timer->gameTurnDurationPerPlayer[0], 30) << "training never shortens";
}

TEST_F(GameTimerTest, TheCountdownAndTheClockFireOnceAndStandStillUnderTheTutorial) {
  Counter<TimedActionTimeOutCommand> timeouts;
  Counter<GameTimeOutCommand> gameOver;
  EXPECT_EQ(timer->timeLeftInSeconds(), GameConfiguration::gameMaxDurationInSeconds());
  timer->StartTimer();
  timer->StartTimedActionTimer(30, PlayerType::OWNER, false);
  h.Advance(10);
  // Opened after 10 seconds and left open for 12. Those 12 count for neither clock: the turn still
  // has 30 - 10 = 20 seconds, and the match has lost only 10.
  tutorial->SetText("hold", [] {}, TutorialMessagePosition::center);
  h.Advance(12);
  TapTutorial();
  EXPECT_NEAR(timer->timedActionTimeLeft(), 20, 0.05) << "the tutorial text stopped the countdown";
  EXPECT_NEAR(timer->timeLeftInSeconds(), GameConfiguration::gameMaxDurationInSeconds() - 10, 0.05);
  h.Advance(20.1);
  EXPECT_EQ(timeouts.count, 1);
  EXPECT_FALSE(timer->timedActionEnabled());
  h.Advance(5);
  EXPECT_EQ(timeouts.count, 1);
  // More than the match has left, so the clock is sure to run out; the time left stops at 0 and
  // does not go negative.
  h.Advance(GameConfiguration::gameMaxDurationInSeconds());
  EXPECT_EQ(gameOver.count, 1);
  EXPECT_EQ(timer->timeLeftInSeconds(), 0);
  h.Advance(2);
  EXPECT_EQ(gameOver.count, 1) << "the clock pauses itself";
  ApplicationController::Events().Publish(std::make_shared<OnGameResetEvent>());
  EXPECT_FALSE(timer->isStarted());
  EXPECT_EQ(timer->timeLeftInSeconds(), GameConfiguration::gameMaxDurationInSeconds());
}

}  // namespace
