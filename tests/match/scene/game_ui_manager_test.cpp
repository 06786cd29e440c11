// The match scene's interface manager: the board's input mode and GoToPanel.

#include "match/scene/game_ui_manager.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"

#include <gtest/gtest.h>

#include "framework/core/object_extensions.h"
#include "../flow/match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::UI::Panel;

// Fixture with one GameUIManager and a log of the UIStateChangeEvent it sends. The manager is
// added last, after the base set-up, the ApplicationController and the canvas named
// kModalWindowCanvas, so that they all exist when it starts; the last test reads that canvas back
// through the manager.
class InputStateTest : public MatchTest {
 public:
  GameUIManager* ui = nullptr;
  EventLog<UIStateChangeEvent> changes;
  void SetUp() override {
    MatchTest::SetUp();
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    engine::ui::CreateCanvas(GameUIManager::kModalWindowCanvas, 50);
    ui = engine::GameObject::Create("GameUIManager")->AddComponent<GameUIManager>();
  }
  // E has to be named by the caller, while the argument types are deduced. A braced list cannot be
  // deduced, which is why a list of positions is passed as a ready std::vector. The event goes out
  // with a null sender.
  template <class E, class... A>
  void Publish(A... args) {
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<E>(args...));
  }
};

TEST_F(InputStateTest, EventsSetTheSideThenTheMode) {
  struct Case {
    std::function<void(InputStateTest&)> publish;
    PlayerType turn;
    UIState state;
  };
  // The cases share one manager, so their order matters: no two neighbours have the same mode,
  // because a repeated mode sends no change event and the count of i + 1 would fail. In the first
  // case the event is given positions but no side, and PROXY follows from PROXY_FORWARD_2.
  const std::vector<Case> cases = {
      {[](InputStateTest& t) { t.Publish<ChooseMovePositionEvent>(BoardPosition::PROXY_FORWARD_2, BoardPosition::NONE); },
       PlayerType::PROXY, UIState::ChooseMovePosition},
      {[](InputStateTest& t) { t.Publish<MovePositionChosenEvent>(PlayerType::PROXY, BoardPosition::PROXY_FORWARD_2, BoardPosition::OWNER_GOAL); },
       PlayerType::NONE, UIState::None},
      {[](InputStateTest& t) {
         // The event names PROXY, yet OWNER is expected to choose: the turn goes to the side
         // opposite the one named.
         t.Publish<ShowIntervenantEvent>(PlayerType::PROXY, std::vector<BoardPosition>{BoardPosition::OWNER_DEFENDER_1, BoardPosition::PROXY_GOAL}, true);
       },
       PlayerType::OWNER, UIState::ChooseIntervenant},
      {[](InputStateTest& t) { t.Publish<IntervenantChosenEvent>(PlayerType::OWNER, BoardPosition::OWNER_DEFENDER_1); },
       PlayerType::NONE, UIState::None},
      {[](InputStateTest& t) { t.Publish<ReadyToSwapPlayersEvent>(PlayerType::OWNER, BoardPosition::NONE); }, PlayerType::OWNER,
       UIState::SwapPlayers},
      {[](InputStateTest& t) { t.Publish<SwapFigureInInventoryEvent>(PlayerType::OWNER, BoardPosition::OWNER_FORWARD_1, nullptr, nullptr); },
       PlayerType::NONE, UIState::None},
      {[](InputStateTest& t) { t.Publish<ReadyToSwapPlayersEvent>(PlayerType::PROXY, BoardPosition::NONE); }, PlayerType::PROXY,
       UIState::SwapPlayers},
      // A declined swap.
      {[](InputStateTest& t) { t.Publish<SwapFigureOnBoardEvent>(PlayerType::PROXY, BoardPosition::NONE, BoardPosition::NONE); },
       PlayerType::NONE, UIState::None},
      {[](InputStateTest& t) { t.Publish<ChooseFaceOffPositionEvent>(PlayerType::OWNER); }, PlayerType::OWNER,
       UIState::ChooseFaceoffPuckHolder},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    cases[i].publish(*this);
    EXPECT_EQ(ui->currentUIState(), cases[i].state) << i;
    EXPECT_EQ(ui->playerTurn(), cases[i].turn) << i;
    // Stops the test on a missing event, because back() would otherwise read an empty log or
    // compare the entry of the previous case.
    ASSERT_EQ(changes.size(), i + 1) << i;
    EXPECT_EQ(changes.seen.back()->state, cases[i].state) << i;
    EXPECT_EQ(changes.seen.back()->playerTurn, cases[i].turn) << i;
  }
}

TEST_F(InputStateTest, TheSameModeAgainOnlyChangesTheSide) {
  Publish<ChooseMovePositionEvent>(BoardPosition::OWNER_FORWARD_1, BoardPosition::NONE);
  Publish<ChooseMovePositionEvent>(BoardPosition::PROXY_FORWARD_1, BoardPosition::NONE);
  ASSERT_EQ(changes.size(), 1u);
  // The second event moved the turn to PROXY without a notification, so the last event still says
  // OWNER. Code that needs the current side has to ask the manager rather than remember the event.
  EXPECT_EQ(changes.seen[0]->playerTurn, PlayerType::OWNER);
  EXPECT_EQ(ui->playerTurn(), PlayerType::PROXY);
}

TEST_F(InputStateTest, GoToPanelStaysOnItsLayer) {
  auto makePanel = [](engine::Canvas* canvas, const char* name) {
    return engine::ui::CreateRect(name, canvas->gameObject())->AddComponent<Panel>();
  };
  engine::Canvas* main = engine::ui::CreateCanvas("Main", 0);
  engine::Canvas* modal = engine::ui::CreateCanvas("Modal", 20);
  Panel* a = makePanel(main, "A");
  Panel* b = makePanel(main, "B");
  Panel* m = makePanel(modal, "M");
  Panel* n = makePanel(modal, "N");
  // The panels were created after the manager, so it has to look for them before the first
  // GoToPanel.
  ui->ScanForPanels();
  MirellFramework::UI::GoToPanel toM(m);
  ApplicationController::Commands().Execute(toM);
  EXPECT_TRUE(m->isOpen());
  EXPECT_FALSE(n->isOpen());
  // A and B share the other canvas, which the command for M does not touch, so both are still
  // open.
  EXPECT_TRUE(a->isOpen());
  EXPECT_TRUE(b->isOpen());
  MirellFramework::UI::GoToPanel toB(b);
  ApplicationController::Commands().Execute(toB);
  // B was open already; going to it closes its neighbour A, while M on the modal canvas stays as
  // the first command left it.
  EXPECT_FALSE(a->isOpen());
  EXPECT_TRUE(b->isOpen());
  EXPECT_TRUE(m->isOpen());
  // Without a panel nothing changes.
  MirellFramework::UI::GoToPanel none;
  ApplicationController::Commands().Execute(none);
  EXPECT_TRUE(b->isOpen());
  EXPECT_TRUE(m->isOpen());
  EXPECT_FALSE(n->isOpen());
}

TEST_F(InputStateTest, TheModalCanvasIsTheScenes) {
  EXPECT_EQ(ui->modalWindowCanvas()->gameObject()->name(), GameUIManager::kModalWindowCanvas);
  // No parent means that the canvas is a root object, like the one made in SetUp, and not
  // something placed under the manager.
  EXPECT_EQ(ui->modalWindowCanvas()->gameObject()->parent(), nullptr);
}

}  // namespace
