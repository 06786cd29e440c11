// The match clock and the turn countdowns as timelines on the virtual real-time clock, and the
// countdown widget.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "match/scene/player_action_timer.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "../flow/match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;

template <class C>
struct Count : MirellFramework::ICommandHandler<C> {
  int count = 0;
  Count() { ApplicationController::Commands().RegisterHandler<C>(this); }
  ~Count() override {
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<C>(this);
  }
  void Execute(C&) override { ++count; }
};

class ClockTest : public MatchSceneTest {
 protected:
  Count<TimedActionTimeOutCommand> timeOuts;
  Count<GameTimeOutCommand> clockOuts;
  float Max() { return GameConfiguration::gameMaxDurationInSeconds(); }
};

TEST_F(ClockTest, StartPauseResumeAndOneTimeOut) {
  // (seconds to advance, action, clock left after it, time-outs so far)
  struct Step {
    double advance;
    std::function<void()> act;
    float left;
    int clockOuts;
  };
  const std::vector<Step> timeline = {
      {5, [] {}, Max(), 0},                        // not started: full length
      {0, [&] { timer->StartTimer(); }, Max(), 0},
      {40, [] {}, Max() - 40, 0},
      {0, [&] { timer->Pause(); }, Max() - 40, 0},
      {30, [] {}, Max() - 40, 0},                  // paused: still
      {0, [&] { timer->Resume(); }, Max() - 40, 0},
      {20, [] {}, Max() - 60, 0},
      {Max() - 60 + 0.1, [] {}, 0, 1},             // ran out: one command, paused
      {10, [] {}, 0, 1},
  };
  for (size_t i = 0; i < timeline.size(); ++i) {
    h.Advance(timeline[i].advance);
    timeline[i].act();
    EXPECT_NEAR(timer->timeLeftInSeconds(), timeline[i].left, 0.05) << i;
    EXPECT_EQ(clockOuts.count, timeline[i].clockOuts) << i;
  }
}

TEST_F(ClockTest, APauseBeforeTheStartKeepsTheClockFrozenUntilAResume) {
  timer->Pause();
  h.Advance(3);
  timer->StartTimer();
  h.Advance(20);
  EXPECT_NEAR(timer->timeLeftInSeconds(), Max(), 0.05) << "started paused, at its full length";
  // The resume adds the whole pause to the end, the 3 s before the start included.
  timer->Resume();
  h.Advance(10);
  EXPECT_NEAR(timer->timeLeftInSeconds(), Max() - 7, 0.05);
  // A resume without a pause changes nothing.
  timer->Resume();
  h.Advance(5);
  EXPECT_NEAR(timer->timeLeftInSeconds(), Max() - 12, 0.05);
}

TEST_F(ClockTest, ATimedOutRankedTurnGivesTheNextTurnItsFullLength) {
  scene->gameType = GameType::ranked;
  timer->gameTurnDurationPerPlayer[0] = 20;
  timer->StartTimedActionTimer(30, PlayerType::OWNER, false);
  EXPECT_EQ(timer->_currentTimedActionDuration, 20);
  h.Advance(20.1);
  EXPECT_EQ(timeOuts.count, 1);
  // The turn is settled after the countdown ended: the configured time reads as time left.
  timer->StopTimedActionTimer();
  EXPECT_EQ(timer->gameTurnDurationPerPlayer[0], 30);
  // Placement is always the placing time, whatever the shortened length.
  timer->gameTurnDurationPerPlayer[0] = 15;
  timer->StartTimedActionTimer(30, PlayerType::OWNER, true);
  EXPECT_EQ(timer->_currentTimedActionDuration, GameConfiguration::placingTurnDurationInSeconds());
}

TEST_F(ClockTest, APeersTurnLengthIsClampedAndANonNumberRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // (the peer's value, the stored length)
  const std::vector<std::pair<float, float>> cases = {{20, 20}, {3, 15}, {-5, 15}, {90, 30}, {inf, 30}, {nan, 30}, {25, 25}};
  for (auto [sent, stored] : cases) {
    timer->gameTurnDurationPerPlayer[1] = 30;
    ApplicationController::Events().Publish(std::make_shared<OnTurnDurationChangedEvent>(PlayerType::PROXY, sent));
    EXPECT_EQ(timer->gameTurnDurationPerPlayer[1], stored) << sent;
  }
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "not a number"));
  // The local side's own change is stored where it is made.
  ApplicationController::Events().Publish(std::make_shared<OnTurnDurationChangedEvent>(PlayerType::OWNER, 20));
  EXPECT_EQ(timer->gameTurnDurationPerPlayer[0], GameConfiguration::placingTurnDurationInSeconds());
}

class WidgetTest : public ClockTest {
 protected:
  PlayerActionTimer* owner = nullptr;
  PlayerActionTimer* proxyWidget = nullptr;
  void SetUp() override {
    ClockTest::SetUp();
    engine::GameObject* canvas = engine::ui::CreateCanvas("HUD")->gameObject();
    owner = PlayerActionTimer::Create(canvas, PlayerType::OWNER, {-300, 0});
    proxyWidget = PlayerActionTimer::Create(canvas, PlayerType::PROXY, {300, 0});
  }
  float Fill() { return owner->timerLineImage->fillAmount; }
  bool Red() { return owner->timeText->color.r > 0.9f && owner->timeText->color.g < 0.5f; }
};

TEST_F(WidgetTest, BarTextColourAndBlink) {
  scene->gameType = GameType::ranked;
  timer->gameTurnDurationPerPlayer[0] = 25;
  timer->StartTimedActionTimer(30, PlayerType::OWNER, false);
  h.StepFrame();
  EXPECT_TRUE(owner->gameObject()->activeSelf());
  EXPECT_FALSE(proxyWidget->gameObject()->activeSelf());
  EXPECT_NEAR(Fill(), 25.0f / 30.0f, 0.01) << "a shortened turn starts at five sixths";
  EXPECT_EQ(owner->timeText->text, "25");
  EXPECT_FALSE(Red());
  // Red below 15 s (half the configured turn time, also on a shortened turn).
  h.Advance(9.9);
  EXPECT_FALSE(Red());
  h.Advance(0.3);
  EXPECT_TRUE(Red());
  EXPECT_EQ(owner->timerLineImage->color.r, owner->timeText->color.r);
  // Blinking below 7 s: the text's opacity moves between 0 and 1.
  float low = 1, high = 0;
  h.Advance(8.2);
  for (int i = 0; i < 60; ++i) {
    h.StepFrame();
    low = std::min(low, owner->timeText->color.a);
    high = std::max(high, owner->timeText->color.a);
  }
  EXPECT_LT(low, 0.1f);
  EXPECT_GT(high, 0.9f);
  // The countdown stops: the widget hides.
  timer->StopTimedActionTimer();
  h.StepFrame();
  EXPECT_FALSE(owner->gameObject()->activeSelf());
  EXPECT_EQ(owner->_baseTime, 0);
}

}  // namespace
