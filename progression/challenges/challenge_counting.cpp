// Counting the player's active challenges after a match or a trade: the frame that applies each
// evaluation to its entry, and the evaluations of match, skill, dice and trade definitions.

#include <algorithm>
#include <cctype>
#include <set>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "match/model/game_configuration.h"
#include "platform/engine/log.h"
#include "progression/challenges/challenge_event.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using Result = ChallengeManager::UpdateChallengeData;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold. Letters are changed byte by byte.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string BoolText(bool value) { return value ? "True" : "False"; }

// A result to apply with the definition's count set to n.
Result CountTo(Challenge& challenge, int n) {
  // The count travels in the definition, not in the result; CheckActiveChallenges reads it there
  // and adds it to the player's entry.
  challenge.SetCount(n);
  Result r;
  r.Changed = true;
  return r;
}

// A record is a goal when it succeeded and its skill holds all the bits of ActionType::shot, so a
// value that combines those bits with others counts too.
bool IsShotRecord(const SkillData& s) { return s.result && (static_cast<int>(s.skill) & static_cast<int>(ActionType::shot)) == static_cast<int>(ActionType::shot); }

// A side without a skill list has scored 0.
int SuccessfulShots(const MatchObject& match, PlayerType side) {
  const auto* list = match.skillsManager.Skills.GetData(side);
  return list ? static_cast<int>(std::count_if(list->begin(), list->end(), IsShotRecord)) : 0;
}

// The figure filters a definition sets, in their order, on one figure.
bool PassesFigureFilters(const FigureChallenge& c, const FigureObject& f) {
  // An element without a figure passes only when none of these filters is set, which also keeps
  // the getters below from being asked about a missing figure. The group filter is not among them:
  // it concerns several figures of one board and is matched in BoardFilterOnSpecificFigure.
  if (!f.figure) return !(c.IsSpecificFigureID() || c.IsSpecificFigureName() || c.IsSpecificFigureQuality() ||
                          c.IsSpecificFigureLefty() || c.IsSpecificFigureType() || c.IsSpecificFigureTeam());
  // Both sides are compared as signed 64-bit values. Comparing an unsigned 32-bit ID with an int
  // directly would turn a wanted -1 into 4294967295.
  if (c.IsSpecificFigureID() && static_cast<long long>(f.GetId()) != *c.GetSpecificFigureID()) return false;
  if (c.IsSpecificFigureName() && !f.Equals(Lower(c.GetSpecificFigureName()))) return false;
  if (c.IsSpecificFigureQuality() && f.GetQuality() != *c.GetSpecificFigureQuality()) return false;
  if (c.IsSpecificFigureLefty() && f.GetLefty() != *c.GetSpecificFigureLefty()) return false;
  if (c.IsSpecificFigureType() && f.GetFigureType() != *c.GetSpecificFigureType()) return false;
  if (c.IsSpecificFigureTeam() && !EqualsIgnoreCase(f.GetTeam(), c.GetSpecificFigureTeam())) return false;
  return true;
}

void LogNameFilter(const FigureChallenge& c) {
  if (c.IsSpecificFigureName()) engine::LogError("SpecificFigureName:" + c.GetSpecificFigureName());
}

// The first element of each key, in source order.
template <class T, class Key>
std::vector<T> DistinctBy(const std::vector<T>& source, Key keySelector) {
  std::vector<T> out;
  // The call inside decltype is not evaluated, so an empty source is allowed here.
  std::set<decltype(keySelector(source.front()))> seen;
  // insert reports whether the key was new, which keeps the first element of each key and drops
  // the later ones.
  for (const T& item : source)
    if (seen.insert(keySelector(item)).second) out.push_back(item);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- the frame

void ChallengeManager::CheckActiveChallenges(Challenge::Kind kind, const TradeEvent* tradeEvent, const std::string& name) {
  if (!Enabled()) return;
  // Collects the entries first, so that the loop below works on its own list of pointers. An empty
  // name selects all active entries; otherwise the ID must match, letter case ignored.
  std::vector<UserChallengeDataPtr> active;
  for (const auto& entry : UserChallengeDataEntities)
    if (entry->IsActive() && (name.empty() || EqualsIgnoreCase(entry->ID, name))) active.push_back(entry);
  engine::LogError("CheckActiveQuests UserChallengeDatas:" + std::to_string(active.size()));

  std::vector<ChallengePtr> completed;
  bool changed = false;
  for (const auto& entry : active) {
    // An entry that cannot be evaluated is reported and skipped, and the remaining entries are
    // still counted.
    if (entry->ID.empty()) {
      PlayFabManager::Instance().WriteEvent("ChallengeManagerEventError", "LoadChallengeEntities Null", "");
      engine::LogError("LoadChallengeEntities null value");
      continue;
    }
    if (!HasChallenge(entry->ID)) {
      PlayFabManager::Instance().WriteEvent("ChallengeManagerEventError", "LoadChallengeEntities", "ID:" + entry->ID);
      engine::LogError("LoadChallengeEntities userChallenge.ID not found");
      continue;
    }
    ChallengePtr definition = GetChallenge(entry->ID);
    engine::LogError("UserChallenge current ::" + entry->ID);
    // Kind::None stands for no restriction, so definitions of all kinds are evaluated.
    if (kind != Challenge::Kind::None && kind != definition->GetKind()) continue;
    // The evaluation leaves the count of this round in the definition. Without Changed the entry
    // keeps its progress.
    if (!UpdateChallenge(*definition, tradeEvent).Changed) continue;
    const int c = definition->GetCount();
    // A changed result with a count of 0 is a reset: a failed STRAIGHT sends it to end the run.
    // Any other count is added to the stored progress, so an entry at 2 and a round of 1 give 3.
    if (c == 0) {
      entry->Count = 0;
    } else {
      definition->SetCount(c + entry->Count);
      entry->Count = definition->GetCount();
    }
    // Compares the total, since the definition now holds stored progress plus this round. Reaching
    // 3 of 3 completes the entry, and so does overshooting to 4.
    if (definition->GetCount() >= definition->CountToReach()) {
      entry->SetCompleted();
      completed.push_back(definition);
    }
    // The definition is used again for the next match, so its count must go back to 0. If a total
    // of 3 stayed here, the next Increment would make it 4, and adding the stored 3 would give 7.
    definition->ResetCount();
    changed = true;
  }
  // One call for the whole batch, after each entry has its new state and before the list is saved.
  if (!completed.empty()) ChallengeCompleted(completed);
  if (changed) {
    engine::LogError("SaveUserChallengeData");
    SaveUserChallengeData();
  } else if (loglevel >= 1) {
    SaveUserChallengeData();
  }
}

// Picks the evaluation by kind. Dice, match and skill definitions read the current match; trade
// definitions read the event. Kinds without an evaluation return an unchanged result.
// Sub-challenges come through here as well, so a composite definition can contain different kinds.
ChallengeManager::UpdateChallengeData ChallengeManager::UpdateChallenge(Challenge& challenge, const TradeEvent* tradeEvent) {
  engine::LogError("UpdateChallenge Started: " + challenge.GetID() + " " + ToString(challenge.GetKind()) + " " +
                   std::to_string(challenge.CountToReach()));
  switch (challenge.GetKind()) {
    case Challenge::Kind::Dice:
      return UpdateDiceChallenge(challenge, &MatchManager::GetCurrentMatch());
    case Challenge::Kind::Match:
      return UpdateMatchChallenge(challenge, &MatchManager::GetCurrentMatch());
    case Challenge::Kind::Skill:
      return UpdateSkillChallenge(challenge, &MatchManager::GetCurrentMatch());
    case Challenge::Kind::Trade:
      return UpdateTradeChallenge(challenge, tradeEvent);
    default:
      return {};
  }
}

// Logs each completed definition but publishes a single event, however many were completed
// together.
void ChallengeManager::ChallengeCompleted(const std::vector<ChallengePtr>& challenges) {
  engine::LogError("ChallengeCompleted:" + std::to_string(challenges.size()));
  if (challenges.empty()) return;
  for (const auto& c : challenges) engine::LogError("Challenge Completed:" + c->ToString());
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<ChallengeEvent>(false));
  engine::LogError("ChallengeCompleted -> Finish");
}

// ---------------------------------------------------------------- match definitions

bool ChallengeManager::IsMatchChallengeRequirementGood(const Challenge& challenge, const MatchObject* match) {
  // The check shared by match, skill and dice evaluations. A null match fails it, so callers may
  // dereference the match once it has passed.
  if (!match) {
    engine::LogError("CheckMatchQuest match null:" + challenge.GetID());
    return false;
  }
  const auto* mc = dynamic_cast<const MatchChallenge*>(&challenge);
  if (!mc) return true;
  // A definition without a game type accepts matches of all types.
  if (mc->GetGameType() && *mc->GetGameType() != match->GetGameType()) return false;
  const PlayerType winner = GetWinner(*match);
  engine::LogError(":IsWantedResult:" + BoolText(mc->IsWantedResult()) + " wanted:" + ToString(mc->GetWantedResult()) +
                   " winner:" + ToString(winner));
  // IsWantedResult has to be tested first: GetWantedResult returns NONE when nothing is wanted,
  // and NONE is also the winner of a draw. A definition that explicitly sets NONE therefore asks
  // for a draw.
  return !mc->IsWantedResult() || mc->GetWantedResult() == winner;
}

// The winner is worked out from the recorded successful shots of both sides: 3 to 2 for the owner
// gives OWNER, 2 to 2 gives NONE.
PlayerType ChallengeManager::GetWinner(const MatchObject& match) {
  const int o = SuccessfulShots(match, PlayerType::OWNER);
  const int p = SuccessfulShots(match, PlayerType::PROXY);
  engine::LogError("Get Winner : CountOwnerScore: " + std::to_string(o) + " CountProxyScore: " + std::to_string(p));
  return o > p ? PlayerType::OWNER : p > o ? PlayerType::PROXY : PlayerType::NONE;
}

// Evaluates one match. A definition with sub-challenge names is decided by its operator alone; the
// others go on to the board, swap, league or team rules below.
ChallengeManager::UpdateChallengeData ChallengeManager::UpdateMatchChallenge(Challenge& challenge, const MatchObject* match) {
  auto* mc = dynamic_cast<MatchChallenge*>(&challenge);
  if (!mc || !IsMatchChallengeRequirementGood(challenge, match)) return {};
  engine::LogError("CheckMatchQuest check:" + challenge.GetID());
  using Op = MatchChallenge::SubChallengesOperators;
  if (mc->IsSubChallengeNames()) {
    switch (mc->GetSubChallengesOperator()) {
      case Op::AND:
        return MatchChallengeOperatorAND(*mc);
      case Op::SEQUENCE:
        return MatchChallengeOperatorSEQUENCE(*mc);
      case Op::OR:
        return MatchChallengeOperatorOR(*mc);
      case Op::STRAIGHT:
        // When the ApplyTo figure did not play, the result is unchanged, so the match neither
        // extends nor breaks the run. Calling the operator anyway could send a 0 and wipe the
        // progress.
        return IsApplicable(*mc, *match) ? MatchChallengeOperatorSTRAIGHT(*mc) : Result{};
    }
    return {};
  }
  const BoardList& boards = match->GetBoard();
  const std::vector<FigureObject> figures = BoardFilterOnSpecificFigure(*mc, boards);
  // Counts the position changes of the definition's side. DISTINCT counts each position once, so
  // three changes at the same position give 1 instead of 3.
  auto swaps = [&] {
    std::vector<SwapPlayer> s = GetSwapPlayers(mc->playerType(), boards);
    if (mc->GetSwapKind() == MatchChallenge::SwapKind::DISTINCT)
      s = DistinctBy(s, [](const SwapPlayer& p) { return p.BoardElement1.Position; });
    return static_cast<int>(s.size());
  };
  const int target = mc->CountToReach();
  // Without oneMatch, the contribution of each match is added to the stored progress, so no target
  // is tested here. With oneMatch, this match alone must reach the target.
  if (!mc->IsOneMatch()) {
    if (mc->IsMatchCount()) return CountTo(challenge, 1);
    if (mc->IsSwap()) {
      const int n = swaps();
      // Zero must give an unchanged result and not CountTo(0), because CheckActiveChallenges takes
      // a changed 0 as a reset. The figure count below follows the same rule.
      return n == 0 ? Result{} : CountTo(challenge, n);
    }
    return figures.empty() ? Result{} : CountTo(challenge, static_cast<int>(figures.size()));
  }
  if (mc->IsSwap()) {
    const int n = swaps();
    return n >= target ? CountTo(challenge, n) : Result{};
  }
  if (mc->IsLeagueBy()) {
    const bool won = GetWinner(*match) == mc->playerType();
    // Here the target is the gap between the leagues, not a number of events. With a target of 2,
    // league 5 against league 3 passes and 4 against 3 does not. The count is set to the target,
    // so one such win completes the definition.
    return won && match->info.PlayerLeague >= match->info.OpponnentLeague + target ? CountTo(challenge, target) : Result{};
  }
  if (mc->IsGroupByTeam()) {
    // Takes the best single board and does not add boards up: boards with 2, 4 and 3 give 4.
    int m = 0;
    for (const auto& b : boards) m = std::max(m, b.GetNumberOfSameTeam(mc->playerType()));
    return m >= target ? CountTo(challenge, m) : Result{};
  }
  // No special rule applies, so the figures that passed the filters are counted, each one once per
  // match.
  const int n = static_cast<int>(figures.size());
  return n >= target ? CountTo(challenge, n) : Result{};
}

// Evaluates the named definitions in order and keeps the changed results, so the size of the
// returned list tells the operators how many succeeded.
std::vector<ChallengeManager::UpdateChallengeData> ChallengeManager::UpdateSubChallenge(const std::vector<std::string>& subChallenges) {
  std::vector<UpdateChallengeData> kept;
  for (const auto& id : subChallenges) {
    if (!HasChallenge(id)) {
      engine::LogError("CheckMatchQuest check break subChallenge:" + id);
      // A missing definition ends the evaluation. The list is then shorter than the names, so AND,
      // SEQUENCE and STRAIGHT cannot succeed, while OR can still use the earlier results.
      break;
    }
    // No trade event is handed on, so a trade definition used as a sub-challenge stays unchanged.
    UpdateChallengeData r = UpdateChallenge(*GetChallenge(id), nullptr);
    if (r.Changed) kept.push_back(r);
  }
  return kept;
}

// Succeeds only when each name gave a changed result, and then counts 1 for the match, whatever
// the counts of the sub-challenges are.
ChallengeManager::UpdateChallengeData ChallengeManager::MatchChallengeOperatorAND(MatchChallenge& challenge) {
  Result r;
  if (UpdateSubChallenge(challenge.GetSubChallengeNames()).size() == challenge.GetSubChallengeNames().size()) {
    challenge.Increment();
    r.Changed = true;
  }
  return r;
}

// One successful sub-challenge is enough. The counts carried by the results are added up: two
// one-match skill sub-challenges with 2 and 1 records add 3.
ChallengeManager::UpdateChallengeData ChallengeManager::MatchChallengeOperatorOR(MatchChallenge& challenge) {
  Result r;
  const auto kept = UpdateSubChallenge(challenge.GetSubChallengeNames());
  if (kept.empty()) return r;
  for (const auto& k : kept) challenge.IncrementCountBy(k.count);
  r.Changed = true;
  return r;
}

// All sub-challenges must succeed, and in the order in which they are named. Success counts 1 for
// the match.
ChallengeManager::UpdateChallengeData ChallengeManager::MatchChallengeOperatorSEQUENCE(MatchChallenge& challenge) {
  Result r;
  const auto kept = UpdateSubChallenge(challenge.GetSubChallengeNames());
  if (kept.size() != challenge.GetSubChallengeNames().size()) return r;
  // TimeDone is time left on the clock, so later moments have smaller values and the limit can
  // only fall. Times of 40, 25 and 25 are in order; 25 followed by 40 is not. A result without a
  // time cannot be placed and ends the check.
  double limit = GameConfiguration::gameMaxDurationInSeconds();
  for (const auto& k : kept) {
    if (!k.TimeDone || *k.TimeDone > limit) return r;
    limit = *k.TimeDone;
  }
  challenge.Increment();
  r.Changed = true;
  return r;
}

// Counts matches in a row. Success adds 1, and failure returns a changed 0, which makes
// CheckActiveChallenges clear the entry: two good matches give 2, and a bad one brings it back to
// 0.
ChallengeManager::UpdateChallengeData ChallengeManager::MatchChallengeOperatorSTRAIGHT(MatchChallenge& challenge) {
  if (UpdateSubChallenge(challenge.GetSubChallengeNames()).size() == challenge.GetSubChallengeNames().size()) {
    challenge.Increment();
    Result r;
    r.Changed = true;
    return r;
  }
  return CountTo(challenge, 0);
}

// True without an ApplyTo name; otherwise a figure of that name must have been on one of the
// side's boards. Letter case matters in this comparison.
bool ChallengeManager::IsApplicable(const MatchChallenge& challenge, const MatchObject& match) {
  if (!challenge.IsApplyTo()) return true;
  for (const auto& f : ExtractFigureObject(match.GetBoard(), challenge.playerType()))
    if (f.figure && f.figure->name == challenge.GetApplyTo()) return true;
  return false;
}

// Lists the figures one side had on its boards during the match. A figure is taken at its first
// appearance and recognised by ID, so staying on for several boards does not multiply it. Empty
// positions are left out.
std::vector<FigureObject> ChallengeManager::ExtractFigureObject(const BoardList& Boards, PlayerType playerType) {
  std::vector<FigureObject> out;
  std::set<uint32_t> seen;
  for (const auto& b : Boards)
    if (const auto* list = b.GetBoard(playerType))
      for (const auto& e : *list)
        if (e.FigureEntity.figure && seen.insert(e.FigureEntity.GetId()).second) out.push_back(e.FigureEntity);
  return out;
}

std::vector<FigureObject> ChallengeManager::BoardFilterOnSpecificFigure(const MatchChallenge& matchChallenge, const BoardList& Boards) {
  const PlayerType side = matchChallenge.playerType();
  // The whole group must stand on one board; members spread over different boards do not count.
  // The first board that has them ends the search, and the result has the size of the group, so
  // three names contribute 3.
  if (matchChallenge.IsSpecificFigureGroup()) {
    std::set<std::string> names;
    for (const auto& n : matchChallenge.GetSpecificFigureGroup()) names.insert(Lower(n));
    // The set holds each name once, but the wanted size keeps repetitions: a group that writes one
    // name twice needs two elements with that name.
    const size_t wanted = matchChallenge.GetSpecificFigureGroup().size();
    for (const auto& b : Boards) {
      std::vector<FigureObject> taken;
      if (const auto* list = b.GetBoard(side))
        for (const auto& e : *list) {
          if (taken.size() == wanted) break;
          if (e.FigureEntity.figure && names.count(Lower(e.FigureEntity.figure->name))) taken.push_back(e.FigureEntity);
        }
      if (taken.size() == wanted) return taken;
    }
    return {};
  }
  LogNameFilter(matchChallenge);
  std::vector<FigureObject> out;
  for (const auto& f : ExtractFigureObject(Boards, side))
    if (PassesFigureFilters(matchChallenge, f)) out.push_back(f);
  return out;
}

// Finds position changes by comparing each board with the one before it, so at least two boards
// are needed. Each change is stamped with the time left of the later board.
std::vector<ChallengeManager::SwapPlayer> ChallengeManager::GetSwapPlayers(PlayerType playerType, const BoardList& Boards) {
  std::vector<SwapPlayer> out;
  for (size_t i = 1; i < Boards.size(); ++i) {
    const auto& earlier = Boards[i - 1];
    const auto& later = Boards[i];
    std::vector<SwapPlayer> pair;
    if (const auto* list = earlier.GetBoard(playerType))
      for (const auto& e : *list) {
        const auto* now = later.GetBoardElement(playerType, e.Position);
        // A position that the later board does not have is compared as an element without a
        // figure.
        MatchObject::BoardData::BoardElement next = now ? *now : MatchObject::BoardData::BoardElement{{}, e.Position};
        if (next.FigureEntity.GetId() != e.FigureEntity.GetId()) pair.push_back({e, next, false, later.TimeLeft()});
      }
    // A single changed position cannot be two figures trading places on the board, since that
    // changes two positions, so it is marked as a change with the bench.
    if (pair.size() == 1) pair.front().OnBench = true;
    out.insert(out.end(), pair.begin(), pair.end());
  }
  return out;
}

// ---------------------------------------------------------------- skill definitions

ChallengeManager::UpdateChallengeData ChallengeManager::UpdateSkillChallenge(Challenge& challenge, const MatchObject* match) {
  // Collects the matching skill records, narrows them filter by filter and counts what remains.
  // The dynamic_cast also turns away a definition whose kind says Skill but whose type is
  // different.
  auto* sc = dynamic_cast<SkillChallenge*>(&challenge);
  if (!sc || !match) return {};
  MatchManager::Print();
  if (!IsMatchChallengeRequirementGood(challenge, match)) return {};
  const PlayerType side = sc->playerType();
  std::vector<SkillData> records;
  using SR = SkillChallenge::SkillResult;
  // Both runs the two lookups and joins them, successes first, so the records are not in time
  // order until the sort below.
  if (sc->GetSkillResult() != SR::Fail) records = match->GetSkill(side, sc->GetSkill(), true);
  if (sc->GetSkillResult() != SR::Succeed) {
    auto failed = match->GetSkill(side, sc->GetSkill(), false);
    records.insert(records.end(), failed.begin(), failed.end());
  }
  records = SkillFilterOnTag(*sc, records, *match);
  records = SkillFilterOnSpecificFigure(*sc, records);
  records = SkillFilterOnMatch(*sc, records, *match);
  engine::LogError("IsShutout : " + BoolText(sc->IsShutout()));
  // A shutout is counted from the owner's goals, so that list replaces the records gathered above.
  if (sc->IsShutout()) records = NumberOfGoalsWithShutOut(*match, sc->IsSpecificFigureName() ? sc->GetSpecificFigureName() : "");
  const int n = static_cast<int>(records.size());
  Result r;
  if (sc->IsOneMatchOrSubChallenge()) {
    if (n < sc->CountToReach()) return r;
    // Puts the records in playing order, so that back() is the latest one. Its time left becomes
    // TimeDone, which SEQUENCE compares.
    std::stable_sort(records.begin(), records.end(), [](const SkillData& x, const SkillData& y) { return Compare(x, y) < 0; });
    if (!sc->IsSameFigure()) {
      challenge.SetCount(n);
      // The list can be empty here when the count to reach is 0, and back() on an empty vector is
      // undefined.
      if (!records.empty()) r.TimeDone = records.back().timeLeft;
      r.count = n;
      r.Changed = true;
      return r;
    }
    std::set<uint32_t> figures;
    for (const auto& s : records) figures.insert(s.figureEntity.GetId());
    // The records must all belong to one figure. The test also turns away an empty list, so back()
    // below has an element.
    if (figures.size() != 1) return r;
    challenge.SetCount(sc->CountToReach());
    r.TimeDone = records.back().timeLeft;
    r.Changed = true;
    return r;
  }
  // Across matches the records are added to the progress. With none the result stays unchanged,
  // because a changed 0 would reset the entry.
  if (n >= 1) {
    challenge.IncrementCountBy(n);
    r.Changed = true;
  }
  return r;
}

std::vector<SkillData> ChallengeManager::SkillFilterOnTag(const SkillChallenge& skillChallenge, const std::vector<SkillData>& skills,
                                                          const MatchObject& match) {
  // Without the assist flag the records pass through unchanged.
  if (!skillChallenge.IsAssist()) return skills;
  const auto assists = GetAssistPlayers(skillChallenge.playerType(), match);
  // Records are matched by time, skill, result and figure, since the assists come from a separate
  // lookup of the same match.
  auto same = [](const SkillData& a, const SkillData& b) {
    return a.timeLeft == b.timeLeft && a.skill == b.skill && a.result == b.result && a.figureEntity.figure == b.figureEntity.figure;
  };
  std::vector<SkillData> out;
  for (const auto& s : skills)
    if (std::any_of(assists.begin(), assists.end(), [&](const SkillData& a) { return same(a, s); })) out.push_back(s);
  return out;
}

// An assist is a successful pass recorded directly before a goal in the side's own list. Pass then
// shot gives one; pass, another action, then shot gives none.
std::vector<SkillData> ChallengeManager::GetAssistPlayers(PlayerType playerType, const MatchObject& match) {
  const std::vector<SkillData> all = match.GetSkill(playerType);
  std::vector<size_t> goals;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].result && all[i].skill == ActionType::shot) goals.push_back(i);
  // Sorts the indices and not the records, so g - 1 below still means the neighbour in recorded
  // order.
  std::stable_sort(goals.begin(), goals.end(), [&](size_t a, size_t b) { return Compare(all[a], all[b]) < 0; });
  std::vector<SkillData> out;
  for (size_t g : goals) {
    // A goal in the first record has nothing before it, and g - 1 would wrap around because size_t
    // is unsigned.
    if (g == 0) continue;
    const SkillData& before = all[g - 1];
    const ActionType k = before.skill;
    if (before.result && (k == ActionType::anyPass || k == ActionType::pass || k == ActionType::longPass || k == ActionType::shortPass))
      out.push_back(before);
  }
  return out;
}

// Applies the figure filters and then, for a random-figure definition, keeps only the records of
// the figure drawn for the player's entry.
std::vector<SkillData> ChallengeManager::SkillFilterOnSpecificFigure(const SkillChallenge& skillChallenge,
                                                                     const std::vector<SkillData>& skills) const {
  LogNameFilter(skillChallenge);
  std::vector<SkillData> out;
  for (const auto& s : skills)
    if (PassesFigureFilters(skillChallenge, s.figureEntity)) out.push_back(s);
  if (!skillChallenge.IsRandomFigure()) return out;
  const std::string& id = skillChallenge.GetID();
  // The drawn figure is stored in the entry of the main challenge, so a sub-challenge has to find
  // its owner from its ID: "SubX/2" loses "Sub", then everything from the slash on, leaving "X".
  std::string owner = id;
  if (id.size() >= 3 && id.compare(0, 3, "Sub") == 0) {
    owner = id.substr(3);
    const size_t slash = owner.find('/');
    if (slash != std::string::npos && slash != 0) owner = owner.substr(0, slash);
  }
  auto entry = std::find_if(UserChallengeDataEntities.begin(), UserChallengeDataEntities.end(),
                            [&](const UserChallengeDataPtr& e) { return e->ID == owner; });
  // Without an entry there is no drawn figure to compare with, so the records filtered so far are
  // returned.
  if (entry == UserChallengeDataEntities.end()) return out;
  std::vector<SkillData> drawn;
  for (const auto& s : out)
    if (s.figureEntity.Equals((*entry)->RandomFigure)) drawn.push_back(s);
  return drawn;
}

// Narrows the records by when and where they happened. Each condition is applied only if the
// definition sets it, and a record must pass all that are set.
std::vector<SkillData> ChallengeManager::SkillFilterOnMatch(const SkillChallenge& challenge, const std::vector<SkillData>& skills,
                                                            const MatchObject& match) {
  std::vector<SkillData> out = skills;
  auto keep = [&](auto pass) { out.erase(std::remove_if(out.begin(), out.end(), [&](const SkillData& s) { return !pass(s); }), out.end()); };
  if (challenge.IsTimedBefore()) {
    // The clock runs down, so "before" means at least this much time left. In a match of 3600
    // seconds, a value of 600 gives a limit of 3000 and keeps the first 600 seconds, the limit
    // included.
    const int limit = challenge.GetTimeInSecondsBefore();
    keep([&](const SkillData& s) { return s.timeLeft >= limit; });
  }
  if (challenge.IsTimedAfter()) {
    // The reverse comparison: a value of -60 gives a limit of 60 and keeps records from the last
    // minute.
    const int limit = challenge.GetTimeInSecondsAfter();
    keep([&](const SkillData& s) { return s.timeLeft <= limit; });
  }
  const PlayerType side = challenge.playerType();
  if (challenge.IsStartedOnBenchRequired())
    keep([&](const SkillData& s) { return s.figureEntity.figure && match.IsFigureOnBench(side, *s.figureEntity.figure); });
  // The position is checked at the time of the record, because a figure may change places during
  // the match.
  if (challenge.IsBoardPosition())
    keep([&](const SkillData& s) { return match.IsFigureOnPosition(side, s.figureEntity, challenge.GetBoardPosition(), s.timeLeft); });
  return out;
}

// Returns the owner's goals if the proxy side did not score, otherwise nothing. A 3 to 0 win gives
// 3 records, and a 0 to 0 match gives none.
std::vector<SkillData> ChallengeManager::NumberOfGoalsWithShutOut(const MatchObject& match, const std::string& name) {
  engine::LogError("NumberOfGoalsWithShutOut " + name);
  // More than one goalie means the goal was shared, and nothing is counted. With no name given, a
  // match without a recorded goalie is still accepted.
  const auto goalies = GetGoalers(match, PlayerType::OWNER);
  // A named goalie needs a goalie on the board to compare with.
  if (goalies.size() > 1 || (!name.empty() && (goalies.empty() || !goalies.front().Equals(name)))) return {};
  engine::LogError("NumberOfGoalsWithShutOut goalers " + std::to_string(goalies.size()));
  const int p = SuccessfulShots(match, PlayerType::PROXY);
  engine::LogError("NumberOfGoalsWithShutOut CountProxyScore " + std::to_string(p));
  if (p != 0) return {};
  std::vector<SkillData> goals;
  for (const auto& s : match.GetSkill(PlayerType::OWNER))
    if (IsShotRecord(s)) goals.push_back(s);
  engine::LogError("NumberOfGoalsWithShutOut ownerScoreSkill " + std::to_string(goals.size()));
  return goals;
}

// Lists the different goalies of one side over all boards, looking at the goal position that
// belongs to that side. A side other than OWNER or PROXY has none.
std::vector<FigureObject> ChallengeManager::GetGoalers(const MatchObject& match, PlayerType playerType) {
  if (playerType != PlayerType::OWNER && playerType != PlayerType::PROXY) return {};
  const BoardPosition goal = playerType == PlayerType::OWNER ? BoardPosition::OWNER_GOAL : BoardPosition::PROXY_GOAL;
  std::vector<FigureObject> out;
  for (const auto& b : match.GetBoard()) {
    const auto* e = b.GetBoardElement(playerType, goal);
    if (!e || !e->FigureEntity.figure) continue;
    // Goalies are told apart by name, so one who leaves and comes back is listed once.
    const std::string& name = e->FigureEntity.figure->name;
    if (std::none_of(out.begin(), out.end(), [&](const FigureObject& g) { return g.Equals(name); })) out.push_back(e->FigureEntity);
  }
  return out;
}

// Orders by time left, highest first, which is playing order: 50 left comes before 20 left. Equal
// times give 0, and the stable sorts then keep the recorded order.
int ChallengeManager::Compare(const SkillData& x, const SkillData& y) {
  if (x.timeLeft > y.timeLeft) return -1;
  if (x.timeLeft < y.timeLeft) return 1;
  return 0;
}

// ---------------------------------------------------------------- dice and trade definitions

ChallengeManager::UpdateChallengeData ChallengeManager::UpdateDiceChallenge(Challenge& challenge, const MatchObject* match) {
  // Counts the dice of the definition's side that match its wanted dice.
  auto* dc = dynamic_cast<DiceChalllenge*>(&challenge);
  if (!dc || !IsMatchChallengeRequirementGood(challenge, match)) return {};
  const int n = static_cast<int>(match->GetDices(dc->playerType(), dc->GetDice()).size());
  if (!dc->IsOneMatchOrSubChallenge()) return CountTo(challenge, n);
  // In one match or as a sub-challenge, this match alone must reach the target: with a target of
  // 3, two matching dice leave the progress as it is.
  return n >= dc->CountToReach() ? CountTo(challenge, n) : Result{};
}

ChallengeManager::UpdateChallengeData ChallengeManager::UpdateTradeChallenge(Challenge& challenge, const TradeEvent* tradeEventData) {
  auto* tc = dynamic_cast<TradeChalllenge*>(&challenge);
  // A trade definition can also be evaluated without an event, for instance after a match; it then
  // stays unchanged.
  if (!tc || !tradeEventData || tradeEventData->TradeList.empty()) return {};
  const auto trades = TradeFilterOnSpecificFigure(*tc, tradeEventData->TradeList);
  Result r;
  if (trades.empty()) return r;
  // Each matching trade counts, so one event with two of them adds 2.
  challenge.IncrementCountBy(static_cast<int>(trades.size()));
  r.Changed = true;
  return r;
}

std::vector<TradeEvent::TradeData> ChallengeManager::TradeFilterOnSpecificFigure(const TradeChalllenge& tradeChallenge,
                                                                                 const std::vector<TradeEvent::TradeData>& trades) {
  // A definition for one direction uses the general figure filters on that side of the trade.
  // InOut uses the in and out names below instead.
  if (tradeChallenge.GetDirection() != TradeDirection::InOut)
    return TradeFilterOnSpecificFigure(tradeChallenge, trades, tradeChallenge.GetDirection());
  // A trade may lack a figure on one side; a missing figure never satisfies a required name.
  auto named = [](const FigurePtr& f, const std::string& name) { return f && f->IsGoodName(name); };
  std::vector<TradeEvent::TradeData> out;
  for (const auto& t : trades) {
    // When both names are set, the same trade must bring in the one and give away the other.
    if (tradeChallenge.IsSpecificFigureIn() && !named(t.figureIn, tradeChallenge.GetSpecificFigureIn())) continue;
    if (tradeChallenge.IsSpecificFigureOut() && !named(t.figureOut, tradeChallenge.GetSpecificFigureOut())) continue;
    out.push_back(t);
  }
  return out;
}

std::vector<TradeEvent::TradeData> ChallengeManager::TradeFilterOnSpecificFigure(const TradeChalllenge& tradeChallenge,
                                                                                 const std::vector<TradeEvent::TradeData>& trades,
                                                                                 TradeDirection direction) {
  // Wraps the figure of the requested side so that the same filters as in a match apply. A trade
  // without a figure on that side passes only if the definition sets none of them.
  std::vector<TradeEvent::TradeData> out;
  for (const auto& t : trades)
    if (PassesFigureFilters(tradeChallenge, FigureObject(t.GetFigure(direction)))) out.push_back(t);
  return out;
}
