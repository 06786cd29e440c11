/*
 * Presses the buttons of the leave-game window and checks what a confirmed or refused quit does to
 * the owner's profile, the saved data and the leave command. The command goes to a counter instead
 * of the scene, and the model links are lambdas that record their calls. A quit takes two presses:
 * the quit button opens a message whose text depends on the game type, and yes or no closes it.
 * Yes sends the command in each tested case, while the penalty also needs a ranked match and a
 * registered owner.
 */
#include <gtest/gtest.h>

#include "match/flow/match_commands.h"
#include "match/scene/leave_game_window.h"
#include "../flow/match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;

struct LeaveLog : MirellFramework::ICommandHandler<LeaveGameCommand> {
  int count = 0;
  void Execute(LeaveGameCommand&) override { ++count; }
};

class LeaveGameWindowTest : public MatchSceneTest {
 protected:
  LeaveGameWindow* window = nullptr;
  LeaveLog leaves;
  int pushes = 0, achievementSaves = 0;
  std::vector<std::string> deleted;
  void SetUp() override {
    MatchSceneTest::SetUp();
    // The scene manager's leaving is tested with the scene; here the command is only counted.
    ApplicationController::Commands().UnregisterHandler<LeaveGameCommand>(scene);
    ApplicationController::Commands().RegisterHandler<LeaveGameCommand>(&leaves);
    ModelLinks& l = ModelLinks::Current();
    // More than the 10 cups the owner starts with, so a penalised quit works out as 10 - 30 and
    // must stop at 0 instead of going negative.
    l.getPenalityCupsOnLeaving = [] { return 30; };
    l.deleteData = [this](const std::string& key) { deleted.push_back(key); };
    l.pushStats = [this] { ++pushes; };
    l.saveAchievements = [this] { ++achievementSaves; };
    window = LeaveGameWindow::Create(engine::ui::CreateCanvas("LeaveCanvas")->gameObject());
    owner->setCups(10);
    owner->UserStatistics.Update({{"TotalGamesPlayed", 4}, {"ConsecutiveWin", 3}});
  }
  // The dispatcher was given the address of the member leaves, so the handler is taken out before
  // the fixture is destroyed.
  void TearDown() override { ApplicationController::Commands().UnregisterHandler<LeaveGameCommand>(&leaves); }
  // A full confirmed quit. A failed ASSERT in here ends this helper and not the test that called
  // it.
  void Quit() {
    window->_leaveGameGame->Press();
    ASSERT_TRUE(window->_messageWindow->activeSelf());
    window->_buttonYes->Press();
    EXPECT_FALSE(window->_messageWindow->activeSelf());
  }
};

TEST_F(LeaveGameWindowTest, AQuitTakesThePenaltyOnlyInARankedMatch) {
  struct Case {
    const char* name;
    GameType type;
    bool opponentLeft;
    bool penalised;
    const char* message;
  };
  const Case cases[] = {
      {"training", GameType::training, false, false, "quitGame_txt_message"},
      {"friendly", GameType::friendly, false, false, "quitGame_txt_message"},
      {"ranked", GameType::ranked, false, true, "quitGame_txt_ranked"},
      {"ranked after the opponent left", GameType::ranked, true, true, "quitGame_txt_ranked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restored for each case, because a penalised quit changes the profile, the logs and the
    // counters that the next case compares.
    owner->setCups(10);
    owner->UserStatistics.Update({{"TotalGamesPlayed", 4}, {"ConsecutiveWin", 3}});
    links.events.clear();
    deleted.clear();
    pushes = achievementSaves = leaves.count = 0;
    scene->gameType = c.type;
    scene->opponentLeft = c.opponentLeft;
    window->_leaveGameGame->Press();
    EXPECT_EQ(window->_message->text, c.message);
    window->_buttonYes->Press();
    EXPECT_FALSE(window->_messageWindow->activeSelf());
    EXPECT_EQ(leaves.count, 1) << "every confirmed quit leaves";
    EXPECT_EQ(owner->cups(), c.penalised ? 0 : 10);
    // The penalised quit counts as a game played without a win: the streak falls from 3 to 0 and
    // the total rises from 4 to 5. In the other cases both stay.
    EXPECT_EQ(owner->UserStatistics.Get(UserStatType::ConsecutiveWin), c.penalised ? 0 : 3);
    EXPECT_EQ(owner->UserStatistics.Get(UserStatType::TotalGamesPlayed), c.penalised ? 5 : 4);
    if (c.penalised) {
      ASSERT_EQ(links.events.size(), 1u);
      EXPECT_EQ(links.events[0], (std::array<std::string, 3>{"UserQuit", "", ""}));
      EXPECT_EQ(deleted, std::vector<std::string>{"GameInProgress"});
    } else {
      EXPECT_TRUE(links.events.empty());
      EXPECT_TRUE(deleted.empty());
    }
    EXPECT_EQ(pushes, c.penalised ? 1 : 0);
    EXPECT_EQ(achievementSaves, c.penalised ? 1 : 0);
  }
}

TEST_F(LeaveGameWindowTest, RefusingClosesTheWindowAndLeavesNothing) {
  scene->gameType = GameType::ranked;
  window->_leaveGameGame->Press();
  window->_buttonNo->Press();
  EXPECT_FALSE(window->_messageWindow->activeSelf());
  EXPECT_EQ(leaves.count, 0);
  EXPECT_EQ(owner->cups(), 10);
  // One sound for the quit button and one for the refusal.
  EXPECT_EQ(Played("FeedbackPressionSurLaFigurine"), 2);
}

TEST_F(LeaveGameWindowTest, ARankedQuitWithoutAnOwnerProfileOnlyLeaves) {
  scene->gameType = GameType::ranked;
  // The profile is looked up at the time of the quit, so removing it after the window was made
  // still takes effect. With no profile to charge, the report and the deletion are skipped too,
  // but the command is still sent.
  ApplicationController::Registry().Remove("OWNER");
  Quit();
  EXPECT_EQ(leaves.count, 1);
  EXPECT_TRUE(links.events.empty());
  EXPECT_TRUE(deleted.empty());
}

TEST_F(LeaveGameWindowTest, TheQuitButtonHidesAtTheEndOfTheMatchAndReturnsWithARematch) {
  auto button = [&] { return window->_leaveGameGame->gameObject()->activeSelf(); };
  EXPECT_TRUE(button());
  ApplicationController::Events().Publish(std::make_shared<EndGameEvent>());
  EXPECT_FALSE(button());
  ApplicationController::Events().Publish(std::make_shared<OnGameResetEvent>());
  EXPECT_TRUE(button());
  // The button can also be hidden directly, without an event.
  window->ShowLeaveGameButton(false);
  EXPECT_FALSE(button());
}

}  // namespace
