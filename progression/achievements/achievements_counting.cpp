// The counting rules of the achievements: matches, the collection and the figures ever owned,
// logos, leagues and seasons.

#include <algorithm>
#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "framework/core/extensions.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/user.h"
#include "platform/engine/device.h"
#include "progression/achievements/achievements_manager.h"

namespace {

// Looked up afresh on each call, so no stale user is kept here. The result can be null, and the
// handlers below test it before they touch statistics or owned figures.
UserPtr Owner() { return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"); }

// The match of the current scene manager is of that type.
bool MatchOf(GameType type) { return MatchFacts::CurrentOrNull() && MatchFacts::gameType() == type; }

void AddStat(User& user, UserStatType type, int amount) {
  user.UserStatistics.Set(type, user.UserStatistics.Get(type) + amount);
}

// Reduces a logo name to its team by dropping the digits: "bears01" and "bears12" both give
// "bears", so they count as one team. The cast to unsigned char is needed because isdigit is
// undefined for negative char values.
std::string TeamKey(const Figure& figure) {
  std::string key;
  for (char c : figure.logo)
    if (!std::isdigit(static_cast<unsigned char>(c))) key += c;
  return key;
}

// Null entries are skipped. Each remaining entry counts, so two copies of the same figure add two;
// callers that want distinct figures must pass a list without repeats.
int CountQuality(const std::vector<FigurePtr>& figures, FigureQuality quality) {
  return static_cast<int>(std::count_if(figures.begin(), figures.end(), [quality](const FigurePtr& f) {
    return f && f->quality == static_cast<int>(quality);
  }));
}

}  // namespace

// Goes through SetCurrent, so an increment also marks the change, saves and evaluates the state.
// An achievement that is not in the map is left alone.
void AchievementsManager::TryIncreaseAchievementCurrentValue(Achievements type, int amount) {
  if (AchievementPtr a = Find(type)) a->SetCurrent(a->Current() + amount);
}

void AchievementsManager::Increment(Achievements type) { TryIncreaseAchievementCurrentValue(type, 1); }

// A ranked match counts whether won or lost, while a training match matters only when won. Other
// match types change nothing here.
void AchievementsManager::Handle(EndGameEvent&) {
  const auto& scores = GameCore::instance().scores;
  // A lead of at least one goal is a win: 3-2 gives true, 2-2 gives false, so a draw is handled
  // like a loss below.
  const bool won = scores[PlayerType::OWNER] - scores[PlayerType::PROXY] >= 1;
  UserPtr owner = Owner();
  if (MatchOf(GameType::ranked)) {
    if (won) Increment(Achievements::ForGlory);
    Increment(Achievements::Gamer);
    // The two achievements above are already counted at this point; without a user only the
    // statistics are left out.
    if (!owner) return;
    AddStat(*owner, UserStatType::TotalGamesPlayed, 1);
    User::Stats& stats = owner->UserStatistics;
    if (won) {
      AddStat(*owner, UserStatType::TotalGamesWin, 1);
      if (stats.Get(UserStatType::ConsecutiveWin) < 0)
        stats.SetUserStat(UserStatType::ConsecutiveWin, 0);
      else
        AddStat(*owner, UserStatType::ConsecutiveWin, 1);
    } else {
      // Reached by draws as well as losses, so either one ends the streak.
      stats.Set(UserStatType::ConsecutiveWin, 0);
    }
  } else if (MatchOf(GameType::training) && won) {
    // The progress is replaced by the owner's league, not added to. Manual has to be true before
    // SetCurrent, because SetCurrent evaluates the state and the flag selects the rule in which
    // lower is better.
    if (AchievementPtr training = Find(Achievements::Training); training && owner) {
      training->Manual = true;
      training->SetCurrent(owner->league());
    }
  }
}

void AchievementsManager::Handle(MVPEvent& event) {
  if (MatchOf(GameType::ranked) && event.playerType == PlayerType::OWNER) Increment(Achievements::MostValuablePlayers);
}

void AchievementsManager::Handle(OnGoalEvent& event) {
  if (MatchOf(GameType::ranked) && event.playerType == PlayerType::OWNER) Increment(Achievements::KingofShots);
}

void AchievementsManager::Handle(OnGameActionResult& event) {
  // Credits the owner for a shot the opponent failed to score, which is why the puck holder must
  // be PROXY here while the goal and MVP handlers look for OWNER.
  if (MatchOf(GameType::ranked) && event.isShot && !event.succedded && event.puckHolderPlayerType == PlayerType::PROXY)
    Increment(Achievements::Goaler);
}

void AchievementsManager::Handle(OnDiceRollDoneEvent& event) {
  // Unlike the goal, shot and MVP counts, this one is not limited to ranked matches.
  if (event.playerType == PlayerType::OWNER && event.dice.dice == Dice::WINNINGEXTRA) Increment(Achievements::GetLucky);
}

void AchievementsManager::Handle(OnFriendlyEvent&) { Increment(Achievements::Friendly); }

// Each trade adds one to GeneralTrader, and the quality of the incoming figure adds one to a
// single further achievement. Two trades, one bringing a COMMON figure and one bringing none, give
// GeneralTrader +2 and GoodTrader +1.
void AchievementsManager::Handle(TradeEvent& event) {
  OwnedLifeTimeData();
  UserPtr owner = Owner();
  for (const TradeEvent::TradeData& trade : event.TradeList) {
    if (owner) AddStat(*owner, UserStatType::TotalTrades, 1);
    Increment(Achievements::GeneralTrader);
    if (!trade.figureIn) continue;
    switch (static_cast<FigureQuality>(trade.figureIn->quality)) {
      case FigureQuality::COMMON: Increment(Achievements::GoodTrader); break;
      case FigureQuality::UNCOMMON: Increment(Achievements::SuperTrader); break;
      case FigureQuality::RARE: Increment(Achievements::EpicTrader); break;
      default: break;
    }
  }
  // Called once after the loop, when the trade statistics of the whole event have been raised.
  PlayFabManager::Instance().PushStats({}, nullptr);
}

void AchievementsManager::Handle(CollectEvent& event) {
  std::vector<FigurePtr> figures;
  if (event.figure) figures.push_back(event.figure);
  UpdateStatsAndAchievementsWithCollectedFigure(nullptr, figures);
}

void AchievementsManager::Handle(BundleCollectEvent& event) { UpdateStatsAndAchievementsWithCollectedFigure(nullptr, event.figures); }

// The amounts added here are provisional. OwnedLifeTimeData runs last and sets the same three
// achievements from the full lists, so the final progress does not depend on these increments.
void AchievementsManager::UpdateStatsAndAchievementsWithCollectedFigure(const void*, const std::vector<FigurePtr>& figures) {
  const std::pair<Achievements, FigureQuality> byQuality[] = {{Achievements::CollectorCommon, FigureQuality::COMMON},
                                                              {Achievements::Strategist, FigureQuality::UNCOMMON},
                                                              {Achievements::FindingTheGem, FigureQuality::RARE}};
  for (const auto& [type, quality] : byQuality)
    if (Find(type)) TryIncreaseAchievementCurrentValue(type, CountQuality(figures, quality));
  OwnedLifeTimeData();
}

void AchievementsManager::SetOwnedLifeTime(const std::vector<uint32_t>& ids) {
  _ownedLifeTime = ids;
  engine::LogError("_ownedLifeTime update :value " + std::to_string(ids.size()) + " " + nlohmann::json(ids).dump());
  OwnedLifeTimeData();
}

// Merges the stored ids with the figures owned now, removes repeats, then derives Bigfan,
// Collector and the three quality achievements from the result. It can be called repeatedly: the
// totals are recomputed, not accumulated.
void AchievementsManager::OwnedLifeTimeData() {
  const auto& catalogue = GameConfiguration::figuresInfos();
  // Taken before the merge so that growth can be detected. The comparison must also come before
  // repeats are removed, since that shrinks the list and could hide an added id.
  const size_t before = _ownedLifeTime.size();
  auto listed = [](const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };

  std::vector<uint32_t> seen;
  for (uint32_t id : _ownedLifeTime) {
    if (listed(seen, id)) continue;
    seen.push_back(id);
    // An id the catalogue does not know stays in the id list but yields no figure, so it is not
    // part of the counts below.
    if (FigurePtr f = catalogue.Find(id)) _ownedLifeTimeFigure.push_back(f);
  }
  UserPtr owner = Owner();
  if (owner)
    for (const FigurePtr& owned : owner->ownedFigures) {
      // Tests the list that this loop extends, so a second copy of a newly found figure is no
      // longer new and its id is stored once.
      if (!owned || listed(_ownedLifeTime, owned->id)) continue;
      if (FigurePtr f = catalogue.Find(owned->id)) {
        _ownedLifeTimeFigure.push_back(f);
        _ownedLifeTime.push_back(owned->id);
      }
    }
  if (_ownedLifeTime.size() != before) PlayFabManager::Instance().SaveData("OwnedLifeTime", nlohmann::json(_ownedLifeTime).dump());

  // Repeats out, the first of each kept.
  std::vector<uint32_t> ids;
  for (uint32_t id : _ownedLifeTime)
    if (!listed(ids, id)) ids.push_back(id);
  _ownedLifeTime = std::move(ids);
  // The first loop appends a figure for each known id on every call. Without this pass, three
  // known ids would give six entries on the second call and inflate the counts.
  std::vector<FigurePtr> figures;
  for (const FigurePtr& f : _ownedLifeTimeFigure)
    if (!ContainsFigureId(figures, f->id)) figures.push_back(f);
  _ownedLifeTimeFigure = std::move(figures);

  // The most figures of one team; a team's logo designs differ only in digits.
  if (AchievementPtr bigfan = Find(Achievements::Bigfan)) {
    std::map<std::string, int> teams;
    int most = 0;
    // The map starts a new team at 0 and the increment happens before the comparison. Logos
    // "bears1", "bears2" and "wolves1" give 1, 2 and 1, so most ends at 2.
    for (const FigurePtr& f : _ownedLifeTimeFigure) most = std::max(most, ++teams[TeamKey(*f)]);
    // Progress is written only once the best team reaches the current target. With a target of 5
    // and a best team of 4, the old progress stays and only SendChange runs.
    if (most >= bigfan->CurrentMax() && most != bigfan->Current())
      bigfan->SetCurrent(most);
    else
      bigfan->SendChange();
  }
  const int distinct = static_cast<int>(_ownedLifeTimeFigure.size());
  if (AchievementPtr collector = Find(Achievements::Collector); collector && collector->Current() != distinct) {
    collector->SetCurrent(distinct);
    collector->SendChange();
  }
  const std::pair<Achievements, FigureQuality> byQuality[] = {{Achievements::CollectorCommon, FigureQuality::COMMON},
                                                              {Achievements::Strategist, FigureQuality::UNCOMMON},
                                                              {Achievements::FindingTheGem, FigureQuality::RARE}};
  // Ends at the larger of two numbers: distinct figures ever owned, and entries owned now with
  // copies included. With 3 distinct commons ever owned and 5 common entries in hand, progress is
  // set to 3 and then to 5.
  for (const auto& [type, quality] : byQuality) {
    AchievementPtr a = Find(type);
    if (!a) continue;
    const int everOwned = CountQuality(_ownedLifeTimeFigure, quality);
    const int owned = owner ? CountQuality(owner->ownedFigures, quality) : 0;
    if (a->Current() != everOwned) {
      a->SetCurrent(everOwned);
      a->SendChange();
    }
    if (owned > a->Current()) {
      a->SetCurrent(owned);
      a->SendChange();
    }
  }
  if (owner) owner->UserStatistics.Set(UserStatType::OwnedLifeTimeCount, distinct);
}

void AchievementsManager::Handle(LogoEvent& event) {
  AchievementPtr a = Find(Achievements::Logomaniac);
  if (!a) return;
  const int count = static_cast<int>(event.icons.size());
  engine::LogError("LogoEvent:current:" + std::to_string(a->Current()) + " Count :" + std::to_string(count));
  a->SetCurrent(a->Current() + count);
}

void AchievementsManager::Handle(MirellFramework::OnLeagueChangeEvent& event) {
  AchievementPtr a = Find(Achievements::ChampionsRoad);
  UserPtr owner = Owner();
  // A lower league number is better here, so a change to a number above the current target is
  // ignored: with target 3, league 4 returns while 3 and 2 go on.
  if (!a || !owner || event.League > a->CurrentMax()) return;
  a->Manual = true;
  a->SetCurrent(owner->league());
  a->SendChange();
}

void AchievementsManager::Handle(MirellFramework::OnEndSeasonReward& event) {
  AchievementPtr a = Find(Achievements::BeProud);
  if (!a) return;
  // Initialise does not list BeProud among the manual achievements, so the flag is set here,
  // before SetCurrent evaluates the state with it.
  a->Manual = true;
  a->SetCurrent(event.oldSeasonLeague);
  a->SendChange();
}

// Brings the four trade achievements up to what the trade logs show. The first run stores the
// progress as a baseline and adds the logged trades; later runs compare with baseline plus logged,
// so the same log is not added twice. Progress 4 with 3 logged trades stores 4 and becomes 7; with
// 5 logged later, the wanted value is 9.
void AchievementsManager::PatchCountTrades() {
  // The baseline is copied from the current progress, so it must not be taken before the
  // achievements are loaded.
  if (!achievementLoaded) return;
  PlayFabManagerTrading& trading = PlayFabManagerTrading::Instance();
  if (trading.AcceptedTradesLog.empty() && trading.AcceptedTradesAcceptedToLog.empty()) return;
  const auto& catalogue = GameConfiguration::figuresInfos();
  std::vector<FigurePtr> received;
  for (const Trade& t : trading.AcceptedTradesLog)
    if (FigurePtr f = catalogue.Find(t.In)) received.push_back(f);
  // The figure id arrives as text in this log. An entry whose text is no number, or whose id is
  // not in the catalogue, is dropped and does not count for GeneralTrader either.
  for (const TradeServer& t : trading.AcceptedTradesAcceptedToLog)
    if (auto id = MirellFramework::ParseDecimalId(t.player))
      if (FigurePtr f = catalogue.Find(*id)) received.push_back(f);

  // An empty quality means that received figures of any quality count.
  const std::pair<Achievements, std::optional<FigureQuality>> traders[] = {
      {Achievements::GeneralTrader, std::nullopt},
      {Achievements::GoodTrader, FigureQuality::COMMON},
      {Achievements::SuperTrader, FigureQuality::UNCOMMON},
      {Achievements::EpicTrader, FigureQuality::RARE}};
  const bool first = trading.TradesCount.empty();
  bool baselineTaken = false;
  for (const auto& [type, quality] : traders) {
    AchievementPtr a = Find(type);
    if (!a) continue;
    const int logged = quality ? CountQuality(received, *quality) : static_cast<int>(received.size());
    const std::string name = ToString(type);
    auto baseline = trading.TradesCount.find(name);
    if (first || baseline == trading.TradesCount.end()) {
      // The first recount (or a stored map without this name): the progress becomes the baseline.
      trading.TradesCount[name] = static_cast<uint32_t>(std::max(0, a->Current()));
      a->SetCurrent(a->Current() + logged);
      a->SendChange();
      baselineTaken = true;
      continue;
    }
    const int wanted = static_cast<int>(baseline->second) + logged;
    // Progress is only raised: trades already counted by the event handler can put it at or above
    // the wanted value, and then it stays.
    if (a->Current() < wanted) {
      a->SetCurrent(wanted);
      a->SendChange();
    }
  }
  // One save covers all baselines taken in the loop; the stored baselines themselves are not
  // changed by later runs.
  if (baselineTaken) trading.SaveTradesCount();
}
