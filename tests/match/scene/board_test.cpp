// The board and the figure chooser of the match scene, driven by injected gestures at screen
// points: placement, aims and releases, intervenant drags, the confirmed arrow, the peer's aim and
// the chooser's records.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/user.h"
#include "match/scene/figure_selection_element.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/match_scene.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/ui.h"
#include "../support.h"

namespace {

using MirellFramework::ApplicationController;
using BP = BoardPosition;

// Registers itself as the handler for one command type while it lives and keeps a copy of each
// command, so a test can read the commands after dispatch. The commands end here, so a test that
// needs the follow-up publishes the resulting events itself.
template <class C>
struct Recorder : MirellFramework::ICommandHandler<C> {
  std::vector<C> seen;
  Recorder() { ApplicationController::Commands().RegisterHandler<C>(this); }
  ~Recorder() override {
    // Unregistering goes through the controller's dispatcher, so it is skipped when no device is
    // current. In the tests the recorder is a local and goes away before the fixture's device
    // scope does.
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<C>(this);
  }
  void Execute(C& c) override { seen.push_back(c); }
};

// The counterpart for events: it subscribes next to the scene's own listeners, so the board still
// reacts while the test counts. It also sees the events the test itself publishes, which the
// expected counts must include.
template <class E>
struct Seen : MirellFramework::IEventHandler<E> {
  std::vector<E> seen;
  Seen() { ApplicationController::Events().Subscribe<E>(this); }
  ~Seen() override {
    if (engine::Device::CurrentOrNull()) ApplicationController::Events().Unsubscribe<E>(this);
  }
  void Handle(E& e) override { seen.push_back(e); }
};

// The raw screen points in the tests depend on this size: with 1080 by 1920, {540, 960} is the
// centre of the screen and {540, 1800} lies on the same vertical line.
engine::DeviceOptions Options() {
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  o.facts.screenWidth = 1080;
  o.facts.screenHeight = 1920;
  return o;
}

// The points are what the chooser charges for the figure. The logo matters for the salary
// discount, which applies between figures with the same logo, so figures made with the default can
// discount each other once one has the bonus.
FigurePtr Figure(uint32_t id, FigureType type, int points, const std::string& logo = "hbg") {
  FigurePtr f = MakeFigure(id, type, "Figure " + std::to_string(id));
  f->points = points;
  f->logo = logo;
  f->shot = 4;
  f->pass = 5;
  f->shotblock = 6;
  f->interception = 7;
  f->shortpass = 2;
  f->longpass = 8;
  return f;
}

class BoardTest : public ::testing::Test {
 protected:
  // Declared before the scope and the simulator because both are built from it; members are
  // constructed in this order and destroyed in reverse, so the device outlives them.
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  engine::InputSimulator input{h};
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  UserPtr proxy = std::make_shared<User>(std::string("proxy"));
  // Both panels belong to the scene; these pointers are null until SetUp has built it and are not
  // deleted here.
  PlayerPositionsPanel* board = nullptr;
  FigureSelectionPanel* chooser = nullptr;

  // The order matters: the controller component comes first because the users are put into its
  // registry, and the users and the game reset come before the scene is built. The last step runs
  // one frame before the test body starts.
  void SetUp() override {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
    GameConfiguration::instance();
    owner->isOwner = true;
    // Both entries have the same type, so the name is what tells the two users apart in the
    // registry.
    ApplicationController::Registry().Register(owner, "OWNER");
    ApplicationController::Registry().Register(proxy, "PROXY");
    GameCore::GameReset();
    BuildMatchScene(false);
    board = PlayerPositionsPanel::CurrentOrNull();
    chooser = FigureSelectionPanel::CurrentOrNull();
    h.StepFrame();
  }
  // Builds the event in place and publishes it with no sender. A bare braced list cannot be
  // deduced through the parameter pack, so callers spell out the type, as in std::vector<BP>{...}.
  // The tests check results straight after this call, so they rely on listeners having run before
  // it returns.
  template <class E, class... A>
  void Publish(A&&... a) {
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<E>(std::forward<A>(a)...));
  }
  PlayerPosition* Slot(BP p) { return board->GetPlayerPosition(p); }
  // Computed anew on each call, so it follows a slot that is being dragged. Tests that move a slot
  // must save the start point first, or the target would run away with the slot.
  engine::Vector2 At(BP p) { return input.CenterOf(Slot(p)->gameObject()); }
  // Every slot holds a figure, on the board model too; the puck on `holder`.
  void FillBoard(BP holder) {
    // Ids count up from 500, clear of the ids from 1 to 45 that the tests give to their own
    // figures.
    uint32_t id = 500;
    for (auto [p, type] : GameCore::boardFigureTypes()) {
      FigurePtr f = Figure(id++, type, 2);
      // The model and the slot are filled separately because they are read separately:
      // GetMoveIntervenants asks the model, while the gestures act on the slots. No placement
      // event is published here.
      GameCore::instance().figuresPositions[p] = f;
      Slot(p)->SetCurrentFigure(f, false);
    }
    GameCore::instance().GameSetPuckPosition(holder);
  }
  // Inactive children are skipped and the list order is kept, so an index into the result is the
  // position among the visible cards.
  std::vector<FigureSelectionElement*> Cards() {
    std::vector<FigureSelectionElement*> out;
    for (engine::GameObject* card : chooser->_listContent->children())
      if (card->activeSelf()) out.push_back(card->GetComponent<FigureSelectionElement>());
    return out;
  }
  engine::Vector2 CardPoint(FigureSelectionElement* card) { return input.CenterOf(card->gameObject()); }
};

// Follows one placement from the tap on an empty slot through the chooser's order, the drags that
// must be refused and the accepted drag, up to the done event and a tap on the placed figure.
TEST_F(BoardTest, PlacementByGestures) {
  // Forwards 11 (4 points), 12 (1), 13 (2, favourite), 14 (3, favourite, unaffordable); a goalie.
  owner->ownedFigures = {Figure(11, FigureType::FORWARD, 4), Figure(12, FigureType::FORWARD, 1),
                         Figure(13, FigureType::FORWARD, 2), Figure(14, FigureType::FORWARD, 3),
                         Figure(15, FigureType::GOALER, 1)};
  // 14 is marked before 13, yet 13 is expected first in the list: favourites are sorted by cost, 2
  // before 3, and not by the order of marking.
  owner->AddFigureToFavorites(14);
  owner->AddFigureToFavorites(13);
  Recorder<PlaceFigureOnBoardCommand> placed;
  Seen<OnExecutePlaceFigureOnBoardCommand> announced;
  // 14 is missing from the first list, so its card must be unselectable although it costs less
  // than 11. 15 is in the list but is a goalie, so a forward slot does not offer it.
  Publish<PlaceFigureOnBoardEvent>(PlayerType::OWNER, std::vector<uint32_t>{11, 12, 13, 15}, std::vector<uint32_t>{});
  EXPECT_TRUE(Slot(BP::OWNER_FORWARD_1)->canBeSelectedToPlaceFigure());
  EXPECT_FALSE(Slot(BP::PROXY_FORWARD_1)->canBeSelectedToPlaceFigure());

  input.Tap(At(BP::OWNER_FORWARD_1));
  // No time has been advanced since the tap, so the panel must be caught on its way: above 0 but
  // not yet at its full height.
  EXPECT_GT(chooser->offset(), 0);
  EXPECT_LT(chooser->offset(), chooser->height());
  h.Advance(0.25);
  EXPECT_EQ(chooser->offset(), chooser->height()) << "up after about 0.2 s";
  std::vector<uint32_t> order;
  for (auto* card : Cards()) order.push_back(card->figure->id);
  EXPECT_EQ(order, (std::vector<uint32_t>{13, 14, 12, 11})) << "forwards only, favourites first, then cheapest";
  FigureSelectionElement* red = Cards()[1];
  EXPECT_FALSE(red->CanBeSelected);
  EXPECT_EQ(red->gameObject()->GetComponentsInChildren<engine::Text>(true)[0]->color.g < 0.5f, true) << "red cost";
  EXPECT_TRUE(red->gameObject()->Find("Favorite")->activeSelf());

  struct Gesture {
    const char* what;
    FigureSelectionElement* card;
    engine::Vector2 move;
  };
  // Positive y is upwards. The two diagonals mark the edges of the upward sector: {600, 600} is
  // exactly 45 degrees and {-600, 600} exactly 135, and neither counts as an upward drag. The red
  // card gets a long, straight upward drag, so only its cost can refuse it. The card pointers are
  // taken once, before the first gesture.
  const Gesture noCommand[] = {
      {"horizontal drag", Cards()[0], {300, 0}},
      {"upward drag released below the line", Cards()[0], {0, 150}},
      {"drag on a red card", Cards()[1], {0, 900}},
      {"exactly 45 degrees", Cards()[0], {600, 600}},
      {"exactly 135 degrees", Cards()[3], {-600, 600}},
  };
  for (const Gesture& g : noCommand) {
    const engine::Vector2 from = CardPoint(g.card);
    input.Drag({from, from + g.move}, 6);
    // Half a second passes before the check, so the figurine must be showing again on its card
    // before the next gesture begins.
    h.Advance(0.5);
    EXPECT_TRUE(placed.seen.empty()) << g.what;
    EXPECT_TRUE(g.card->figurine->activeSelf()) << g.what;
  }

  // The release point lies over another slot: the target is the slot the chooser was opened for.
  const engine::Vector2 from = CardPoint(Cards()[0]);
  // The first leg goes straight up, well inside the sector tested above, and only the second leg
  // turns towards the other slot.
  input.Drag({from, {from.x, from.y + 300}, At(BP::OWNER_FORWARD_3)}, 8);
  ASSERT_EQ(announced.seen.size(), 1u);
  ASSERT_EQ(placed.seen.size(), 1u);
  EXPECT_EQ(placed.seen[0].figure->id, 13u);
  EXPECT_EQ(placed.seen[0].position, BP::OWNER_FORWARD_1);

  // The flow's done event: the art flies in, the chooser goes down.
  Publish<PlaceFigureOnBoardDoneEvent>(PlayerType::OWNER, placed.seen[0].figure, BP::OWNER_FORWARD_1);
  h.Advance(1);
  EXPECT_EQ(chooser->offset(), 0);
  engine::Image* art = Slot(BP::OWNER_FORWARD_1)->_playerImage.Get();
  ASSERT_TRUE(art->gameObject()->activeSelf());
  EXPECT_EQ(engine::rects::LocalPosition(art->gameObject()), (engine::Vector2{0, 0}));
  EXPECT_NE(art->sprite, nullptr) << "FigureTextures/back/13 is drawn";
  EXPECT_EQ(chooser->placedFigures[PlayerType::OWNER], std::vector<uint32_t>{13});
  // The budget starts at 25 and figure 13 costs 2, which leaves 23.
  EXPECT_EQ(chooser->pointsLeft[0], 23);

  // A tap on a placed figure or on a card opens the figure card.
  std::vector<uint32_t> cards;
  ModelLinks::Current().showFigureStatsCard = [&](const UserPtr&, const FigurePtr& f) { cards.push_back(f->id); };
  input.Tap(At(BP::OWNER_FORWARD_1));
  EXPECT_EQ(cards, std::vector<uint32_t>{13});
}

TEST_F(BoardTest, AnOpponentsPlacementFliesInFromTheLastPointer) {
  // Hovering sets the last pointer position without a press; the art must start its flight from
  // there.
  input.Hover({900, 300});
  FigurePtr f = Figure(31, FigureType::GOALER, 2);
  Publish<PlaceFigureOnBoardDoneEvent>(PlayerType::PROXY, f, BP::PROXY_GOAL);
  engine::GameObject* art = Slot(BP::PROXY_GOAL)->_playerImage->gameObject();
  // No time has passed since the event, so the art is still near its start, far from the slot's
  // centre at {0, 0}.
  EXPECT_GT(engine::rects::LocalPosition(art).Length(), 100);
  h.Advance(1);
  EXPECT_EQ(engine::rects::LocalPosition(art), (engine::Vector2{0, 0}));
}

TEST_F(BoardTest, AimAndRelease) {
  struct Case {
    const char* what;
    BP holder, target;
    StatType holderStat, intervenantStat;
    bool sent;
  };
  // The kinds of the two slots select the stats: a goalie passes short to a defender but long to a
  // forward. StatType::none marks the row where no preview may appear and no command may be sent.
  const Case cases[] = {
      {"defender shoots at the far goal", BP::OWNER_DEFENDER_1, BP::PROXY_GOAL, StatType::shot, StatType::shotBlock, true},
      {"goalie to a defender", BP::OWNER_GOAL, BP::OWNER_DEFENDER_2, StatType::shortPass, StatType::interception, true},
      {"goalie to a forward", BP::OWNER_GOAL, BP::OWNER_FORWARD_1, StatType::longPass, StatType::interception, true},
      {"forward to a team-mate", BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_2, StatType::pass, StatType::interception, true},
      {"entering a PROXY forward", BP::OWNER_FORWARD_2, BP::PROXY_FORWARD_2, StatType::none, StatType::none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created inside the loop so that each case starts with an empty list and the handler is
    // unregistered before the next one registers.
    Recorder<MovePuckCommand> moves;
    FillBoard(c.holder);
    Publish<ChooseMovePositionEvent>(c.holder, BP::NONE);
    h.StepFrame();
    const engine::Vector2 from = At(c.holder), to = At(c.target);
    input.Down(from);
    // Six equal steps; the last has a factor of 1 and lands exactly on the target. The float
    // divisor matters, as integer division would keep the pointer at the start until the last
    // step.
    for (int i = 1; i <= 6; ++i) input.Move(from + (to - from) * (i / 6.0f));
    // The previews are checked before the button goes up, because the release ends the aim and
    // hides the arrow.
    EXPECT_TRUE(board->arrowActionTransform->activeSelf()) << "the aim arrow shows while the press lasts";
    auto groups = GameCore::instance().GetMoveIntervenants(c.holder, c.target);
    if (c.holderStat != StatType::none) {
      // The result is optional and is dereferenced below, so the case must stop here if it is
      // empty.
      ASSERT_TRUE(groups.has_value());
      EXPECT_TRUE(Slot(c.holder)->statPanel->activeSelf());
      for (const auto& group : *groups) {
        for (BP p : group) {
          EXPECT_TRUE(Slot(p)->statPanel->activeSelf()) << ToString(p);
        }
      }
    } else {
      EXPECT_FALSE(Slot(c.holder)->statPanel->activeSelf());
    }
    input.Up(to);
    h.StepFrame();
    EXPECT_FALSE(board->arrowActionTransform->activeSelf());
    ASSERT_EQ(moves.seen.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(moves.seen[0].position, c.target);
    }
    // The recorder swallowed the command, so these two events stand in for the flow and close the
    // round before the next case refills the board.
    Publish<MovePositionChosenEvent>(PlayerType::OWNER, c.holder, c.target);
    Publish<NewPuckPositionEvent>(c.holder, c.target);
  }
}

TEST_F(BoardTest, ReleasesThatSendNothing) {
  Recorder<MovePuckCommand> moves;
  FillBoard(BP::OWNER_FORWARD_2);
  Publish<ChooseMovePositionEvent>(BP::OWNER_FORWARD_2, BP::NONE);
  h.StepFrame();
  // Over a team-mate, then away from every slot.
  input.Drag({At(BP::OWNER_FORWARD_2), At(BP::OWNER_FORWARD_1), {540, 1800}}, 6);
  EXPECT_TRUE(moves.seen.empty());
  // A press on a slot without the puck starts no aim.
  input.Drag({At(BP::OWNER_FORWARD_1), At(BP::OWNER_FORWARD_2)}, 6);
  EXPECT_TRUE(moves.seen.empty());
  EXPECT_FALSE(board->canShowArrow);
  // The PROXY goal is a target.
  input.Drag({At(BP::OWNER_FORWARD_2), At(BP::PROXY_GOAL)}, 6);
  ASSERT_EQ(moves.seen.size(), 1u);
  EXPECT_EQ(moves.seen[0].position, BP::PROXY_GOAL);
}

// The faceoff winner's aim: a team-mate is only highlighted, the other side's goal is previewed.
TEST_F(BoardTest, AFaceoffTargetPreviewsOnlyTheOtherSidesGoal) {
  Recorder<ChooseFaceOffPuckHolderCommand> chosen;
  FillBoard(BP::OWNER_FORWARD_2);
  Publish<ChooseFaceOffPositionEvent>(PlayerType::OWNER);
  h.StepFrame();
  ASSERT_TRUE(Slot(BP::OWNER_FORWARD_2)->hasPuck());
  const engine::Vector2 from = At(BP::OWNER_FORWARD_2), mate = At(BP::OWNER_FORWARD_1), goal = At(BP::PROXY_GOAL);
  input.Down(from);
  for (int i = 1; i <= 6; ++i) input.Move(from + (mate - from) * (i / 6.0f));
  EXPECT_NEAR(Slot(BP::OWNER_FORWARD_1)->highlightColor().a, 1.0f, 1e-4) << "the team-mate is highlighted";
  EXPECT_FALSE(Slot(BP::OWNER_FORWARD_2)->statPanel->activeSelf()) << "with no preview";
  // The button stays down between the two legs, so this also covers the change from a target
  // without a preview to one with it.
  for (int i = 1; i <= 6; ++i) input.Move(mate + (goal - mate) * (i / 6.0f));
  EXPECT_TRUE(Slot(BP::OWNER_FORWARD_2)->statPanel->activeSelf()) << "the other side's goal is previewed";
  input.Up(goal);
  h.StepFrame();
  ASSERT_EQ(chosen.seen.size(), 1u);
  EXPECT_EQ(chosen.seen[0].position, BP::PROXY_GOAL);
}

// The limit is exclusive: a drag of 51 units chooses, one of exactly 50 does not. The third row
// goes far enough with 120 units, but its slot is not among the offered ones.
TEST_F(BoardTest, IntervenantDragsChooseBeyondFiftyUnits) {
  FillBoard(BP::PROXY_FORWARD_2);
  struct Case {
    float distance;
    BP slot;
    bool chosen;
  };
  for (const Case& c : {Case{51, BP::OWNER_FORWARD_1, true}, Case{50, BP::OWNER_FORWARD_1, false},
                        Case{120, BP::OWNER_FORWARD_3, false}}) {
    Recorder<ChooseIntervenantCommand> choices;
    Publish<ShowIntervenantEvent>(PlayerType::PROXY, std::vector<BP>{BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_2}, false);
    h.StepFrame();
    // Saved before the drag because the slot moves with the pointer.
    const engine::Vector2 from = At(c.slot);
    input.Drag({from, from + engine::Vector2{0, c.distance}}, 5);
    EXPECT_EQ(choices.seen.size(), c.chosen ? 1u : 0u) << c.distance;
    EXPECT_EQ(engine::rects::LocalPosition(Slot(c.slot)->gameObject()), Slot(c.slot)->_beginPosition) << "back at rest";
    // Published after each pass, whether or not a choice was made, so that the next pass begins a
    // new round.
    Publish<IntervenantChosenEvent>(PlayerType::OWNER, BP::OWNER_FORWARD_2);
  }
  // A slot that is not a possible intervenant does not move.
  Publish<ShowIntervenantEvent>(PlayerType::PROXY, std::vector<BP>{BP::OWNER_FORWARD_1}, false);
  h.StepFrame();
  const engine::Vector2 rest = engine::rects::LocalPosition(Slot(BP::OWNER_FORWARD_3)->gameObject());
  input.Down(At(BP::OWNER_FORWARD_3));
  // The drag reaches 120 units, past the limit of 50, so only the missing offer can hold the slot
  // in place. Asking for the slot's point on each step works because this slot stays put.
  for (int i = 1; i <= 4; ++i) input.Move(At(BP::OWNER_FORWARD_3) + engine::Vector2{0, 30.0f * i});
  EXPECT_EQ(engine::rects::LocalPosition(Slot(BP::OWNER_FORWARD_3)->gameObject()), rest);
  input.Up({540, 960});
  // Chosen by the timer during the drag: the slot returns.
  const engine::Vector2 from = At(BP::OWNER_FORWARD_1);
  input.Down(from);
  for (int i = 1; i <= 4; ++i) input.Move(from + engine::Vector2{0, 40.0f * i});
  EXPECT_NE(engine::rects::LocalPosition(Slot(BP::OWNER_FORWARD_1)->gameObject()), Slot(BP::OWNER_FORWARD_1)->_beginPosition);
  // The button is still down here, and the slot must be back at once, with no release and no frame
  // in between.
  Publish<IntervenantChosenEvent>(PlayerType::OWNER, BP::OWNER_FORWARD_1);
  EXPECT_EQ(engine::rects::LocalPosition(Slot(BP::OWNER_FORWARD_1)->gameObject()), Slot(BP::OWNER_FORWARD_1)->_beginPosition);
  input.Up(from);
}

TEST_F(BoardTest, TheConfirmedArrowAndItsPuck) {
  FillBoard(BP::OWNER_DEFENDER_1);
  Publish<MovePositionChosenEvent>(PlayerType::OWNER, BP::OWNER_DEFENDER_1, BP::PROXY_GOAL);
  h.Advance(0.35);
  EXPECT_FALSE(board->arrowConfirmedTransform->activeSelf());
  h.Advance(0.1);
  EXPECT_TRUE(board->arrowConfirmedTransform->activeSelf()) << "shown 0.4 s later";
  // The expected length is the distance from the arrow's root to the goal slot, both in board
  // coordinates, less the image's own offset from the root, since the shaft starts that much
  // further along.
  const float full = (board->LocalPositionOf(Slot(BP::PROXY_GOAL)->gameObject()) -
                      board->LocalPositionOf(board->arrowConfirmedTransform.Get()))
                         .Length() -
                     board->arrowConfirmedImageTransform->rectTransform().anchoredPosition.y;
  const float shaft = board->arrowConfirmedImageTransform->rectTransform().sizeDelta.y;
  EXPECT_LT(shaft, full);
  h.Advance(0.55);
  EXPECT_FLOAT_EQ(board->arrowConfirmedImageTransform->rectTransform().sizeDelta.y, full) << "full length about 0.5 s later";
  EXPECT_NEAR(board->puck->rectTransform().anchoredPosition.y, full / 3.5f, 0.01f) << "a defender's shot";
  struct Step {
    int step;
    float divisor;
  };
  // A divisor of 0 marks steps that put the puck at 0 and keeps the check from dividing by it. For
  // a full length of 700, step -1 gives 200 and step 1 gives 500. Step 2 lies further along than
  // step 3, as 1.2 is the smaller divisor.
  for (Step s : {Step{-1, 3.5f}, Step{0, 0}, Step{1, 1.4f}, Step{2, 1.2f}, Step{3, 1.3f}, Step{7, 0}}) {
    board->SetPuckPosition(s.step);
    EXPECT_NEAR(board->puck->rectTransform().anchoredPosition.y, s.divisor ? full / s.divisor : 0, 0.01f) << s.step;
  }
  // A puck received by a slot hides the arrow's puck.
  Publish<NewPuckPositionEvent>(BP::OWNER_DEFENDER_1, BP::PROXY_GOAL);
  EXPECT_FALSE(board->puck->activeSelf());
}

TEST_F(BoardTest, OnlyTheOwnerPuckHolderBlinks) {
  FillBoard(BP::OWNER_FORWARD_2);
  Publish<ChooseFaceOffPositionEvent>(PlayerType::OWNER);
  PlayerPosition* holder = Slot(BP::OWNER_FORWARD_2);
  ASSERT_TRUE(holder->hasPuck());
  // The event sets the highlight off after the blink's first step; the blink then goes on.
  std::vector<float> alphas;
  // Samples taken 0.12 s apart must alternate between exactly 0 and 1, so the highlight switches
  // and does not fade.
  for (int i = 0; i < 4; ++i) {
    h.Advance(0.12);
    alphas.push_back(holder->highlightColor().a);
  }
  EXPECT_EQ(alphas, (std::vector<float>{0, 1, 0, 1}));
  Publish<ChooseFaceOffPositionEvent>(PlayerType::PROXY);
  PlayerPosition* proxyHolder = Slot(BP::PROXY_FORWARD_2);
  ASSERT_TRUE(proxyHolder->hasPuck());
  const float a = proxyHolder->highlightColor().a;
  // This is longer than two of the samples above, enough for a blinking highlight to have changed;
  // the PROXY holder keeps a steady alpha of 150/255, about 0.59.
  h.Advance(0.25);
  EXPECT_EQ(proxyHolder->highlightColor().a, a);
  EXPECT_NEAR(a, 150 / 255.0f, 1e-4);
}

TEST_F(BoardTest, ThePeersAim) {
  FillBoard(BP::PROXY_FORWARD_2);
  Seen<SyncArrowEvent> sent;
  // The peer's aim point mirrored through the board's centre.
  Publish<SyncArrowEvent>(PlayerType::PROXY, engine::Vector2{0.2f, -0.25f}, true);
  ASSERT_TRUE(board->arrowSyncTransform->activeSelf());
  const engine::Rect r = engine::rects::LocalRect(board->gameObject());
  // The aim point travels as a fraction of the board's size, so devices with different boards
  // agree. On a board 1000 wide, 0.2 becomes -200 from the centre.
  EXPECT_NEAR(board->arrowSyncDesiredEndPosition.x, -0.2f * r.width, 0.01f);
  EXPECT_NEAR(board->arrowSyncDesiredEndPosition.y, 0.25f * r.height, 0.01f);
  // The opponent's aim on a target shows the confirmed arrow; a visible update then hides the
  // peer arrow; an aim on NONE clears the previews.
  Publish<OnShowCurrentIntervenantsEvent>(PlayerType::PROXY, BP::OWNER_GOAL);
  EXPECT_TRUE(board->arrowConfirmedTransform->activeSelf());
  EXPECT_TRUE(Slot(BP::PROXY_FORWARD_2)->statPanel->activeSelf());
  Publish<SyncArrowEvent>(PlayerType::PROXY, engine::Vector2{0.1f, 0.1f}, true);
  EXPECT_FALSE(board->arrowSyncTransform->activeSelf());
  Publish<OnShowCurrentIntervenantsEvent>(PlayerType::PROXY, BP::NONE);
  EXPECT_FALSE(board->arrowConfirmedTransform->activeSelf());
  for (PlayerPosition* slot : board->GetPlayerPositions()) EXPECT_FALSE(slot->statPanel->activeSelf());
  // The two are the ones this test published; a third would mean the board had echoed the peer's
  // aim.
  EXPECT_EQ(sent.seen.size(), 2u) << "nothing published by this device";
}

TEST_F(BoardTest, TheLocalAimReachesThePeerAtMostEveryThreeTenths) {
  FillBoard(BP::OWNER_FORWARD_2);
  Publish<ChooseMovePositionEvent>(BP::OWNER_FORWARD_2, BP::NONE);
  h.StepFrame();
  Seen<SyncArrowEvent> sent;
  const engine::Vector2 from = At(BP::OWNER_FORWARD_2);
  input.Down(from);
  // The first move starts the aim and sends one update at once.
  input.Move(from + engine::Vector2{0, 40});
  const size_t afterStart = sent.seen.size();
  EXPECT_EQ(afterStart, 1u);
  for (int i = 0; i < 20; ++i) h.StepFrame();
  EXPECT_EQ(sent.seen.size(), afterStart) << "no update while the pointer is still";
  int moves = 0;
  for (int i = 0; i < 36; ++i, ++moves) input.Move(from + engine::Vector2{0, 50.0f + 5 * i});
  const double seconds = moves * h.frameSeconds();
  // One more than the number of whole intervals is allowed, because the first update may go out
  // immediately after the pause. If a frame lasted 0.02 s, 36 moves would take 0.72 s, which holds
  // two intervals and allows three updates.
  EXPECT_LE(sent.seen.size() - afterStart, static_cast<size_t>(seconds / 0.3) + 1);
  EXPECT_GE(sent.seen.size() - afterStart, 1u);
  for (const auto& e : sent.seen) EXPECT_TRUE(e.isVisible);
  // The release reaches the slot before the panel's frame and ends the aim: no hidden update.
  input.Up(from);
  h.StepFrame();
  EXPECT_TRUE(sent.seen.back().isVisible);
  // With the aim still set and the button up: one hidden update, however many frames.
  board->canShowArrow = true;
  for (int i = 0; i < 5; ++i) h.StepFrame();
  size_t hidden = 0;
  for (const auto& e : sent.seen) hidden += e.isVisible ? 0 : 1;
  EXPECT_EQ(hidden, 1u) << "one hidden update between two visible ones";
  EXPECT_FALSE(sent.seen.back().isVisible);
}

TEST_F(BoardTest, TheChoosersRecordsAndSwapAvailability) {
  FigurePtr a = Figure(41, FigureType::DEFENDER, 5), b = Figure(42, FigureType::DEFENDER, 3);
  // The costs are built from the 5 points of figure a, which come back when it is replaced, and
  // the 17 that will be left: 22 fits exactly and 23 is one too many.
  FigurePtr exact = Figure(43, FigureType::DEFENDER, 5 + 17), over = Figure(44, FigureType::DEFENDER, 5 + 17 + 1);
  owner->ownedFigures = {a, b, exact, over};
  Publish<PlaceFigureOnBoardDoneEvent>(PlayerType::OWNER, a, BP::OWNER_DEFENDER_1);
  Publish<PlaceFigureOnBoardDoneEvent>(PlayerType::PROXY, b, BP::PROXY_DEFENDER_1);
  Publish<PlaceFigureOnBoardDoneEvent>(PlayerType::OWNER, b, BP::OWNER_DEFENDER_2);
  // Each side has its own budget of 25: 25 - 5 - 3 = 17 for the owner and 25 - 3 = 22 for the
  // proxy. Figure 42 is placed on both sides and counts for each.
  EXPECT_EQ(chooser->pointsLeft, (std::array<int, 2>{17, 22}));
  EXPECT_EQ(chooser->placedFigures[PlayerType::OWNER], (std::vector<uint32_t>{41, 42}));
  // The bench swap on defender 2: 3 points back; then 5 + 20 available for defender 1.
  Publish<SwapFigureInInventoryEvent>(PlayerType::OWNER, BP::OWNER_DEFENDER_2, b, Figure(45, FigureType::DEFENDER, 3));
  EXPECT_EQ(chooser->placedFigures[PlayerType::OWNER], (std::vector<uint32_t>{41, 45}));
  // Unchanged by the swap: figure 42 gives back 3 points and figure 45 costs 3.
  EXPECT_EQ(chooser->pointsLeft[0], 17);
  GameCore::instance().figuresPositions[BP::OWNER_DEFENDER_1] = a;
  chooser->ShowOwnedFiguresList(PlayerType::OWNER, Slot(BP::OWNER_DEFENDER_1), true);
  h.Advance(0.3);
  // Keyed by id, so the check does not depend on the list's order; at() throws and fails the test
  // if a card is missing.
  std::map<uint32_t, bool> available;
  for (auto* card : Cards()) available[card->figure->id] = card->CanBeSelected;
  EXPECT_TRUE(available.at(43)) << "exactly the slot's points plus the points left";
  EXPECT_FALSE(available.at(44)) << "one point more";
  EXPECT_FALSE(available.count(41)) << "placed figures are not listed";
  Publish<OnGameResetEvent>();
  h.StepFrame();
  EXPECT_EQ(chooser->pointsLeft, (std::array<int, 2>{25, 25}));
  EXPECT_TRUE(chooser->placedFigures[PlayerType::OWNER].empty());
  chooser->ShowOwnedFiguresList(PlayerType::OWNER, Slot(BP::OWNER_DEFENDER_1), true);
  EXPECT_EQ(chooser->pointsLeftValue->text, "25");
}

TEST_F(BoardTest, TheSalaryDiscountCountsTwiceForAFigureWithTheBonus) {
  FigurePtr giver = Figure(1, FigureType::FORWARD, 3, "hbg");
  giver->bonustype = BonusType::teamSalaryDiscount;
  // The chooser's record holds only ids, so the giver must be registered here for its bonus and
  // logo to be found.
  GameConfiguration::figuresInfos().Set(1, giver);
  chooser->placedFigures[PlayerType::OWNER] = {1};
  FigurePtr plain = Figure(2, FigureType::FORWARD, 3, "hbg"), other = Figure(3, FigureType::FORWARD, 3, "nml");
  FigurePtr bonus = Figure(4, FigureType::FORWARD, 3, "hbg");
  bonus->bonustype = BonusType::teamSalaryDiscount;
  FigurePtr cheap = Figure(5, FigureType::FORWARD, 0, "hbg");
  cheap->bonustype = BonusType::teamSalaryDiscount;
  // The placed giver takes 1 off a figure with the same logo, 3 - 1 = 2, and nothing off another
  // logo. A figure with the bonus itself gets a second point off, 3 - 2 = 1, so one that costs 0
  // ends at -2.
  EXPECT_EQ(chooser->CostFor(*plain, PlayerType::OWNER), 2);
  EXPECT_EQ(chooser->CostFor(*other, PlayerType::OWNER), 3);
  EXPECT_EQ(chooser->CostFor(*bonus, PlayerType::OWNER), 1);
  EXPECT_EQ(chooser->CostFor(*cheap, PlayerType::OWNER), -2) << "not floored";
}

}  // namespace
