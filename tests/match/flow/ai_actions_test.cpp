/*
 * Checks the computer player's decisions by laying out a board of figures with chosen stats,
 * asking AIActions for a decision and comparing the position returned or the command or event
 * sent. The board starts flat, with the same value everywhere, and a test raises or lowers single
 * stats so that the expected choice stands out. Ties may be settled by a random draw from a
 * generator of AIActions' own, which is seeded before each test to make the runs repeatable.
 * Commands are recorded rather than carried out, so a decision leaves the board as it was laid
 * out.
 */
#include "match/flow/ai_actions.h"

#include <gtest/gtest.h>

#include "match_scene_fixture.h"

namespace {

using BP = BoardPosition;
using MirellFramework::ApplicationController;

// Registers itself for one command type when constructed, so it has to exist before the decision
// under test is made. It keeps copies of the commands and does nothing else with them, which is
// why a swap or placement does not change the board.
template <class C>
struct CommandLog : MirellFramework::ICommandHandler<C> {
  std::vector<C> seen;
  CommandLog() { ApplicationController::Commands().RegisterHandler<C>(this); }
  void Execute(C& c) override { seen.push_back(c); }
};

// Starts each test from a reset board and the same seed. Put and FullBoard then write figures
// straight into GameCore's position table.
class AIActionsTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    GameCore::GameReset();
    AIActions::SetRandomSeed(7);
  }
  // A figure of the position's type with shot, pass, interception, shot block and faceoff.
  void Put(BP p, int shot, int pass = 3, int interception = 3, int shotblock = 3, int faceoff = 3) {
    // The id comes from the position, so figures on different positions are never equal, as
    // equality goes by id alone.
    FigurePtr f = MakeFigure(static_cast<uint32_t>(p) + 200, GameCore::GameGetFigureType(p));
    f->shot = shot;
    f->pass = pass;
    f->interception = interception;
    f->shotblock = shotblock;
    f->faceoff = faceoff;
    f->longpass = 3;
    f->shortpass = 3;
    // This replaces the whole figure at the position. Stats left out of a second Put go back to 3
    // and are not carried over from the first.
    GameCore::instance().figuresPositions[p] = f;
  }
  void FullBoard() {
    // With 3 in each stat, a single Put is enough to make one figure the clear strongest or
    // weakest.
    for (auto [p, type] : GameCore::boardFigureTypes()) Put(p, 3);
  }
};

TEST_F(AIActionsTest, SingleCandidatesDrawNothingAndTiesUseTheComputersOwnCoin) {
  FullBoard();
  // This generator has the same seed as AIActions' own. The two agree on the coin below only if
  // the single-candidate calls before it drew nothing.
  engine::Random reference(7);
  EXPECT_EQ(AIActions::GetHighestStat({BP::PROXY_FORWARD_1}, ActionType::shot), BP::PROXY_FORWARD_1);
  EXPECT_EQ(AIActions::GetLowestStat({BP::PROXY_FORWARD_1}, ActionType::shot), BP::PROXY_FORWARD_1);
  EXPECT_EQ(AIActions::CoinFlip(), reference.Range(0, 2)) << "no draw for a single candidate";
  auto matchBefore = h->random().GetState();
  // All three forwards shoot 3, so this call has a tie to settle. The match generator's state must
  // stay the same, or the computer's thinking would change later dice.
  AIActions::GetHighestStat(AIActions::proxyForwards(), ActionType::shot);
  EXPECT_EQ(h->random().GetState(), matchBefore) << "the match's dice generator is never drawn";
}

TEST_F(AIActionsTest, EasyMovesPassFromTheGoalAboutHalfFromDefendersAndShootFromForwards) {
  FullBoard();
  // The two sides use different stats from their goals: this forward is the weakest passer for
  // PROXY, the next one the weakest shooter for OWNER.
  Put(BP::PROXY_FORWARD_3, 3, 1);
  Put(BP::OWNER_FORWARD_2, 1);
  EXPECT_EQ(AIActions::ChooseMovePositionEasy(BP::PROXY_GOAL), BP::PROXY_FORWARD_3) << "the weakest passer";
  EXPECT_EQ(AIActions::ChooseMovePositionEasy(BP::OWNER_GOAL), BP::OWNER_FORWARD_2) << "OWNER: the weakest shooter";
  EXPECT_EQ(AIActions::ChooseMovePositionEasy(BP::PROXY_FORWARD_1), BP::OWNER_GOAL);
  EXPECT_EQ(AIActions::ChooseMovePositionEasy(BP::OWNER_FORWARD_1), BP::PROXY_GOAL);
  int passes = 0;
  // With even odds about 100 of the 200 moves are passes. The bounds lie 30 away, more than four
  // standard deviations of about 7, so a change of seed should not upset the test.
  for (int i = 0; i < 200; ++i)
    if (AIActions::ChooseMovePositionEasy(BP::PROXY_DEFENDER_1) != BP::OWNER_GOAL) ++passes;
  EXPECT_GT(passes, 70);
  EXPECT_LT(passes, 130);
}

TEST_F(AIActionsTest, HardMovesOnSmallBoards) {
  // The figures listed are changes to the flat board; positions not named keep 3 in each stat.
  struct Case {
    const char* name;
    std::vector<std::tuple<BP, int, int, int>> figures;  // position, shot, pass, interception
    BP from;
    BP expected;
    int goalieLong = 3, goalieShort = 3;  // the PROXY goalie's long and short pass
  };
  // From the PROXY goalie the best shooter is PROXY_FORWARD_2; every first group holds interceptions
  // of 3 unless a case says otherwise. A relay path costs (first lane - the goalie's short pass to a
  // defender, long pass to a forward) + (second lane - the relay's pass).
  const auto target = std::tuple{BP::PROXY_FORWARD_2, 9, 3, 3};
  // By the cost above, raising a relay's pass from 3 to 9 makes its path 6 cheaper, which decides
  // the relay rows. A short pass of 6 takes 3 off the defender paths and nothing off the forward
  // ones. A long pass of 4 instead of 3 is enough for the direct pass to the shooter. Ties have
  // two outcomes: of two equal paths cheaper than the last the first is taken, but with none
  // cheaper the last one is.
  const Case cases[] = {
      {"OWNER goalie passes to the best shooter", {{BP::OWNER_FORWARD_3, 8, 3, 3}}, BP::OWNER_GOAL, BP::OWNER_FORWARD_3},
      {"OWNER forward shoots", {}, BP::OWNER_FORWARD_1, BP::PROXY_GOAL},
      {"PROXY forward that is the best shooter shoots", {{BP::PROXY_FORWARD_1, 8, 3, 3}}, BP::PROXY_FORWARD_1, BP::OWNER_GOAL},
      {"PROXY forward passes to a better shooter past weak interceptors",
       {{BP::PROXY_FORWARD_3, 8, 3, 3}, {BP::PROXY_FORWARD_2, 3, 6, 3}, {BP::OWNER_DEFENDER_1, 3, 3, 1},
        {BP::OWNER_DEFENDER_2, 3, 3, 1}},
       BP::PROXY_FORWARD_2, BP::PROXY_FORWARD_3},
      {"PROXY forward shoots when the pass would be intercepted",
       {{BP::PROXY_FORWARD_3, 8, 3, 3}, {BP::PROXY_FORWARD_2, 3, 2, 3}, {BP::OWNER_DEFENDER_1, 3, 3, 6},
        {BP::OWNER_DEFENDER_2, 3, 3, 6}},
       BP::PROXY_FORWARD_2, BP::OWNER_GOAL},
      {"PROXY defender who shoots best shoots", {{BP::PROXY_DEFENDER_1, 9, 3, 3}}, BP::PROXY_DEFENDER_1, BP::OWNER_GOAL},
      {"PROXY defender passes to the safest lane when the shooter's is blocked",
       {{BP::PROXY_FORWARD_1, 8, 3, 3}, {BP::OWNER_FORWARD_1, 3, 3, 9}}, BP::PROXY_DEFENDER_1, BP::PROXY_FORWARD_3},
      {"PROXY defender passes to the shooter past interceptors below its pass",
       {{BP::PROXY_FORWARD_1, 8, 3, 3}, {BP::OWNER_FORWARD_1, 3, 3, 5}, {BP::PROXY_DEFENDER_1, 3, 6, 3}},
       BP::PROXY_DEFENDER_1, BP::PROXY_FORWARD_1},
      {"PROXY goalie passes to a defender who shoots best", {{BP::PROXY_DEFENDER_2, 9, 3, 3}}, BP::PROXY_GOAL, BP::PROXY_DEFENDER_2},
      {"PROXY goalie passes straight when the lane is below its long pass", {target}, BP::PROXY_GOAL, BP::PROXY_FORWARD_2, 4},
      {"PROXY goalie relays through the cheaper defender path", {target, {BP::PROXY_DEFENDER_2, 3, 9, 3}}, BP::PROXY_GOAL,
       BP::PROXY_DEFENDER_2},
      {"PROXY goalie relays through a forward", {target, {BP::PROXY_FORWARD_1, 3, 9, 3}}, BP::PROXY_GOAL, BP::PROXY_FORWARD_1},
      {"PROXY goalie: of two equally cheap paths the first", {target, {BP::PROXY_DEFENDER_1, 3, 9, 3}, {BP::PROXY_DEFENDER_2, 3, 9, 3}},
       BP::PROXY_GOAL, BP::PROXY_DEFENDER_1},
      {"PROXY goalie: no path cheaper than the last, the last", {target}, BP::PROXY_GOAL, BP::PROXY_FORWARD_3},
      {"PROXY goalie: its short pass makes the defender paths cheaper", {target}, BP::PROXY_GOAL, BP::PROXY_DEFENDER_1, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The board is rebuilt for each row, or stats changed by one row would leak into the next.
    GameCore::GameReset();
    FullBoard();
    for (auto [p, shot, pass, interception] : c.figures) Put(p, shot, pass, interception);
    FigurePtr goalie = GameCore::instance().figuresPositions.at(BP::PROXY_GOAL);
    // The passes are set after the row's figures, because Put writes 3 into both of them.
    goalie->longpass = c.goalieLong;
    goalie->shortpass = c.goalieShort;
    EXPECT_EQ(AIActions::ChooseMovePositionHard(c.from), c.expected);
  }
}

TEST_F(AIActionsTest, IntervenantEasyTakesTheWeakestHardTheStrongestTiesTheEarliest) {
  FullBoard();
  // The third and fourth numbers are interception, used against a pass, and shot block, used
  // against a shot. For a pass the values are 5, 2, 5: easy takes the 2, hard the first 5. For a
  // shot they are 1, 6, 6: easy takes the 1, hard the first 6. Medium chooses as hard does.
  Put(BP::PROXY_FORWARD_1, 3, 3, 5, 1);
  Put(BP::PROXY_FORWARD_2, 3, 3, 2, 6);
  Put(BP::PROXY_FORWARD_3, 3, 3, 5, 6);
  std::vector<BP> group = {BP::PROXY_FORWARD_1, BP::PROXY_FORWARD_2, BP::PROXY_FORWARD_3};
  struct Case {
    bool shot;
    AIDifficulty difficulty;
    BP expected;
  };
  const Case cases[] = {{false, AIDifficulty::easy, BP::PROXY_FORWARD_2},
                        {false, AIDifficulty::hard, BP::PROXY_FORWARD_1},
                        {false, AIDifficulty::medium, BP::PROXY_FORWARD_1},
                        {true, AIDifficulty::easy, BP::PROXY_FORWARD_1},
                        {true, AIDifficulty::hard, BP::PROXY_FORWARD_2}};
  CommandLog<ChooseIntervenantCommand> chosen;
  EventLog<OnExecuteChooseIntervenantCommand> announced;
  for (const Case& c : cases) {
    AIActions::ChooseIntervenant(PlayerType::PROXY, group, c.shot, c.difficulty);
    EXPECT_EQ(chosen.seen.back().positionIntervenant, c.expected);
  }
  // Five cases give five announcements, one for each decision.
  EXPECT_EQ(announced.size(), 5u) << "each decision is announced, then executed";
}

TEST_F(AIActionsTest, SwapsForTheComputerOnlyAndAtMostOnePerDecision) {
  // s1 and s3 are the shots of OWNER's wing forwards, b1 and b2 the shot blocks of PROXY's
  // defenders, f1 and f3 the shots of PROXY's wing forwards, d1 and d2 the shot blocks of OWNER's
  // defenders. pos1 and pos2 are the expected swap.
  struct Case {
    const char* name;
    int s1, s3, b1, b2, f1, f3, d1, d2;
    BP pos1, pos2;
  };
  // In the first row OWNER's third forward shoots 6 against 2 for the first, while the better
  // blocker, with 5, stands at PROXY_DEFENDER_1, so the defenders change places. In the third row
  // the wings are equal at 4, so the defenders stay despite blocks of 3 and 5, and the forwards
  // with shots 2 and 6 swap instead.
  const Case cases[] = {
      {"defenders follow the stronger owner wing", 2, 6, 5, 3, 3, 3, 3, 3, BP::PROXY_DEFENDER_1, BP::PROXY_DEFENDER_2},
      {"mirror case", 6, 2, 3, 5, 3, 3, 3, 3, BP::PROXY_DEFENDER_1, BP::PROXY_DEFENDER_2},
      {"equal wings never swap the defenders, forwards swap", 4, 4, 3, 5, 2, 6, 3, 5, BP::PROXY_FORWARD_1, BP::PROXY_FORWARD_3},
      {"nothing to gain", 4, 4, 3, 5, 4, 4, 3, 5, BP::NONE, BP::NONE},
  };
  CommandLog<SwapFigureOnBoardCommand> swaps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullBoard();
    Put(BP::OWNER_FORWARD_1, c.s1);
    Put(BP::OWNER_FORWARD_3, c.s3);
    Put(BP::PROXY_DEFENDER_1, 3, 3, 3, c.b1);
    Put(BP::PROXY_DEFENDER_2, 3, 3, 3, c.b2);
    Put(BP::PROXY_FORWARD_1, c.f1);
    Put(BP::PROXY_FORWARD_3, c.f3);
    Put(BP::OWNER_DEFENDER_1, 3, 3, 3, c.d1);
    Put(BP::OWNER_DEFENDER_2, 3, 3, 3, c.d2);
    // Both difficulties see the same board, since the first swap was only recorded.
    for (AIDifficulty d : {AIDifficulty::medium, AIDifficulty::hard}) {
      AIActions::SwapPlayer(PlayerType::PROXY, d);
      EXPECT_EQ(swaps.seen.back().pos1, c.pos1);
      EXPECT_EQ(swaps.seen.back().pos2, c.pos2);
    }
    for (auto [side, d] : {std::pair{PlayerType::PROXY, AIDifficulty::easy}, std::pair{PlayerType::OWNER, AIDifficulty::hard}}) {
      AIActions::SwapPlayer(side, d);
      // A decision not to swap still sends a command, with NONE as its positions. In the rows that
      // do swap, a command left out here would leave the previous real positions at the back of
      // the log.
      EXPECT_EQ(swaps.seen.back().pos1, BP::NONE);
    }
  }
}

TEST_F(AIActionsTest, GoalieChoiceAndPlacement) {
  FullBoard();
  EventLog<OnGoalerChoice> choices;
  AIActions::GoalerPlayerChoice(PlayerType::PROXY, AIDifficulty::hard);
  EXPECT_EQ(choices.seen.back()->choice, GoalerChoice::pass) << "equal centres: pass";
  // The last number is faceoff: PROXY's centre now has 8 against OWNER's 3. Medium then chooses
  // the faceoff, while easy still passes, and so does OWNER, whose centre is the weaker one.
  Put(BP::PROXY_FORWARD_2, 3, 3, 3, 3, 8);
  AIActions::GoalerPlayerChoice(PlayerType::PROXY, AIDifficulty::medium);
  EXPECT_EQ(choices.seen.back()->choice, GoalerChoice::faceoff);
  AIActions::GoalerPlayerChoice(PlayerType::PROXY, AIDifficulty::easy);
  EXPECT_EQ(choices.seen.back()->choice, GoalerChoice::pass);
  AIActions::GoalerPlayerChoice(PlayerType::OWNER, AIDifficulty::hard);
  EXPECT_EQ(choices.seen.back()->choice, GoalerChoice::pass);
  EXPECT_EQ(choices.seen.back()->playerType, PlayerType::OWNER);

  GameCore::GameReset();
  auto& catalogue = GameConfiguration::figuresInfos();
  FigurePtr goalie = MakeFigure(301, FigureType::GOALER), forward = MakeFigure(302, FigureType::FORWARD),
            centre = MakeFigure(303, FigureType::FORWARD);
  for (auto& f : {goalie, forward, centre}) catalogue.Set(f->id, f);
  GameConfiguration::instance().CenterPlayers = {303};
  CommandLog<PlaceFigureOnBoardCommand> placed;
  // Filling five of PROXY's six positions leaves the centre as the one open slot for the
  // placements below.
  for (BP p : {BP::PROXY_FORWARD_1, BP::PROXY_FORWARD_3, BP::PROXY_DEFENDER_1, BP::PROXY_DEFENDER_2, BP::PROXY_GOAL})
    Put(p, 3);
  AIActions::PlaceFigureOnBoard(PlayerType::PROXY, {301, 302, 303}, {}, AIDifficulty::easy);
  EXPECT_EQ(placed.seen.back().position, BP::PROXY_FORWARD_2);
  EXPECT_EQ(placed.seen.back().figure->id, 303u) << "a configured centre for the centre slot";
  GameConfiguration::instance().CenterPlayers = {};
  // With no configured centres, 301 is passed over because it is a goalie and 302 is the first
  // forward in the list.
  AIActions::PlaceFigureOnBoard(PlayerType::PROXY, {301, 302, 303}, {}, AIDifficulty::easy);
  EXPECT_EQ(placed.seen.back().figure->id, 302u) << "else the first figure of the slot's type";
  Put(BP::PROXY_FORWARD_2, 3);
  AIActions::PlaceFigureOnBoard(PlayerType::PROXY, {301, 302, 303}, {}, AIDifficulty::easy);
  // A full side still gets a command, so handlers have to expect the position NONE.
  EXPECT_EQ(placed.seen.back().position, BP::NONE) << "a full side";
}

TEST_F(AIActionsTest, TheFreePassNeverChoosesTheHolder) {
  FullBoard();
  // As the weakest shooter, the holder would be the easy choice if it were not left out of the
  // candidates.
  Put(BP::PROXY_FORWARD_2, 1);  // the holder shoots worst
  GameCore::instance().SetFaceoffPuckPosition(BP::PROXY_FORWARD_2);
  // The other two forwards tie at 3, so the loop gives the draw a chance to return either. The
  // chosen one must also be a move the board allows from the holder's position.
  for (int i = 0; i < 20; ++i) {
    BP easy = AIActions::ChooseFaceoffPuckHolderOnFreePass(AIDifficulty::easy);
    EXPECT_TRUE(easy == BP::PROXY_FORWARD_1 || easy == BP::PROXY_FORWARD_3);
    EXPECT_TRUE(GameCore::instance().GetMoveIntervenants(BP::PROXY_FORWARD_2, easy).has_value());
  }
  Put(BP::PROXY_FORWARD_3, 9);
  EXPECT_EQ(AIActions::ChooseFaceoffPuckHolderOnFreePass(AIDifficulty::hard), BP::PROXY_FORWARD_3);
  EXPECT_EQ(AIActions::ChooseFaceoffPuckHolder(PlayerType::OWNER, AIDifficulty::easy), BP::PROXY_GOAL);
}

}  // namespace
