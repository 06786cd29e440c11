/*
 * Drives the match's turn states one at a time without a real player: moves, interceptor picks,
 * the goalie's choice, swaps after a goal and the placing of figures. A test puts the puck or the
 * teams in place, starts a state, then feeds it commands or lets its time run out, and checks the
 * events, messages and board that result. States and tests share one board model, one command
 * channel and one event channel, so a state has to be finished or cancelled before the next one
 * takes over. Event logs record from their construction on, which is why they are created before
 * the action they observe. The fixtures build on each other: a filled board for the turns, a
 * goalie panel or a swap board on top of it, and a separate one for placement.
 */
#include <gtest/gtest.h>

#include "framework/core/event_dispatcher.h"
#include "match/flow/choose_move_position_state.h"
#include "match/flow/goaler_player_state.h"
#include "match/flow/place_figures_state.h"
#include "match/flow/swap_player_state.h"
#include "match/scene/goaler_player_panel.h"
#include "match/scene/player_positions_panel.h"
#include "match_scene_fixture.h"

namespace {

using BP = BoardPosition;
using MirellFramework::ApplicationController;

// Takes the command by value so that a test can pass a temporary, while Execute still receives a
// named object. The tests check results on the next line, so they rely on the handler running
// inside this call.
template <class C>
void Send(C command) {
  ApplicationController::Commands().Execute(command);
}

// Ends a turn at once without moving the clock. Tests that also want to prove the countdown itself
// advance the time by the turn's duration instead.
void TimeOut() { Send(TimedActionTimeOutCommand()); }

class TurnsTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    FillBoard();
  }
  // Reads the text on the message panel now, so a message that has been replaced can no longer be
  // checked through it.
  std::string Shown() { return messages->messageText->text; }
};

TEST_F(TurnsTest, MovesAreCheckedInOrderAndNamedByTheirKind) {
  core().GameSetPuckPosition(BP::OWNER_DEFENDER_1);
  // The logs have to exist before Start, because the question to the player is published during
  // that call and no frame runs before it is counted.
  EventLog<ChooseMovePositionEvent> asked;
  EventLog<MovePositionChosenEvent> chosen;
  auto state = std::make_shared<ChooseMovePositionState>(TutorialSteps::none, BP::NONE, false);
  state->Start();
  ASSERT_EQ(asked.size(), 1u) << "training: the barrier completes inside the start";
  EXPECT_TRUE(timer->timedActionEnabled());
  // The puck lies with an OWNER defender, so a PROXY move is turned away with a warning and adds
  // nothing to the reported link events counted below.
  Send(MovePuckCommand(PlayerType::PROXY, BP::OWNER_GOAL));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "MovePuckCommand came from the wrong player"));
  // Two refusals by the board: a field position of the other side, and the position where the puck
  // already is.
  for (BP invalid : {BP::PROXY_FORWARD_1, BP::OWNER_DEFENDER_1}) Send(MovePuckCommand(PlayerType::OWNER, invalid));
  ASSERT_EQ(links.events.size(), 4u) << "each refusal of the board is reported, by the model and by the state";
  // Each refusal gives two reports, the model's first. Index 0 is therefore the model's report on
  // PROXY_FORWARD_1 and index 1 the state's report on the same move; indexes 2 and 3 belong to the
  // second target.
  EXPECT_EQ(links.events[1][0], "ChooseMovePositionState_Invalid");
  EXPECT_EQ(links.events[1][2], "command.position PROXY_FORWARD_1");
  EXPECT_TRUE(chosen.seen.empty());
  Send(MovePuckCommand(PlayerType::OWNER, BP::OWNER_FORWARD_1));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_FALSE(timer->timedActionEnabled());
  EXPECT_EQ(Shown(), "gameMessage_move_pass");
  EXPECT_FALSE(state->isFinished()) << "it waits for the move message";
  ASSERT_TRUE(RunUntil([&] { return state->isFinished(); }));
  // A finished state must leave no handler behind, or it would still react to commands meant for
  // the state started after it.
  EXPECT_FALSE(ApplicationController::Commands().HasHandler<MovePuckCommand>());
  EXPECT_FALSE(ApplicationController::Commands().HasHandler<TimedActionTimeOutCommand>());

  core().GameSetPuckPosition(BP::OWNER_GOAL);
  // This state is never started: the message depends on the puck's current position and the
  // target, so it can be asked directly. From the goal, a defender is a short pass and a forward a
  // long one; the opposing goal is a shot.
  ChooseMovePositionState reader(TutorialSteps::none, BP::NONE, false);
  EXPECT_EQ(reader.GetGameMessage(BP::OWNER_DEFENDER_2), "gameMessage_move_shortPass");
  EXPECT_EQ(reader.GetGameMessage(BP::OWNER_FORWARD_3), "gameMessage_move_longPass");
  core().GameSetPuckPosition(BP::OWNER_FORWARD_2);
  EXPECT_EQ(reader.GetGameMessage(BP::PROXY_GOAL), "gameMessage_move_shot");

  auto preset = std::make_shared<ChooseMovePositionState>(TutorialSteps::none, BP::PROXY_GOAL, true);
  preset->Start();
  // A legal pass, but not the preset target, so it is refused with a warning and the state goes on
  // waiting for PROXY_GOAL.
  Send(MovePuckCommand(PlayerType::OWNER, BP::OWNER_FORWARD_1));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "A preset board move target"));
  Send(MovePuckCommand(PlayerType::OWNER, BP::PROXY_GOAL));
  EXPECT_TRUE(preset->isFinished()) << "a free-pass possession completes without the move message";
}

TEST_F(TurnsTest, PicksAreCheckedAndTheProxysPickIsAlwaysTimed) {
  core().GameSetPuckPosition(BP::OWNER_FORWARD_1);
  // The shot leaves two groups of interceptors to be asked in turn. The state below handles the
  // first, which holds just the defender.
  ASSERT_TRUE(core().GameMovePuck(BP::PROXY_GOAL));  // groups: [PROXY_DEFENDER_1], [PROXY_GOAL]
  EventLog<ShowIntervenantEvent> asked;
  EventLog<OnTimedActionBegin> timed;
  EventLog<HideDicesEvent> hidden;
  auto state = std::make_shared<ChooseIntervenantState>(true);
  state->Start();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.seen[0]->playerType, PlayerType::PROXY);
  EXPECT_EQ(asked.seen[0]->intervenantsPosition, std::vector<BP>{BP::PROXY_DEFENDER_1});
  EXPECT_EQ(timed.size(), 2u) << "the PROXY's countdown is started twice";
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden.seen[0]->playerType, PlayerType::PROXY);
  Send(ChooseIntervenantCommand(PlayerType::OWNER, BP::PROXY_DEFENDER_1));
  EXPECT_EQ(links.events.back()[0], "ChooseIntervenantCommand_StuckEvent");
  EXPECT_EQ(links.events.back()[1], "ChooseIntervenantCommand came from the wrong player");
  // The goalie does take part in this shot, but in the second group, so picking it while the first
  // group is asked is refused.
  Send(ChooseIntervenantCommand(PlayerType::PROXY, BP::PROXY_GOAL));
  EXPECT_EQ(links.events.back()[1], "command.positionIntervenant :PROXY_GOAL");
  TimeOut();
  EXPECT_EQ(core().intervenantSelected(), BP::NONE) << "a PROXY time-out in training waits for the computer player";
  Send(ChooseIntervenantCommand(PlayerType::PROXY, BP::PROXY_DEFENDER_1));
  EXPECT_EQ(core().intervenantSelected(), BP::PROXY_DEFENDER_1);
  EXPECT_EQ(Shown(), "gameMessage_intervenantChosen_shot");
  EXPECT_EQ(Played("ICE_SKATING_Short_02_mono"), 1);
  // The pick is stored in the model at once, while the state itself needs further frames before it
  // finishes.
  ASSERT_TRUE(RunUntil([&] { return state->isFinished(); }));
}

TEST_F(TurnsTest, TimeOutsPlayTheEasyDecisionForTheWaitingSide) {
  // The owner's pick: the weakest interceptor of the group, the first on a tie.
  core().GameSetPuckPosition(BP::PROXY_DEFENDER_1);
  ASSERT_TRUE(core().GameMovePuck(BP::PROXY_FORWARD_1));
  auto group = *core().GameGetNextIntervenants();
  ASSERT_GE(group.size(), 2u);
  // Makes the second candidate the weakest, so that a rule which simply took the first one would
  // fail this test.
  core().figuresPositions.at(group[1])->interception = 1;
  auto pick = std::make_shared<ChooseIntervenantState>(false);
  pick->Start();
  // Runs the real countdown, with a tenth of a second to spare so that the end is surely passed.
  h.Advance(GameConfiguration::gameTurnDurationInSeconds() + 0.1);
  EXPECT_EQ(core().intervenantSelected(), group[1]);
  // Withdraws this pick before the puck is set by hand for the next part, so that it cannot answer
  // the time-out sent there.
  pick->Cancel();

  // The owner's move: easy, so a forward shoots.
  core().GameSetPuckPosition(BP::OWNER_FORWARD_1);
  EventLog<OnExecuteMovePuckCommand> announced;
  auto move = std::make_shared<ChooseMovePositionState>(TutorialSteps::none, BP::NONE, false);
  move->Start();
  TimeOut();
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(core().moveDestination(), BP::PROXY_GOAL);
  move->Cancel();

  // An online opponent's pick is left to the peer device.
  scene->gameType = GameType::ranked;
  // Plays the other device: it answers each synchronisation request of OWNER with one from PROXY
  // for the same state and turn. The test on sender and isAnswer keeps it from answering its own
  // answers, which arrive through the same event type.
  struct Peer : MirellFramework::IEventHandler<OnSynchStateEvent> {
    void Handle(OnSynchStateEvent& e) override {
      if (e.eventSender == PlayerType::OWNER && !e.isAnswer)
        MirellFramework::ObjectExtensions::Post(this, std::make_shared<OnSynchStateEvent>(PlayerType::PROXY, e.state, e.playerTurn, true));
    }
  } peer;
  ApplicationController::Events().Subscribe<OnSynchStateEvent>(&peer);
  core().GameSetPuckPosition(BP::OWNER_FORWARD_1);
  ASSERT_TRUE(core().GameMovePuck(BP::PROXY_GOAL));
  EventLog<OnExecuteChooseIntervenantCommand> picked;
  auto online = std::make_shared<ChooseIntervenantState>(true);
  online->Start();
  // Gives the exchange with the peer some frames to run before the clock is moved past the turn's
  // end.
  h.StepFrames(2);
  h.Advance(GameConfiguration::gameTurnDurationInSeconds() + 0.1);
  // Even after a full turn no pick is announced for PROXY and the state stays open, since a local
  // decision could differ from the one made on the peer device.
  EXPECT_TRUE(picked.seen.empty());
  EXPECT_FALSE(online->isFinished());
  online->Cancel();
}

class GoalieTest : public TurnsTest {
 protected:
  GoalerPlayerPanel* panel = nullptr;
  void SetUp() override {
    TurnsTest::SetUp();
    // The panel hangs beside the message panel, so the base set-up has to have created the
    // messages first.
    panel = GoalerPlayerPanel::Create(messages->gameObject()->parent());
  }
};

TEST_F(GoalieTest, TheOwnersGoalieChoosesThroughThePanel) {
  core().GameSetPuckPosition(BP::OWNER_FORWARD_1);
  core().GameSetPuckPosition(BP::OWNER_GOAL);
  EventLog<ReadyToGoalerChoiceEvent> ready;
  auto state = std::make_shared<GoalerPlayerState>();
  state->Start();
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_TRUE(panel->isOpen());
  EXPECT_TRUE(timer->timedActionEnabled());
  Send(GoalerChoiceCommand(PlayerType::PROXY, GoalerChoice::faceoff));
  EXPECT_FALSE(state->isFinished()) << "only the side of the goalie with the puck decides";
  // Goes through the button instead of sending the command, which also covers the panel's own
  // wiring. The choice completes the state within the press, with no frame in between.
  panel->passButton->Press();
  EXPECT_TRUE(state->isFinished());
  EXPECT_EQ(state->GoalerChoiceToTake, GoalerChoice::pass);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_FALSE(timer->timedActionEnabled());

  // The first state recorded the choice to pass without carrying it out, so the puck is still in
  // the owner's goal and a second state can start from the same situation.
  auto timedOut = std::make_shared<GoalerPlayerState>();
  timedOut->Start();
  h.Advance(GameConfiguration::gameTurnDurationInSeconds() + 0.1);
  EXPECT_TRUE(timedOut->isFinished());
  EXPECT_EQ(timedOut->GoalerChoiceToTake, GoalerChoice::pass) << "the owner's time-out passes";
}

TEST_F(GoalieTest, TheComputersGoalieAndAPuckAwayFromTheGoals) {
  // Raises the faceoff value of PROXY's centre position, which is what tips the computer's goalie
  // towards a faceoff.
  core().figuresPositions.at(BP::PROXY_FORWARD_2)->faceoff = 9;
  core().GameSetPuckPosition(BP::PROXY_GOAL);
  EventLog<ReadyToGoalerChoiceEvent> ready;
  auto state = std::make_shared<GoalerPlayerState>();
  state->Start();
  EXPECT_TRUE(ready.seen.empty()) << "no panel for the opponent's goalie";
  TimeOut();
  EXPECT_TRUE(state->isFinished());
  EXPECT_EQ(state->GoalerChoiceToTake, GoalerChoice::faceoff) << "medium, with the stronger centre";

  core().GameSetPuckPosition(BP::OWNER_FORWARD_1);
  auto away = std::make_shared<GoalerPlayerState>();
  // With the puck in neither goal there is nothing to choose: the state finishes inside Start with
  // none, and neither the timer nor a command handler is left active.
  away->Start();
  EXPECT_TRUE(away->isFinished());
  EXPECT_EQ(away->GoalerChoiceToTake, GoalerChoice::none);
  EXPECT_FALSE(timer->timedActionEnabled());
  EXPECT_FALSE(ApplicationController::Commands().HasHandler<GoalerChoiceCommand>());
}

TEST_F(GoalieTest, TheOpponentsTurnMessageEndsAndThenItsPermanentTextShows) {
  core().GameSetPuckPosition(BP::OWNER_FORWARD_1);
  core().GameSetPuckPosition(BP::PROXY_GOAL);
  auto state = std::make_shared<GoalerPlayerState>();
  state->Start();
  // Stops the test here if there is no turn message, because the lines below dereference it.
  ASSERT_TRUE(state->_messageState);
  EXPECT_EQ(Shown(), "gameMessage_chooseMove_proxyTurn");
  ASSERT_TRUE(RunUntil([&] { return state->_messageState->isFinished(); }, 10)) << "the turn message ends";
  // The permanent text replaces the turn message shortly after that one has ended, not in the same
  // frame.
  h.Advance(0.2);
  EXPECT_EQ(Shown(), "gameMessage_chooseIntervenant_proxyTurn");
  // Makes the opponent's decision, which finishes the state before the fixture is torn down.
  TimeOut();
}

class SwapTest : public TurnsTest {
 protected:
  PlayerPositionsPanel* board = nullptr;
  void SetUp() override {
    TurnsTest::SetUp();
    board = engine::GameObject::Create("Board")->AddComponent<PlayerPositionsPanel>();
    // The panel is built in code, so the icon it shows during a swap phase has to be supplied by
    // hand.
    board->swapIcon = engine::GameObject::Create("SwapIcon");
  }
  // Opens one swap phase for OWNER. The state derives the swapping side from the puck's position,
  // so the puck is put back before every phase.
  std::shared_ptr<SwapPlayerState> Start() {
    core().GameSetPuckPosition(BP::PROXY_FORWARD_1);  // PROXY scored: OWNER swaps
    auto state = std::make_shared<SwapPlayerState>();
    state->Start();
    return state;
  }
};

TEST_F(SwapTest, BoardSwapsBenchSwapsAndTheDeclinedSwap) {
  EventLog<SwapFigureOnBoardEvent> swaps;
  EventLog<SwapFigureInInventoryEvent> bench;
  EventLog<BoardEvent> boards;
  auto onBoard = Start();
  EXPECT_EQ(onBoard->_playerType, PlayerType::OWNER);
  EXPECT_TRUE(board->swapIcon->activeSelf());
  // Keeps both figures from before the swap, since afterwards the map can no longer tell which one
  // stood where.
  FigurePtr d1 = core().figuresPositions.at(BP::OWNER_DEFENDER_1), d2 = core().figuresPositions.at(BP::OWNER_DEFENDER_2);
  Send(SwapFigureOnBoardCommand(PlayerType::OWNER, BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2));
  EXPECT_EQ(core().figuresPositions.at(BP::OWNER_DEFENDER_1), d2);
  EXPECT_EQ(Shown(), "gameMessage_swapDone_onBoard");
  // Repeats the very same swap: had it been accepted, d1 would be back in its old place, so
  // finding d2 there proves the refusal.
  Send(SwapFigureOnBoardCommand(PlayerType::OWNER, BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2));
  EXPECT_EQ(core().figuresPositions.at(BP::OWNER_DEFENDER_1), d2) << "one swap per phase";
  ASSERT_TRUE(RunUntil([&] { return onBoard->isFinished(); }));
  EXPECT_EQ(boards.size(), 1u);
  EXPECT_FALSE(board->swapIcon->activeSelf());

  FigurePtr fresh = MakePlayer(900, FigureType::FORWARD, 5, 5, 5, 5, 5);
  owner->ownedFigures.push_back(fresh);
  auto fromBench = Start();
  FigurePtr old = core().figuresPositions.at(BP::OWNER_FORWARD_3);
  Send(SwapFigureInInventoryCommand(PlayerType::OWNER, BP::OWNER_FORWARD_3, fresh));
  ASSERT_EQ(bench.size(), 1u);
  EXPECT_EQ(bench.seen[0]->oldFigure, old);
  EXPECT_EQ(core().figuresPositions.at(BP::OWNER_FORWARD_3), fresh);
  EXPECT_EQ(Shown(), "gameMessage_swapDone_inInventory");
  ASSERT_TRUE(RunUntil([&] { return fromBench->isFinished(); }));

  auto declined = Start();
  // NONE for both positions is a valid command that means no swap. It still publishes a swap
  // event, with NONE in it, and completes the phase.
  Send(SwapFigureOnBoardCommand(PlayerType::OWNER, BP::NONE, BP::NONE));
  EXPECT_EQ(swaps.seen.back()->pos1, BP::NONE);
  EXPECT_EQ(Shown(), "gameMessage_swapDone_noSwap");
  ASSERT_TRUE(RunUntil([&] { return declined->isFinished(); }));

  auto timedOut = Start();
  h.Advance(GameConfiguration::gameTurnDurationInSeconds() + 0.1);
  EXPECT_EQ(swaps.seen.back()->pos1, BP::NONE) << "a time-out declines";
  ASSERT_TRUE(RunUntil([&] { return timedOut->isFinished(); }));
}

TEST_F(SwapTest, MalformedSwapsAreRefused) {
  auto state = Start();
  // Empties the position used by the last case, where both positions belong to the right side but
  // one holds no figure.
  core().figuresPositions.erase(BP::OWNER_FORWARD_3);
  struct Case {
    const char* name;
    PlayerType side;
    BP pos1, pos2;
    const char* warning;
  };
  const Case cases[] = {
      {"the other side", PlayerType::PROXY, BP::PROXY_DEFENDER_1, BP::PROXY_DEFENDER_2, "came from the wrong player"},
      {"one position only", PlayerType::OWNER, BP::OWNER_DEFENDER_1, BP::NONE, "Invalid swap command parameters"},
      {"a position of the other side", PlayerType::OWNER, BP::OWNER_DEFENDER_1, BP::PROXY_DEFENDER_1, "Invalid swap command parameters"},
      {"the faceoff spot", PlayerType::OWNER, BP::FACE_OFF, BP::OWNER_DEFENDER_1, "Invalid swap command parameters"},
      {"an empty position", PlayerType::OWNER, BP::OWNER_FORWARD_3, BP::OWNER_FORWARD_1, "Invalid swap command parameters"},
  };
  // One log spans all cases, so a swap that slipped through in any of them would also fail the
  // checks that follow.
  EventLog<SwapFigureOnBoardEvent> swaps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Four cases expect the same warning text. Without clearing the capture, the warning of an
    // earlier case would satisfy a later one.
    h.capture().Clear();
    Send(SwapFigureOnBoardCommand(c.side, c.pos1, c.pos2));
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, c.warning));
    EXPECT_TRUE(swaps.seen.empty());
    // A refused command does not use up the phase's one swap; the state keeps waiting for a valid
    // one.
    EXPECT_FALSE(state->isFinished());
  }
}

// Builds on the plain scene fixture and not on the turns' one, because placement has to begin with
// an empty board.
class PlacementTest : public MatchSceneTest {
 protected:
  // Ids count up from firstId and the index decides the type. Team(1, {2, 2, 2, 2, 2, 2, 16})
  // gives forwards 1 to 3, defenders 4 and 5, goalie 6 and a spare forward 7 that costs 16. Teams
  // in one test need id ranges that do not overlap, since figures are registered by id.
  std::vector<FigurePtr> Team(uint32_t firstId, std::vector<int> points) {
    // Three forwards, two defenders, a goalie, then spare forwards, with the given points.
    std::vector<FigureType> types = {FigureType::FORWARD, FigureType::FORWARD, FigureType::FORWARD, FigureType::DEFENDER,
                                     FigureType::DEFENDER, FigureType::GOALER};
    std::vector<FigurePtr> team;
    for (size_t i = 0; i < points.size(); ++i) {
      FigurePtr f = MakePlayer(firstId + static_cast<uint32_t>(i), i < types.size() ? types[i] : FigureType::FORWARD, 3, 3, 3, 3, 3);
      f->points = points[i];
      f->logo = "hbg";
      GameConfiguration::figuresInfos().Set(f->id, f);
      team.push_back(f);
    }
    return team;
  }
  std::shared_ptr<PlaceAllFiguresState> list;
  // The Update after Start brings the first placing turn to the front of the list, where the tests
  // fetch it. The same call is needed after each placement to reach the other side's turn.
  void Begin() {
    list = std::make_shared<PlaceAllFiguresState>();
    list->Start();
    list->Update();
  }
};

TEST_F(PlacementTest, RefusalsComeInTheOrderOfTheRoadOfOneAction) {
  owner->ownedFigures = Team(1, {2, 2, 2, 2, 2, 2, 16});
  proxy->ownedFigures = Team(50, {3, 3, 3, 3, 3, 3});
  FigurePtr notOwned = proxy->ownedFigures[0];
  // Costs exactly one point too much. The reserve takes six figures of 2, so 12, which leaves 13
  // of 25; with the 2 of the dearest reserve forward it would replace, 15 is available against a
  // cost of 16.
  FigurePtr dear = owner->ownedFigures[6];
  Begin();
  auto turn = std::dynamic_pointer_cast<PlaceAFigureState>(list->states().front());
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->_playerType, PlayerType::OWNER) << "player 1 first";
  struct Case {
    const char* name;
    PlayerType side;
    FigurePtr figure;
    BP position;
    const char* warning;
  };
  // Each case breaks a single rule and keeps the others, so the warning shows which check refused
  // it.
  const Case cases[] = {
      {"not this side's turn", PlayerType::PROXY, proxy->ownedFigures[0], BP::PROXY_FORWARD_1, "on an opponent's turn"},
      {"figure not owned", PlayerType::OWNER, notOwned, BP::OWNER_FORWARD_1, "doesn't own"},
      {"position not the player's", PlayerType::OWNER, owner->ownedFigures[0], BP::PROXY_FORWARD_1, "on an opponent's position"},
      {"not enough points", PlayerType::OWNER, dear, BP::OWNER_FORWARD_1, "need too many points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.capture().Clear();
    Send(PlaceFigureOnBoardCommand(c.side, c.figure, c.position));
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, c.warning));
    EXPECT_EQ(core().CountFiguresOnBoard(), 0);
  }
  // The four refusals did not end the turn: the same turn still accepts a correct placement.
  Send(PlaceFigureOnBoardCommand(PlayerType::OWNER, owner->ownedFigures[0], BP::OWNER_FORWARD_1));
  EXPECT_EQ(core().CountFiguresOnBoard(), 1);
  EXPECT_TRUE(turn->isFinished());
  list->Update();
  auto proxyTurn = std::dynamic_pointer_cast<PlaceAFigureState>(list->states().front());
  EXPECT_EQ(proxyTurn->_playerType, PlayerType::PROXY);
  for (BP invalid : {BP::NONE, BP::FACE_OFF, BP::OWNER_FORWARD_2}) {
    h.capture().Clear();
    Send(PlaceFigureOnBoardCommand(PlayerType::PROXY, proxy->ownedFigures[0], invalid));
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "on an opponent's position")) << ToString(invalid);
  }
  Send(PlaceFigureOnBoardCommand(PlayerType::PROXY, proxy->ownedFigures[0], BP::PROXY_FORWARD_1));
  list->Update();
  h.capture().Clear();
  // The position is free and belongs to OWNER, so what remains to refuse is the figure, which
  // already stands on OWNER_FORWARD_1.
  Send(PlaceFigureOnBoardCommand(PlayerType::OWNER, owner->ownedFigures[0], BP::OWNER_FORWARD_2));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "already on board"));
}

TEST_F(PlacementTest, TheReserveKeepsALegalTeamAffordableAndDiscountsLowerCosts) {
  // Reserve: the cheapest 3 forwards (2, 3, 4), 2 defenders (5, 5) and a goalie (4): 23 of 25.
  owner->ownedFigures = Team(1, {2, 3, 4, 5, 5, 4, 6, 3});
  // By points the forwards are ids 1 (2), 2 (3), 8 (3), 3 (4) and 7 (6), so 1, 2 and 8 are taken.
  // With the defenders and the goalie the reserve costs 2 + 3 + 3 + 5 + 5 + 4 = 22, which leaves 3
  // of 25.
  auto reserve = PlaceAllFiguresState::MinimumTeam(*owner);
  ASSERT_EQ(reserve.size(), 6u);
  EXPECT_EQ(reserve[0]->points, 2);
  EXPECT_EQ(reserve[1]->points, 3);
  EXPECT_EQ(reserve[2]->id, 8u) << "a stable sort: the second figure of 3 points comes after the first";
  Begin();
  auto turn = std::dynamic_pointer_cast<PlaceAFigureState>(list->states().front());
  FigurePtr six = owner->ownedFigures[6];
  EXPECT_TRUE(turn->EnoughPointsLeftForFigure(*owner->ownedFigures[0], FigureType::FORWARD)) << "a reserve figure";
  // The dearest reserve forward costs 3 and 3 points are left, so a forward may cost up to 6.
  EXPECT_TRUE(turn->EnoughPointsLeftForFigure(*six, FigureType::FORWARD)) << "4 + 2 left >= 6";
  // The variable six points to this same figure, so the check below sees 7, one more than the 6
  // available.
  owner->ownedFigures[6]->points = 7;
  EXPECT_FALSE(turn->EnoughPointsLeftForFigure(*six, FigureType::FORWARD));
  // This is id 3, which costs 4 and is not in the reserve, yet it stays within the limit of 6.
  EXPECT_TRUE(turn->EnoughPointsLeftForFigure(*owner->ownedFigures[2], FigureType::FORWARD)) << "worth the dearest of its type";

  // A placed discount figure of logo hbg: two more hbg figures placed give a budget of 27.
  list->Cancel();
  GameCore::GameReset();
  // The reset starts a new board model, so the first player has to be set again; placing begins
  // with that side.
  core().SetPlayer1Type(PlayerType::OWNER);
  owner->ownedFigures = Team(20, {2, 2, 2, 2, 2, 2});
  FigurePtr discount = owner->ownedFigures[0];
  discount->bonustype = BonusType::teamSalaryDiscount;
  discount->bonusvalue = 1;
  proxy->ownedFigures = Team(60, {2, 2, 2, 2, 2, 2});
  Begin();
  EventLog<PlaceFigureOnBoardDoneEvent> done;
  // Places a figure and moves on to the next turn. The calls have to alternate between the sides,
  // as a command out of turn is refused.
  auto place = [&](PlayerType side, FigurePtr f, BP p) {
    Send(PlaceFigureOnBoardCommand(side, f, p));
    list->Update();
  };
  place(PlayerType::OWNER, discount, BP::OWNER_FORWARD_1);
  place(PlayerType::PROXY, proxy->ownedFigures[0], BP::PROXY_FORWARD_1);
  place(PlayerType::OWNER, owner->ownedFigures[1], BP::OWNER_FORWARD_2);
  place(PlayerType::PROXY, proxy->ownedFigures[1], BP::PROXY_FORWARD_2);
  place(PlayerType::OWNER, owner->ownedFigures[2], BP::OWNER_FORWARD_3);
  // The budget starts at 25 and grows by the bonus value of 1 for each further figure with the
  // discount's logo: 25 + 1 + 1 = 27.
  EXPECT_EQ(scene->pointTotals[0], 27);
  // The figure in the event costs 2 - 1 = 1 while the owner's still costs 2, so the match must
  // work on a figure of its own and leave the collection alone.
  EXPECT_EQ(done.seen.back()->figure->points, 1) << "the discounted cost in the match";
  EXPECT_EQ(owner->ownedFigures[2]->points, 2) << "the collection keeps its points";

  // The rematch starts with the budget of any match.
  list->Cancel();
  scene->restartAfterEndGame = true;
  // The raised total of 27 must not carry over: the new match sets both sides back to 25.
  scene->GameCompleted();
  ASSERT_TRUE(scene->controller);
  EXPECT_EQ(scene->pointTotals, (std::array<int, 2>{25, 25}));
}

TEST_F(PlacementTest, TheReserveAndTheAffordabilityOfEachPlacement) {
  // Forwards 1 (2), 2 (3), 3 (3); defenders 4, 5 (2); goalie 6 (1); spare forwards 7 (3) and 8
  // (16); a spare goalie 9 (2). Reserve: 1, 2, 3, 4, 5, 6.
  owner->ownedFigures = Team(1, {2, 3, 3, 2, 2, 1, 3, 16});
  FigurePtr spareGoalie = MakePlayer(9, FigureType::GOALER, 3, 3, 3, 3, 3);
  spareGoalie->points = 2;
  GameConfiguration::figuresInfos().Set(9, spareGoalie);
  owner->ownedFigures.push_back(spareGoalie);
  // Team gives all figures the same logo. Changing it here leaves the discount figure and the dear
  // forward as the one pair that shares a logo, so exactly one discount applies.
  for (const FigurePtr& f : owner->ownedFigures) f->logo = "abc";
  FigurePtr discount = owner->ownedFigures[0], dear = owner->ownedFigures[7];
  discount->bonustype = BonusType::teamSalaryDiscount;
  discount->bonusvalue = 1;
  discount->logo = dear->logo = "hbg";
  proxy->ownedFigures = Team(50, {2, 2, 2, 2, 2, 2});
  Begin();
  auto reserveIds = [&] {
    std::vector<uint32_t> ids;
    // Index 0 is player 1's reserve, here OWNER's. The ids keep the reserve's order of forwards,
    // defenders and goalie.
    for (const FigurePtr& f : *list->minimumPointsTeams[0]) ids.push_back(f->id);
    return ids;
  };
  ASSERT_EQ(reserveIds(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  auto place = [&](PlayerType side, FigurePtr f, BP p) {
    // Fetches the turn before the command, because the Update afterwards replaces the front state.
    // The returned turn is already finished but can still be asked what is affordable.
    auto turn = std::dynamic_pointer_cast<PlaceAFigureState>(list->states().front());
    Send(PlaceFigureOnBoardCommand(side, f, p));
    list->Update();
    return turn;
  };
  // A forward of 3 off the reserve replaces the last forward of the reserve that costs no more:
  // an equal one.
  place(PlayerType::OWNER, owner->ownedFigures[6], BP::OWNER_FORWARD_1);
  // Id 7 costs 3 and pushes out id 3, the last reserve forward at 3 or less. The reserve now costs
  // 3 fewer points, and those 3 are spent on the board.
  EXPECT_EQ(reserveIds(), (std::vector<uint32_t>{1, 2, 4, 5, 6}));
  place(PlayerType::PROXY, proxy->ownedFigures[0], BP::PROXY_FORWARD_1);
  // The discount figure placed: reserve 8 points, placed 5, budget 25, so 12 are free. The dear
  // forward (16) is worth the dearest reserve forward (3) + 12 + its one discount.
  auto turn = place(PlayerType::OWNER, discount, BP::OWNER_FORWARD_2);
  EXPECT_TRUE(turn->EnoughPointsLeftForFigure(*dear, FigureType::FORWARD)) << "the discount counts";
  dear->points = 17;
  EXPECT_FALSE(turn->EnoughPointsLeftForFigure(*dear, FigureType::FORWARD));
  place(PlayerType::PROXY, proxy->ownedFigures[1], BP::PROXY_FORWARD_2);
  // The reserve's goalie placed: no goalie is needed any more, however cheap.
  turn = place(PlayerType::OWNER, owner->ownedFigures[5], BP::OWNER_GOAL);
  EXPECT_EQ(reserveIds(), (std::vector<uint32_t>{2, 4, 5}));
  // Points are not the reason: the reserve costs 7 and the placed figures 6, so 12 of 25 are free
  // for a goalie of 2. The type is refused because its slot is filled.
  EXPECT_FALSE(turn->EnoughPointsLeftForFigure(*spareGoalie, FigureType::GOALER));
}

TEST_F(PlacementTest, TheReserveNeverCountsOneFigureForTwoTypes) {
  // A forward-and-goalie figure, the cheapest of the forwards and of the goalies, fills one slot.
  owner->ownedFigures = Team(1, {3, 3, 3, 3, 3, 4, 5});
  // Types are flags that can be combined, so this figure is a candidate in two of the reserve's
  // searches.
  FigurePtr both = MakePlayer(20, FigureType::FORWARD | FigureType::GOALER, 3, 3, 3, 3, 3);
  both->points = 1;
  GameConfiguration::figuresInfos().Set(20, both);
  owner->ownedFigures.push_back(both);
  // With 1 point it leads the forwards, followed by ids 1 and 2 at 3 points each. The goalie
  // search has to skip it as already used and take id 6, although that one costs 4.
  auto reserve = PlaceAllFiguresState::MinimumTeam(*owner);
  std::vector<uint32_t> ids;
  for (const FigurePtr& f : reserve) ids.push_back(f->id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{20, 1, 2, 4, 5, 6})) << "a forward here, so the goalie slot takes the next goalie";
}

TEST_F(PlacementTest, ATimedOutTurnIsPlacedByTheEasyRule) {
  owner->ownedFigures = Team(1, {2, 2, 2, 2, 2, 2});
  proxy->ownedFigures = Team(50, {2, 2, 2, 2, 2, 2});
  Begin();
  EventLog<OnExecutePlaceFigureOnBoardCommand> announced;
  // Placing has its own turn duration, separate from the one for moves, picks and swaps.
  h.Advance(GameConfiguration::placingTurnDurationInSeconds() + 0.1);
  ASSERT_GE(announced.size(), 1u);
  // One figure stands on the board: OWNER's turn ran out and was played, while the turn of PROXY
  // that follows has not been.
  EXPECT_EQ(core().CountFiguresOnBoard(), 1);
  EXPECT_EQ(GameCore::GameGetPlayerType(announced.seen[0]->command->position), PlayerType::OWNER);
}

}  // namespace
