/*
 * Checks the tutorial overlay: where its message box sits, which taps it takes, how it stops the
 * match clocks, and how its hand shows a gesture. A message comes either with a callback, and then
 * blocks the match until a tap, or as a permanent one that lets play go on beneath it. Each new
 * message replaces the one before, so several tests set messages in a row without closing the
 * overlay and look for anything left over. The hand's animations depend on time, so they are
 * sampled by advancing the headless device in steps.
 */
#include <gtest/gtest.h>

#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/touch_icon_panel.h"
#include "platform/ui/input_sim.h"
#include "../flow/match_scene_fixture.h"

namespace {

using Pos = TutorialMessagePosition;

class TutorialOverlayTest : public MatchSceneTest {
 protected:
  TouchIconPanel* hand() { return tutorial->swipePanel.Get(); }
  engine::Image* handImage() { return hand()->swipeIcon.Get(); }
  engine::Vector2 handAt() { return handImage()->rectTransform().anchoredPosition; }
  // Asks for the panel and for its image, since either of them can hide the hand.
  bool handShown() { return hand()->isShown() && handImage()->gameObject()->activeSelf(); }
};

TEST_F(TutorialOverlayTest, TheBoxSitsAtItsOffsetAndOnlyABlockingMessageAsksForATap) {
  struct Case {
    const char* name;
    Pos position;
    bool blocking;
  };
  const Case cases[] = {{"bottom, blocking", Pos::bottom, true}, {"centre, blocking", Pos::center, true},
                        {"top, blocking", Pos::top, true},       {"bottom, permanent", Pos::bottom, false},
                        {"centre, permanent", Pos::center, false}, {"top, permanent", Pos::top, false}};
  const std::map<Pos, float> offsets = {{Pos::bottom, -700}, {Pos::center, 0}, {Pos::top, 700}};
  // All rows use the same overlay and nothing closes it in between. The permanent rows follow the
  // blocking ones, so they also prove that the tap text and the blocking image are switched off
  // again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.blocking)
      tutorial->SetText("message", [] {}, c.position);
    else
      tutorial->SetPermanentText("message", c.position, true);
    EXPECT_TRUE(tutorial->isOpen());
    EXPECT_FLOAT_EQ(tutorial->content->rectTransform().anchoredPosition.y, offsets.at(c.position));
    EXPECT_EQ(tutorial->tapToContinueText->activeSelf(), c.blocking);
    EXPECT_EQ(tutorial->blockingImage->enabled(), c.blocking) << "a permanent message never blocks";
    EXPECT_EQ(tutorial->_messageText->text, "message");
    EXPECT_FALSE(tutorial->dicesTutorialPanel->activeSelf());
  }
  // The dice text has its own panel: the usual text and the background of the box must go, while
  // the blocking and the offset work as for any other message.
  tutorial->SetTextInDicesPanel("dice", [] {}, Pos::bottom);
  EXPECT_TRUE(tutorial->dicesTutorialPanel->activeSelf());
  EXPECT_EQ(tutorial->dicesTutorialPanelText->text, "dice");
  EXPECT_FALSE(tutorial->_messageText->gameObject()->activeSelf());
  EXPECT_FALSE(tutorial->content->GetComponent<engine::Image>()->enabled()) << "no empty message box behind the dice box";
  EXPECT_TRUE(tutorial->blockingImage->enabled());
  EXPECT_FLOAT_EQ(tutorial->content->rectTransform().anchoredPosition.y, -700);
}

TEST_F(TutorialOverlayTest, ABlockingMessageCatchesTheTapAndAPermanentOneLetsItThrough) {
  engine::InputSimulator input{h};
  // A button of the match under the overlay, away from the message box.
  engine::GameObject* under = engine::ui::CreateCanvas("Under", -5)->gameObject();
  engine::Button* button = engine::ui::CreateButton("UnderButton", under, "", {0, -500}, {300, 200});
  int pressed = 0, continued = 0;
  button->onClick.AddListener([&] { ++pressed; });
  h.StepFrame();
  tutorial->SetText("blocking", [&] { ++continued; }, Pos::top);
  h.StepFrame();
  // The same point is tapped under both kinds of message, so a different result can come only from
  // the overlay.
  input.Tap(input.At("Under/UnderButton"));
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(continued, 1) << "the tap continues the message";
  EXPECT_FALSE(tutorial->isOpen());
  tutorial->SetPermanentText("permanent", Pos::top, true);
  h.StepFrame();
  input.Tap(input.At("Under/UnderButton"));
  EXPECT_EQ(pressed, 1) << "the player keeps playing under a permanent message";
  // The callback of the earlier message must not run again.
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(tutorial->isOpen());
}

TEST_F(TutorialOverlayTest, TheClockAndTheCountdownStandStillWhileAMessageShows) {
  timer->StartTimer();
  // Thirty seconds are more than the 13 this test lets pass, so the countdown cannot run out, even
  // if it failed to stop.
  timer->StartTimedActionTimer(30, PlayerType::OWNER, false);
  h.Advance(2);
  // Read after 2 s of running, just before the first message. The 10 s that follow must not show
  // in either value.
  const float clock = timer->timeLeftInSeconds(), turn = timer->timedActionTimeLeft();
  tutorial->SetText("first", [] {}, Pos::center);
  h.Advance(5);
  // A second message while the first shows keeps them still.
  tutorial->SetPermanentText("second", Pos::top, false);
  h.Advance(5);
  EXPECT_NEAR(timer->timeLeftInSeconds(), clock, 0.02);
  EXPECT_NEAR(timer->timedActionTimeLeft(), turn, 0.02);
  // Two messages were set but one removal is enough: the pauses do not add up.
  tutorial->Remove();
  h.Advance(1);
  EXPECT_NEAR(timer->timeLeftInSeconds(), clock - 1, 0.05) << "the clock goes on from where it stood";
  EXPECT_NEAR(timer->timedActionTimeLeft(), turn - 1, 0.05);
}

// Samples the swipe at chosen moments of its loop of 0.5 + 1.5 + 0.5 + 0.5 + 2 = 5 s. The movement
// begins at 0.5 s and lasts 1.5 s, so at 1.25 s half of the way from -400 to 400 is done and y is
// 0. The samples at 5.25 s and 6.25 s repeat those at 0.25 s and 1.25 s one loop later.
TEST_F(TutorialOverlayTest, ASwipeOfEightHundredUnitsMovesForOneAndAHalfSecondsInAFiveSecondLoop) {
  tutorial->SetPermanentText("swipe", Pos::top, false);
  tutorial->ShowSwipeIcon({0, -400}, {0, 400});
  struct Sample {
    double at;
    bool shown, pressed;
    float y;
  };
  // Pressed at the start for 0.5 s, 1.5 s of movement, 0.5 s pressed at the end, 0.5 s raised,
  // 2 s hidden, then again.
  const Sample samples[] = {{0.25, true, true, -400}, {1.25, true, true, 0},      {2.25, true, true, 400},
                            {2.75, true, false, 400}, {3.25, false, false, 400},  {4.9, false, false, 400},
                            {5.25, true, true, -400}, {6.25, true, true, 0}};
  double now = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    // Advance takes a duration, so the samples have to be listed in rising order of time.
    h.Advance(s.at - now);
    now = s.at;
    EXPECT_EQ(handShown(), s.shown);
    if (!s.shown) continue;
    EXPECT_EQ(handImage()->sprite, s.pressed ? hand()->iconTouch : hand()->iconNoTouch);
    // The hand covers 800 units in 1.5 s, about 533 a second, so 15 units allow an error of some
    // 0.03 s.
    EXPECT_NEAR(handAt().y, s.y, 15);
    EXPECT_NEAR(handImage()->rectTransform().localRotation, 0, 1e-4);
  }
}

TEST_F(TutorialOverlayTest, TheStillHandTiltsByItsSideAndATapLoopsEverySecond) {
  tutorial->SetPermanentText("hand", Pos::top, false);
  tutorial->ShowHandIcon({100, 200}, true);
  EXPECT_FLOAT_EQ(handImage()->rectTransform().localRotation, -45);
  EXPECT_EQ(handImage()->sprite, hand()->iconNoTouch);
  tutorial->ShowHandIcon({100, 200}, false);
  EXPECT_FLOAT_EQ(handImage()->rectTransform().localRotation, 31);
  h.Advance(3);
  EXPECT_EQ(handAt().x, 100) << "still";
  tutorial->ShowTapIcon({-50, 60});
  // The tap icon reuses the image that was just tilted, so the rotation has to be set back.
  EXPECT_FLOAT_EQ(handImage()->rectTransform().localRotation, 0);
  EXPECT_EQ(handImage()->sprite, hand()->iconTouch);
  // At 0.6 s the finger is raised; at 1.1 s the second loop has begun and it is down again.
  h.Advance(0.6);
  EXPECT_EQ(handImage()->sprite, hand()->iconNoTouch);
  h.Advance(0.5);
  EXPECT_EQ(handImage()->sprite, hand()->iconTouch);
  tutorial->Remove();
  EXPECT_FALSE(hand()->isShown());
}

TEST_F(TutorialOverlayTest, TheSwapStepClosesTheFigureCardAndSwipesBetweenTheDefenders) {
  int closed = 0;
  // Replaces the link to the stats card with a counter, so no card is needed in the scene.
  ModelLinks::Current().closeFigureStatsCard = [&] { ++closed; };
  // The swipe takes its start from a slot, so the board has to exist before the swap message is
  // set.
  PlayerPositionsPanel* board = PlayerPositionsPanel::Create(engine::ui::CreateCanvas("BoardCanvas", -1)->gameObject());
  h.StepFrame();
  // A step without a hint comes first, to show that it is the swap step, and not just any step,
  // that closes the card and brings the hand.
  tutorial->SetPermanentText("no hint", TutorialSteps::placeFigure, Pos::top);
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(hand()->isShown());
  tutorial->SetPermanentText("swap", TutorialSteps::swap, Pos::top);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(hand()->isShown());
  EXPECT_TRUE(h.capture().Contains("swap from :"));
  const engine::Vector2 from = engine::rects::LocalPosition(board->GetPlayerPosition(BoardPosition::OWNER_DEFENDER_1)->gameObject());
  EXPECT_NEAR(hand()->startPosition.x, from.x, 1e-3);
  EXPECT_NEAR(hand()->startPosition.y, from.y, 1e-3);
}

TEST_F(TutorialOverlayTest, ATapWithoutACallbackOnlyHidesAndTheCallbackStaysUntilTheNextMessage) {
  int continued = 0;
  tutorial->SetText("a", [&] { ++continued; }, Pos::center);
  TapTutorial();
  EXPECT_EQ(continued, 1);
  // Reopened without a new message, so the tap runs the callback of "a" a second time.
  tutorial->Open();
  TapTutorial();
  EXPECT_EQ(continued, 2) << "kept until the next message";
  // A permanent message drops the kept callback: the next tap closes the overlay and the count
  // stays at 2.
  tutorial->SetPermanentText("b", Pos::center, false);
  TapTutorial();
  EXPECT_EQ(continued, 2);
  EXPECT_FALSE(tutorial->isOpen());
}

TEST_F(TutorialOverlayTest, ThePositionNumbersMarkTheFaceoffPositionsOfEachPuckCount) {
  PlayerPositionsPanel* board = PlayerPositionsPanel::Create(engine::ui::CreateCanvas("BoardCanvas", -1)->gameObject());
  h.StepFrame();
  tutorial->ShowPositionNumbers();
  ASSERT_TRUE(tutorial->positionsNumberPanel->activeSelf());
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    engine::GameObject* number = tutorial->positionsNumberPanel->Find("Number" + std::to_string(n));
    ASSERT_NE(number, nullptr);
    // The expected slot comes from the game's own rule for n pucks, so the numbers on the overlay
    // cannot drift away from it unnoticed.
    const BoardPosition at = GameCore::FaceoffPuckPosition(PlayerType::OWNER, n);
    const engine::Vector2 slot = engine::rects::LocalPosition(board->GetPlayerPosition(at)->gameObject());
    // The number stands next to its slot and not on it, hence the wide margin of 100 units.
    EXPECT_NEAR(number->rectTransform().anchoredPosition.y, slot.y, 100) << "beside its slot";
    EXPECT_NEAR(number->rectTransform().anchoredPosition.x, slot.x, 100);
  }
  tutorial->HidePositionNumbers();
  EXPECT_FALSE(tutorial->positionsNumberPanel->activeSelf());
}

}  // namespace
