/*
 * Checks how duels are counted per side and figure, and how finished games enter a ring that
 * yields the most used figures. Counts gather in Player, SaveActivity moves them into the ring and
 * hands its JSON to the saveData link, and SetMostPlayed reads such a text back. The fixture
 * catches what is saved, so the tests can restore it or damage it.
 */
#include "match/model/stats_manager.h"

#include <gtest/gtest.h>

#include "support.h"

namespace {

class StatsManagerTest : public MatchTest {
 protected:
  std::vector<std::pair<std::string, std::string>> saved;
  void SetUp() override {
    // The base sets up first, so that this link is the last one set.
    MatchTest::SetUp();
    ModelLinks::Current().saveData = [this](const std::string& k, const std::string& v) { saved.emplace_back(k, v); };
  }
};

TEST_F(StatsManagerTest, CountsDuelsAndWinsPerSideAndFigure) {
  StatsManager stats;
  FigurePtr a = MakeFigure(7, FigureType::FORWARD);
  stats.AddActivity(PlayerType::OWNER, *a);
  stats.AddActivity(PlayerType::OWNER, *a);
  stats.AddActivityWinner(PlayerType::OWNER, *a);
  stats.AddActivity(PlayerType::PROXY, *a);
  EXPECT_EQ(stats.Player[0].at(7).TotalActivities, 2);
  EXPECT_EQ(stats.Player[0].at(7).TotalActivitiesSucceed, 1);
  EXPECT_EQ(stats.Player[1].at(7).TotalActivities, 1) << "the same id on the other side has its own entry";
  EXPECT_EQ(stats.Player[1].at(7).playerType, PlayerType::PROXY);
  stats.AddActivityWinner(PlayerType::PROXY, *MakeFigure(9, FigureType::FORWARD));
  EXPECT_EQ(stats.Player[1].at(9).TotalActivitiesSucceed, 1) << "a win without its duel is kept, with a warning";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "without its duel"));
}

// Plays 31 games into a ring of 30, so the last one overwrites the first and the position ends at
// 1. Ids 3 and 7 have 3 duels a game, which makes 3 * 30 = 90. Ids 4 and 8 have none and fall
// outside the six.
TEST_F(StatsManagerTest, TheRingKeepsTheLastThirtyGamesAndTheSixMostUsed) {
  StatsManager stats;
  for (int game = 0; game < 31; ++game) {
    // Each game starts from empty counts; otherwise emplace would keep the old entries.
    stats.Player[0].clear();
    for (uint32_t id = 1; id <= 8; ++id) {
      StatsFigure f(id, PlayerType::OWNER);
      f.TotalActivities = static_cast<int>(id % 4);  // ties: 1 and 5, 2 and 6, 3 and 7
      stats.Player[0].emplace(id, f);
    }
    stats.SaveActivity();
  }
  EXPECT_EQ(stats.mostPlayed.position, 1);
  ASSERT_EQ(saved.size(), 31u);
  EXPECT_EQ(saved.back().first, "MostPlayed");
  auto top = stats.MostPlayer();
  std::vector<uint32_t> ids;
  for (auto& [id, n] : top) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{3, 7, 2, 6, 1, 5})) << "highest first, ties in the order first met";
  EXPECT_EQ(top.front().second, 90);

  StatsManager restored;
  EXPECT_TRUE(restored.SetMostPlayed(saved.back().second));
  EXPECT_EQ(restored.MostPlayedJson(), stats.MostPlayedJson());
}

TEST_F(StatsManagerTest, AStoredRingThatDoesNotFitIsDiscarded) {
  StatsManager stats;
  StatsFigure f(4, PlayerType::OWNER);
  f.TotalActivities = 3;
  stats.Player[0].emplace(4, f);
  stats.SaveActivity();
  std::string good = stats.MostPlayedJson();
  const char* bad[] = {
      "not json",
      R"({"position":31,"size":30,"Games":[]})",
      R"({"position":-1,"size":30,"Games":[]})",
      R"({"position":0,"size":40,"Games":[]})",
      R"({"position":2,"size":30,"Games":[null,null]})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    StatsManager other;
    // A good ring is loaded first, so that a refused text has something it could spoil.
    ASSERT_TRUE(other.SetMostPlayed(good));
    EXPECT_FALSE(other.SetMostPlayed(text));
    EXPECT_EQ(other.MostPlayedJson(), good) << "the ring stays as it was";
  }
  std::string badUse = good;
  // Turns the figure id 4 into a key that is not a number, inside a text that is otherwise valid.
  badUse.replace(badUse.find("\"4\""), 3, "\"x\"");
  EXPECT_FALSE(StatsManager().SetMostPlayed(badUse));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "\"MostPlayed\" discarded"));
}

TEST_F(StatsManagerTest, BackendStatisticsRecord) {
  auto p = StatsPlayer::FromJson(R"({"PlayFabId":"ABC","UserStatistics":{"TotalCups":12,"TotalGamesWin":"x"}})");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->PlayFabId, "ABC");
  // A statistic that is not a number is left out and the rest of the record is kept, whereas a
  // root that is not an object refuses the whole.
  EXPECT_EQ(p->UserStatistics, (std::map<std::string, int>{{"TotalCups", 12}}));
  EXPECT_FALSE(StatsPlayer::FromJson("[1]"));
}

}  // namespace
