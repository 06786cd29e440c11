// Training matches played headless with OWNER driven only by injected gestures (the computer
// plays PROXY), checked in every frame against what the screen must agree with.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/headless_match.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/user.h"
#include "framework/core/registry.h"
#include "match/scene/dice_component.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/game_timer.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/player_positions_panel.h"
#include "platform/engine/device.h"
#include "support/gesture_driver.h"

namespace {

using BP = BoardPosition;

// A forward of the catalogue, of 1 point, whose bonus chooses the target of a won faceoff.
constexpr uint32_t kChoosingCentre = 136;

// The announced commands of OWNER, in order, by a short text.
struct Announced : MirellFramework::IEventHandler<OnExecutePlaceFigureOnBoardCommand>,
                   MirellFramework::IEventHandler<OnExecuteChooseFaceOffPuckHolderCommand>,
                   MirellFramework::IEventHandler<OnExecuteMovePuckCommand>,
                   MirellFramework::IEventHandler<OnExecuteChooseIntervenantCommand>,
                   MirellFramework::IEventHandler<OnExecuteSwapFigureOnBoardCommand>,
                   MirellFramework::IEventHandler<OnExecuteSwapFigureInInventoryCommand>,
                   MirellFramework::IEventHandler<OnGoalerChoice>,
                   MirellFramework::IEventHandler<EndGameEvent> {
  // Entries are the acting side, a space, then the action, in the order the events were
  // dispatched, so a reader can pick one side's commands by prefix, such as "OWNER move".
  std::vector<std::string> lines;
  // A count and not a flag, so that a match announcing its end twice differs from one announcing
  // it once.
  int ends = 0;
  MirellFramework::Subscriptions subscriptions;
  // Recording begins at construction, so an instance has to exist before the match starts or the
  // first placements are not in the list.
  Announced() {
    subscriptions.Subscribe<OnExecutePlaceFigureOnBoardCommand>(this);
    subscriptions.Subscribe<OnExecuteChooseFaceOffPuckHolderCommand>(this);
    subscriptions.Subscribe<OnExecuteMovePuckCommand>(this);
    subscriptions.Subscribe<OnExecuteChooseIntervenantCommand>(this);
    subscriptions.Subscribe<OnExecuteSwapFigureOnBoardCommand>(this);
    subscriptions.Subscribe<OnExecuteSwapFigureInInventoryCommand>(this);
    subscriptions.Subscribe<OnGoalerChoice>(this);
    subscriptions.Subscribe<EndGameEvent>(this);
  }
  void Handle(OnExecutePlaceFigureOnBoardCommand& e) override {
    Add(e.command->playerType, "place " + ToString(e.command->position));
  }
  void Handle(OnExecuteChooseFaceOffPuckHolderCommand& e) override {
    Add(e.command->playerType, "faceoff " + ToString(e.command->position));
  }
  void Handle(OnExecuteMovePuckCommand& e) override { Add(e.command->playerType, "move " + ToString(e.command->position)); }
  void Handle(OnExecuteChooseIntervenantCommand& e) override {
    Add(e.command->playerType, "intervene " + ToString(e.command->positionIntervenant));
  }
  void Handle(OnExecuteSwapFigureOnBoardCommand& e) override {
    Add(e.command->playerType, "swap " + ToString(e.command->pos1) + " " + ToString(e.command->pos2));
  }
  void Handle(OnExecuteSwapFigureInInventoryCommand& e) override {
    Add(e.command->playerType, "bench " + ToString(e.command->position));
  }
  void Handle(OnGoalerChoice& e) override { Add(e.playerType, "goalie"); }
  void Handle(EndGameEvent&) override { ++ends; }
  void Add(PlayerType side, const std::string& what) { lines.push_back(ToString(side) + " " + what); }
};

// Recomputes a side's remaining placement budget from the model alone, which gives the panels'
// numbers something independent to be checked against. The budget is 25: placed figures of 5, 4
// and 1 points leave 15. Empty entries cost nothing.
int Points(PlayerType side) {
  int points = 25;
  for (const FigurePtr& f : GameCore::instance().placedFigures[side])
    if (f) points -= f->points;
  return points;
}

// What the screen must agree with in every frame; the first fault of each kind is kept.
struct FrameChecks {
  std::vector<std::string> faults;
  float lastClock = -1;
  // Two faults count as the same kind when their first 20 characters match. "more than one arrow
  // shows at 12.5" and the same text with 12.6 both start with "more than one arrow ", so the
  // later one is dropped and a lasting fault does not add a line per frame. What varies, such as a
  // time, therefore belongs after that prefix, and a new kind needs a distinct beginning.
  void Fault(const std::string& what) {
    for (const std::string& f : faults)
      if (f.rfind(what.substr(0, 20), 0) == 0) return;
    faults.push_back(what);
  }
  void Check(headless::HeadlessMatch& match) {
    PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull();
    FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
    MainHUDPanel* hud = MainHUDPanel::CurrentOrNull();
    // The checks below dereference these panels, so the frame's checks end here when one is
    // absent; lastClock then keeps its earlier value.
    if (!board || !chooser || !hud) return Fault("a panel of the scene is missing");
    // A null or inactive arrow adds 0 and a showing one adds 1; having none on screen is accepted.
    int arrows = 0;
    for (const auto& arrow : {board->arrowActionTransform, board->arrowConfirmedTransform, board->arrowSyncTransform})
      arrows += arrow && arrow->activeInHierarchy();
    if (arrows > 1) Fault("more than one arrow shows at " + std::to_string(engine::Device::Current().time().time()));
    for (PlayerType side : {PlayerType::OWNER, PlayerType::PROXY}) {
      engine::Text* shown = side == PlayerType::OWNER ? hud->_ownerFigurePlacementPointsLeftText.Get()
                                                      : hud->_proxyFigurePlacementPointsLeftText.Get();
      // One model value is held against both the HUD's text and the chooser's own count, so a
      // panel that misses an update shows up in the same frame.
      const int left = Points(side);
      if (!shown || shown->text != std::to_string(left)) Fault("points shown for " + ToString(side));
      if (chooser->pointsLeft[static_cast<int>(side)] != left) Fault("the chooser's points of " + ToString(side));
      engine::Text* score = side == PlayerType::OWNER ? hud->_ownerScore.Get() : hud->_proxyScore.Get();
      if (!score || score->text != std::to_string(GameCore::instance().scores[side])) Fault("score text of " + ToString(side));
    }
    // Hidden views run nothing: a die view out of sight neither flashes nor pulses.
    for (DiceComponent* die : engine::Device::Current().world().FindObjectsOfType<DiceComponent>(true))
      if (!die->gameObject()->activeInHierarchy() && (die->flashing() || die->pulsing())) Fault("a hidden die view runs a task");
    // A negative reading is skipped and lastClock starts at -1, so the first real reading has
    // nothing to be compared with. After a gap the comparison is with the last real reading. The
    // margin absorbs float noise: from 42.0, a reading of 42.00005 passes and 42.001 is a fault.
    const float clock = MatchClockSecondsLeft();
    if (clock >= 0 && lastClock >= 0 && clock > lastClock + 1e-4f) Fault("the clock went up");
    if (clock >= 0) lastClock = clock;
    // OWNER acts by gestures, never by a time-out.
    GameTimer* timer = match.objects().timer;
    // Reports the turn while it still has under a second left, before a time-out could act in
    // OWNER's place and hide that no gesture came.
    if (timer && timer->timedActionEnabled() && timer->_currentPlayerType == PlayerType::OWNER &&
        timer->timedActionTimeLeft() < 1)
      Fault("OWNER's turn nearly timed out at " + std::to_string(engine::Device::Current().time().time()));
  }
};

// Plain copies of what a run produced, so they can be compared after its device and match are
// gone.
struct Played {
  std::vector<std::string> announced, gestures, log;
  std::vector<std::string> faults;
  std::array<int, 2> scores{0, 0};
  int ends = 0, frames = 0;
};

Played Play(uint32_t seed) {
  Played out;
  // Declaration order matters: locals are destroyed in reverse, so the match, driver and listeners
  // go before the scope and the device they run on.
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  h->facts().screenWidth = 1080;
  h->facts().screenHeight = 1920;
  headless::MatchSetup setup;
  setup.seed = seed;
  setup.turnSeconds = 10;
  setup.matchSeconds = 90;
  headless::HeadlessMatch match(h, setup);
  // A centre who chooses where the puck of a won faceoff goes: the faceoff's aim and release.
  User* owner = MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER");
  if (FigurePtr centre = GameConfiguration::figuresInfos().Find(kChoosingCentre)) owner->ownedFigures.push_back(centre);
  testing_support::GestureDriver driver(h);
  // Created before Start so that the opening commands are heard.
  Announced announced;
  FrameChecks checks;
  match.Start();
  // The cap of 36000 frames, ten minutes at 60 frames a second, turns a stalled match into a
  // failed expectation instead of an endless loop.
  while (!match.ended() && out.frames < 60 * 60 * 10) {
    h.StepFrame();
    // Checked between the step and the driver's action, so the checks see the frame as the step
    // left it, before new gestures are injected.
    checks.Check(match);
    driver.Act();
    ++out.frames;
  }
  // EXPECT and not ASSERT: this function returns a value, which gtest's fatal assertions do not
  // allow, and the partial results still help explain the failure.
  EXPECT_TRUE(match.ended()) << "seed " << seed;
  out.announced = announced.lines;
  out.gestures = driver.done;
  out.faults = checks.faults;
  out.scores = GameCore::instance().scores;
  out.ends = announced.ends;
  for (const auto& e : h.capture().Entries()) out.log.push_back(e.message);
  return out;
}

TEST(GestureMatch, OwnerPlaysATrainingMatchByGesturesAlone) {
  Played m = Play(3);
  EXPECT_EQ(m.ends, 1);
  for (const std::string& f : m.faults) ADD_FAILURE() << f;
  // The placement: six figures dragged from the chooser, before any faceoff target or move.
  int placed = 0;
  // The list's size stands for "no play seen yet", which any index is below. With place, place,
  // faceoff from OWNER it becomes 2, and a placement at index 4 then fails 4 < 2. PROXY's lines do
  // not move it.
  size_t firstPlay = m.announced.size();
  for (size_t i = 0; i < m.announced.size(); ++i) {
    const std::string& l = m.announced[i];
    if (l.rfind("OWNER place", 0) == 0) {
      ++placed;
      EXPECT_LT(i, firstPlay) << "placements come first";
    } else if (firstPlay == m.announced.size() && l.rfind("OWNER", 0) == 0) {
      firstPlay = i;
    }
  }
  EXPECT_EQ(placed, 6);
  // Then the first faceoff target and the first move, by aim and release.
  auto count = [&](const std::string& prefix) {
    int n = 0;
    for (const std::string& l : m.announced) n += l.rfind(prefix, 0) == 0;
    return n;
  };
  EXPECT_GE(count("OWNER faceoff"), 1);
  EXPECT_GE(count("OWNER move"), 1);
}

TEST(GestureMatch, TheSameSeedGivesTheSameMatchEventForEvent) {
  Played a = Play(5);
  // Repeats the run with its own device, match and driver, so a difference points to something
  // besides the seed affecting play.
  Played b = Play(5);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.announced, b.announced);
  EXPECT_EQ(a.gestures, b.gestures);
  // Equal sizes must be established first, as the loop indexes both logs by one counter. The fatal
  // assertion inside it stops at the first differing line, where the runs part, rather than
  // listing the differences that follow.
  ASSERT_EQ(a.log.size(), b.log.size());
  for (size_t i = 0; i < a.log.size(); ++i) ASSERT_EQ(a.log[i], b.log[i]) << "line " << i;
}

}  // namespace
