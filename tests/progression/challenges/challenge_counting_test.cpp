// Counting the player's active challenges against small fabricated match records and trades.

#include <gtest/gtest.h>

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/challenges/challenge_event.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/progression_links.h"

namespace {

using engine::services::RecordingBackendClient;
using State = UserChallengeData::State;
using BP = BoardPosition;

// The tests define challenges as JSON, put matching entries straight into the player's list,
// fabricate a match or a set of trades and run the check that counts them. A definition gathers
// the contribution of one check, which is then applied to the entry and cleared; what a match
// without a contribution does to an entry depends on the kind of challenge. Times are seconds left
// in the match, so a larger number is an earlier moment. Figures used on the board and in the
// actions come from one shared cast, whose teams, qualities and positions the expected counts rely
// on.
FigurePtr Fig(uint32_t id, const std::string& name, FigureType type, const std::string& logo = "AAA", int quality = 0) {
  auto f = std::make_shared<Figure>();
  f->id = id;
  f->name = name;
  f->figuretype = type;
  f->logo = logo;
  f->quality = quality;
  return f;
}

// Adds the flag itself, so only broadcasts are counted. Subscribing in the constructor and leaving
// in the destructor keeps the dispatcher from holding a dead listener.
struct Listener : MirellFramework::IEventHandler<ChallengeEvent> {
  int broadcasts = 0;
  Listener() { MirellFramework::ApplicationController::Events().Subscribe<ChallengeEvent>(this); }
  ~Listener() override { MirellFramework::ApplicationController::Events().Unsubscribe<ChallengeEvent>(this); }
  void Handle(ChallengeEvent& e) override { broadcasts += e.IsBroadCast(); }
};

class ChallengeCountingTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<RecordingBackendClient> client = std::make_shared<RecordingBackendClient>();
  ChallengeManager& cm = ChallengeManager::Instance();

  // The expected counts depend on this cast: d1, f1 and f2 share team AAA, as the digit in AAA1 is
  // ignored, and f1 alone has quality 2, which the rules call RARE. bench and proxyForward are not
  // on the standard board.
  FigurePtr d1 = Fig(1, "Dan One", FigureType::DEFENDER, "AAA");
  FigurePtr d2 = Fig(2, "Dan Two", FigureType::DEFENDER, "BBB");
  FigurePtr f1 = Fig(3, "Finn One", FigureType::FORWARD, "AAA1", 2);
  FigurePtr f2 = Fig(4, "Finn Two", FigureType::FORWARD, "AAA");
  FigurePtr f3 = Fig(5, "Finn Three", FigureType::FORWARD, "CCC");
  FigurePtr g1 = Fig(6, "Gus Goal", FigureType::GOALER, "BBB");
  FigurePtr g2 = Fig(7, "Gil Goal", FigureType::GOALER, "BBB");
  FigurePtr bench = Fig(8, "Ben Bench", FigureType::FORWARD, "DDD");
  FigurePtr proxyForward = Fig(9, "Pat Proxy", FigureType::FORWARD, "EEE");

  void SetUp() override {
    h->Set<engine::services::BackendClient>(client);
    // With no daily slot to fill, the entries in the list are those the tests add themselves.
    cm.SetConfig(R"({"Enabled": true, "Daily": 0})");
  }
  void Define(const std::string& json) { cm.BuildChallenge(json); }
  // Goes past the manager's own choice of challenges, so an entry may carry an unknown or empty
  // ID, or begin with a count as if earlier matches had been played.
  UserChallengeDataPtr Entry(const std::string& id, int count = 0) {
    auto e = std::make_shared<UserChallengeData>();
    e->ID = id;
    e->Count = count;
    cm.UserChallengeDataEntities.push_back(e);
    return e;
  }
  // own and opp are the leagues of the two sides. The new match becomes the current one, which is
  // where the check looks for its records.
  MatchObject& NewMatch(int own = 5, int opp = 5, GameType type = GameType::ranked) {
    MatchManager::CreateNewMatch(type, own, opp);
    return MatchManager::GetCurrentMatch();
  }
  // The standard board with changes, stamped with its time left.
  static void Board(MatchObject& m, std::vector<std::pair<FigurePtr, BP>> figures, float time) {
    // Each call adds one snapshot. Snapshots are added from the most time left to the least, and a
    // figure's position at an action comes from the snapshot in force then.
    MatchObject::BoardData b;
    for (auto& [f, p] : figures) b.Append(f, p);
    b.SetTimeLeft(time);
    m.boardManager.Boards.push_back(b);
  }
  std::vector<std::pair<FigurePtr, BP>> Standard() {
    // The order matters: tests change this board by index, with 2 for Finn One at forward 1, 3 for
    // Finn Two at forward 2 and 5 for the goalie.
    return {{d1, BP::OWNER_DEFENDER_1}, {d2, BP::OWNER_DEFENDER_2}, {f1, BP::OWNER_FORWARD_1},
            {f2, BP::OWNER_FORWARD_2},  {f3, BP::OWNER_FORWARD_3},  {g1, BP::OWNER_GOAL}};
  }
  static void Act(MatchObject& m, ActionType a, bool ok, const FigurePtr& f, float t, PlayerType side = PlayerType::OWNER) {
    m.AppendSkill(a, ok, f, t, side);
  }
  void Check(const TradeEvent* trade = nullptr, Challenge::Kind kind = Challenge::Kind::None) {
    // A trade always makes this a trade check. Without one the kind None stands for the end of a
    // match, which leaves trade entries alone.
    cm.CheckActiveChallenges(trade ? Challenge::Kind::Trade : kind, trade, "");
  }
  size_t Events(const std::string& name) {
    size_t n = 0;
    for (const auto& r : client->RequestsOf("WritePlayerEvent")) n += r.body["EventName"] == name;
    return n;
  }
};

TEST_F(ChallengeCountingTest, TheFrameAddsRestartsCompletesAnnouncesOnceAndSaves) {
  Define(R"({"Type": "Dice", "ID": "Extra", "CountToReach": 4, "DiceType": "WINNINGEXTRA"})");
  Define(R"({"Type": "Match", "ID": "Played", "CountToReach": 2, "MatchCount": true})");
  Define(R"({"Type": "Match", "ID": "Played2", "CountToReach": 1, "MatchCount": true})");
  Define(R"({"Type": "Trade", "ID": "Trader"})");
  auto extra = Entry("Extra");
  // Gone has no definition and the last entry has no ID. Each reports an error, and the entries
  // after them are still counted.
  Entry("Gone");
  auto played = Entry("Played");
  auto played2 = Entry("Played2");
  auto trader = Entry("Trader");
  Entry("");
  Listener listener;

  MatchObject& m = NewMatch();
  // Three dice stay below the target of 4, so the entry remains active and can show the restart in
  // the next match.
  for (int i = 0; i < 3; ++i) m.AppendDice(PlayerType::OWNER, Dice::WINNINGEXTRA);
  Check();
  EXPECT_EQ(extra->Count, 3);
  EXPECT_EQ(played->Count, 1);
  EXPECT_TRUE(played2->IsCompleted());
  EXPECT_EQ(trader->Count, 0) << "a trade definition at the end of a match is unchanged";
  EXPECT_EQ(Events("ChallengeManagerEventError"), 2u) << "the entry without definition and the one without ID";
  EXPECT_EQ(listener.broadcasts, 1);
  // One save covers the whole check, although several entries have changed.
  EXPECT_EQ(Events("ChallengeDataEvent"), 1u);

  // No dice in the next match: the series restarts. Two entries complete with one announcement.
  Entry("Played2");
  NewMatch();
  Check();
  EXPECT_EQ(extra->Count, 0);
  EXPECT_TRUE(extra->IsActive());
  EXPECT_EQ(played->Count, 2);
  EXPECT_TRUE(played->IsCompleted());
  EXPECT_TRUE(cm.UserChallengeDataEntities.back()->IsCompleted());
  EXPECT_EQ(listener.broadcasts, 2);
  EXPECT_EQ(cm.GetChallenge("Played")->GetCount(), 0) << "the contribution is applied and cleared";

  // A trade check touches only trade entries; a name restricts the check.
  TradeEvent trade(f1, f2);
  Check(&trade);
  EXPECT_EQ(trader->Count, 1);
  EXPECT_EQ(extra->Count, 0);
  const size_t saves = Events("ChallengeDataEvent");
  // The last argument limits the check to the entry with that ID. The next call shows that upper
  // and lower case do not matter, as TRADER reaches Trader.
  cm.CheckActiveChallenges(Challenge::Kind::None, &trade, "nobody");
  EXPECT_EQ(Events("ChallengeDataEvent"), saves) << "nothing changed, nothing saved";
  cm.CheckActiveChallenges(Challenge::Kind::Trade, &trade, "TRADER");
  EXPECT_EQ(trader->Count, 2);

  // Disabled: nothing is counted.
  cm.Enabled(false);
  Check(&trade);
  EXPECT_EQ(trader->Count, 2);
}

TEST_F(ChallengeCountingTest, TheTradeLayersSlotCountsTradeEntriesOnly) {
  Define(R"({"Type": "Trade", "ID": "Trader"})");
  Define(R"({"Type": "Match", "ID": "Played", "CountToReach": 2, "MatchCount": true})");
  auto trader = Entry("Trader");
  auto played = Entry("Played");
  NewMatch();
  InstallProgressionLinks();
  // Asserted because the slot is called below, and an empty one could not be.
  ASSERT_TRUE(BackendLinks::Current().checkTradeChallenges);
  TradeEvent trade(f1, f2);
  BackendLinks::Current().checkTradeChallenges(trade);
  EXPECT_EQ(trader->Count, 1);
  // A match is current and would count for this entry at its end, but a trade must not.
  EXPECT_EQ(played->Count, 0);
}

TEST_F(ChallengeCountingTest, SubChallengeOperators) {
  // Skill parts within the match: a shot and a pass, each reporting the time of its last action.
  Define(R"({"Type": "Skill", "ID": "SubShot", "Skill": "shot", "SubChallenge": true, "CountToReach": 1})");
  Define(R"({"Type": "Skill", "ID": "SubPass", "Skill": "pass", "SubChallenge": true, "CountToReach": 1})");
  Define(R"({"Type": "Skill", "ID": "SubBlock", "Skill": "shotBlock", "SubChallenge": true, "CountToReach": 1})");
  Define(R"({"Type": "Match", "ID": "And", "SubChallenges": "SubShot,SubPass", "SubChallengesOperator": "AND", "CountToReach": 9})");
  // OR adds one for each part that is met, so a shot, a block and a pass make 3 and not 1. AND
  // gives 1 for all its parts together.
  Define(R"({"Type": "Match", "ID": "Or", "SubChallenges": "SubShot,SubBlock,SubPass", "SubChallengesOperator": "OR", "CountToReach": 9})");
  // SEQUENCE compares the time left at each part in the order listed: 150 for the pass and 120 for
  // the shot is in order, the reverse is not.
  Define(R"({"Type": "Match", "ID": "Seq", "SubChallenges": "SubPass,SubShot", "SubChallengesOperator": "SEQUENCE", "CountToReach": 9})");
  // ApplyTo asks only that Finn One was on the board; the actions in these matches are made by
  // others. When he is absent, the match neither adds to the series nor breaks it.
  Define(R"({"Type": "Match", "ID": "Straight", "SubChallenges": "SubShot,SubBlock", "SubChallengesOperator": "STRAIGHT", "CountToReach": 9, "ApplyTo": "Finn One"})");
  Define(R"({"Type": "Match", "ID": "Broken", "SubChallenges": "SubShot,Missing,SubPass", "SubChallengesOperator": "OR", "CountToReach": 9})");

  struct Case {
    float passAt, shotAt;
    bool block, withF1;
    int andCount, orCount, seqCount, straightCount, brokenCount;
  } cases[] = {
      {150, 120, true, true, 1, 3, 1, 6, 1},    // the pass at 150 then the shot at 120: in order
      {120, 150, false, true, 1, 2, 0, 0, 1},   // the shot happened first; no block breaks the series
      {120, 150, false, false, 1, 2, 0, 5, 1},  // Finn One did not play: the series is left as it was
  };
  for (const auto& c : cases) {
    // The definitions stay for all rows, but the entries have to be dropped or they would be
    // counted again in the next row.
    cm.UserChallengeDataEntities.clear();
    // The series begins at 5 so that its three outcomes differ: 6 when continued, 0 when broken, 5
    // when left alone.
    auto a = Entry("And"), o = Entry("Or"), s = Entry("Seq"), st = Entry("Straight", 5), b = Entry("Broken");
    MatchObject& m = NewMatch();
    auto board = Standard();
    if (!c.withF1) board[2].first = bench;
    Board(m, board, 300);
    Act(m, ActionType::pass, true, f2, c.passAt);
    Act(m, ActionType::shot, true, f2, c.shotAt);
    if (c.block) Act(m, ActionType::shotBlock, true, g1, 100);
    Check();
    SCOPED_TRACE(c.passAt);
    EXPECT_EQ(a->Count, c.andCount);
    EXPECT_EQ(o->Count, c.orCount);
    EXPECT_EQ(s->Count, c.seqCount);
    EXPECT_EQ(st->Count, c.straightCount);
    EXPECT_EQ(b->Count, c.brokenCount) << "the walk stops at an unknown part, keeping what came before";
  }
}

// Match challenges that look at who stood where, at the leagues and at the result are counted
// here.
TEST_F(ChallengeCountingTest, BoardRules) {
  Define(R"({"Type": "Match", "ID": "Swaps", "Swap": "NONE", "CountToReach": 9})");
  Define(R"({"Type": "Match", "ID": "Distinct", "Swap": "DISTINCT", "CountToReach": 9})");
  // The owner plays in league 6. Against league 4 the gap of 2 meets the target; against league 5
  // the gap of 1 does not, and the entry ends at 0.
  Define(R"({"Type": "Match", "ID": "League", "OneMatch": true, "League": true, "CountToReach": 2})");
  Define(R"({"Type": "Match", "ID": "Team", "OneMatch": true, "GroupBy": "teams", "CountToReach": 3})");
  Define(R"({"Type": "Match", "ID": "Rare", "SpecificFigureQuality": "RARE", "CountToReach": 9})");
  Define(R"({"Type": "Match", "ID": "TeamA", "SpecificFigureTeam": "aaa", "CountToReach": 9})");
  // Every figure named must have played. Dan One alone gives 0 in the first row; once Ben Bench
  // comes in, both count and make 2. Case is ignored here as in the team name.
  Define(R"({"Type": "Match", "ID": "Group", "SpecificFigureGroup": "dan one,Ben Bench", "CountToReach": 9})");
  Define(R"({"Type": "Match", "ID": "Everyone", "CountToReach": 9})");

  struct Case {
    const char* name;
    int opponentLeague;
    bool swaps;
    int swapsCount, distinctCount, leagueCount, teamCount, rareCount, teamACount, groupCount, everyoneCount;
  } cases[] = {
      // One snapshot: no swaps, the count stays; three figures of AAA (a digit in the logo is the same team).
      {"single snapshot, against league 4", 4, false, 1, 0, 2, 3, 1, 3, 0, 6},
      // Forwards 1 and 2 swapped, then the bench forward at forward 1: three records, two positions.
      {"swaps, against league 5", 5, true, 4, 2, 0, 3, 1, 3, 2, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cm.UserChallengeDataEntities.clear();
    // Swaps begins at 1, so the first row shows an untouched count and the second 1 + 3 = 4.
    auto sw = Entry("Swaps", 1), di = Entry("Distinct"), le = Entry("League"), te = Entry("Team"), ra = Entry("Rare"),
         ta = Entry("TeamA"), gr = Entry("Group"), ev = Entry("Everyone");
    MatchObject& m = NewMatch(6, c.opponentLeague);
    auto board = Standard();
    Board(m, board, 300);
    if (c.swaps) {
      // Only the positions change places, so index 3 is now the one at forward 1, and the bench
      // figure put there below takes that position.
      std::swap(board[2].second, board[3].second);
      Board(m, board, 200);
      board[3].first = bench;  // at forward 1 now
      Board(m, board, 100);
    }
    // The owner wins 2 to 1 in both rows, so the rows differ only in league and boards.
    Act(m, ActionType::shot, true, f1, 50);
    Act(m, ActionType::shot, true, proxyForward, 40, PlayerType::PROXY);
    Act(m, ActionType::shot, true, f1, 30);
    Check();
    EXPECT_EQ(sw->Count, c.swapsCount);
    EXPECT_EQ(di->Count, c.distinctCount);
    EXPECT_EQ(le->Count, c.leagueCount);
    EXPECT_EQ(le->IsCompleted(), c.leagueCount == 2);
    EXPECT_EQ(te->Count, c.teamCount);
    EXPECT_EQ(ra->Count, c.rareCount);
    EXPECT_EQ(ta->Count, c.teamACount);
    EXPECT_EQ(gr->Count, c.groupCount);
    EXPECT_EQ(ev->Count, c.everyoneCount) << "a figure on every snapshot counts once";
  }

  // A lost match and a draw: the wanted result decides.
  Define(R"({"Type": "Match", "ID": "Draw", "WantedResult": "NONE", "MatchCount": true})");
  Define(R"({"Type": "Match", "ID": "Training", "TypeMatch": "training", "MatchCount": true})");
  cm.UserChallengeDataEntities.clear();
  auto draw = Entry("Draw"), training = Entry("Training");
  MatchObject& m = NewMatch();
  Act(m, ActionType::shot, true, proxyForward, 40, PlayerType::PROXY);
  Check();
  // The match stands at 0 to 1 here, and the goal below makes it 1 to 1, which is the wanted
  // result NONE.
  EXPECT_EQ(draw->Count, 0);
  Act(m, ActionType::shot, true, f1, 30);
  Check();
  EXPECT_EQ(draw->Count, 1);
  EXPECT_EQ(training->Count, 0) << "a ranked match is not a training";
}

TEST_F(ChallengeCountingTest, SkillRules) {
  // With SameFigure all the goals have to come from one figure. A fourth goal by somebody else
  // therefore spoils the three of Finn One, and the OneMatch entry falls to 0.
  Define(R"({"Type": "Skill", "ID": "Hat", "Skill": "shot", "OneMatch": true, "SameFigure": true, "CountToReach": 3})");
  Define(R"({"Type": "Skill", "ID": "Assist", "Skill": "pass", "Assist": true, "CountToReach": 9})");
  Define(R"({"Type": "Skill", "ID": "AssistShot", "Skill": "shot", "Assist": true, "CountToReach": 9})");
  // A shutout counts the owner's goals, provided that none was conceded and a single goalie was
  // used. That is why the last two rows give 0 although three goals were scored.
  Define(R"({"Type": "Skill", "ID": "Shutout", "Skill": "shot", "Shutout": true, "CountToReach": 9})");
  Define(R"({"Type": "Skill", "ID": "ShutoutGus", "Skill": "shot", "Shutout": true, "SpecificFigureName": "gus goal", "CountToReach": 9})");
  // Of the goals at 250, 190 and 20 only the first lies within 60 seconds of the opening snapshot
  // at 300. The negative value in Late counts back from the end instead: 20 and 10 seconds left
  // are within the last 30.
  Define(R"({"Type": "Skill", "ID": "Early", "Skill": "shot", "TimeInSecondsBefore": 60, "CountToReach": 9})");
  Define(R"({"Type": "Skill", "ID": "Late", "Skill": "shot", "TimeInSecondsAfter": -30, "CountToReach": 9})");
  // The first snapshot decides who started on the bench, so only the goal of the figure that comes
  // in at 150 counts.
  Define(R"({"Type": "Skill", "ID": "Bench", "Skill": "shot", "StartedOnBench": true, "CountToReach": 9})");
  // The goals at 250 and 190 fall under the first snapshot, with Finn One at forward 1. The goal
  // at 20 does not count, as he has moved by then, but the bench forward's goal at 10 does.
  Define(R"({"Type": "Skill", "ID": "AtF1", "Skill": "shot", "BoardPosition": "OWNER_FORWARD_1", "CountToReach": 9})");
  // Both also takes the missed shot at 90, so the count is one above the number of goals.
  Define(R"({"Type": "Skill", "ID": "Failed", "Skill": "shot", "SkillResult": "Both", "CountToReach": 9})");
  Define(R"({"Type": "Skill", "ID": "Zero", "Skill": "faceoff", "OneMatch": true, "CountToReach": 0})");

  struct Case {
    const char* name;
    bool secondGoalie, fourthGoal, conceded;
    int hat, assist, assistShot, shutout, shutoutGus, early, late, bench, atF1, failed;
  } cases[] = {
      {"three goals by Finn One", false, false, false, 3, 1, 0, 3, 3, 1, 1, 0, 2, 4},
      {"a fourth goal by the bench forward", false, true, false, 0, 1, 0, 4, 4, 1, 2, 1, 3, 5},
      {"two goalies used", true, false, false, 3, 1, 0, 0, 0, 1, 1, 0, 2, 4},
      {"a goal conceded", false, false, true, 3, 1, 0, 0, 0, 1, 1, 0, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cm.UserChallengeDataEntities.clear();
    auto hat = Entry("Hat"), as = Entry("Assist"), ash = Entry("AssistShot"), so = Entry("Shutout"), sg = Entry("ShutoutGus"),
         ea = Entry("Early"), la = Entry("Late"), be = Entry("Bench"), f1e = Entry("AtF1"), fa = Entry("Failed"), ze = Entry("Zero");
    MatchObject& m = NewMatch();
    auto board = Standard();
    Board(m, board, 300);
    board[2].second = BP::OWNER_FORWARD_2;  // Finn One moves to forward 2 and the bench forward comes in
    board[3] = {bench, BP::OWNER_FORWARD_1};
    if (c.secondGoalie) board[5].first = g2;
    Board(m, board, 150);
    Act(m, ActionType::pass, true, f2, 260);
    Act(m, ActionType::shot, true, f1, 250);   // assisted, early, at forward 1
    // Comes between the pass and the next goal, so the goal at 190 has no assist.
    Act(m, ActionType::interception, true, d1, 200);
    Act(m, ActionType::shot, true, f1, 190);   // at forward 1
    Act(m, ActionType::pass, true, f2, 100);
    Act(m, ActionType::shot, false, f1, 90);   // a pass before a missed shot is no assist
    Act(m, ActionType::shot, true, f1, 20);    // late, at forward 2 by then
    if (c.fourthGoal) Act(m, ActionType::shot, true, bench, 10);
    if (c.conceded) Act(m, ActionType::shot, true, proxyForward, 5, PlayerType::PROXY);
    Check();
    EXPECT_EQ(hat->Count, c.hat);
    EXPECT_EQ(as->Count, c.assist);
    EXPECT_EQ(ash->Count, c.assistShot) << "an assist is the pass itself";
    EXPECT_EQ(so->Count, c.shutout);
    EXPECT_EQ(sg->Count, c.shutoutGus);
    EXPECT_EQ(ea->Count, c.early);
    EXPECT_EQ(la->Count, c.late);
    EXPECT_EQ(be->Count, c.bench);
    EXPECT_EQ(f1e->Count, c.atF1);
    EXPECT_EQ(fa->Count, c.failed);
    EXPECT_TRUE(ze->IsCompleted()) << "a target of 0 is met without an action";
    EXPECT_EQ(ze->Count, 0);
  }

  // Over matches, a match without the action leaves the count; the time done is the latest action.
  cm.UserChallengeDataEntities.clear();
  auto early = Entry("Early", 2);
  NewMatch();
  Check();
  // Unlike the dice series, a skill count over several matches survives a match that adds nothing.
  EXPECT_EQ(early->Count, 2);
  MatchObject& m = NewMatch();
  Act(m, ActionType::shot, true, f1, 280);
  Act(m, ActionType::shot, true, f1, 260);
  // UpdateChallenge is called directly on the definition here, without an entry, to see the result
  // of a single evaluation.
  auto* sub = cm.GetChallenge("Hat").get();
  auto r = cm.UpdateChallenge(*sub, nullptr);
  // Two goals are short of the three that Hat needs.
  EXPECT_FALSE(r.Changed);
  Act(m, ActionType::shot, true, f1, 270);
  r = cm.UpdateChallenge(*sub, nullptr);
  ASSERT_TRUE(r.TimeDone.has_value());
  // The goal at 270 was appended last but happened before the one at 260. The smallest time left
  // wins, not the last record.
  EXPECT_EQ(*r.TimeDone, 260);
  // The direct calls leave their contribution in the shared definition, where the full check would
  // have applied and cleared it.
  sub->ResetCount();

  // A named-goalie shutout without a snapshot does not count.
  EXPECT_TRUE(ChallengeManager::NumberOfGoalsWithShutOut(m, "Gus Goal").empty());
  EXPECT_EQ(ChallengeManager::NumberOfGoalsWithShutOut(m, "").size(), 3u);
}

TEST_F(ChallengeCountingTest, DrawnFigures) {
  Define(R"({"Type": "Skill", "ID": "Drawn", "Skill": "shot", "RandomFigure": true, "SpecificFigureType": "FORWARD", "CountToReach": 9})");
  Define(R"({"Type": "Skill", "ID": "SubParts/2", "Skill": "shot", "RandomFigure": true, "SubChallenge": true, "CountToReach": 1})");
  Define(R"({"Type": "Match", "ID": "Parts", "SubChallenges": "SubParts/2", "CountToReach": 9})");
  auto drawn = Entry("Drawn");
  // The drawn figure is kept in the entry and not in the definition. Both forwards score, but only
  // Finn Two's goal counts, and the case of the name does not matter.
  drawn->RandomFigure = "finn two";
  MatchObject& m = NewMatch();
  Act(m, ActionType::shot, true, f1, 200);
  Act(m, ActionType::shot, true, f2, 150);
  Check();
  EXPECT_EQ(drawn->Count, 1);

  auto& sub = *cm.GetChallenge("SubParts/2");
  EXPECT_TRUE(cm.UpdateChallenge(sub, nullptr).Changed) << "without the parent's entry the records pass";
  // A part has no entry to hold a drawn figure, so it takes the one of the entry whose definition
  // lists it. The name is read anew at each evaluation, which is why changing it below changes the
  // result.
  auto parts = Entry("Parts");
  parts->RandomFigure = "nobody";
  EXPECT_FALSE(cm.UpdateChallenge(sub, nullptr).Changed) << "the parent's drawn figure did not score";
  parts->RandomFigure = "Finn One";
  EXPECT_TRUE(cm.UpdateChallenge(sub, nullptr).Changed);
}

TEST_F(ChallengeCountingTest, DiceAndTrades) {
  Define(R"({"Type": "Dice", "ID": "OneMatchDice", "OneMatch": true, "DiceType": "WINNING", "CountToReach": 5})");
  Define(R"({"Type": "Dice", "ID": "TrainingDice", "TypeMatch": "training", "DiceType": "WINNING", "CountToReach": 5})");
  auto one = Entry("OneMatchDice"), training = Entry("TrainingDice");
  MatchObject& m = NewMatch();
  for (int i = 0; i < 4; ++i) m.AppendDice(PlayerType::OWNER, Dice::WINNING);
  // If the opponent's die were counted, the target of 5 would be reached here. The entry stays at
  // 0, because a OneMatch count short of its target is not kept.
  m.AppendDice(PlayerType::PROXY, Dice::WINNING);
  Check();
  EXPECT_EQ(one->Count, 0);
  for (int i = 0; i < 2; ++i) m.AppendDice(PlayerType::OWNER, Dice::WINNING);
  Check();
  // The count is not cut at the target: all six dice are recorded against 5.
  EXPECT_EQ(one->Count, 6);
  EXPECT_TRUE(one->IsCompleted());
  EXPECT_EQ(training->Count, 0);

  Define(R"({"Type": "Trade", "ID": "InRare", "Direction": "In", "SpecificFigureQuality": "RARE", "CountToReach": 9})");
  Define(R"({"Type": "Trade", "ID": "OutAAA", "Direction": "Out", "SpecificFigureTeam": "AAA", "CountToReach": 9})");
  Define(R"({"Type": "Trade", "ID": "Any", "CountToReach": 9})");
  // Finn One is RARE and the definition asks for UNCOMMON, so the single match shows that only the
  // two names were compared.
  Define(R"({"Type": "Trade", "ID": "InOutNames", "SpecificFigureIn": "finn one", "SpecificFigureOut": "Dan Two", "SpecificFigureQuality": "UNCOMMON", "CountToReach": 9})");
  Define(R"({"Type": "Trade", "ID": "OutName", "SpecificFigureOut": "Dan One", "CountToReach": 9})");
  auto inRare = Entry("InRare"), outA = Entry("OutAAA"), any = Entry("Any"), names = Entry("InOutNames"), outName = Entry("OutName");
  FigurePtr rare = Fig(10, "Rory Rare", FigureType::DEFENDER, "ZZZ", 2);
  TradeEvent trades;
  // The figure received comes first and the figure given away second.
  trades.AddTrade(f1, d2);     // rare in, BBB out
  trades.AddTrade(rare, f2);   // rare in, AAA out
  trades.AddTrade(d1, d1);     // common in, AAA out
  TradeEvent empty;
  // An empty set is still passed as a trade, so this is a trade check that finds nothing to count.
  Check(&empty);
  EXPECT_EQ(any->Count, 0);
  Check(&trades);
  // The first two trades bring in a rare figure. The last two give away one of team AAA, so both
  // filters reach 2 from different pairs.
  EXPECT_EQ(inRare->Count, 2);
  EXPECT_EQ(outA->Count, 2);
  EXPECT_EQ(any->Count, 3);
  EXPECT_EQ(names->Count, 1) << "with both directions the figure filters do not apply";
  EXPECT_EQ(outName->Count, 1);
}

}  // namespace
