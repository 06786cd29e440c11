/*
 * Checks how a match begins and how it ends or restarts. The start state takes one number from
 * each side and, once it has both, settles who is player 1 and the base seed. The end state
 * collects the rematch requests or the return to the menu, and leaves its answer in the scene's
 * restart flag. Commands and events are handled within the call that sends them, so the results
 * are checked without stepping frames.
 */
#include "framework/core/event_dispatcher.h"
#include "match/flow/game_state_controller.h"

#include <climits>

#include "match_scene_fixture.h"

namespace {

class StartStateTest : public MatchSceneTest {
 protected:
  std::shared_ptr<StartState> Started() {
    auto s = std::make_shared<StartState>();
    s->Start();
    return s;
  }
  void Share(PlayerType side, int value) {
    StartGameCommand c(side, value);
    MirellFramework::ApplicationController::Commands().Execute(c);
  }
};

// The side with the larger share becomes player 1, and the seed is the sum of both: 5 and 9 give
// PROXY and 14. INT_MAX + 10 wraps round to INT_MIN + 9, which is written that way because signed
// overflow is undefined in C++.
TEST_F(StartStateTest, SharesFixPlayerOneAndTheWrappedBaseSeed) {
  struct Case {
    int owner, proxy;
    PlayerType player1;
    int seed;
  } cases[] = {
      {5, 9, PlayerType::PROXY, 14},
      {9, 5, PlayerType::OWNER, 14},
      {INT_MAX, 10, PlayerType::OWNER, INT_MIN + 9},
      {7, 7, PlayerType::PROXY, 14},  // one device: PROXY
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner) + " " + std::to_string(c.proxy));
    auto s = Started();
    Share(PlayerType::OWNER, c.owner);
    EXPECT_FALSE(s->isFinished()) << "waits for the other share";
    Share(PlayerType::PROXY, c.proxy);
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->player1, c.player1);
    EXPECT_EQ(s->totalSeedValues, c.seed);
  }
}

TEST_F(StartStateTest, EqualSharesOnlineNameTheSamePlayerOneOnBothDevices) {
  owner->username = "anna";
  proxy->username = "bert";
  // With equal shares the username that sorts first names player 1. Each device sees itself as
  // OWNER, so the swapped pair must give the opposite side for both to mean the same player.
  EXPECT_EQ(StartState::Player1Of(7, 7, false), PlayerType::OWNER);
  owner->username = "bert";
  proxy->username = "anna";
  EXPECT_EQ(StartState::Player1Of(7, 7, false), PlayerType::PROXY) << "the peer, seeing the pair reversed";
}

TEST_F(StartStateTest, TheComputerTakingOverBeforeAnyShareDrawsBothAndIgnoresLateShares) {
  auto s = Started();
  // No share has been sent, so the state has to draw both numbers itself to finish.
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<OnPlayingGameWithAI>());
  ASSERT_TRUE(s->isFinished());
  EXPECT_GE(s->ownerRandomValue, 0);
  EXPECT_GE(s->proxyRandomValue, 0);
  // The drawn seed is not known beforehand, so it is kept here for comparison.
  int seed = s->totalSeedValues;
  Share(PlayerType::OWNER, 1);
  EXPECT_EQ(s->totalSeedValues, seed) << "a share after the start finds no handler";
  EXPECT_FALSE(tutorial->isOpen()) << "no tutorial text";
}

class EndGameStateTest : public MatchSceneTest {
 protected:
  std::shared_ptr<EndGameState> Started(GameType type) {
    scene->gameType = type;
    auto s = std::make_shared<EndGameState>();
    s->Start();
    return s;
  }
  void Rematch(PlayerType side) {
    RestartGameCommand c(side);
    MirellFramework::ApplicationController::Commands().Execute(c);
  }
};

TEST_F(EndGameStateTest, AFriendlyRematchNeedsBothRequestsInEitherOrder) {
  auto s = Started(GameType::friendly);
  Rematch(PlayerType::PROXY);
  EXPECT_FALSE(s->isFinished()) << "the opponent's request alone waits";
  // 1 means that the opponent has asked for a rematch; it falls to 0 when the opponent leaves.
  EXPECT_EQ(s->_opponentRematchState, 1);
  Rematch(PlayerType::OWNER);
  EXPECT_TRUE(s->isFinished());
  EXPECT_TRUE(scene->restartAfterEndGame);

  // The flag belongs to the scene and outlives the state. Left at true, it would let the second
  // half pass without a rematch.
  scene->restartAfterEndGame = false;
  s = Started(GameType::friendly);
  Rematch(PlayerType::OWNER);
  EXPECT_FALSE(s->isFinished()) << "the owner's request alone waits";
  Rematch(PlayerType::PROXY);
  EXPECT_TRUE(s->isFinished());
  EXPECT_TRUE(scene->restartAfterEndGame);
}

TEST_F(EndGameStateTest, ATrainingRematchStartsAtOnceAndAGoneOpponentEndsTheWait) {
  auto s = Started(GameType::training);
  Rematch(PlayerType::OWNER);
  EXPECT_TRUE(s->isFinished());
  EXPECT_TRUE(scene->restartAfterEndGame);

  scene->restartAfterEndGame = false;
  s = Started(GameType::friendly);
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<OnPlayerLeft>(PlayerType::PROXY));
  EXPECT_EQ(s->_opponentRematchState, 0);
  Rematch(PlayerType::OWNER);
  EXPECT_FALSE(s->isFinished()) << "no rematch without the opponent";
  // With the opponent gone, the owner's request leaves the state waiting, and going back to the
  // menu ends it without a restart.
  GoBackToMenuCommand home;
  MirellFramework::ApplicationController::Commands().Execute(home);
  EXPECT_TRUE(s->isFinished());
  EXPECT_FALSE(scene->restartAfterEndGame);
}

}  // namespace
