/*
 * Plays a faceoff from the first roll to the final puck position, then the choice that a bonus
 * centre gets in place of the roll for the puck holder. FaceoffTest fills the board and keeps both
 * centres, whose faceoff values the cases set before a state is built, so that the odds favour one
 * side or neither. States are started by hand and frames are run until a predicate holds.
 * FreePassTest builds on this fixture, starts the choosing state directly and answers it with
 * commands. The event logs are created before Start, so they also hold what a state publishes
 * while starting.
 */
#include "framework/core/event_dispatcher.h"
#include "match/flow/faceoff_state.h"

#include <gtest/gtest.h>

#include <deque>

#include "match/flow/choose_faceoff_puck_holder_state.h"
#include "match_scene_fixture.h"

namespace {

using BP = BoardPosition;
using MirellFramework::ApplicationController;

class FaceoffTest : public MatchSceneTest {
 protected:
  FigurePtr ownerCentre, proxyCentre;
  void SetUp() override {
    MatchSceneTest::SetUp();
    FillBoard();
    // Looked up after FillBoard, which puts the figures on these positions.
    ownerCentre = flow_centre(BP::OWNER_FORWARD_2);
    proxyCentre = flow_centre(BP::PROXY_FORWARD_2);
  }
  FigurePtr flow_centre(BP p) { return core().figuresPositions.at(p); }
  // Runs until the predicate holds, tapping tutorial texts on the way.
  bool RunTapping(const std::function<bool()>& done, double seconds = 120) {
    // The tap sits inside the predicate, so it happens before `done` is asked. A text that is open
    // but has no click callback is left alone.
    return RunUntil(
        [&] {
          if (tutorial->isOpen() && tutorial->_onClickCallback) TapTutorial();
          return done();
        },
        seconds);
  }
  // The text is the message key, such as "gameMessage_faceOff_tie", so the cases compare keys and
  // not translated wording.
  std::string Shown() { return messages->messageText->text; }
};

TEST_F(FaceoffTest, ATieRollsAgainThenTheOwnerWinsAndRollsForThePuckHolder) {
  ownerCentre->faceoff = 0;
  proxyCentre->faceoff = 0;
  EventLog<SkillEvent> skills;
  EventLog<HideDicesEvent> hidden;
  auto faceoff = std::make_shared<FaceoffState>();
  faceoff->Start();
  EXPECT_TRUE(timer->isStarted()) << "the first faceoff starts the match clock";
  EXPECT_EQ(Shown(), "actionType_firstUpper_faceoff");
  EXPECT_EQ(Played("VORA_Faceoff"), 1);
  ASSERT_TRUE(RunUntil([&] { return Shown() == "gameMessage_faceOff_tie"; })) << "0 against 0 is a tie";
  // Taken after the tie, so a clock started afresh by the second roll would show as a different
  // end time.
  float clockEnd = timer->_endTime;
  // Set on the running state, for its next roll. With the proxy still at 0 dice, one winning die
  // is enough for the owner; a roll without one is another tie, and the wait below goes on through
  // it.
  faceoff->ownerNbBaseDices = 6;
  ASSERT_TRUE(RunUntil([&] { return faceoff->_winner != PlayerType::NONE; }));
  EXPECT_EQ(faceoff->_winner, PlayerType::OWNER);
  EXPECT_EQ(timer->_endTime, clockEnd) << "a tie does not restart the clock";
  EXPECT_EQ(Shown(), "gameMessage_faceOff_won");
  EXPECT_TRUE(tutorial->positionsNumberPanel->activeSelf()) << "the owner's win shows the position numbers";
  ASSERT_EQ(skills.size(), 1u);
  EXPECT_EQ(skills.seen[0]->PuckHolderPlayerType, PlayerType::OWNER);
  EXPECT_EQ(skills.seen[0]->IntervenantFigureType, PlayerType::PROXY) << "the owner's win is no loss of the owner";
  EXPECT_EQ(skills.seen[0]->SkillUsed, ActionType::faceoff);
  ASSERT_TRUE(RunUntil([&] { return faceoff->isFinished(); }));
  BP puck = core().currentPuckPosition();
  // Maps the number of winning dice to the holder, counting from one: 1 gives OWNER_FORWARD_1, 3
  // gives OWNER_FORWARD_3, and 5 or more give OWNER_DEFENDER_2. Six, for example, becomes min(6,
  // 5) - 1 = 4, the last entry.
  const BP table[] = {BP::OWNER_FORWARD_1, BP::OWNER_FORWARD_2, BP::OWNER_FORWARD_3, BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2};
  // Read once the state has finished, so this counts the dice of the holder roll and not those of
  // the faceoff. At least one is needed, or the index below would be -1.
  int winning = dice->CurrentWinningPucks(PlayerType::OWNER);
  ASSERT_GE(winning, 1);
  EXPECT_EQ(puck, table[std::min(winning, 5) - 1]);
  EXPECT_FALSE(tutorial->positionsNumberPanel->activeSelf());
  EXPECT_GE(hidden.size(), 4u) << "both rows before the holder roll and at the end";
  // Player[0] holds the owner's figures and Player[1] the proxy's, keyed by figure id. The
  // rerolled tie must not add a second activity.
  EXPECT_EQ(stats->Player[0].at(ownerCentre->id).TotalActivities, 1) << "one faceoff, however many ties";
  EXPECT_EQ(stats->Player[0].at(ownerCentre->id).TotalActivitiesSucceed, 1);
  EXPECT_EQ(stats->Player[1].at(proxyCentre->id).TotalActivitiesSucceed, 0);
}

TEST_F(FaceoffTest, AHolderRollWithoutAWinningDieRollsAgain) {
  constexpr Dice P = Dice::WINNING, X = Dice::LOSING;
  // The first roll has no winning die and gives no holder. The second has two, so it gives the
  // second position, OWNER_FORWARD_2. The list is declared before the state because the script
  // below refers to it.
  std::deque<std::vector<Dice>> rolls = {{X, X, X, X, X}, {P, X, P, X, X}};
  auto holder = std::make_shared<GetFaceoffPuckHolderState>(PlayerType::OWNER, 0);
  // Hands out one list of faces per roll. Once both are used it returns nullopt, so an empty list
  // afterwards proves that exactly these two were taken.
  holder->scriptDices = [&]() -> std::optional<std::vector<Dice>> {
    if (rolls.empty()) return std::nullopt;
    auto faces = rolls.front();
    rolls.pop_front();
    return faces;
  };
  holder->Start();
  ASSERT_TRUE(RunUntil([&] { return Shown() == "gameMessage_puckPosition_rollAgain"; }));
  EXPECT_FALSE(holder->isFinished()) << "no puck: no holder yet";
  ASSERT_TRUE(RunUntil([&] { return holder->isFinished(); }));
  EXPECT_TRUE(rolls.empty()) << "rolled again";
  EXPECT_EQ(core().currentPuckPosition(), BP::OWNER_FORWARD_2) << "two pucks";
}

TEST_F(FaceoffTest, TheOpponentsWinIsRecordedLikeTheOwners) {
  ownerCentre->faceoff = 0;
  proxyCentre->faceoff = 6;
  EventLog<SkillEvent> skills;
  auto faceoff = std::make_shared<FaceoffState>();
  faceoff->Start();
  // Also stops at a tie, so that the assert on the winner fails at once instead of after the whole
  // time limit.
  ASSERT_TRUE(RunUntil([&] { return faceoff->_winner != PlayerType::NONE || Shown() == "gameMessage_faceOff_tie"; }));
  ASSERT_EQ(faceoff->_winner, PlayerType::PROXY);
  EXPECT_EQ(Shown(), "gameMessage_faceOff_lost");
  ASSERT_EQ(skills.size(), 1u);
  EXPECT_EQ(skills.seen[0]->PuckHolderPlayerType, PlayerType::PROXY);
  EXPECT_EQ(skills.seen[0]->PuckHolderFigure, proxyCentre);
  EXPECT_FALSE(tutorial->positionsNumberPanel->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return faceoff->isFinished(); }));
  // The exact position depends on the holder roll, so only the side is checked.
  EXPECT_EQ(GameCore::GameGetPlayerType(core().currentPuckPosition()), PlayerType::PROXY);
  EXPECT_EQ(stats->Player[1].at(proxyCentre->id).TotalActivitiesSucceed, 1);
}

TEST_F(FaceoffTest, ACentreWithTheFreePassBonusKeepsThePuck) {
  ownerCentre->faceoff = 6;
  proxyCentre->faceoff = 0;
  ownerCentre->bonustype = BonusType::chooseFaceoffPosition;
  auto faceoff = std::make_shared<FaceoffState>();
  faceoff->Start();
  ASSERT_TRUE(RunUntil([&] { return faceoff->isFinished(); }));
  EXPECT_EQ(core().currentPuckPosition(), BP::OWNER_FORWARD_2);
  // The state for the holder roll is created only when that roll is needed, so a null pointer
  // shows that it was skipped altogether.
  EXPECT_EQ(faceoff->_getFaceoffPuckHolderState, nullptr) << "no holder roll";
  EXPECT_EQ(Shown(), "gameMessage_bonus_choosePuckPosition");
}

TEST_F(FaceoffTest, OnlineBothVerdictsAreComparedAndTheOwnersStands) {
  struct Case {
    const char* name;
    PlayerType peerSays;  // the peer's verdict as this device receives it
    bool mismatch;
  };
  for (const Case& c : {Case{"same verdict", PlayerType::OWNER, false}, Case{"other verdict", PlayerType::PROXY, true}}) {
    SCOPED_TRACE(c.name);
    scene->gameType = GameType::friendly;
    ownerCentre->faceoff = 6;
    proxyCentre->faceoff = 0;
    EventLog<ErrorEvents> errors;
    // Both logs belong to one case, so their counts start from zero each time.
    EventLog<OnDicesWinnerFound> verdicts;
    auto faceoff = std::make_shared<FaceoffState>();
    faceoff->Start();
    // The peer's verdict may come before this device's own rolls end: it is kept.
    ASSERT_TRUE(RunUntil([&] { return faceoff->_ownerDicesState && faceoff->_ownerDicesState->isStarted(); }));
    // The first argument is the side whose device reports, the second the winner it found.
    ApplicationController::Events().Publish(std::make_shared<OnDicesWinnerFound>(PlayerType::PROXY, c.peerSays));
    ASSERT_TRUE(RunUntil([&] { return faceoff->rollEndDone; }));
    // Entry 0 is the peer's verdict published above, entry 1 the one this device publishes after
    // its own rolls. On a mismatch the error is logged, yet the owner's verdict is kept.
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_EQ(verdicts.seen[1]->playerType, PlayerType::OWNER);
    EXPECT_EQ(faceoff->winnerFoundByOwner, PlayerType::OWNER);
    EXPECT_EQ(errors.size(), c.mismatch ? 1u : 0u);
    if (c.mismatch) {
      EXPECT_EQ(errors.seen[0]->Code, ErrorCodes::DicesCompareNotEqual);
    }
    EXPECT_EQ(Shown(), "gameMessage_faceOff_won");
    ApplicationController::Events().Publish(std::make_shared<OnDicesWinnerFound>(PlayerType::PROXY, PlayerType::PROXY));
    EXPECT_EQ(errors.size(), c.mismatch ? 1u : 0u) << "a late verdict changes nothing";
    // The next case starts a new faceoff on the same scene, so this one is cancelled first.
    faceoff->Cancel();
  }
}

TEST_F(FaceoffTest, TheScriptedWinnerWinsEvenWhenTheDrawsDoNotGiveIt) {
  // Must be set before the state is built: the preset winner and the number of holder dice are
  // already checked before Start.
  scene->isTutorial = true;
  owner->SetTutorials(Tutorials::none);
  ownerCentre->faceoff = 3;
  proxyCentre->faceoff = 12;
  auto faceoff = std::make_shared<FaceoffState>();
  EXPECT_EQ(faceoff->dicesRollPresetWinner, PlayerType::OWNER);
  EXPECT_EQ(faceoff->firstPuckHolderNbDices, 5);
  faceoff->Start();
  ASSERT_TRUE(RunTapping([&] { return faceoff->_winner != PlayerType::NONE; }));
  EXPECT_EQ(faceoff->_winner, PlayerType::OWNER);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "the scripted winner was set after"))
      << "three dice against twelve: the draws never gave it, the faces were set";
  // Three is the owner's whole row, as its faceoff value is 3.
  EXPECT_EQ(dice->CurrentWinningPucks(PlayerType::OWNER), 3) << "every die of the scripted winner a puck";
  EXPECT_EQ(dice->CurrentWinningPucks(PlayerType::PROXY), 0) << "every die of the other side an X";
  ASSERT_TRUE(RunTapping([&] { return faceoff->isFinished(); }));
  EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, "real winner is not the same"));
  EXPECT_EQ(core().currentPuckPosition(), BP::OWNER_DEFENDER_2) << "five scripted pucks";
  EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(TutorialSteps::faceoffDiceRoll));
  EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(TutorialSteps::faceoffPuckPosition));
}

class FreePassTest : public FaceoffTest {
 protected:
  void SetUp() override {
    FaceoffTest::SetUp();
    ownerCentre->bonustype = BonusType::chooseFaceoffPosition;
    proxyCentre->bonustype = BonusType::chooseFaceoffPosition;
  }
  // Puts the puck on the side's own FORWARD_2 before the state is built, so that the centre with
  // the bonus holds it. That position is then no valid destination.
  std::shared_ptr<ChooseFaceoffPuckHolderState> Start(PlayerType side) {
    core().SetFaceoffPuckPosition(side == PlayerType::OWNER ? BP::OWNER_FORWARD_2 : BP::PROXY_FORWARD_2);
    auto state = std::make_shared<ChooseFaceoffPuckHolderState>(side, true);
    state->Start();
    return state;
  }
  // Takes the same way as a player's choice. The handler runs within Execute, so results can be
  // checked right after the call without stepping frames.
  void Command(PlayerType side, BP position) {
    ChooseFaceOffPuckHolderCommand c(side, position);
    ApplicationController::Commands().Execute(c);
  }
};

TEST_F(FreePassTest, CommandsAreCheckedInOrder) {
  EventLog<ChooseFaceOffPositionEvent> asked;
  auto state = Start(PlayerType::OWNER);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(timer->timedActionEnabled());
  // Each refused command fails a later check than the one before: first the sender, then the side
  // of the position, then the move itself, as OWNER_FORWARD_2 already holds the puck. None of them
  // ends the state, so the valid fourth command is still accepted.
  Command(PlayerType::PROXY, BP::OWNER_FORWARD_1);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "came from the wrong player type"));
  Command(PlayerType::OWNER, BP::PROXY_FORWARD_1);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "for a position of the wrong player type"));
  Command(PlayerType::OWNER, BP::OWNER_FORWARD_2);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "MovePuck destination is invalid"));
  EXPECT_FALSE(state->isFinished());
  Command(PlayerType::OWNER, BP::OWNER_FORWARD_3);
  EXPECT_TRUE(state->isFinished());
  EXPECT_EQ(core().moveDestination(), BP::OWNER_FORWARD_3);
  EXPECT_FALSE(timer->timedActionEnabled());
  EXPECT_FALSE(ApplicationController::Commands().HasHandler<ChooseFaceOffPuckHolderCommand>());

  // A goal is exempt from the check on the position's side, since the proxy may name either one
  // here. The field is a number and not a flag: 2 stands for OWNER_GOAL and 1 for PROXY_GOAL.
  for (auto [goal, chosen] : {std::pair{BP::OWNER_GOAL, 2}, std::pair{BP::PROXY_GOAL, 1}}) {
    auto shot = Start(PlayerType::PROXY);
    Command(PlayerType::PROXY, goal);
    EXPECT_TRUE(shot->isFinished());
    EXPECT_EQ(shot->isGoalerChosen, chosen) << "whichever side's goal";
  }
}

TEST_F(FreePassTest, TimeOutsShootForTheOwnerAndPassToAReachableForwardForTheComputer) {
  auto own = Start(PlayerType::OWNER);
  // Just past the turn's length, so the timer itself sends the time-out. The later time-outs are
  // executed directly.
  h.Advance(GameConfiguration::gameTurnDurationInSeconds() + 0.1);
  EXPECT_TRUE(own->isFinished());
  EXPECT_EQ(own->isGoalerChosen, 1) << "the owner's time-out shoots at PROXY_GOAL";

  proxyCentre->shot = 0;  // the weakest shooter: never chosen, it holds the puck
  auto computer = Start(PlayerType::PROXY);
  TimedActionTimeOutCommand timeout;
  ApplicationController::Commands().Execute(timeout);
  EXPECT_TRUE(computer->isFinished()) << "the free pass never waits for ever";
  // Either neighbour is accepted, so the case does not fix which of the two is picked.
  BP target = core().moveDestination();
  EXPECT_TRUE(target == BP::PROXY_FORWARD_1 || target == BP::PROXY_FORWARD_3);
}

TEST_F(FreePassTest, OnlineTheOwnersTimeOutIsAnnouncedAndTheOpponentsWaitsForItsDevice) {
  scene->gameType = GameType::friendly;
  // Lives through all three turns, so its count staying at 1 shows that only the owner's time-out
  // was announced.
  EventLog<OnExecuteChooseFaceOffPuckHolderCommand> announced;
  TimedActionTimeOutCommand timeout;
  auto own = Start(PlayerType::OWNER);
  ApplicationController::Commands().Execute(timeout);
  EXPECT_TRUE(own->isFinished());
  ASSERT_EQ(announced.size(), 1u) << "the owner's time-out goes the way of a tap";
  EXPECT_EQ(announced.seen[0]->command->position, BP::PROXY_GOAL);

  auto opponent = Start(PlayerType::PROXY);
  ApplicationController::Commands().Execute(timeout);
  EXPECT_FALSE(opponent->isFinished()) << "the opponent's own device settles its turn";
  EXPECT_EQ(announced.size(), 1u);
  Command(PlayerType::PROXY, BP::PROXY_FORWARD_1);  // its announced choice arrives
  EXPECT_TRUE(opponent->isFinished());

  scene->opponentLeft = true;
  auto alone = Start(PlayerType::PROXY);
  ApplicationController::Commands().Execute(timeout);
  EXPECT_TRUE(alone->isFinished()) << "the opponent gone: settled here";
  EXPECT_EQ(announced.size(), 1u) << "and not announced";
}

}  // namespace
