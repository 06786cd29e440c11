// Turn expiries of an online match with the opponent present: each side's turn is settled by
// that side's device only. OWNER's expiry is played here through the announced path; PROXY's
// waits for the peer's decision, and after the grace the match takes the desync path and then
// settles it. Once the opponent is gone PROXY's expiry is settled at once.

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/event_dispatcher.h"
#include "match/flow/choose_faceoff_puck_holder_state.h"
#include "match/flow/choose_move_position_state.h"
#include "match/flow/goaler_player_state.h"
#include "match/flow/swap_player_state.h"
#include "match/scene/goaler_player_panel.h"
#include "match/scene/player_positions_panel.h"
#include "match_scene_fixture.h"

namespace {

using BP = BoardPosition;
using MirellFramework::ApplicationController;

void TimeOut() {
  TimedActionTimeOutCommand command;
  ApplicationController::Commands().Execute(command);
}

// The peer device: it meets every barrier this device announces.
struct BarrierPeer : MirellFramework::IEventHandler<OnSynchStateEvent> {
  BarrierPeer() { ApplicationController::Events().Subscribe<OnSynchStateEvent>(this); }
  ~BarrierPeer() override { ApplicationController::Events().Unsubscribe<OnSynchStateEvent>(this); }
  void Handle(OnSynchStateEvent& e) override {
    if (e.eventSender == PlayerType::OWNER && !e.isAnswer)
      MirellFramework::ObjectExtensions::Post(this, std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, e.state, e.playerTurn, false));
  }
};

// Counts the decisions the local layer would hand to the peer or to the board, by side.
template <class Announcement>
struct Announced : EventLog<Announcement> {
  int Of(PlayerType side) const {
    int n = 0;
    for (const auto& e : this->seen) n += e->command->playerType == side;
    return n;
  }
};

struct Waiting;
struct Row {
  const char* name;
  // Starts the turn of `side`.
  std::function<std::shared_ptr<State>(Waiting&, PlayerType side)> start;
  // Decisions of `side` announced so far (the goalie's: its published choice).
  std::function<int(Waiting&, PlayerType side)> announced;
  // The turn of `side` was settled on the board (the state's own record of the decision).
  std::function<bool(Waiting&, const std::shared_ptr<State>&, PlayerType side)> settled;
};

struct Waiting : MatchSceneTest, ::testing::WithParamInterface<Row> {
  Announced<OnExecuteMovePuckCommand> moves;
  Announced<OnExecuteChooseIntervenantCommand> picks;
  Announced<OnExecuteSwapFigureOnBoardCommand> swaps;
  Announced<OnExecuteChooseFaceOffPuckHolderCommand> holders;
  EventLog<OnGoalerChoice> goalies;
  EventLog<ErrorEvents> errors;
  std::unique_ptr<BarrierPeer> peer;

  void SetUp() override {
    MatchSceneTest::SetUp();
    FillBoard();
    GoalerPlayerPanel::Create(messages->gameObject()->parent());
    auto* board = engine::GameObject::Create("Board")->AddComponent<PlayerPositionsPanel>();
    board->swapIcon = engine::GameObject::Create("SwapIcon");
    scene->gameType = GameType::friendly;
    peer = std::make_unique<BarrierPeer>();
  }
  void TearDown() override { peer.reset(); }

  std::shared_ptr<State> Begin(PlayerType side) {
    auto state = GetParam().start(*this, side);
    h.StepFrames(2);  // the peer meets the barrier
    return state;
  }
  int Announcements(PlayerType side) { return GetParam().announced(*this, side); }
  bool Settled(const std::shared_ptr<State>& state, PlayerType side) { return GetParam().settled(*this, state, side); }
  int Desyncs() {
    int n = 0;
    for (const auto& e : errors.seen) n += e->Code == ErrorCodes::TimeOutOnGameState;
    return n;
  }
};

TEST_P(Waiting, TheOwnersExpiryIsPlayedHereThroughTheAnnouncedPath) {
  auto state = Begin(PlayerType::OWNER);
  ASSERT_FALSE(Settled(state, PlayerType::OWNER));
  TimeOut();
  EXPECT_TRUE(Settled(state, PlayerType::OWNER));
  EXPECT_EQ(Announcements(PlayerType::OWNER), 1) << "the peer receives it as PROXY's decision";
  EXPECT_EQ(Desyncs(), 0);
}

TEST_P(Waiting, TheOpponentsExpiryWaitsForItsDeviceThenTakesTheDesyncPathAfterTheGrace) {
  auto state = Begin(PlayerType::PROXY);
  TimeOut();
  const double grace = GameConfiguration::peerTurnGraceInSeconds();
  h.Advance(grace - 0.5);
  TimeOut();  // a second expiry (the stuck-match watch) starts no second grace
  EXPECT_FALSE(Settled(state, PlayerType::PROXY)) << "nothing is settled for the peer's side";
  EXPECT_EQ(Desyncs(), 0);
  EXPECT_FALSE(scene->opponentLeft);
  h.Advance(1);
  EXPECT_EQ(Desyncs(), 1) << "a silent peer is caught";
  EXPECT_TRUE(scene->opponentLeft) << "the computer takes PROXY";
  EXPECT_TRUE(Settled(state, PlayerType::PROXY)) << "and the expiry is then settled";
  h.Advance(grace + 1);
  EXPECT_EQ(Desyncs(), 1);
}

TEST_P(Waiting, OnceTheOpponentLeftItsExpiryIsSettledAtOnce) {
  auto state = Begin(PlayerType::PROXY);
  scene->opponentLeft = true;
  TimeOut();
  EXPECT_TRUE(Settled(state, PlayerType::PROXY));
  EXPECT_EQ(Desyncs(), 0);
}

const Row kRows[] = {
    {"move",
     [](Waiting& t, PlayerType side) -> std::shared_ptr<State> {
       GameCore::instance().GameSetPuckPosition(side == PlayerType::OWNER ? BP::OWNER_FORWARD_1 : BP::PROXY_FORWARD_1);
       auto s = std::make_shared<ChooseMovePositionState>(TutorialSteps::none, BP::NONE, false);
       s->Start();
       return s;
     },
     [](Waiting& t, PlayerType side) { return t.moves.Of(side); },
     [](Waiting& t, const std::shared_ptr<State>&, PlayerType side) { return t.moves.Of(side) == 1; }},
    {"intervenant",
     [](Waiting& t, PlayerType side) -> std::shared_ptr<State> {
       // The side that does not hold the puck picks.
       if (side == PlayerType::OWNER) {
         GameCore::instance().GameSetPuckPosition(BP::PROXY_DEFENDER_1);
         EXPECT_TRUE(GameCore::instance().GameMovePuck(BP::PROXY_FORWARD_1));
       } else {
         GameCore::instance().GameSetPuckPosition(BP::OWNER_FORWARD_1);
         EXPECT_TRUE(GameCore::instance().GameMovePuck(BP::PROXY_GOAL));
       }
       auto s = std::make_shared<ChooseIntervenantState>(side == PlayerType::PROXY);
       s->Start();
       return s;
     },
     [](Waiting& t, PlayerType side) { return t.picks.Of(side); },
     [](Waiting& t, const std::shared_ptr<State>&, PlayerType) { return GameCore::instance().intervenantSelected() != BP::NONE; }},
    {"swap",
     [](Waiting& t, PlayerType side) -> std::shared_ptr<State> {
       // The side that conceded swaps.
       GameCore::instance().GameSetPuckPosition(side == PlayerType::OWNER ? BP::PROXY_FORWARD_1 : BP::OWNER_FORWARD_1);
       auto s = std::make_shared<SwapPlayerState>();
       s->Start();
       return s;
     },
     [](Waiting& t, PlayerType side) { return t.swaps.Of(side); },
     [](Waiting& t, const std::shared_ptr<State>&, PlayerType side) { return t.swaps.Of(side) == 1; }},
    {"goalie",
     [](Waiting& t, PlayerType side) -> std::shared_ptr<State> {
       GameCore::instance().GameSetPuckPosition(side == PlayerType::OWNER ? BP::OWNER_GOAL : BP::PROXY_GOAL);
       auto s = std::make_shared<GoalerPlayerState>();
       s->Start();
       return s;
     },
     [](Waiting& t, PlayerType side) {
       int n = 0;
       for (const auto& e : t.goalies.seen) n += e->playerType == side;
       return n;
     },
     [](Waiting&, const std::shared_ptr<State>& s, PlayerType) { return s->isFinished(); }},
    {"free pass",
     [](Waiting& t, PlayerType side) -> std::shared_ptr<State> {
       const BP centre = side == PlayerType::OWNER ? BP::OWNER_FORWARD_2 : BP::PROXY_FORWARD_2;
       GameCore::instance().figuresPositions.at(centre)->bonustype = BonusType::chooseFaceoffPosition;
       GameCore::instance().SetFaceoffPuckPosition(centre);
       auto s = std::make_shared<ChooseFaceoffPuckHolderState>(side, true);
       s->Start();
       return s;
     },
     [](Waiting& t, PlayerType side) { return t.holders.Of(side); },
     [](Waiting&, const std::shared_ptr<State>& s, PlayerType) { return s->isFinished(); }},
};

INSTANTIATE_TEST_SUITE_P(States, Waiting, ::testing::ValuesIn(kRows), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

}  // namespace
