// The figure catalogue made by tools/make_figures.py loads through the catalogue code without
// an error line, and holds what the game needs of it.

#include <gtest/gtest.h>

#include <set>

#include "support.h"

namespace {

class CatalogueDataTest : public MatchTest {
 protected:
  // The base class runs first, as the resources are reached through its device. The catalogue is
  // then loaded anew for each test.
  void SetUp() override {
    MatchTest::SetUp();
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    GameConfiguration::GetFigures();
  }
};

TEST_F(CatalogueDataTest, LoadsWithoutAnErrorLine) {
  // The capture also covers the loading done in SetUp, which is where an error about a figure
  // would appear.
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error), 0);
  FigureDictionary& catalogue = GameConfiguration::figuresInfos();
  EXPECT_GE(catalogue.Count(), 200u);
  // The catalogue is keyed by id, so two figures with the same id would take one entry and leave
  // the count below the total.
  EXPECT_EQ(static_cast<int>(catalogue.Count()), GameConfiguration::totalFigureCount()) << "ids are unique";
  for (uint32_t id : catalogue.Keys()) {
    EXPECT_GE(id, 1u);
    EXPECT_LE(id, 899u) << "900 and up are packs and bundles";
  }
}

TEST_F(CatalogueDataTest, CoversEveryKindOfCard) {
  // The sets drop duplicates, so their sizes are the numbers of different values found in the
  // catalogue.
  std::set<int> bonuses, qualities, types, seasons;
  std::set<std::string> editions;
  std::set<bool> handedness;
  int hotOrCold = 0, alternative = 0, givers = 0;
  for (const FigurePtr& f : GameConfiguration::figuresInfos().Values()) {
    bonuses.insert(static_cast<int>(f->bonustype));
    qualities.insert(f->quality);
    types.insert(static_cast<int>(f->figuretype));
    seasons.insert(f->season);
    editions.insert(f->edition);
    handedness.insert(f->isLefty);
    hotOrCold += f->hotOrCold;
    alternative += !f->othernames.empty();
    givers += !f->bonusto.empty();
  }
  EXPECT_EQ(bonuses.size(), 17u);
  EXPECT_EQ(qualities, (std::set<int>{0, 1, 2, 3}));
  // The types are single bits, 1, 2 and 4, so a figure of two types has their sum: 3, 5 or 6.
  for (int t : {1, 2, 4}) EXPECT_TRUE(types.count(t)) << t;
  EXPECT_TRUE(types.count(3) || types.count(5) || types.count(6)) << "figures of two types";
  EXPECT_GE(seasons.size(), 3u);
  EXPECT_GE(editions.size(), 3u) << "ordinary cards and at least two editions";
  EXPECT_EQ(handedness.size(), 2u);
  EXPECT_GT(hotOrCold, 0);
  EXPECT_GT(alternative, 0);
  EXPECT_GT(givers, 0);
}

TEST_F(CatalogueDataTest, NamesTeamsAndColoursAgree) {
  const auto& catalogue = GameConfiguration::figuresInfos();
  auto named = [&](const std::string& name) {
    for (const FigurePtr& f : catalogue.Values())
      if (f->IsGoodName(name)) return true;
    return false;
  };
  // The rule checked with this list goes both ways: these kinds must name partners and every other
  // kind must not. A quorvalPair figure with partners would therefore fail here.
  const std::set<BonusType> withPartners = {BonusType::rerollXDiceDuo, BonusType::addDiceWhenPlayersOnBoard,
                                            BonusType::changeXDiceWhenPlayersOnBoard,
                                            BonusType::reduceResultWhenPlayersOnBoard,
                                            BonusType::disableOpponentBonusWhenPlayersOnBoard};
  for (const FigurePtr& f : catalogue.Values()) {
    EXPECT_TRUE(GameConfiguration::teamColors().count(f->logo)) << f->id << " " << f->logo;
    EXPECT_EQ(withPartners.count(f->bonustype) != 0, !f->bonusduo.empty()) << f->id;
    if (!f->bonusduo.empty()) {
      // The partners are split at " and " and trimmed before the lookup, so each part of the list
      // has to match some figure's name by itself.
      for (const std::string& partner : SplitText(f->bonusduo, " and "))
        EXPECT_TRUE(named(TrimText(partner))) << f->id << " partner " << partner;
    }
    if (!f->bonusto.empty()) {
      EXPECT_TRUE(named(f->bonusto)) << f->id << " gives to " << f->bonusto;
    }
  }
  EXPECT_FALSE(GameConfiguration::teamLogos().empty());
}

}  // namespace
