/*
 * Checks how random teams are drawn against the six slots and the 25 point limit, how a team is
 * ranked into a league, and how a setup text is read. Tests that draw fill the shared figure
 * catalogue first, hand TeamGenerator a JSON setup where leagues matter, and then read the team
 * together with the captured log and the recorded events. Setup and catalogue are reached through
 * static functions, so a test that depends on them sets them itself.
 */
#include "match/model/team_generator.h"

#include <gtest/gtest.h>

#include <set>

#include "support.h"

namespace {

// Flags come as a string and as a boolean, the limit as a string, and qualities by name and by
// number, so reading this text goes through several accepted forms.
const char* kSetup = R"({"RandomTeamOnRanking": "TRUE", "RandomTeamOnTraining": false,
  "RandomTeamOnTrainingLimitRange": "3",
  "RankingConfig": {"Qualities": {"COMMON": 0, "UNCOMMON": 1, "RARE": 2, "3": 4},
                    "Levels": [100, 200], "QualityFactor": 10, "PointsFactor": 1,
                    "PointsLevel": {"25-20": 3, "20-25": 99, "7": 1}}})";

class TeamGeneratorTest : public MatchTest {
 protected:
  // A small catalogue: four of each type at 3 points, a two-type figure, and a dear goalie.
  void Catalogue(bool cheapGoalies = true) {
    auto& c = GameConfiguration::figuresInfos();
    c.Clear();
    uint32_t id = 1;
    for (FigureType t : {FigureType::DEFENDER, FigureType::FORWARD, FigureType::GOALER})
      for (int i = 0; i < 4; ++i) {
        auto f = MakeFigure(id, t);
        f->points = t == FigureType::GOALER && !cheapGoalies ? 15 : 3;
        f->quality = static_cast<int>(i % 3);
        c.Set(id++, f);
      }
    auto both = MakeFigure(id, FigureType::FORWARD | FigureType::DEFENDER);
    both->points = 1;
    c.Set(id, both);
  }
};

TEST_F(TeamGeneratorTest, DrawnTeamsFillTheSixSlotsWithSingleTypeFiguresOnce) {
  Catalogue();
  for (int draw = 0; draw < 50; ++draw) {
    auto team = TeamGenerator::GetRandomTeam(true);
    ASSERT_EQ(team.size(), 6u);
    std::map<FigureType, int> types;
    std::set<uint32_t> ids;
    for (const auto& f : team) {
      // A two-type figure would land under its own combined key, leaving one of the counts below
      // short in a team of six.
      ++types[f->figuretype];
      ids.insert(f->id);
    }
    EXPECT_EQ(types[FigureType::DEFENDER], 2);
    EXPECT_EQ(types[FigureType::FORWARD], 3);
    EXPECT_EQ(types[FigureType::GOALER], 1);
    EXPECT_EQ(ids.size(), 6u) << "never the same figure twice";
  }
  EXPECT_TRUE(links.events.empty());
}

TEST_F(TeamGeneratorTest, ATeamThatCannotBeCompletedIsReturnedAndReported) {
  Catalogue(false);
  bool reported = false;
  // The order of the slots is random, so several draws may pass before the goalie comes last. The
  // loop stops at the first reported team, which leaves its event as the latest one.
  for (int draw = 0; draw < 30 && !reported; ++draw) {
    auto team = TeamGenerator::GetRandomTeam(true);
    if (team.size() == 5) reported = h.capture().Contains(engine::LogLevel::Error, "team incomplete: 5 ");
  }
  EXPECT_TRUE(reported) << "when the goalie comes last no goalie fits";
  ASSERT_FALSE(links.events.empty());
  EXPECT_EQ(links.events.back()[0], "TeamAI_Error");
  EXPECT_EQ(links.events.back()[1], "team incomplete:5");

  // League 0 gives no team at all, yet it is still reported. Event texts are compared letter for
  // letter, "Leauge" included.
  EXPECT_TRUE(TeamGenerator::GetRandomTeam(0, true).empty());
  EXPECT_EQ(links.events.back()[2], "Leauge asked:0");
}

TEST_F(TeamGeneratorTest, ATeamOfALeagueIsReportedShortOrOverBudgetNotBoth) {
  // One defender of 26 points: every draw is that figure alone, short and over budget at once.
  auto& c = GameConfiguration::figuresInfos();
  c.Clear();
  auto dear = MakeFigure(1, FigureType::DEFENDER);
  dear->points = 26;
  dear->quality = 0;
  c.Set(1, dear);
  // The lone figure ranks 0 for its quality plus 1 for 26 points. That is below the only threshold
  // of 100, so it is a league 8 team and the request for league 8 is met by the first draw.
  TeamGenerator::SetAISetup(R"({"RandomTeamOnRanking": true, "RandomTeamOnTraining": true,
    "RandomTeamOnTrainingLimitRange": 1,
    "RankingConfig": {"Qualities": {"COMMON": 0}, "Levels": [100], "QualityFactor": 1, "PointsFactor": 1,
                      "PointsLevel": {"26": 1}}})");
  // The counts below are exact, so lines and events from the setup must not be among them.
  h.capture().Clear();
  links.events.clear();
  ASSERT_EQ(TeamGenerator::GetRandomTeam(8, true).size(), 1u);
  // The draw inside writes its own two lines; the report of the league's team, one.
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "team incomplete: 1 "), 2);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "team over 25 points"), 1);
  // Only the league's report sends an event; what the inner draw found stays in the log.
  ASSERT_EQ(links.events.size(), 1u);
  EXPECT_EQ(links.events[0][1], "team incomplete:1");
  EXPECT_EQ(links.events[0][2], "Leauge asked:8");

  links.events.clear();
  TeamGenerator::GetRandomTeam(true);
  ASSERT_EQ(links.events.size(), 2u) << "a plain draw reports both";
  EXPECT_EQ(links.events[1][1], "team over 25 points:26");
}

TEST_F(TeamGeneratorTest, SetupReadingAndTheLeagueBrackets) {
  TeamGenerator::SetAISetup(R"({"RandomTeamOnRanking": true, "RandomTeamOnTraining": true,
    "RandomTeamOnTrainingLimitRange": 1, "RankingConfig": {"Qualities": {}}})");
  EXPECT_FALSE(TeamGenerator::IsAIRandomTeamRaking()) << "no qualities: no ranking configuration";
  EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, "error:"));
  // The training flag is true in this text and still reads false afterwards, so one bad flag
  // discards its neighbours too.
  TeamGenerator::SetAISetup(R"({"RandomTeamOnRanking": 1, "RandomTeamOnTraining": true,
    "RandomTeamOnTrainingLimitRange": 1, "RankingConfig": {"Qualities": {"COMMON": 1}}})");
  EXPECT_FALSE(TeamGenerator::IsAIRandomTraining()) << "a flag written as 1 fails the whole value";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "error:RandomTeamOnRanking is not a boolean"));

  TeamGenerator::SetAISetup(kSetup);
  ASSERT_TRUE(TeamGenerator::IsAIRandomTeamRaking());
  EXPECT_FALSE(TeamGenerator::IsAIRandomTraining());
  const RankingConfig* config = TeamGenerator::GetRankingTeamConfig();
  // Reading puts a 0 in front of the two thresholds, so the index of the last one reached is what
  // is taken off 8 to get the league.
  EXPECT_EQ(config->Levels, (std::vector<int>{0, 100, 200}));
  EXPECT_EQ(config->PointsLevel.at(20), 3);
  EXPECT_EQ(config->PointsLevel.at(25), 3);
  EXPECT_EQ(config->PointsLevel.count(19), 0u) << "a range written low first covers nothing";
  EXPECT_EQ(config->Qualities.at(FigureQuality::SPECIALEDITION), 4) << "a quality by its number";

  auto figure = [](int quality, int points) {
    auto f = MakeFigure(static_cast<uint32_t>(quality * 10 + points), FigureType::FORWARD);
    f->quality = quality;
    f->points = points;
    return f;
  };
  std::vector<FigurePtr> exact = {figure(1, 2), figure(1, 2), figure(1, 2), figure(1, 2), figure(1, 2), figure(1, 2),
                                  figure(1, 2), figure(1, 2), figure(1, 2), figure(1, 3)};
  // Ten uncommons: 100; total 21 points: + 3 -> 103, league 7.
  EXPECT_EQ(TeamGenerator::RankTeam(exact, true, false), 103);
  // The second argument chooses the score over the league, the third sends the event. 103 reaches
  // 100 but not 200, so 8 - 1 = 7.
  EXPECT_EQ(TeamGenerator::RankTeam(exact, false, true), 7);
  EXPECT_EQ(links.events.back()[0], "AIRandomTeam");
  EXPECT_EQ(links.events.back()[1], "League-7");
  // Quality 0 adds nothing and 7 points add 1; a score of 1 stays below 100 and gives league 8.
  std::vector<FigurePtr> low = {figure(0, 7)};
  EXPECT_EQ(TeamGenerator::RankTeam(low, false, false), 8);
  // Quality 3 counts as 4, so six figures give 6 * 4 * 10 = 240. Their 6 points have no entry in
  // the points table and add nothing.
  std::vector<FigurePtr> high = {figure(3, 1), figure(3, 1), figure(3, 1), figure(3, 1), figure(3, 1), figure(3, 1)};
  EXPECT_EQ(TeamGenerator::RankTeam(high, true, false), 240);
  EXPECT_EQ(TeamGenerator::RankTeam(high, false, false), 6) << "at or above the last threshold: 8 - 2";
  std::vector<FigurePtr> mixed = {figure(3, 1), figure(0, 1), figure(2, 1), figure(1, 1)};
  // RankTeam reorders the vector it is given, so a caller that needs the old order has to keep a
  // copy.
  TeamGenerator::RankTeam(mixed, false, false);
  for (size_t i = 1; i < mixed.size(); ++i) EXPECT_LE(mixed[i - 1]->quality, mixed[i]->quality) << "sorted by quality";
}

TEST_F(TeamGeneratorTest, ALeagueThatCannotBeReachedEndsAfterBoundedDraws) {
  Catalogue();
  TeamGenerator::SetAISetup(kSetup);
  // Two thresholds give leagues 8, 7 and 6 only, so no draw can match league 1 and the search ends
  // at its limit.
  auto team = TeamGenerator::GetRandomTeam(1, false);
  EXPECT_EQ(team.size(), 6u) << "the last team drawn";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "GetRandomTeam: no team of league 1"));
  // The failed search leaves a single entry for league 1, holding the number of draws it used up.
  EXPECT_EQ(TeamGenerator::trying()[1], (std::vector<int>{TeamGenerator::kMaxLeagueDraws}));
}

TEST_F(TeamGeneratorTest, TheTopLeagueTeamComesOutAboutOneTimeInThree) {
  Catalogue();
  EXPECT_FALSE(TeamGenerator::SetLeagueOneTeams(R"({"1": [1, "x"]})"));
  EXPECT_TRUE(TeamGenerator::leagueOneList().empty()) << "a bad value changes nothing";
  // Two defenders, three forwards and a goalie of the catalogue, with 999 unknown among them, so a
  // full team is left once that id is skipped.
  ASSERT_TRUE(TeamGenerator::SetLeagueOneTeams(R"({"1": [1, 2, 5, 6, 7, 999, 9]})"));
  int hard = 0;
  for (int i = 0; i < 300; ++i) {
    h.clock().Advance(1.0);
    // Filled in by the call; it tells the fixed team from an ordinary drawn one.
    bool hardTeam = false;
    auto team = TeamGenerator::GetLeague1Team(hardTeam, false);
    if (hardTeam) {
      ++hard;
      EXPECT_EQ(team.size(), 6u) << "the unknown id is skipped";
      EXPECT_EQ(team[0]->id, 1u);
    }
  }
  // One in three of 300 draws is about 100, with a deviation near 8. The bounds lie almost five
  // deviations away, so chance alone rarely breaks them.
  EXPECT_GT(hard, 60);
  EXPECT_LT(hard, 140);
}

}  // namespace
