/*
 * Drives the match HUD with published events and checks the texts and active objects that result.
 * The tests put the game state in place first, through the core, the timer or the scene's game
 * type, and then publish the event that makes the HUD react to it. Frames are stepped or time is
 * advanced where a clock, a bubble or the sync task has to move on. The HUD keeps state between
 * events, so several tests depend on the order in which they publish.
 */
#include <gtest/gtest.h>

#include "match/flow/match_events.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "../flow/match_scene_fixture.h"

namespace {

constexpr PlayerType O = PlayerType::OWNER, R = PlayerType::PROXY;

class HudTest : public MatchSceneTest {
 protected:
  MainHUDPanel* hud = nullptr;
  void SetUp() override {
    MatchSceneTest::SetUp();
    hud = MainHUDPanel::Create(engine::ui::CreateCanvas("HudCanvas")->gameObject());
  }
  template <class E>
  void Publish(E e) {
    MirellFramework::ApplicationController::Events().Publish(std::make_shared<E>(e));
  }
  // Starts the clock with `left` seconds on it.
  void ClockAt(float left) {
    // StartTimer comes first and gives a full clock; the end is then moved earlier by the part
    // that should have passed already. With a length of 300 s and 45 s wanted, _endTime moves back
    // by 255 s.
    timer->StartTimer();
    timer->_endTime -= timer->gameMaxDurationInSeconds - left;
  }
  // An empty reference counts as hidden. The object's own flag is read, so a hidden parent does
  // not show up here.
  bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Get() && o->activeSelf(); }
  // The HUD switches the object around a text, so visibility is read from the text's parent.
  bool PanelShown(const engine::Ref<engine::Text>& text) { return text->gameObject()->parent()->activeSelf(); }
};

// A tutorial match may end while a faceoff shows the position numbers; they must not stay over
// the result panel.
TEST_F(HudTest, TheEndOfTheMatchHidesTheClockAndTheTutorialsPositionNumbers) {
  TutorialMessagePanel* tutorial = TutorialMessagePanel::Create(engine::ui::CreateCanvas("TutorialCanvas")->gameObject());
  h.StepFrame();
  tutorial->ShowPositionNumbers();
  ASSERT_TRUE(tutorial->positionsNumberPanel->activeSelf());
  Publish(EndGameEvent());
  EXPECT_FALSE(tutorial->positionsNumberPanel->activeSelf());
  EXPECT_FALSE(Shown(hud->_timeLeftPanel));
}

TEST(HudClockText, MinutesAndSecondsThenSecondsAndTenths) {
  // From 60 s up the form is minutes and seconds: 277 is 4 * 60 + 37, so 04:37. Below that it is
  // seconds and tenths, with the tenth cut, not rounded, and followed by a 0: 59.99 gives 59:90
  // and 7.25 gives 07:20.
  const std::pair<float, const char*> cases[] = {
      {277, "04:37"}, {60, "01:00"}, {59.99f, "59:90"}, {45.0f, "45:00"}, {45.7f, "45:70"}, {7.25f, "07:20"}, {0, "00:00"},
  };
  for (auto [t, text] : cases) EXPECT_EQ(MainHUDPanel::ClockText(t), text) << t;
}

TEST_F(HudTest, APeersSyncPullsTheClockDownByAtMostFiveSecondsAndNeverUp) {
  struct Case {
    const char* name;
    float local;
    int peer;
    float pulled;
  };
  // The last number is how far the clock must drop. A gap of 2 s is taken whole and one of 277 s
  // is cut to 5, while a gap of 0.9 s, a peer with more time left or a value outside the clock's
  // range changes nothing.
  const Case cases[] = {
      {"4:37 against 4:35", 277, 275, 2},
      {"276.9 against 276", 276.9f, 276, 0},
      {"behind the peer", 270, 275, 0},
      {"below zero: refused", 277, -1, 0},
      {"above the clock length: refused", 277, 301, 0},
      {"0 against 4:37: one period", 277, 0, 5},
      {"the owner's own sync", 277, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClockAt(c.local);
    const float before = timer->timeLeftInSeconds();
    // The side is picked by the case's name. Renaming the last case would send it as the
    // opponent's sync, and its gap of 77 s would then pull the clock by 5.
    Publish(OnSyncGameTimer(std::string(c.name) == "the owner's own sync" ? O : R, c.peer));
    EXPECT_NEAR(before - timer->timeLeftInSeconds(), c.pulled, 1e-3);
  }
}

TEST_F(HudTest, TheClockTextFollowsTheTimer) {
  ClockAt(45.7f);
  h.StepFrame();
  // The tenths are left out of the comparison, because the stepped frame takes a little off 45.7
  // and may change them.
  EXPECT_EQ(hud->_timeText->text.substr(0, 3), "45:");
}

TEST_F(HudTest, PointsPanelsAndScorePanelAfterSixFiguresPerSide) {
  Publish(OnGameResetEvent());
  // Hidden by hand, so that finding the score panel active at the end proves that the placements
  // opened it.
  hud->_ownerScore->gameObject()->parent()->SetActive(false);
  FillBoard();
  int n = 0;
  for (auto [pos, type] : GameCore::boardFigureTypes()) {
    PlayerType side = GameCore::GameGetPlayerType(pos);
    if (side != O && side != R) continue;
    // The points and the side's list are set before the event is published, so the HUD finds the
    // new figure counted when it reacts.
    core().figuresPositions[pos]->points = 2;
    core().placedFigures[side].push_back(core().figuresPositions[pos]);
    Publish(PlaceFigureOnBoardDoneEvent(side, core().figuresPositions[pos], pos));
    ++n;
    // Reached only if the owner's sixth figure comes before the opponent's, which depends on the
    // order of boardFigureTypes().
    if (side == O && core().placedFigures[O].size() == 6 && core().placedFigures[R].size() < 6) {
      EXPECT_FALSE(PanelShown(hud->_ownerScore)) << "the score panel waits for both sides";
    }
  }
  ASSERT_EQ(core().placedFigures[O].size(), 6u);
  ASSERT_EQ(core().placedFigures[R].size(), 6u);
  // Six figures of 2 points use 12 and 13 remain, which fits a budget of 25 per side.
  EXPECT_EQ(hud->_ownerFigurePlacementPointsLeftText->text, "13");
  EXPECT_EQ(hud->_proxyFigurePlacementPointsLeftText->text, "13");
  EXPECT_FALSE(PanelShown(hud->_ownerFigurePlacementPointsLeftText));
  EXPECT_FALSE(PanelShown(hud->_proxyFigurePlacementPointsLeftText));
  EXPECT_TRUE(PanelShown(hud->_ownerScore));
  EXPECT_TRUE(Shown(hud->_timeLeftPanel));
  core().scores[R] = 2;
  // The event carries just the scoring side; the 2 comes from the core's scores, which therefore
  // have to be set first.
  Publish(OnGoalEvent(R));
  EXPECT_EQ(hud->_proxyScore->text, "2");
  EXPECT_EQ(hud->_ownerScore->text, "0");
}

TEST_F(HudTest, TheSideToActIsHighlightedByEachEvent) {
  struct Case {
    const char* name;
    std::function<void()> publish;
    PlayerType shown;
  };
  // Stands for neither background being shown; it is compared as an integer below.
  const PlayerType none = static_cast<PlayerType>(-1);
  const Case cases[] = {
      {"placement of the owner", [&] { Publish(PlaceFigureOnBoardEvent(O, {}, {})); }, O},
      {"placement done", [&] { Publish(PlaceFigureOnBoardDoneEvent(O, nullptr, BoardPosition::NONE)); }, none},
      {"opponent's move", [&] { Publish(ChooseMovePositionEvent(BoardPosition::PROXY_FORWARD_2, BoardPosition::NONE)); }, R},
      {"move chosen", [&] { Publish(MovePositionChosenEvent(R, BoardPosition::NONE, BoardPosition::NONE)); }, none},
      {"intervenant", [&] { Publish(ShowIntervenantEvent(O, {}, true)); }, O},
      {"intervenant chosen", [&] { Publish(IntervenantChosenEvent(O, BoardPosition::NONE)); }, none},
      {"opponent's swap", [&] { Publish(ReadyToSwapPlayersEvent(R, BoardPosition::NONE)); }, R},
      {"swap on the board", [&] { Publish(SwapFigureOnBoardEvent(R, BoardPosition::NONE, BoardPosition::NONE)); }, none},
      {"owner's swap", [&] { Publish(ReadyToSwapPlayersEvent(O, BoardPosition::NONE)); }, O},
      {"swap with the bench", [&] { Publish(SwapFigureInInventoryEvent(O, BoardPosition::NONE, nullptr, nullptr)); }, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.publish();
    PlayerType got = Shown(hud->_ownerSideMainBg) ? O : Shown(hud->_proxySideMainBg) ? R : none;
    // The choice above looks at the owner first, so two active backgrounds could pass for the
    // owner's turn without this check.
    EXPECT_FALSE(Shown(hud->_ownerSideMainBg) && Shown(hud->_proxySideMainBg));
    EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.shown));
  }
}

TEST_F(HudTest, AnEarlierEmoticonTaskHidesALaterBubbleOfTheSameSide) {
  auto image = [&] { return hud->_proxyemojiImage->gameObject()->activeSelf(); };
  auto text = [&] { return Shown(hud->_proxyemojiTextBox); };
  Publish(EmoticonEvent(R, KindOfEmoticon::Texte, 1));
  EXPECT_TRUE(text());
  EXPECT_FALSE(image());
  h.Advance(1);
  Publish(EmoticonEvent(R, KindOfEmoticon::Image, 3));
  EXPECT_TRUE(image());
  EXPECT_FALSE(text()) << "the image replaces the text";
  EXPECT_FALSE(hud->_owneremojiImage->gameObject()->activeSelf());
  // This is 2.1 s after the text but 1.1 s after the image: the first event's hiding task is not
  // cancelled and takes the newer image with it.
  h.Advance(1.1);
  EXPECT_FALSE(image()) << "hidden 2 s after the first event";
  Publish(EmoticonEvent(O, KindOfEmoticon::Image, 2));
  Publish(EmoticonEvent(PlayerType::NONE, KindOfEmoticon::Image, 0));
  EXPECT_FALSE(hud->_owneremojiImage->gameObject()->activeSelf());
}

TEST_F(HudTest, SyncAndWatchRunOutsideTheTutorialsAndAgainInARematchAfterATimeUp) {
  GameConfiguration::fastTestMode(false);
  scene->gameType = GameType::training;
  // SetProxy looks at the game type when it is called, so the type has to be set before it.
  hud->SetProxy();
  EXPECT_FALSE(hud->syncRunning()) << "no sync in the tutorial matches";
  EventLog<OnSyncGameTimer> syncs;
  scene->gameType = GameType::ranked;
  hud->SetProxy();
  ASSERT_TRUE(hud->syncRunning());
  // The first sync falls at 5 s, with 7 s left. At 10 s there are 2 s left, under the limit of 5,
  // so the task ends.
  ClockAt(12);
  h.Advance(5.1);
  EXPECT_EQ(syncs.size(), 1u);
  h.Advance(5);
  EXPECT_FALSE(hud->syncRunning()) << "under 5 s left the task ends";
  Publish(OnGameResetEvent());
  EXPECT_TRUE(hud->syncRunning()) << "the rematch syncs again";
  ClockAt(200);
  h.Advance(5.1);
  // One sync from the first match and one from the rematch, so the pass that ended the task sent
  // none.
  EXPECT_EQ(syncs.size(), 2u);
}

}  // namespace
