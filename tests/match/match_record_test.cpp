/*
 * Publishes match events and reads back what the current match record stored: duels, board
 * snapshots, dice and the two ways of walking out. The fixture puts a MatchManager on a game
 * object and runs one frame; a test then opens a record with CreateNewMatch, publishes through
 * ObjectExtensions and queries GetCurrentMatch. The record is fetched after CreateNewMatch because
 * each new match becomes the current one. Times are seconds left, so they fall as the match goes
 * on and a larger number is an earlier moment.
 */
#include "match/model/match_record.h"

#include <gtest/gtest.h>

#include "framework/core/object_extensions.h"
#include "match/flow/match_events.h"
#include "match/model/game_core.h"
#include "support.h"

namespace {

using MirellFramework::ObjectExtensions;

class MatchRecordTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::GameObject::Create("Match")->AddComponent<MatchManager>();
    // One frame passes after the component is added, so the tests publish to a manager that has
    // already been through a frame.
    h.StepFrame();
  }
  // Only its address is used, as the sender handed to Publish.
  int sender = 0;
};

TEST_F(MatchRecordTest, TheCurrentRecordIsMadeOnceAndARematchGetsItsOwn) {
  MatchObject& first = MatchManager::GetCurrentMatch();
  EXPECT_EQ(first.GetGameType(), GameType::ranked);
  // Compared by address: a second call must return the same record, not an equal copy.
  EXPECT_EQ(&MatchManager::GetCurrentMatch(), &first);
  MatchManager::CreateNewMatch(GameType::training, 5, 6);
  EXPECT_EQ(MatchManager::GetCurrentMatch().GetGameType(), GameType::training);
  ObjectExtensions::Publish(&sender, std::make_shared<OnGameResetEvent>());
  // Three records: the ranked one made by the first read, the training one, and the one the reset
  // event opened.
  ASSERT_EQ(MatchManager::matchEntities().size(), 3u);
  // League 5 comes from the CreateNewMatch call before the reset, so a rematch keeps the settings
  // of the match it follows.
  EXPECT_EQ(MatchManager::GetCurrentMatch().info.PlayerLeague, 5);
  EXPECT_EQ(MatchManager::GetCurrentMatch().CountSkills(PlayerType::OWNER), 0) << "a fresh record";
}

TEST_F(MatchRecordTest, DuelsAreRecordedForBothSidesAndQueriedByFlags) {
  MatchManager::CreateNewMatch(GameType::ranked, 3, 3);
  auto shooter = MakeFigure(11, FigureType::FORWARD, "Shooter");
  auto blocker = MakeFigure(21, FigureType::DEFENDER, "Blocker");
  ObjectExtensions::Publish(&sender, std::make_shared<SkillEvent>(PlayerType::OWNER, shooter, blocker, true, false, 250.0f));
  ObjectExtensions::Publish(&sender, std::make_shared<SkillEvent>(PlayerType::OWNER, shooter, blocker, true, true, 200.0f));
  ObjectExtensions::Publish(&sender, std::make_shared<SkillEvent>(PlayerType::PROXY, blocker, shooter, false, true, 150.0f));
  MatchObject& m = MatchManager::GetCurrentMatch();
  auto owner = m.GetSkill(PlayerType::OWNER);
  // Each event files one entry per side: the acting side's action and the other side's answer to
  // it. Three events therefore give OWNER two shots and one interception.
  ASSERT_EQ(owner.size(), 3u);
  EXPECT_EQ(owner[0].skill, ActionType::shot);
  EXPECT_FALSE(owner[0].result);
  auto proxy = m.GetSkill(PlayerType::PROXY);
  EXPECT_EQ(proxy[0].skill, ActionType::shotBlock);
  EXPECT_TRUE(proxy[0].result);
  EXPECT_EQ(proxy[0].timeLeft, owner[0].timeLeft);
  // Only the second shot succeeded. The first was blocked and the third event is a pass, so
  // neither adds to the score.
  EXPECT_EQ(m.skillsManager.GetScore(PlayerType::OWNER), 1);
  EXPECT_EQ(m.GetSkill(PlayerType::OWNER, ActionType::shot, true).size(), 1u);
  // ActionType::None sets no condition on the action, which leaves only the result to select by.
  EXPECT_EQ(m.GetSkill(PlayerType::OWNER, ActionType::None, false).size(), 2u) << "the blocked shot and the lost interception";
  EXPECT_TRUE(m.GetSkill(PlayerType::OWNER, ActionType::anyPass).empty()) << "no action holds both pass flags";
  EXPECT_EQ(m.GetSkill(PlayerType::PROXY, ActionType::pass).size(), 1u);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Match skill owner:"));
}

TEST_F(MatchRecordTest, SnapshotsFileFiguresBySideAndAreLookedUpByTime) {
  MatchManager::CreateNewMatch(GameType::ranked, 3, 3);
  MatchObject& m = MatchManager::GetCurrentMatch();
  auto goalie = MakeFigure(9, FigureType::GOALER, "Keeper");
  auto forward = MakeFigure(2, FigureType::FORWARD, "Winger");
  auto sub = MakeFigure(3, FigureType::FORWARD, "Sub");
  m.CreateNewBoard();
  m.AppendFigureOnBoard(forward, BoardPosition::OWNER_FORWARD_1);
  m.AppendFigureOnBoard(goalie, BoardPosition::PROXY_GOAL);
  // The time is stamped on the snapshot opened last, so it has to be set before the next
  // CreateNewBoard.
  m.SetFigureOnBoardTime(300u);
  m.CreateNewBoard();
  m.AppendFigureOnBoard(sub, BoardPosition::OWNER_FORWARD_1);
  m.SetFigureOnBoardTime(120u);
  EXPECT_EQ(m.GetBoard()[0].GetFigureObject(BoardPosition::PROXY_GOAL).GetId(), 9u);
  // The side follows from the position, not from the figure: the goalie stands on a PROXY
  // position, which leaves the forward alone on the owner's half.
  EXPECT_EQ(m.GetBoard()[0].GetBoard(PlayerType::OWNER)->size(), 1u);
  struct Case {
    float time;
    // A lookup takes the snapshot in force at that time. 200 lies between the stamps 300 and 120
    // and finds the first board, 100 is past 120 and finds the second, and 350 is before any
    // snapshot and gives a figure with id 0.
    uint32_t id;
  } cases[] = {{200, 2}, {100, 3}, {350, 0}};
  for (auto c : cases) EXPECT_EQ(m.boardManager.GetFigure(BoardPosition::OWNER_FORWARD_1, c.time).GetId(), c.id) << c.time;
  EXPECT_FALSE(m.IsFigureOnPosition(PlayerType::OWNER, FigureObject(forward), BoardPosition::OWNER_FORWARD_1, 350));
  EXPECT_TRUE(m.IsFigureOnPosition(PlayerType::OWNER, FigureObject(sub), BoardPosition::OWNER_FORWARD_1, 100));
  EXPECT_TRUE(m.IsFigureOnBench(PlayerType::OWNER, *sub)) << "it came in by a swap";
  // The forward stood on the first snapshot, so it counts as a starter although it was swapped out
  // later.
  EXPECT_FALSE(m.IsFigureOnBench(PlayerType::OWNER, *forward));
}

TEST_F(MatchRecordTest, EachDieIsRecordedWithThePositionOfTheFigureThatRolledIt) {
  using BP = BoardPosition;
  struct Case {
    const char* name;
    BP holder, target, intervenant;
  };
  // The second row mirrors the first, so the puck holder is once OWNER and once PROXY.
  const Case cases[] = {{"the owner shoots", BP::OWNER_FORWARD_1, BP::PROXY_GOAL, BP::PROXY_DEFENDER_1},
                        {"the opponent shoots", BP::PROXY_FORWARD_1, BP::OWNER_GOAL, BP::OWNER_DEFENDER_1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each row keeps index 0 of the dice lists at this row's roll.
    MatchManager::CreateNewMatch(GameType::training, 1, 1);
    GameCore& core = GameCore::instance();
    core.GameSetPuckPosition(c.holder);
    ASSERT_TRUE(core.GameMovePuck(c.target));
    ASSERT_TRUE(core.GameChooseIntervenant(c.intervenant));
    // OWNER rolls first in both rows, so the holder's die is the first in one row and the second
    // in the other. The position must come from the side, not from the order of the rolls.
    for (PlayerType side : {PlayerType::OWNER, PlayerType::PROXY})
      ObjectExtensions::Publish(&sender, std::make_shared<OnDiceRollDoneEvent>(side, DiceResult(Dice::WINNING, 0)));
    MatchObject& m = MatchManager::GetCurrentMatch();
    PlayerType holderSide = GameCore::GameGetPlayerType(c.holder);
    EXPECT_EQ(m.GetDices(holderSide)->at(0).boardPosition, c.holder) << "the holder's die";
    EXPECT_EQ(m.GetDices(OtherSide(holderSide))->at(0).boardPosition, c.intervenant) << "the intervenant's die";
  }
}

TEST_F(MatchRecordTest, DiceAndTheBoardEventFillTheRecordAndAPauseCountsAsWalkingOut) {
  MatchManager::CreateNewMatch(GameType::training, 1, 1);
  ObjectExtensions::Publish(&sender, std::make_shared<OnDiceRollDoneEvent>(PlayerType::OWNER, DiceResult(Dice::WINNING, 0)));
  ObjectExtensions::Publish(&sender, std::make_shared<OnDiceRollDoneEvent>(PlayerType::OWNER, DiceResult(Dice::LOSING, 1)));
  MatchObject& m = MatchManager::GetCurrentMatch();
  EXPECT_EQ(m.GetDices(PlayerType::OWNER)->size(), 2u);
  EXPECT_EQ(m.GetDices(PlayerType::OWNER, Dice::LOSING).size(), 1u);
  // A side that has not rolled gives a null pointer, not an empty list, so callers must test it
  // before use. The overload filtered by Dice returns a list by value.
  EXPECT_EQ(m.GetDices(PlayerType::PROXY), nullptr);
  EXPECT_EQ((*m.GetDices(PlayerType::OWNER))[0].timeLeft, GameConfiguration::gameMaxDurationInSeconds())
      << "no match clock: the configured length";

  // The figure is put straight into the board of GameCore; the BoardEvent then copies that board
  // into a new snapshot.
  GameCore::instance().figuresPositions[BoardPosition::OWNER_GOAL] = MakeFigure(1, FigureType::GOALER);
  ObjectExtensions::Publish(&sender, std::make_shared<BoardEvent>());
  ASSERT_NE(m.GetLastBoard(), nullptr);
  EXPECT_EQ(m.GetLastBoard()->GetFigureObject(BoardPosition::OWNER_GOAL).GetId(), 1u);

  // Six seconds pass between two frames, and the manager treats such a gap as a loss of focus.
  h.clock().Advance(6.0);
  h.StepFrame();
  EXPECT_TRUE(MatchManager::Instance()->intentDisconnect);
  ASSERT_EQ(links.events.size(), 1u);
  EXPECT_EQ(links.events[0][0], "IntentionalDisconnect");
  EXPECT_EQ(links.events[0][1], "Loss of focus");

  h->facts().reachability = engine::NetworkReachability::NotReachable;
  h.Advance(7.0);
  // Still the same outage, so the count stays at two: one event for the focus and one for the
  // connection.
  h.Advance(7.0);
  EXPECT_EQ(links.events.size(), 2u) << "once per outage";
  EXPECT_EQ(links.events[1][1], "Loss of Internet");
}

}  // namespace
