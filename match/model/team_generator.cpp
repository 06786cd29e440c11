/*
 * Builds computer teams of six figures within 25 points and rates them by league. SetAISetup loads
 * the ranking config into state kept per device; RankTeam needs it to turn a team into a score and
 * the score into a league from 8 down to 1. A team for a given league is found by trial: random
 * teams are drawn and ranked until one fits or the draw limit is reached. GetLeague1Team instead
 * tries a stored list of teams first, which SetLeagueOneTeams fills. The developer harness at the
 * end repeats the draws and summarises them in the log or in CSV files.
 */
#include "match/model/team_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "framework/core/extensions.h"
#include "match/model/game_configuration.h"
#include "match/model/model_links.h"
#include "match/model/text.h"
#include "platform/engine/device.h"

namespace {

// The trying lists hold, by league asked, how many draws each search took. isInit rises once a
// complete ranking config is stored, while RankTeam and the IsAI... checks look at randomConfig
// itself.
struct TeamGeneratorState {
  std::map<int, std::vector<int>> trying;
  std::map<std::string, std::vector<uint32_t>> leagueOneList;
  bool isInit = false;
  AISetup aiSetup;
};

TeamGeneratorState& State() { return engine::Device::Current().Get<TeamGeneratorState>(); }

void WriteEvent(const std::string& name, const std::string& subject, const std::string& body) {
  if (auto& write = ModelLinks::Current().writeEvent) write(name, subject, body);
}

// Each pointer is dereferenced, so a team must hold no null; the draws below add only figures that
// were found.
int TotalPoints(const std::vector<FigurePtr>& team) {
  int total = 0;
  for (const auto& f : team) total += f->points;
  return total;
}

std::string TypeName(FigureType t) { return ToString(t); }

// A boolean, or a text that reads true or false in any case.
bool ReadFlag(const nlohmann::json& j, const char* member) {
  // at() throws when the member is missing. These readers report every problem by exception, and
  // SetAISetup catches them all in one place.
  const auto& v = j.at(member);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string()) {
    std::string s = ToLowerText(v.get<std::string>());
    if (s == "true") return true;
    if (s == "false") return false;
  }
  throw std::runtime_error(std::string(member) + " is not a boolean");
}

// An integer, or a text holding one.
int ReadInt(const nlohmann::json& j, const char* member) {
  const auto& v = j.at(member);
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_string()) {
    std::string s = TrimText(v.get<std::string>());
    size_t used = 0;
    int n = std::stoi(s, &used);
    // stoi stops at the first character it cannot use, so the length check is what refuses
    // "12abc". Text without a leading number, or out of range, already throws in stoi.
    if (used == s.size()) return n;
  }
  throw std::runtime_error(std::string(member) + " is not an integer");
}

// Accepts the exact upper-case name or a digit text from 0 to 3, which is cast straight to the
// enum; anything else throws and so rejects the whole config.
FigureQuality ReadQuality(const std::string& name) {
  static const std::pair<const char*, FigureQuality> names[] = {{"COMMON", FigureQuality::COMMON},
                                                                {"UNCOMMON", FigureQuality::UNCOMMON},
                                                                {"RARE", FigureQuality::RARE},
                                                                {"SPECIALEDITION", FigureQuality::SPECIALEDITION}};
  for (const auto& [n, q] : names)
    if (name == n) return q;
  if (IsDecimalDigits(name)) {
    int v = std::stoi(name);
    if (v >= 0 && v <= 3) return static_cast<FigureQuality>(v);
  }
  throw std::runtime_error("'" + name + "' is not a figure quality");
}

// "25-20": every total from 20 up to 25; a single number: that total.
void ReadPointsLevel(const nlohmann::json& object, std::map<int, int>& out) {
  if (!object.is_object()) throw std::runtime_error("PointsLevel is not an object");
  // Keys come in text order and later ones overwrite earlier ones: with "22" and "25-20", the
  // range is read second and sets the value for 22 as well.
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!it.value().is_number_integer()) throw std::runtime_error("PointsLevel " + it.key() + " is not an integer");
    int value = it.value().get<int>();
    const std::string& key = it.key();
    size_t dash = key.find('-');
    if (dash == std::string::npos) {
      std::string k = TrimText(key);
      if (!IsDecimalDigits(k)) throw std::runtime_error("PointsLevel key " + key + " is not a number");
      out[std::stoi(k)] = value;
      continue;
    }
    std::string a = TrimText(key.substr(0, dash)), b = TrimText(key.substr(dash + 1));
    if (!IsDecimalDigits(a) || !IsDecimalDigits(b)) throw std::runtime_error("PointsLevel key " + key + " is not a range");
    // The higher bound stands first. A key written "20-25" gives high 20 and low 25, so the loop
    // adds no total.
    int high = std::stoi(a), low = std::stoi(b);
    for (int total = low; total <= high; ++total) out[total] = value;
  }
}

// A short team, and a team over budget, each reported; with `oneReport` a short team is not
// also reported over budget.
void ReportTeam(const std::vector<FigurePtr>& team, bool writeOnServer, const std::string& body, bool oneReport = false) {
  // Reporting only: the team is neither repaired nor refused, and the caller still returns it.
  if (team.size() < 6) {
    engine::LogError("team incomplete: " + std::to_string(team.size()) + " ");
    if (writeOnServer) WriteEvent("TeamAI_Error", "team incomplete:" + std::to_string(team.size()), body);
    if (oneReport) return;
  }
  int total = TotalPoints(team);
  if (total > 25) {
    engine::LogError("team over 25 points: " + std::to_string(total) + " ");
    if (writeOnServer) WriteEvent("TeamAI_Error", "team over 25 points:" + std::to_string(total), body);
  }
}

}  // namespace

std::string ToString(FigureQuality quality) {
  switch (quality) {
    case FigureQuality::COMMON: return "COMMON";
    case FigureQuality::UNCOMMON: return "UNCOMMON";
    case FigureQuality::RARE: return "RARE";
    case FigureQuality::SPECIALEDITION: return "SPECIALEDITION";
  }
  // Reached for a number outside the enum, which is possible because figure qualities are cast
  // from their stored value.
  return std::to_string(static_cast<int>(quality));
}

std::map<int, std::vector<int>>& TeamGenerator::trying() { return State().trying; }
std::map<std::string, std::vector<uint32_t>>& TeamGenerator::leagueOneList() { return State().leagueOneList; }
bool TeamGenerator::isInit() { return State().isInit; }
const AISetup& TeamGenerator::aiSetup() { return State().aiSetup; }

void TeamGenerator::SetAISetup(const std::string& json) {
  auto& state = State();
  // The old setup is dropped before parsing, so a failed load leaves no ranking config rather than
  // the previous one.
  state.aiSetup = AISetup{};
  AISetup& setup = state.aiSetup;
  try {
    nlohmann::json j = nlohmann::json::parse(json);
    setup.RandomTeamOnRanking = ReadFlag(j, "RandomTeamOnRanking");
    setup.RandomTeamOnTraining = ReadFlag(j, "RandomTeamOnTraining");
    setup.RandomTeamOnTrainingRange = ReadInt(j, "RandomTeamOnTrainingLimitRange");
    const auto& ranking = j.at("RankingConfig");
    const auto& qualities = ranking.at("Qualities");
    if (!qualities.is_object()) throw std::runtime_error("Qualities is not an object");
    // Without quality weights the flags just read are kept but no ranking config is stored, so
    // both IsAI... checks stay false and isInit is not raised.
    if (qualities.empty()) return;
    RankingConfig config;
    const auto& levels = ranking.at("Levels");
    if (!levels.is_array()) throw std::runtime_error("Levels is not a list");
    // The leading 0 is the lower edge of the league 8 bracket, so the JSON lists only the upper
    // edges: 10 and 20 become 0, 10, 20.
    config.Levels.push_back(0);
    for (const auto& l : levels) {
      if (!l.is_number_integer()) throw std::runtime_error("a level is not an integer");
      config.Levels.push_back(l.get<int>());
    }
    config.QualityFactor = ReadInt(ranking, "QualityFactor");
    config.PointsFactor = ReadInt(ranking, "PointsFactor");
    for (auto it = qualities.begin(); it != qualities.end(); ++it) {
      if (!it.value().is_number_integer()) throw std::runtime_error("the weight of " + it.key() + " is not an integer");
      config.Qualities[ReadQuality(it.key())] = it.value().get<int>();
    }
    ReadPointsLevel(ranking.at("PointsLevel"), config.PointsLevel);
    // Stored only after every part has been read, so RankTeam never meets a half-filled config.
    setup.randomConfig = std::move(config);
    state.isInit = true;
  } catch (const std::exception& e) {
    // The flags may have been read before the failure; they are lowered so that the setup does not
    // ask for random teams without a config.
    setup.RandomTeamOnRanking = false;
    setup.RandomTeamOnTraining = false;
    setup.randomConfig.reset();
    engine::LogError(std::string("error:") + e.what());
  }
}

bool TeamGenerator::IsAIRandomTeamRaking() { return aiSetup().randomConfig && aiSetup().RandomTeamOnRanking; }
bool TeamGenerator::IsAIRandomTraining() { return aiSetup().randomConfig && aiSetup().RandomTeamOnTraining; }

// Points into the device's state, so the pointer must not be kept across a call to SetAISetup,
// which replaces what it points to.
const RankingConfig* TeamGenerator::GetRankingTeamConfig() {
  const auto& c = aiSetup().randomConfig;
  return c ? &*c : nullptr;
}

// A copy that includes the leading 0 added on loading; empty without a config.
std::vector<int> TeamGenerator::GetRankingLevels() {
  const RankingConfig* c = GetRankingTeamConfig();
  return c ? c->Levels : std::vector<int>{};
}

std::vector<FigurePtr> TeamGenerator::GetRandomTeam(bool writeOnServer) {
  std::vector<FigureType> slots = {FigureType::DEFENDER, FigureType::DEFENDER, FigureType::FORWARD,
                                   FigureType::FORWARD,  FigureType::FORWARD,  FigureType::GOALER};
  // The slots are filled in random order because early picks have more of the budget to choose
  // from; a fixed order would favour the same types each time.
  MirellExtensions::Shuffle(slots);
  std::vector<FigurePtr> pool = GameConfiguration::figuresInfos().Values();
  int pointsLeft = 25;
  int taken = 0;
  std::vector<FigurePtr> team;
  for (FigureType slot : slots) {
    std::vector<FigurePtr> candidates;
    for (const auto& f : pool)
      if (f->figuretype == slot) candidates.push_back(f);
    FigurePtr pick = MirellExtensions::TakeOneRandom(candidates);
    // A slot without a pick stays empty and is not counted in taken; the remaining slots are still
    // tried, so the team can come back short.
    if (!pick) continue;
    // Taken out of the pool so that a later slot of the same type cannot draw the figure again.
    std::erase(pool, pick);
    team.push_back(pick);
    ++taken;
    if (taken < 6) {
      pointsLeft -= pick->points;
      // Keeps one point back for each slot after the next one. If the first pick costs 9, 16
      // points are left and the limit is 16 - 4 = 12; a second pick of 12 then leaves 4 points for
      // four slots.
      const int limit = pointsLeft - (5 - taken);
      // Removal is final, which fits because the limit cannot rise again as long as a figure costs
      // at least one point.
      std::erase_if(pool, [limit](const FigurePtr& f) { return f->points > limit; });
    }
  }
  ReportTeam(team, writeOnServer, "");
  return team;
}

std::vector<FigurePtr> TeamGenerator::GetRandomTeam(int league, bool writeOnServer) {
  std::vector<FigurePtr> team;
  // League 0 skips the search, so the team stays empty and is reported as incomplete.
  if (league != 0) {
    int draws = 0;
    bool reached = false;
    // Without a ranking config RankTeam answers 0, which matches no league asked here, so the
    // search then runs through all its draws.
    while (draws < kMaxLeagueDraws) {
      // Rejected teams are not written to the server; only the final team is, by the report at the
      // end.
      team = GetRandomTeam(false);
      ++draws;
      // RankTeam also sorts the team by quality, so the result comes in that order and not in the
      // order of the slots.
      if (RankTeam(team, false, false) == league) {
        reached = true;
        break;
      }
    }
    // A search that gave up is recorded too, with kMaxLeagueDraws as its count, and so enters the
    // harness averages.
    State().trying[league].push_back(draws);
    if (!reached)
      engine::LogError("GetRandomTeam: no team of league " + std::to_string(league) + " after " + std::to_string(draws) +
                       " draws; the last team drawn is used");
  }
  ReportTeam(team, writeOnServer, "Leauge asked:" + std::to_string(league), true);
  return team;
}

// The score is each figure's quality weight times QualityFactor, plus the value listed for the
// team's point total times PointsFactor. For example, six weights of 1 with factor 2 give 12, and
// a total listed as 3 with factor 5 gives 15, so the score is 27. Returns the score when raw is
// set, else the league; 0 without a config.
int TeamGenerator::RankTeam(std::vector<FigurePtr>& figures, bool raw, bool writeOnServer) {
  const RankingConfig* config = GetRankingTeamConfig();
  if (!config) {
    engine::LogError("config not loaded");
    return 0;
  }
  int score = 0;
  for (const auto& f : figures) {
    auto q = config->Qualities.find(static_cast<FigureQuality>(f->quality));
    // A quality without a weight adds nothing.
    if (q != config->Qualities.end()) score += q->second * config->QualityFactor;
  }
  const int total = TotalPoints(figures);
  if (auto p = config->PointsLevel.find(total); p != config->PointsLevel.end()) score += p->second * config->PointsFactor;

  const auto& levels = config->Levels;
  const int count = static_cast<int>(levels.size());
  int league = 8;
  bool inBracket = false;
  // Walks the brackets upward while the league falls from 8. The lower edge belongs to the bracket
  // and the upper does not, which relies on ascending levels: with 0, 10, 20, 30 a score of 27
  // passes two brackets and gives league 6.
  for (int i = 0; i < count - 1; ++i) {
    if (levels[i] <= score && score < levels[i + 1]) {
      inBracket = true;
      break;
    }
    --league;
  }
  // A score at or above the last level ranks one league better than the last bracket: with 0, 10,
  // 20, 30 a score of 30 gives 8 - 3 = 5. The clamp below holds long level lists at league 1.
  if (!inBracket) league = 8 - (count - 1);
  league = std::max(1, league);

  // Groups the report by quality, and reorders the caller's own vector in doing so.
  std::stable_sort(figures.begin(), figures.end(),
                   [](const FigurePtr& a, const FigurePtr& b) { return a->quality < b->quality; });
  std::string report = "[League-" + std::to_string(league) + "-" + std::to_string(total) + "]";
  for (const auto& f : figures)
    report += "\n[id:" + std::to_string(f->id) + " name:" + f->name + " type:" + TypeName(f->figuretype) +
              " points:" + std::to_string(f->points) + " quality:" + ToString(static_cast<FigureQuality>(f->quality)) + "]";
  if (writeOnServer) WriteEvent("AIRandomTeam", "League-" + std::to_string(league), report);
  return raw ? score : league;
}

bool TeamGenerator::SetLeagueOneTeams(const std::string& data) {
  nlohmann::json j = nlohmann::json::parse(data, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::LogError("LeagueOneTeams: not an object of id lists");
    return false;
  }
  // Collected apart and moved in at the end, so a bad entry leaves the stored list as it was.
  std::map<std::string, std::vector<uint32_t>> parsed;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_array()) {
      engine::LogError("LeagueOneTeams: " + it.key() + " is not a list of ids");
      return false;
    }
    auto& ids = parsed[it.key()];
    for (const auto& id : it.value()) {
      // The parser marks non-negative whole numbers as unsigned, so -3, 2.5 and "7" all fail here.
      if (!id.is_number_unsigned()) {
        engine::LogError("LeagueOneTeams: " + it.key() + " holds something that is not a figure id");
        return false;
      }
      ids.push_back(id.get<uint32_t>());
    }
  }
  State().leagueOneList = std::move(parsed);
  return true;
}

std::vector<FigurePtr> TeamGenerator::GetLeague1Team(bool& hardTeam, bool writeOnServer) {
  hardTeam = false;
  std::vector<FigurePtr> team;
  bool found = false;
  const auto& list = State().leagueOneList;
  if (!list.empty()) {
    auto& device = engine::Device::Current();
    const int n = static_cast<int>(list.size());
    // The time is cut to whole seconds and passes through int64_t because converting a floating
    // value straight to a 32-bit type is undefined once it no longer fits.
    device.random().InitState(static_cast<uint32_t>(static_cast<int64_t>(device.time().realtimeSinceStartup())));
    // The range is about four times the number of teams, and only a number that is also a key
    // finds one. With three teams keyed "1" to "3", roughly one draw in four hits; the others fall
    // back to a random team. Keys that are not plain numbers in this range are never picked.
    int r = device.random().Range(1, 4 * n);
    if (auto it = list.find(std::to_string(r)); it != list.end()) {
      // Ids that the figure list does not know are left out, so a stored team can come back short;
      // hardTeam is still set.
      for (uint32_t id : it->second)
        if (FigurePtr f = GameConfiguration::figuresInfos().Find(id)) team.push_back(f);
      hardTeam = true;
      found = true;
    }
  }
  if (!found) team = GetRandomTeam(writeOnServer);
  ReportTeam(team, writeOnServer, "");
  return team;
}

// ---------------------------------------------------------------- developer harness

std::string dataTeam::ToText() const {
  // The column order must match the header line of teams.csv in GenerateTest.
  return std::to_string(league) + "," + std::to_string(points) + "," + std::to_string(rare) + "," + std::to_string(common) +
         "," + std::to_string(uncommon) + "," + std::to_string(special);
}

void TeamGenerator::Init(const std::string& configFile) {
  // Once a config is loaded, a different configFile has no effect; after a failed load the next
  // call tries again.
  if (isInit()) return;
  if (auto text = engine::ReadFile(configFile)) {
    SetAISetup(*text);
  } else {
    engine::LogError("TeamGenerator: cannot read " + configFile);
  }
}

void TeamGenerator::GenerateTest(int, int league, const std::string& configFile) {
  Init(configFile);
  engine::LogError("GetRandomTeam test");
  // Cleared so that the figures below cover only this run and not searches made earlier on the
  // device.
  State().trying.clear();
  for (int i = 0; i < 1000; ++i) {
    auto team = GetRandomTeam(league, false);
    if (TotalPoints(team) > 25) engine::LogError("erreur team point");
  }
  const auto& counts = State().trying[league];
  // Also the exit for league 0, which records no draws; it keeps front() and the division off an
  // empty list.
  if (counts.empty()) return;
  double sum = 0;
  int max = counts.front(), min = counts.front();
  for (int c : counts) {
    sum += c;
    max = std::max(max, c);
    min = std::min(min, c);
  }
  char line[160];
  std::snprintf(line, sizeof line, "league: %d avg:%g max:%d min:%d", league, sum / static_cast<double>(counts.size()), max,
                min);
  engine::LogError(line);
}

dataTeam TeamGenerator::DataTeam(int league, const std::vector<FigurePtr>& figures) {
  dataTeam d;
  d.figures = figures;
  d.league = league;
  for (const auto& f : figures) {
    // A quality outside the four cases adds to no counter, though its points still count, so the
    // counters can sum to less than the team size.
    switch (static_cast<FigureQuality>(f->quality)) {
      case FigureQuality::RARE: ++d.rare; break;
      case FigureQuality::COMMON: ++d.common; break;
      case FigureQuality::UNCOMMON: ++d.uncommon; break;
      case FigureQuality::SPECIALEDITION: ++d.special; break;
    }
  }
  d.points = TotalPoints(figures);
  return d;
}

std::string TeamGenerator::DataTeamStats(int league, const std::vector<dataTeam>& data, double totalGenerated) {
  const int n = static_cast<int>(data.size());
  long points = 0, rare = 0, special = 0, uncommon = 0, common = 0;
  int maxRare = 0, maxUncommon = 0, maxPoints = 0;
  for (const auto& d : data) {
    points += d.points;
    rare += d.rare;
    special += d.special;
    uncommon += d.uncommon;
    common += d.common;
    maxRare = std::max(maxRare, d.rare);
    maxUncommon = std::max(maxUncommon, d.uncommon);
    maxPoints = std::max(maxPoints, d.points);
  }
  // Whole-number division drops the fraction: points of 24, 25 and 25 average to 74 / 3 = 24.
  auto avg = [n](long sum) { return n > 0 ? sum / n : 0; };
  char line[256];
  // The order follows the header of stats.csv, where special comes before uncommon and common,
  // unlike in ToText. The share is padded to five characters: 50 teams of 1000 print as 05.00.
  std::snprintf(line, sizeof line, "%d,%02ld,%02ld,%02ld,%02ld,%02ld,%d,%d,%d,%d,%05.2f", league, avg(points), avg(rare),
                avg(special), avg(uncommon), avg(common), maxRare, maxUncommon, maxPoints, n,
                totalGenerated > 0 ? n / totalGenerated * 100 : 0.0);
  return line;
}

void TeamGenerator::GenerateTest(int, const std::string& configFile, const std::string& outputFolder) {
  Init(configFile);
  engine::LogError("GetRandomTeam test");
  std::map<int, int> perLeague;
  std::map<int, int> perScore;
  std::map<int, std::vector<dataTeam>> byLeague;
  for (int i = 0; i < 1000; ++i) {
    // No league is asked for, so the spread over the leagues shows how often plain random draws
    // land in each.
    auto team = GetRandomTeam(false);
    if (TotalPoints(team) > 25) engine::LogError("erreur team point");
    int league = RankTeam(team, false, false);
    ++perLeague[league];
    ++perScore[RankTeam(team, true, false)];
    byLeague[league].push_back(DataTeam(league, team));
  }
  int total = 0;
  for (const auto& [league, count] : perLeague) total += count;
  engine::LogError("GetRandomTeam Ranks:" + std::to_string(total));
  std::string teams = "league, #points, #ofrare, #ofcommon, #ofuncommon, #ofspecial\n";
  std::string stats =
      "league ,avgPoints, avgRare, avgSpecial,avgUncommun, avgCommun,max#Rare,Max#Uncommun,Max#Points,#Generated,%generated\n";
  // Only leagues 8 to 3 are written, while total counts every team, so the percentages can add up
  // to less than 100.
  for (int league = 8; league >= 3; --league) {
    auto it = byLeague.find(league);
    if (it == byLeague.end()) continue;
    for (const auto& d : it->second) teams += d.ToText() + "\n";
    stats += DataTeamStats(league, it->second, total) + "\n";
  }
  // Both files are appended to, so each run adds its own header line. A folder that does not exist
  // makes the stream fail without an exception and nothing is written.
  std::ofstream(std::filesystem::path(outputFolder) / "teams.csv", std::ios::app) << teams;
  std::ofstream(std::filesystem::path(outputFolder) / "stats.csv", std::ios::app) << stats;
  engine::LogError("GetRandomTeam end:" + std::to_string(total));
}
