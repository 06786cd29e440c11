// Figure records: equality, kinds, JSON form, name matching through alternative names, the
// match record's wrapper, and the catalogue loading.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match/model/catalogue.h"
#include "support.h"

namespace {

// Works on the current device's figure table: Catalogue fills it and Names reads the alias lookup
// built on it. Each test lays out the records it needs before it asks for a name.
class FigureTest : public MatchTest {
 protected:
  // Stores the figures under their own ids in the order given, without clearing the table first.
  // The order matters where two records share a name, since the first one in the table wins.
  void Catalogue(std::initializer_list<FigurePtr> figures) {
    for (const FigurePtr& f : figures) GameConfiguration::figuresInfos().Set(f->id, f);
  }
  // A set makes the expectations independent of the order of the lookup's result and of repeats in
  // it.
  std::set<std::string> Names(const std::string& query) {
    auto list = FiguresManager::FindNames(query);
    return {list.begin(), list.end()};
  }
};

// The second figure differs from the first in type and name yet equals it, while the third shares
// both and differs by id. The hash has to follow the same rule, or equal figures would land apart
// in hashed containers.
TEST_F(FigureTest, FiguresAreEqualByIdAlone) {
  auto a = MakeFigure(12, FigureType::FORWARD, "Alpha");
  auto b = MakeFigure(12, FigureType::GOALER, "Beta");
  auto c = MakeFigure(13, FigureType::FORWARD, "Alpha");
  EXPECT_TRUE(*a == *b);
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  EXPECT_FALSE(*a == *c);
  EXPECT_FALSE(a->Equals(nullptr));
  // The list holds the first figure's pointer but is searched with another object of the same id,
  // so both helpers have to compare figures and not addresses.
  std::vector<FigurePtr> list{a};
  EXPECT_TRUE(ContainsFigure(list, *b));
  EXPECT_FALSE(ContainsFigure(list, *c));
  EXPECT_TRUE(RemoveFigure(list, *b));
  EXPECT_TRUE(list.empty());
}

// The requested flags must be a subset of the figure's. NONE asks for nothing and so fits a
// defender, while FORWARD | GOALER fails on a FORWARD | DEFENDER figure although one flag is
// shared.
TEST_F(FigureTest, IsOfTypeNeedsEveryFlag) {
  auto defender = MakeFigure(1, FigureType::DEFENDER);
  auto both = MakeFigure(2, FigureType::FORWARD | FigureType::DEFENDER);
  EXPECT_TRUE(defender->IsOfType(FigureType::NONE));
  EXPECT_FALSE(defender->IsOfType(FigureType::FORWARD));
  EXPECT_TRUE(both->IsOfType(FigureType::FORWARD));
  EXPECT_TRUE(both->IsOfType(FigureType::FORWARD | FigureType::DEFENDER));
  EXPECT_FALSE(both->IsOfType(FigureType::FORWARD | FigureType::GOALER));
}

TEST_F(FigureTest, JsonKeepsDefaultsForMissingMembersAndRefusesWrongKinds) {
  // The record leaves most members out and carries an unknown one, "extra", which is ignored and
  // not refused.
  auto f = Figure::FromJson(nlohmann::json::parse(R"({"id": 5, "name": "Nils", "bonustype": 9, "extra": {"x": 1}})"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->id, 5u);
  EXPECT_EQ(f->bonustype, BonusType::addDiceWhenPlayersOnBoard);
  EXPECT_EQ(f->shot, 0);
  EXPECT_EQ(f->logo, "");
  EXPECT_FALSE(f->isLefty);

  // Two members are moved off their defaults before the round trip, so that losing either in
  // ToJson or FromJson would show up in the comparison.
  f->hotOrCold = true;
  f->bonusactiontype = ActionType::anyPass;
  auto copy = Figure::FromJson(nlohmann::json::parse(f->ToJson().dump()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->ToJson(), f->ToJson());
  // A plain nlohmann::json sorts its keys, which would put bonustype ahead of id. This holds only
  // while ToJson keeps the order in which members are written.
  EXPECT_EQ(f->ToJson().begin().key(), "id");
  // Members at their default are written too; this figure had just a few set.
  EXPECT_EQ(f->ToJson().size(), 27u);

  // Wrong kinds are refused, not converted: text for a number, a number for a flag or a text, and
  // an array in place of the object. The id must also fit 32 unsigned bits, so -1 and 4294967296,
  // one past the largest value, fail.
  for (const char* bad : {R"({"id": "5"})", R"({"id": -1})", R"({"id": 4294967296})", R"({"isLefty": 1})", R"({"name": 3})", "[]"}) {
    std::string problem;
    EXPECT_FALSE(Figure::FromJson(nlohmann::json::parse(bad), &problem)) << bad;
    EXPECT_FALSE(problem.empty());
  }
}

TEST_F(FigureTest, NamesMatchIgnoringCaseAndThroughAlternativeNames) {
  // Alpha and Beta list each other, Gamma lists Delta but not the reverse, and Omega's list has
  // stray blanks and empty entries.
  auto alpha = MakeFigure(1, FigureType::FORWARD, "Alpha", "beta");
  auto beta = MakeFigure(2, FigureType::FORWARD, "Beta", "ALPHA");
  auto gamma = MakeFigure(3, FigureType::FORWARD, "Gamma", "delta");
  auto delta = MakeFigure(4, FigureType::FORWARD, "Delta");
  auto omega = MakeFigure(5, FigureType::FORWARD, "Omega", "  x , , y ,");
  Catalogue({alpha, beta, gamma, delta, omega});

  // Names that point at each other end the lookup.
  EXPECT_EQ(Names("alpha"), (std::set<std::string>{"alpha", "beta"}));
  // The list is split at commas, trimmed and stripped of empty parts, so "  x , , y ," adds just x
  // and y to the figure's own name.
  EXPECT_EQ(Names("omega"), (std::set<std::string>{"omega", "x", "y"}));
  // Links run from a figure to the names it lists and not back: Gamma lists Delta, yet asking for
  // Delta does not bring in Gamma.
  EXPECT_EQ(Names("delta"), (std::set<std::string>{"delta"}));
  EXPECT_TRUE(Names("x").empty()) << "an alternative name only reaches nothing";

  struct Case {
    FigurePtr figure;
    const char* query;
    bool good;
  };
  // A figure is good for a query when its name is among the names the query reaches. "gamma"
  // reaches delta, so Delta accepts it; "delta" reaches only itself, so Gamma refuses it.
  const Case cases[] = {
      {alpha, "aLPHA", true}, {alpha, "beta", true},  {beta, "alpha", true}, {delta, "gamma", true},
      {gamma, "delta", false}, {omega, "x", false},   {delta, "Epsilon", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.figure->IsGoodName(c.query), c.good) << c.figure->name << " / " << c.query;
  EXPECT_TRUE(FiguresManager::queryCached().count("gamma"));

  // A bonus goes to the figure it names, or to one of that figure's names.
  auto giver = MakeFigure(6, FigureType::DEFENDER, "Giver");
  // Without a bonusto the figure gives to nobody, not even to its own name.
  EXPECT_FALSE(giver->IsBonusTo("Giver"));
  giver->bonusto = "Gamma";
  EXPECT_TRUE(giver->IsBonusTo("GAMMA"));
  // The names searched are those of the queried figure. "delta" does not reach Gamma, so this
  // fails, while below "gamma" reaches Delta and passes.
  EXPECT_FALSE(giver->IsBonusTo("delta"));
  giver->bonusto = "Delta";
  EXPECT_TRUE(giver->IsBonusTo("gamma"));
}

TEST_F(FigureTest, TheAliasCacheKeepsAQuerysAnswerForTheRun) {
  Catalogue({MakeFigure(1, FigureType::FORWARD, "Gamma", "delta"), MakeFigure(2, FigureType::FORWARD, "Delta")});
  EXPECT_TRUE(FiguresManager::IsAlternativeName("delta", "Gamma"));
  // The logged line serves as a probe for a real lookup. Comparing its count before and after the
  // second call shows that a query in other letter case is answered from the cache.
  int lookups = h.capture().Count(engine::LogLevel::Error, "FindNames name count:0 query: gamma");
  EXPECT_TRUE(FiguresManager::IsAlternativeName("DELTA", "gamma"));
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "FindNames name count:0 query: gamma"), lookups);
  // Emptying the table does not drop cached answers. Code that edits the catalogue during a run
  // must not expect a name already asked for to be looked up again.
  GameConfiguration::figuresInfos().Clear();
  EXPECT_TRUE(FiguresManager::IsAlternativeName("delta", "gamma")) << "kept across catalogue changes";
}

TEST_F(FigureTest, TheWrapperOfAMatchRecord) {
  // The larger id is stored first, so the expected 30 tells insertion order apart from order by
  // id.
  auto first = MakeFigure(30, FigureType::FORWARD, "Twin");
  auto second = MakeFigure(20, FigureType::FORWARD, "twin");
  auto blank = MakeFigure(40, FigureType::GOALER);
  blank->name = "";
  Catalogue({first, second, blank});

  FigureObject byName("TWIN");
  EXPECT_EQ(byName.GetId(), 30u) << "the first in the catalogue's order";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "FigureObject name:3"));
  FigureObject missing("Nobody");
  EXPECT_EQ(missing.GetId(), 0u);
  EXPECT_FALSE(missing.GetName());
  // Having no record differs from having a record with a blank name: the missing figure does not
  // equal "", the blank one does.
  EXPECT_FALSE(missing.Equals(""));
  EXPECT_EQ(missing.ToString(), R"({"Figure":null})");

  EXPECT_TRUE(FigureObject(blank).Equals(""));
  EXPECT_FALSE(byName.Equals(""));
  EXPECT_TRUE(byName.Equals("twin"));
  // The record's own spelling is printed, not the "TWIN" it was looked up by.
  EXPECT_EQ(byName.ToString(), R"({"Figure":"Twin"})");

  // GetTeam drops the trailing digit, so "abc2" and "abc" belong to the same team.
  first->logo = "abc2";
  second->logo = "abc";
  EXPECT_EQ(FigureObject(first).GetTeam(), "abc");
  EXPECT_EQ(FigureObject(first).GetTeam(), FigureObject(second).GetTeam());
}

TEST_F(FigureTest, QualityColoursHaveNoSpecialEditionEntry) {
  const auto& colours = GameConfiguration::figureColors();
  EXPECT_EQ(colours.size(), 3u);
  EXPECT_FALSE(colours.count(FigureQuality::SPECIALEDITION));
  EXPECT_EQ(colours.at(FigureQuality::RARE), (Color32{225, 154, 22, 255}));
  // Special edition has to be asked for through QualityColor, since calling at() on the table
  // would throw for it.
  EXPECT_EQ(GameConfiguration::QualityColor(FigureQuality::SPECIALEDITION), GameConfiguration::specialEditionColor);
}

TEST_F(FigureTest, LoadingSkipsUnreadableRecordsAndKeepsEarlierOnes) {
  h->resources().SetRoot(std::string(HOCKEY_TEST_DATA) + "/catalogue");
  auto earlier = MakeFigure(2, FigureType::GOALER, "Earlier Two");
  Catalogue({MakeFigure(1, FigureType::FORWARD, "Earlier One"), earlier});
  GameConfiguration::GetFigures();

  FigureDictionary& catalogue = GameConfiguration::figuresInfos();
  // Into an empty table these resources load as 7, 9, 2. Here 2 is already present and is replaced
  // in place, 7 and 9 are appended, and 1 stays because no readable record replaces it.
  EXPECT_EQ(catalogue.Keys(), (std::vector<uint32_t>{1, 2, 7, 9})) << "a replaced record keeps its place";
  EXPECT_EQ(catalogue.Find(2)->name, "Reloaded Two");
  EXPECT_EQ(catalogue.Find(7)->logo, "abc2");
  EXPECT_EQ(catalogue.Find(9)->bonustype, BonusType::teamSalaryDiscount);
  // The total is larger than the number of records stored: 6 here, although just 7, 9 and 2 are
  // taken from the resources.
  EXPECT_EQ(GameConfiguration::totalFigureCount(), 6);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "<color=yellow>New figures total count :</color>6"));
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "skipped"), 3 + 2 + 1);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Figure record 1 skipped: member \"shot\" is not an integer"));

  EXPECT_EQ(GameConfiguration::teamColors().size(), 1u);
  EXPECT_EQ(GameConfiguration::teamColors().at("abc"), (Color32{1, 2, 3, 255}));
  EXPECT_EQ(GameConfiguration::teamLogos(), (std::map<std::string, std::string>{{"Alpha Club", "shield_abc"}}));

  // A missing resource leaves its table as it was.
  h.capture().Clear();
  h->resources().SetRoot(std::string(HOCKEY_TEST_DATA) + "/none");
  GameConfiguration::GetFigures();
  EXPECT_EQ(catalogue.Count(), 4u);
  EXPECT_EQ(GameConfiguration::teamColors().size(), 1u);
  // One error line comes from each of the three missing resources. The capture was cleared above
  // so that the earlier skips do not count.
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error), 3);
}

// A catalogue is parsed once while its resources stay the same objects; each load still gives
// the device records of its own and writes the read's lines.
TEST_F(FigureTest, TheSameResourcesAreReadOnceAndAChangedOneAgain) {
  h->resources().SetRoot(std::string(HOCKEY_TEST_DATA) + "/catalogue");
  FigureCatalogue& catalogue = FigureCatalogue::Current();
  auto first = catalogue.ReadResources();
  GameConfiguration::GetFigures();
  // Equal pointers show that the second read returned the first parse.
  EXPECT_EQ(catalogue.ReadResources(), first);
  // Three reads have happened by now, two direct ones and one inside GetFigures, and each wrote
  // its lines although the parsing was done once.
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "Figure record 1 skipped"), 3);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Info, "New figures total count"), 3);

  GameConfiguration::figuresInfos().Find(7)->shot += 50;
  GameConfiguration::GetFigures();
  // Entry 0 of the read is record 7, the first readable one. Loading again puts its value back and
  // discards the 50 added to the stored record.
  EXPECT_EQ(GameConfiguration::figuresInfos().Find(7)->shot, first->figures.at(0).shot) << "a load replaces the record";

  // The same folder again: the resources are read anew, and so is the catalogue.
  h->resources().SetRoot(std::string(HOCKEY_TEST_DATA) + "/catalogue");
  EXPECT_NE(catalogue.ReadResources(), first);
}

// A read taken on another device gives what reading there gives, lines included.
TEST_F(FigureTest, AReadTakenOnAnotherDeviceIsStoredAsItsOwn) {
  h->resources().SetRoot(std::string(HOCKEY_TEST_DATA) + "/catalogue");
  auto read = FigureCatalogue::Current().ReadResources();
  engine::HeadlessDevice other;
  // From here GameConfiguration refers to the second device's tables. The scope is declared after
  // the device and therefore ends before it.
  engine::DeviceScope scope(other.device());
  GameConfiguration::GetFigures(*read);
  EXPECT_EQ(GameConfiguration::figuresInfos().Keys(), (std::vector<uint32_t>{7, 9, 2}));
  EXPECT_EQ(GameConfiguration::totalFigureCount(), 6);
  EXPECT_EQ(GameConfiguration::teamLogos(), (std::map<std::string, std::string>{{"Alpha Club", "shield_abc"}}));
  // The skip lines reach the device that stores the read, though the resources were read on the
  // other one.
  EXPECT_EQ(other.capture().Count(engine::LogLevel::Error, "skipped"), 3 + 2 + 1);
  GameConfiguration::figuresInfos().Find(9)->shot += 1;
  // The stored record is a copy. If it were shared with the read, both values would rise together
  // and the difference of 1 would vanish.
  EXPECT_EQ(read->figures.at(1).shot + 1, GameConfiguration::figuresInfos().Find(9)->shot);
}

}  // namespace
