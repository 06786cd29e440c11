// The swap phase on the match scene, played by injected gestures against the match flow's swap
// state: board swaps dragged from slot to slot, the skip button, the bench icon with the chooser,
// the refusals of the swap panel, the tutorial's step, the opponent's phase and a rematch.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "match/flow/match_events.h"
#include "match/flow/swap_player_state.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/user.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/match_scene.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/swap_players_panel.h"
#include "platform/engine/headless.h"
#include "support/gesture_driver.h"
#include "../support.h"

namespace {

using MirellFramework::ApplicationController;
using BP = BoardPosition;

// Keeps a copy of each event of one type in order of arrival, so a test can check the count as
// well as the content. Subscribing happens in the constructor, so the object must exist before the
// gesture whose event it is to record. That is why the tests declare it at the top.
template <class E>
struct Seen : MirellFramework::IEventHandler<E> {
  std::vector<E> seen;
  Seen() { ApplicationController::Events().Subscribe<E>(this); }
  ~Seen() override {
    // The dispatcher is reached through the current device, so with no device there is nothing
    // left to unsubscribe from.
    if (engine::Device::CurrentOrNull()) ApplicationController::Events().Unsubscribe<E>(this);
  }
  void Handle(E& e) override { seen.push_back(e); }
};

engine::DeviceOptions Options() {
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  o.facts.screenWidth = 1080;
  o.facts.screenHeight = 1920;
  return o;
}

// Builds a whole match scene on a headless device and lets a test start swap phases on it. The
// order of the members matters: the device comes first, then the scope that makes it current, then
// what relies on it. C++ destroys them in reverse, so the state and the users are released while
// the device is still there.
class SwapPanelsTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  testing_support::GestureDriver gestures{h};
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  UserPtr proxy = std::make_shared<User>(std::string("proxy"));
  MatchSceneObjects objects;
  // The three panels belong to the scene. These pointers are borrowed and stay null until SetUp
  // has built it.
  PlayerPositionsPanel* board = nullptr;
  FigureSelectionPanel* chooser = nullptr;
  SwapPlayersPanel* panel = nullptr;
  std::shared_ptr<SwapPlayerState> state;

  void SetUp() override {
    gestures.answering = false;
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
    GameConfiguration::instance();
    owner->isOwner = true;
    // With every required step marked as seen, the tutorial does not interrupt the swap phases.
    // The tutorial test takes the swap step out again for itself.
    for (const UserPtr& user : {owner, proxy}) {
      user->SetTutorials(Tutorials::required | Tutorials::dices | Tutorials::xDice);
      user->AddSeenTutorialStep(TutorialSteps::allRequired);
    }
    ApplicationController::Registry().Register(owner, "OWNER");
    ApplicationController::Registry().Register(proxy, "PROXY");
    GameCore::GameReset();
    objects = BuildMatchScene(false);
    // The panels can be asked for only now, since BuildMatchScene creates them.
    board = PlayerPositionsPanel::CurrentOrNull();
    chooser = FigureSelectionPanel::CurrentOrNull();
    panel = SwapPlayersPanel::CurrentOrNull();
    h.StepFrame();
    PlaceTeams();
  }
  void TearDown() override {
    // Runs before the members are destroyed, so an unfinished phase is cancelled while its scene
    // still exists. The state is null if the test started no phase.
    if (state && !state->isFinished()) state->Cancel();
  }

  // Both sides' six figures of 2 points each, placed through the model and its done events; OWNER
  // keeps two forwards on the bench (4 and 8 points).
  void PlaceTeams() {
    // With six figures a side the placed ones get the ids 500 to 511 and the bench gets 512 and
    // 513. A second call starts at 500 again and so replaces the entries of the first.
    uint32_t id = 500;
    // The rematch test calls this twice; without the clearing, the figures of the first match
    // would still be owned in the second.
    owner->ownedFigures.clear();
    proxy->ownedFigures.clear();
    for (auto [p, type] : GameCore::boardFigureTypes()) {
      FigurePtr f = MakeFigure(id++, type);
      // Six figures of 2 points cost a side 12 points, which leaves the 13 that the bench test
      // expects in the chooser.
      f->points = 2;
      f->logo = "hbg";
      GameConfiguration::figuresInfos().Set(f->id, f);
      (GameCore::GameGetPlayerType(p) == PlayerType::OWNER ? owner : proxy)->ownedFigures.push_back(f);
      ASSERT_TRUE(GameCore::instance().TryPlaceFigureOnBoard(f, p));
      // Published after the model has taken the figure, so a listener that looks at the board
      // already finds it there.
      MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<PlaceFigureOnBoardDoneEvent>(GameCore::GameGetPlayerType(p), f, p));
    }
    // Owned but never placed, which gives the chooser something to list. The different points show
    // which one was taken: from 13 left, giving back 2 and paying 4 leaves 11, while paying 8
    // would leave 7.
    for (int points : {4, 8}) {
      FigurePtr f = MakeFigure(id++, FigureType::FORWARD);
      f->points = points;
      f->logo = "hbg";
      GameConfiguration::figuresInfos().Set(f->id, f);
      owner->ownedFigures.push_back(f);
    }
    h.Advance(1);
  }
  // The swap phase of the side that conceded: the puck on a figure of the other side.
  void StartSwapPhase(PlayerType swapping) {
    // Needed where one phase follows another without a swap or a skip, as when the tutorial test
    // goes from the opponent's phase to the owner's.
    if (state && !state->isFinished()) state->Cancel();
    // The turn before ends with no side on turn, as in a match: the interface manager leaves a
    // cancelled phase, and the slots hear that no side is on turn.
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<IntervenantChosenEvent>(PlayerType::NONE, BP::NONE));
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<UIStateChangeEvent>(UIState::None, PlayerType::NONE));
    // The state is given no side as an argument. The puck is what differs between the two kinds of
    // phase, so it has to be placed before Start.
    GameCore::instance().GameSetPuckPosition(swapping == PlayerType::OWNER ? BP::PROXY_FORWARD_2 : BP::OWNER_FORWARD_2);
    state = std::make_shared<SwapPlayerState>();
    state->Start();
    h.StepFrame();
  }
  // Reads the model, while the currentFigure of a slot is what the scene shows. A swap has to
  // change both, so the tests compare the two.
  FigurePtr On(BP p) { return GameCore::instance().figuresPositions[p]; }
  PlayerPosition* Slot(BP p) { return board->GetPlayerPosition(p); }
};

// Two phases in one test: the first ends with a board swap, the second with a skip. The recorders
// live through both, so index 0 belongs to the swap and index 1 to the skip.
TEST_F(SwapPanelsTest, ForwardsExchangedByADragAndTheSkip) {
  Seen<OnExecuteSwapFigureOnBoardCommand> announced;
  Seen<SwapFigureOnBoardEvent> swapped;
  StartSwapPhase(PlayerType::OWNER);
  EXPECT_TRUE(panel->isOpen());
  EXPECT_TRUE(board->swapIcon->activeSelf());
  // Taken before the drag, because afterwards the same positions hold the other figure.
  const FigurePtr first = On(BP::OWNER_FORWARD_1), third = On(BP::OWNER_FORWARD_3);
  gestures.DragSlot(BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_3);
  ASSERT_EQ(announced.seen.size(), 1u);
  // The slot where the drag starts is pos1 and the one where it is dropped is pos2.
  EXPECT_EQ(announced.seen[0].command->pos1, BP::OWNER_FORWARD_1);
  EXPECT_EQ(announced.seen[0].command->pos2, BP::OWNER_FORWARD_3);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "Swap OWNER_FORWARD_1 with OWNER_FORWARD_3"));
  EXPECT_EQ(On(BP::OWNER_FORWARD_1), third);
  EXPECT_EQ(Slot(BP::OWNER_FORWARD_1)->currentFigure, third) << "the slots exchange their figures";
  EXPECT_EQ(Slot(BP::OWNER_FORWARD_3)->currentFigure, first);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_FALSE(board->swapIcon->activeSelf());
  // The figures change places, not the slots: the dragged slot has to be back where it began.
  EXPECT_EQ(engine::rects::LocalPosition(Slot(BP::OWNER_FORWARD_1)->gameObject()), Slot(BP::OWNER_FORWARD_1)->_beginPosition);

  StartSwapPhase(PlayerType::OWNER);
  ASSERT_TRUE(panel->isOpen());
  gestures.Tap(panel->skipButton->gameObject());
  ASSERT_EQ(announced.seen.size(), 2u);
  // A skip travels as the same command as a swap, with NONE for both positions. It also ends in a
  // done event, so the count of swapped events reaches 2 below.
  EXPECT_EQ(announced.seen[1].command->pos1, BP::NONE);
  EXPECT_EQ(announced.seen[1].command->pos2, BP::NONE);
  ASSERT_EQ(swapped.seen.size(), 2u);
  EXPECT_EQ(swapped.seen[1].pos1, BP::NONE);
  EXPECT_EQ(On(BP::OWNER_FORWARD_1), third) << "a skip changes no figure";
  EXPECT_FALSE(panel->isOpen());
}

// Tries the refusals in two ways. Calling the panel directly reaches its own checks and their log
// texts; dragging shows that the slots already turn such targets away.
TEST_F(SwapPanelsTest, RefusedSwapsSendNothing) {
  Seen<OnExecuteSwapFigureOnBoardCommand> announced;
  StartSwapPhase(PlayerType::OWNER);
  // Asked by a slot: each refusal with its text.
  struct Ask {
    const char* what;
    BP first, second;
    const char* text;
  };
  // Each row breaks one rule. The pairs across the sides are both forwards, so their type fits and
  // the ownership alone refuses them. The number in the text tells which argument was at fault: 2
  // for the target, 1 for the start.
  const Ask asks[] = {
      {"a forward onto a defender", BP::OWNER_FORWARD_1, BP::OWNER_DEFENDER_1, "tried to swap same position type"},
      {"a slot onto itself", BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_1, "tried to swap same position player"},
      {"a slot of the other side", BP::OWNER_FORWARD_1, BP::PROXY_FORWARD_1,
       "Debug==>TryToSwapPlayers() position is not own by OWNER: position 2 =>PROXY"},
      {"from a slot of the other side", BP::PROXY_FORWARD_1, BP::OWNER_FORWARD_1,
       "Debug==>TryToSwapPlayers() position is not own by OWNER : position 1 =>PROXY"},
  };
  for (const Ask& a : asks) {
    SCOPED_TRACE(a.what);
    // Without this, a text logged for an earlier row could satisfy the check of a later one.
    h.capture().Clear();
    EXPECT_FALSE(panel->TryToSwapPlayers(Slot(a.first), Slot(a.second)));
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, a.text));
  }
  // Dragged: the slot takes no such target, and nothing is sent.
  const FigurePtr forward = On(BP::OWNER_FORWARD_1);
  for (BP target : {BP::OWNER_DEFENDER_1, BP::PROXY_FORWARD_1, BP::PROXY_FORWARD_3}) {
    SCOPED_TRACE(ToString(target));
    gestures.DragSlot(BP::OWNER_FORWARD_1, target);
    // A refused drag must leave no start slot selected, or the next drag would begin with a stale
    // one.
    EXPECT_EQ(board->dragSelectedStartPosition.Get(), nullptr);
    EXPECT_EQ(engine::rects::LocalPosition(Slot(BP::OWNER_FORWARD_1)->gameObject()), Slot(BP::OWNER_FORWARD_1)->_beginPosition);
  }
  EXPECT_TRUE(announced.seen.empty());
  EXPECT_EQ(On(BP::OWNER_FORWARD_1), forward);
  EXPECT_TRUE(panel->isOpen()) << "the phase goes on";
}

// Follows a figure from the board to the bench: drag onto the icon, chooser, card, command, done
// event, and then the points in chooser and HUD. A second phase opens the chooser by a tap
// instead.
TEST_F(SwapPanelsTest, ABenchSwapThroughTheIconAndTheChooser) {
  Seen<OnExecuteSwapFigureInInventoryCommand> announced;
  Seen<SwapFigureInInventoryEvent> swapped;
  StartSwapPhase(PlayerType::OWNER);
  // Kept for the done event, which must name the figure that left as well as the one that came.
  const FigurePtr old = On(BP::OWNER_FORWARD_2);
  gestures.DragSlotTo(BP::OWNER_FORWARD_2, gestures.PointOf(board->swapIcon.Get()));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "Debug==>SwapIconPanel - Enter pointer"));
  ASSERT_TRUE(gestures.WaitChooserUp()) << "the drag onto the icon opens the chooser";
  EXPECT_TRUE(chooser->_isForSwap);
  EXPECT_EQ(chooser->_currentPlayerPosition.Get(), Slot(BP::OWNER_FORWARD_2));
  EXPECT_FALSE(board->swapIcon->activeSelf()) << "hidden when the drag ends";
  // The bench's forwards: 4 points fit the slot's 2 and the 13 left; all placed ones are off the list.
  std::vector<uint32_t> listed;
  for (FigureSelectionElement* card : gestures.Cards()) listed.push_back(card->figure->id);
  ASSERT_EQ(listed.size(), 2u);
  // Index 0 is the owner's side. The replaced figure is still counted here: its 2 points come back
  // only with the swap.
  EXPECT_EQ(chooser->pointsLeft[0], 13);
  FigureSelectionElement* card = gestures.FirstSelectableCard();
  ASSERT_NE(card, nullptr);
  const FigurePtr fresh = card->figure;
  EXPECT_EQ(fresh->points, 4);
  gestures.DragCardUp(card);
  ASSERT_EQ(announced.seen.size(), 1u);
  EXPECT_EQ(announced.seen[0].command->position, BP::OWNER_FORWARD_2);
  ASSERT_EQ(swapped.seen.size(), 1u);
  EXPECT_EQ(swapped.seen[0].oldFigure, old);
  EXPECT_EQ(swapped.seen[0].newFigure, fresh);
  EXPECT_EQ(On(BP::OWNER_FORWARD_2), fresh);
  EXPECT_EQ(Slot(BP::OWNER_FORWARD_2)->currentFigure, fresh);
  EXPECT_EQ(chooser->pointsLeft[0], 11) << "2 back, 4 out";
  auto* hud = MainHUDPanel::CurrentOrNull();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->_ownerFigurePlacementPointsLeftText->text, "11");
  EXPECT_FALSE(panel->isOpen());
  // The chooser slides, so its offset is read after half a second and not at once.
  h.Advance(0.5);
  EXPECT_EQ(chooser->offset(), 0) << "the chooser goes down";

  // A tap on the icon opens the chooser for the slot lifted last above the arrows.
  StartSwapPhase(PlayerType::OWNER);
  // Set by hand, since a tap lifts no slot. It stands for the slot that an earlier drag would have
  // left there.
  board->firstPlayerPosition = Slot(BP::OWNER_FORWARD_3);
  gestures.Tap(board->swapIcon.Get());
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "Debug==>SwapIconPanel - Clicked"));
  ASSERT_TRUE(gestures.WaitChooserUp());
  EXPECT_EQ(chooser->_currentPlayerPosition.Get(), Slot(BP::OWNER_FORWARD_3));
}

TEST_F(SwapPanelsTest, NoPanelInTheTutorialStepNorInTheOpponentsPhase) {
  Seen<OnExecuteSwapFigureOnBoardCommand> announced;
  // The opponent's phase: no panel, no icon, and no drag moves a slot.
  StartSwapPhase(PlayerType::PROXY);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_FALSE(board->swapIcon->activeSelf());
  for (BP from : {BP::OWNER_FORWARD_1, BP::PROXY_FORWARD_1}) {
    // The gesture is split so that the slot can be checked while the pointer is still down. After
    // the release, a slot that had moved would be back in place and the check would prove nothing.
    gestures.input().Down(gestures.PointOf(from));
    gestures.input().Move(gestures.PointOf(from) + engine::Vector2{0, 90});
    EXPECT_EQ(engine::rects::LocalPosition(Slot(from)->gameObject()), Slot(from)->_beginPosition) << ToString(from);
    gestures.input().Up(gestures.PointOf(BP::OWNER_FORWARD_3));
  }
  EXPECT_TRUE(announced.seen.empty());

  // The tutorial's step imposes the first defender: no skip is offered, another slot does not move.
  objects.scene->isTutorial = true;
  // Seen steps are bit flags that are added to one another, so the old ones are reset first.
  // Masking the swap bit out of allRequired then leaves the swap as the one required step not yet
  // seen.
  owner->ResetSeenRequiredTutorials();
  owner->AddSeenTutorialStep(static_cast<TutorialSteps>(static_cast<int>(TutorialSteps::allRequired) &
                                                        ~static_cast<int>(TutorialSteps::swap)));
  StartSwapPhase(PlayerType::OWNER);
  EXPECT_FALSE(panel->isOpen());
  // Its two messages wait for a tap; the third stays while the drag is made.
  EXPECT_TRUE(gestures.TapTutorialMessage());
  EXPECT_TRUE(gestures.TapTutorialMessage());
  EXPECT_FALSE(gestures.TapTutorialMessage());
  // The same two defenders as in the next drag, but started from the other one: what counts is the
  // slot that is lifted, not the pair.
  gestures.DragSlot(BP::OWNER_DEFENDER_2, BP::OWNER_DEFENDER_1);
  EXPECT_TRUE(announced.seen.empty()) << "only the imposed slot moves";
  gestures.DragSlot(BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2);
  ASSERT_EQ(announced.seen.size(), 1u);
  EXPECT_EQ(announced.seen[0].command->pos1, BP::OWNER_DEFENDER_1);
  // Making the imposed swap is what marks the step as seen.
  EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(TutorialSteps::swap));
}

TEST_F(SwapPanelsTest, BoardSwapsWorkAgainAfterARematch) {
  Seen<OnExecuteSwapFigureOnBoardCommand> announced;
  StartSwapPhase(PlayerType::OWNER);
  // After the end of the game the panel refuses board swaps, although the phase is still running.
  // The reset event further down must lift that refusal, or the last drag would send nothing.
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<EndGameEvent>());
  gestures.DragSlot(BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_3);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "tried to swap but not end game"));
  EXPECT_TRUE(announced.seen.empty());
  // Called directly, without a tap. It adds the first recorded command, so the swap after the
  // rematch is the second.
  panel->OnSkipButtonClicked();
  ASSERT_EQ(announced.seen.size(), 1u) << "the skip still sends its command";

  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<OnGameResetEvent>());
  GameCore::GameReset();
  PlaceTeams();
  StartSwapPhase(PlayerType::OWNER);
  const FigurePtr third = On(BP::OWNER_FORWARD_3);
  gestures.DragSlot(BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_3);
  ASSERT_EQ(announced.seen.size(), 2u);
  EXPECT_EQ(On(BP::OWNER_FORWARD_1), third);
}

}  // namespace
