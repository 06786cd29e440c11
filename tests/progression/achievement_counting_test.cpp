// The counting of the achievements: one row per event, the collection and the figures ever
// owned, logos, leagues, seasons and trades.

#include "achievement_fixture.h"

#include "backend/collect_events.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/trade_event.h"
#include "framework/core/object_extensions.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "progression/leagues/league_data.h"
#include "progression/progression_links.h"

namespace progressiontest {
namespace {

// Sets just the id, the quality and the logo; the other fields keep their defaults. The quality is
// stored as an int.
FigurePtr MakeFigure(uint32_t id, FigureQuality quality, const std::string& logo) {
  auto f = std::make_shared<Figure>();
  f->id = id;
  f->quality = static_cast<int>(quality);
  f->logo = logo;
  return f;
}

// Sends the event under its own type through the application's event hub. The tests check the
// counters right after this returns, so they rely on the listeners having run by then.
template <class E>
void Publish(std::shared_ptr<E> event) {
  MirellFramework::ApplicationController::Events().Publish(std::move(event));
}

// Adds to the achievement fixture a known configuration, known league steps and a carrier for the
// type of match. Most tests here set the state a listener will read, publish an event and compare
// counters.
class CountingTest : public AchievementTest {
 protected:
  void SetUp() override {
    // Must come first: the manager and the player used below come from the base fixture.
    AchievementTest::SetUp();
    InstallProgressionLinks();
    std::map<std::string, std::string> configs;
    // The targets start at the second number, so nearly all achievements have the targets 5, 10
    // and 15. ChampionsRoad gets falling ones, 6, 4 and 1, because a better league has a lower
    // number.
    for (int i = 1; i <= kAchievementsCount; ++i) configs[ToString(static_cast<Achievements>(i))] = "[4, 5, 10, 15, 1, 2, 3]";
    configs["ChampionsRoad"] = "[3, 6, 4, 1, 1, 2, 3]";
    manager->UpdateAchievementFromServer(TitleData(configs));
    // A league is the position, counted from 0, of the first step the cups reach. 400 cups miss
    // 600 but reach 300, at position 5, so league 5; 50 cups reach only 30, at position 7, so
    // league 7.
    LeagueData::SetStepCups(R"({"stepCups": [3000, 2000, 1500, 1000, 600, 300, 100, 30],
        "stepRewardsCups": [0,0,0,0,0,0,0,0], "stepRewardsTickets": [0,0,0,0,0,0,0,0],
        "cupsadjstep": [50], "cupsadjvalue": [0]})");
    // Tests set gameType here before they publish, since most of the events do not say what kind
    // of match they belong to.
    facts = engine::GameObject::Create("Game")->AddComponent<FactsCarrier>();
  }
  int Progress(Achievements type) const { return Get(type)->Current(); }
  int Stat(UserStatType type) const { return owner->UserStatistics.Get(type); }
  // Registers figures by id in the shared configuration, where the recounts look up the ids they
  // hold. An id that is not entered here is left out of the counts.
  void Catalogue(const std::vector<FigurePtr>& figures) {
    for (const FigurePtr& f : figures) GameConfiguration::figuresInfos().Set(f->id, f);
  }
  // Collects the saved ever-owned lists in the order they were sent. UpdateUserData carries other
  // keys too, so requests without this one are passed over. The result covers the client's whole
  // request log, so its size grows through a test.
  std::vector<std::string> OwnedLifeTimeWrites() const {
    std::vector<std::string> writes;
    for (const auto& r : client->RequestsOf("UpdateUserData"))
      if (r.body["Data"].contains("OwnedLifeTime")) writes.push_back(r.body["Data"]["OwnedLifeTime"]);
    return writes;
  }

  FactsCarrier* facts = nullptr;
};

TEST_F(CountingTest, TheEndOfAMatch) {
  struct Case {
    const char* name;
    GameType type;
    int own, other;
    int consecutiveBefore;
    // The first two and the last are progress after a reset to 0, played and won are amounts added
    // to the statistics, and consecutive is the final value of the run.
    int gamer, forGlory, played, won, consecutive, training;
  };
  // In ranked, a win takes a run of 2 to 3, a tie or loss sets it to 0, and a win after a negative
  // run gives 0 whether the run was -1 or -3. Training and friendly matches leave it at 2. A
  // training win sets the progress to the player's league number, here 5, and does not count wins.
  const Case cases[] = {
      {"ranked win", GameType::ranked, 3, 1, 2, 1, 1, 1, 1, 3, 0},
      {"ranked tie", GameType::ranked, 2, 2, 2, 1, 0, 1, 0, 0, 0},
      {"ranked loss", GameType::ranked, 0, 1, 2, 1, 0, 1, 0, 0, 0},
      {"ranked win after a negative run", GameType::ranked, 1, 0, -1, 1, 1, 1, 1, 0, 0},
      {"ranked win after a longer negative run", GameType::ranked, 1, 0, -3, 1, 1, 1, 1, 0, 0},
      {"training win in league 5", GameType::training, 2, 0, 2, 0, 0, 0, 0, 2, 5},
      {"training loss", GameType::training, 0, 2, 2, 0, 0, 0, 0, 2, 0},
      {"friendly win", GameType::friendly, 2, 0, 2, 0, 0, 0, 0, 2, 0},
  };
  owner->setCups(400);  // league 5
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Progress and statistics carry over from one case to the next, so both are set again before
    // each event.
    for (Achievements a : {Achievements::Gamer, Achievements::ForGlory, Achievements::Training}) Get(a)->SetCurrent(0);
    owner->UserStatistics.Update({{"TotalGamesPlayed", 10}, {"TotalGamesWin", 4}, {"ConsecutiveWin", c.consecutiveBefore}});
    facts->gameType = c.type;
    // The event carries no score; the listeners take it from the game core, so it has to be in
    // place before Publish. The player's own score comes first.
    GameCore::instance().scores = {c.own, c.other};
    Publish(std::make_shared<EndGameEvent>());
    EXPECT_EQ(Progress(Achievements::Gamer), c.gamer);
    EXPECT_EQ(Progress(Achievements::ForGlory), c.forGlory);
    EXPECT_EQ(Progress(Achievements::Training), c.training);
    EXPECT_EQ(Stat(UserStatType::TotalGamesPlayed), 10 + c.played);
    EXPECT_EQ(Stat(UserStatType::TotalGamesWin), 4 + c.won);
    EXPECT_EQ(Stat(UserStatType::ConsecutiveWin), c.consecutive);
  }
  EXPECT_TRUE(Get(Achievements::Training)->Manual);
}

TEST_F(CountingTest, EventsOfAMatch) {
  struct Case {
    const char* name;
    GameType type;
    // A function and not a ready event, so that each event is built and sent only after the case's
    // match type is set.
    std::function<void(CountingTest&)> publish;
    Achievements counted;  // None: nothing counts
  };
  // These helpers return closures that run after the helper has ended, so they capture its
  // parameters by value.
  auto shot = [](PlayerType holder, bool isShot, bool succeeded) {
    return [=](CountingTest&) { Publish(std::make_shared<OnGameActionResult>(holder, nullptr, nullptr, isShot, succeeded)); };
  };
  auto die = [](PlayerType side, Dice face) {
    return [=](CountingTest&) { Publish(std::make_shared<OnDiceRollDoneEvent>(side, DiceResult(face, 0))); };
  };
  auto goal = [](PlayerType side) { return [=](CountingTest&) { Publish(std::make_shared<OnGoalEvent>(side)); }; };
  auto mvp = [](PlayerType side) { return [=](CountingTest&) { Publish(std::make_shared<MVPEvent>(side)); }; };
  // Each counted event has neighbours that differ in one condition: the side, the match type or
  // the outcome. Goals and most valuable figures count in ranked but not in training, while the
  // extra-winning die counts in training too.
  const Case cases[] = {
      {"own goal in ranked", GameType::ranked, goal(PlayerType::OWNER), Achievements::KingofShots},
      {"opponent's goal", GameType::ranked, goal(PlayerType::PROXY), Achievements::None},
      {"own goal in training", GameType::training, goal(PlayerType::OWNER), Achievements::None},
      {"opponent's shot failed", GameType::ranked, shot(PlayerType::PROXY, true, false), Achievements::Goaler},
      {"opponent's shot scored", GameType::ranked, shot(PlayerType::PROXY, true, true), Achievements::None},
      {"opponent's pass failed", GameType::ranked, shot(PlayerType::PROXY, false, false), Achievements::None},
      {"own shot failed", GameType::ranked, shot(PlayerType::OWNER, true, false), Achievements::None},
      {"opponent's shot failed in friendly", GameType::friendly, shot(PlayerType::PROXY, true, false), Achievements::None},
      {"own extra-winning die in training", GameType::training, die(PlayerType::OWNER, Dice::WINNINGEXTRA), Achievements::GetLucky},
      {"own winning die", GameType::ranked, die(PlayerType::OWNER, Dice::WINNING), Achievements::None},
      {"opponent's extra-winning die", GameType::ranked, die(PlayerType::PROXY, Dice::WINNINGEXTRA), Achievements::None},
      {"own most valuable figure", GameType::ranked, mvp(PlayerType::OWNER), Achievements::MostValuablePlayers},
      {"opponent's most valuable figure", GameType::ranked, mvp(PlayerType::PROXY), Achievements::None},
      {"own most valuable figure in training", GameType::training, mvp(PlayerType::OWNER), Achievements::None},
      {"a friendly start", GameType::friendly, [](CountingTest&) { Publish(std::make_shared<OnFriendlyEvent>()); },
       Achievements::Friendly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Progress is not reset between cases, so each one compares with its own starting values.
    std::map<Achievements, int> before;
    for (const auto& [type, a] : manager->Get()) before[type] = a->Current();
    facts->gameType = c.type;
    c.publish(*this);
    // Goes through all the achievements, so an event that raises a wrong one as well also fails.
    // For None no type matches and nothing may change.
    for (const auto& [type, a] : manager->Get())
      EXPECT_EQ(a->Current(), before[type] + (type == c.counted ? 1 : 0)) << ToString(type);
  }
}

TEST_F(CountingTest, TradesByQuality) {
  const FigurePtr common = MakeFigure(1, FigureQuality::COMMON, "abc");
  const FigurePtr uncommon = MakeFigure(2, FigureQuality::UNCOMMON, "abc");
  const FigurePtr rare = MakeFigure(3, FigureQuality::RARE, "abc");
  const FigurePtr special = MakeFigure(4, FigureQuality::SPECIALEDITION, "abc");
  Catalogue({common, uncommon, rare, special});
  owner->UserStatistics.Update({{"TotalTrades", 7}});
  auto trades = std::make_shared<TradeEvent>();
  // Five trades, the common figure twice. The second figure is the same in each, so the
  // differences between the four traders' counts come from the first.
  for (const FigurePtr& in : {common, uncommon, rare, special, common}) trades->AddTrade(in, rare);
  // Set before the event, because the trade also recounts the figures ever owned from this list.
  owner->ownedFigures = {common, uncommon, rare, special};
  // Earlier steps may have sent such requests, so only the growth is checked: one push for the
  // whole event, not one per trade.
  const size_t pushes = client->RequestsOf("GetPlayerStatistics").size();
  Publish(trades);
  EXPECT_EQ(Progress(Achievements::GeneralTrader), 5);
  EXPECT_EQ(Progress(Achievements::GoodTrader), 2);
  EXPECT_EQ(Progress(Achievements::SuperTrader), 1);
  EXPECT_EQ(Progress(Achievements::EpicTrader), 1);
  EXPECT_EQ(Stat(UserStatType::TotalTrades), 12);
  EXPECT_EQ(client->RequestsOf("GetPlayerStatistics").size(), pushes + 1) << "the statistics are pushed";
  EXPECT_EQ(manager->OwnedLifeTime(), (std::vector<uint32_t>{1, 2, 3, 4})) << "the figures ever owned are recounted";
}

TEST_F(CountingTest, TheCollectionAndTheFiguresEverOwned) {
  // The ids and logos are chosen for the counts below: one uncommon figure, two rare ones (14 and
  // 15) and four common ones. Six share the team "abc" once digits are removed; only 14 belongs to
  // another.
  const FigurePtr gem = MakeFigure(10, FigureQuality::UNCOMMON, "abc");
  const FigurePtr a1 = MakeFigure(11, FigureQuality::COMMON, "abc");
  const FigurePtr a2 = MakeFigure(12, FigureQuality::COMMON, "abc2");  // another design of the same team
  const FigurePtr a3 = MakeFigure(13, FigureQuality::COMMON, "ab3c");
  const FigurePtr b1 = MakeFigure(14, FigureQuality::RARE, "xyz");
  const FigurePtr a4 = MakeFigure(15, FigureQuality::RARE, "abc10");
  const FigurePtr a5 = MakeFigure(16, FigureQuality::COMMON, "1abc");
  Catalogue({gem, a1, a2, a3, b1, a4, a5});

  // The ever-owned list from the player data; an id the catalogue lacks is skipped.
  manager->SetOwnedLifeTime({11, 14, 999});
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "_ownedLifeTime update :value 3 [11,14,999]"));
  // The log line counts three ids, but progress is 2, as 999 has no figure in the catalogue.
  EXPECT_EQ(Progress(Achievements::Collector), 2);
  EXPECT_TRUE(OwnedLifeTimeWrites().empty()) << "nothing new: no save";

  // Three copies of the only uncommon figure.
  owner->ownedFigures = {gem, gem, gem};
  Publish(std::make_shared<CollectEvent>(gem));
  // Strategist counts the copies held now, three, while Collector counts different figures ever
  // owned: 11, 14 and 10.
  EXPECT_EQ(Progress(Achievements::Strategist), 3);
  EXPECT_EQ(Progress(Achievements::Collector), 3);
  EXPECT_EQ(Progress(Achievements::CollectorCommon), 1);
  // This one comes from the rare figure 14, not from the uncommon one just collected; it becomes 2
  // when the second rare figure, 15, arrives.
  EXPECT_EQ(Progress(Achievements::FindingTheGem), 1);
  // New ids go to the end, and the unknown 999 stays in the saved list even though no count
  // includes it.
  EXPECT_EQ(OwnedLifeTimeWrites(), (std::vector<std::string>{"[11,14,999,10]"}));
  EXPECT_EQ(Stat(UserStatType::OwnedLifeTimeCount), 3);

  // Bigfan, targets [5, 10, 15]: four figures of one team leave it, six set it; a team's key
  // ignores the digits of its logo designs.
  EXPECT_EQ(Progress(Achievements::Bigfan), 0);
  // The bundle event carries only ids, so the player's figures must already include the new ones.
  // Ever owned are now 11, 14, 10, 12 and 13, of which four are of team "abc", one short of the
  // first target 5.
  owner->ownedFigures = {a1, a2, a3, gem};
  Publish(std::make_shared<BundleCollectEvent>(std::vector<uint32_t>{11, 12, 13}));
  EXPECT_EQ(manager->OwnedLifeTimeFigure().size(), 5u);
  EXPECT_EQ(Progress(Achievements::Bigfan), 0) << "four of one team";
  owner->ownedFigures = {a1, a2, a3, gem, a4, a5};
  Publish(std::make_shared<BundleCollectEvent>(std::vector<uint32_t>{15, 16}));
  // Digits are dropped wherever they stand, so "abc10" and "1abc" join "abc", "abc2" and "ab3c".
  // Progress goes straight from 0 to 6, as it is not written below the first target.
  EXPECT_EQ(Progress(Achievements::Bigfan), 6);
  EXPECT_EQ(Progress(Achievements::Collector), 7);
  EXPECT_EQ(Progress(Achievements::CollectorCommon), 4);
  EXPECT_EQ(Progress(Achievements::FindingTheGem), 2);
  EXPECT_EQ(Progress(Achievements::Strategist), 1) << "the ever-owned count once the copies are gone";
  // One save for the collected figure and one for each of the two bundles.
  EXPECT_EQ(OwnedLifeTimeWrites().size(), 3u);

  // A recount with nothing new saves nothing.
  manager->OwnedLifeTimeData();
  EXPECT_EQ(OwnedLifeTimeWrites().size(), 3u);
  // The list keeps the order of arrival: first the ids from the player data, then those found by
  // each recount.
  EXPECT_EQ(manager->OwnedLifeTime(), (std::vector<uint32_t>{11, 14, 999, 10, 12, 13, 15, 16}));
}

TEST_F(CountingTest, LogosLeaguesAndSeasons) {
  // Progress grows by the number of logos in the event, not by one per event.
  Publish(std::make_shared<LogoEvent>(std::vector<Logo>{Logo::goldtrophy, Logo::club02}));
  EXPECT_EQ(Progress(Achievements::Logomaniac), 2);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "LogoEvent:current:0 Count :2"));

  // ChampionsRoad, targets [6, 4, 1]: a league beyond the level's target changes nothing.
  owner->UserStatistics.Update({{"TotalCups", 50}});  // league 7
  Publish(std::make_shared<MirellFramework::OnLeagueChangeEvent>(7));
  EXPECT_EQ(Progress(Achievements::ChampionsRoad), 0);
  owner->UserStatistics.Update({{"TotalCups", 400}});  // league 5
  Publish(std::make_shared<MirellFramework::OnLeagueChangeEvent>(5));
  // League 5 is at or below the first target, 6, so it is reached, and the progress is the league
  // number itself.
  EXPECT_EQ(Progress(Achievements::ChampionsRoad), 5);
  EXPECT_EQ(Get(Achievements::ChampionsRoad)->currentState, Achievement::State::AskedToGrab);

  // BeProud takes the event's number as its progress. It is ready to grab at 3 although its first
  // target is 5, so the usual counting up to a target does not apply.
  Publish(std::make_shared<MirellFramework::OnEndSeasonReward>(3));
  EXPECT_EQ(Progress(Achievements::BeProud), 3);
  EXPECT_TRUE(Get(Achievements::BeProud)->Manual);
  EXPECT_EQ(Get(Achievements::BeProud)->currentState, Achievement::State::AskedToGrab);
}

}  // namespace
}  // namespace progressiontest

namespace progressiontest {
namespace {

TEST_F(CountingTest, TheTradeRecountFromTheLogs) {
  const FigurePtr rare = MakeFigure(30, FigureQuality::RARE, "abc");
  const FigurePtr common = MakeFigure(31, FigureQuality::COMMON, "abc");
  Catalogue({rare, common});
  PlayFabManagerTrading& trading = PlayFabManagerTrading::Instance();
  // Counts the saves of the baselines; contains() adds 1 for a request with that key and 0 for
  // others.
  auto countsWritten = [&] {
    int n = 0;
    for (const auto& r : client->RequestsOf("UpdateUserData")) n += r.body["Data"].contains("TradesCount");
    return n;
  };
  // Progress from before the first recount. These two numbers become the baselines that later
  // recounts build on.
  Get(Achievements::GeneralTrader)->SetCurrent(3);
  Get(Achievements::EpicTrader)->SetCurrent(1);

  manager->PatchCountTrades();
  EXPECT_TRUE(trading.TradesCount.empty()) << "no logged trades: nothing";

  // The first recount with two logged trades of a rare figure takes the baselines.
  trading.AcceptedTradesLog = {Trade{30, 31}};
  // The two logs hold ids in different forms, numbers in one and text in the other. The entry
  // whose id cannot be read is skipped, which leaves one rare trade from each log.
  trading.AcceptedTradesAcceptedToLog = {TradeServer{"0", "30", "31"}, TradeServer{"1", "not a number", "31"}};
  manager->PatchCountTrades();
  // The baselines are the values before the logged trades are added: 3 and 1, not 5 and 3.
  // Achievements without progress are stored as 0.
  EXPECT_EQ(trading.TradesCount,
            (std::map<std::string, uint32_t>{{"GeneralTrader", 3}, {"GoodTrader", 0}, {"SuperTrader", 0}, {"EpicTrader", 1}}));
  // Baseline plus logged trades: 3 + 2 = 5 here and 1 + 2 = 3 for EpicTrader. GoodTrader stays at
  // 0, since a rare figure does not count for it.
  EXPECT_EQ(Progress(Achievements::GeneralTrader), 5);
  EXPECT_EQ(Progress(Achievements::EpicTrader), 3);
  EXPECT_EQ(Progress(Achievements::GoodTrader), 0);
  EXPECT_EQ(countsWritten(), 1);

  // Later ones raise only an achievement below its baseline plus the logged trades.
  Get(Achievements::GeneralTrader)->SetCurrent(4);
  Get(Achievements::EpicTrader)->SetCurrent(6);
  manager->PatchCountTrades();
  EXPECT_EQ(Progress(Achievements::GeneralTrader), 5);
  EXPECT_EQ(Progress(Achievements::EpicTrader), 6);
  EXPECT_EQ(trading.TradesCount.at("GeneralTrader"), 3u) << "the baselines are not taken again";
  EXPECT_EQ(countsWritten(), 1);

  // Nothing before the configuration has arrived.
  manager->achievementLoaded = false;
  Get(Achievements::GeneralTrader)->SetCurrent(0);
  manager->PatchCountTrades();
  EXPECT_EQ(Progress(Achievements::GeneralTrader), 0);
}

}  // namespace
}  // namespace progressiontest
