/*
 * Keeps the statistics of players by version. A definition names the current version and a value
 * belongs to a player, a name and a version, so starting a new version leaves old values in place
 * and lets players begin without one. The three request handlers call RollSeasonVersions, which
 * starts the versions that are due, before they look up the current one. Values are written
 * through StoreValue, which also appends to the player's update log. Several steps read and then
 * write, and no transaction is begun here, so the caller's has to hold them together.
 */
#include "server/statistics.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "server/fields.h"
#include "server/time_format.h"

namespace server {

namespace {

constexpr const char* kMonthly = "Month";
constexpr const char* kNever = "Never";
constexpr const char* kSeasonStatistics[] = {"TotalCups", "TIE"};

// The statistics whose rise per write is bounded in UpdatePlayerStatistics; AddToStatistic does
// not apply that bound.
bool IsCups(const std::string& name) {
  return name == "TotalCups" || name == "ForeverTotalCups" || name == "TotalTopCups" || name == "TotalTopCupsSeason";
}

// None means that the name is not defined. Versions start at 0, so 0 is a valid answer.
std::optional<int64_t> CurrentVersion(sql::Connection& db, const std::string& name) {
  auto row = db.Query("SELECT current_version FROM statistic_definitions WHERE name = ?", name);
  if (!row.Next()) return std::nullopt;
  return row.Int(0);
}

// None means that the player has no row for that version, which differs from a stored 0:
// GetPlayerStatistics leaves such a statistic out, while the writers take it as 0.
std::optional<int64_t> ValueIn(sql::Connection& db, const std::string& player, const std::string& name,
                               int64_t version) {
  auto row = db.Query("SELECT value FROM statistic_values WHERE player_id = ? AND name = ? AND version = ?", player,
                      name, version);
  if (!row.Next()) return std::nullopt;
  return row.Int(0);
}

// Overwrites the value row but only ever adds to the log. previous and requested go to the log
// alone, so it shows where stored was cut to something other than what was asked for.
void StoreValue(sql::Connection& db, const std::string& player, const std::string& name, int64_t version,
                int64_t previous, int64_t requested, int64_t stored, int64_t now, const std::string& source) {
  db.Execute(
      "INSERT INTO statistic_values (player_id, name, version, value, updated_at) VALUES (?, ?, ?, ?, ?) "
      "ON CONFLICT (player_id, name, version) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
      player, name, version, stored, now);
  int64_t seq = 0;
  {
    // Numbers run per player: the first row gets 0 + 1 = 1, and after a highest 7 comes 8. The
    // block ends the cursor before the insert into the same table.
    auto next = db.Query("SELECT COALESCE(MAX(seq), 0) + 1 FROM statistic_updates WHERE player_id = ?", player);
    next.Next();
    seq = next.Int(0);
  }
  db.Execute(
      "INSERT INTO statistic_updates (player_id, seq, name, version, previous, requested, stored, source, changed_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      player, seq, name, version, previous, requested, stored, source, now);
}

// Closes version current and opens current + 1 at the same moment, so the two meet without a gap.
// scheduled becomes both the planned end of the old version and the planned start of the new one;
// none stores NULL in both. No values are carried over.
void StartVersion(sql::Connection& db, const std::string& name, int64_t current, int64_t at,
                  std::optional<int64_t> scheduled) {
  db.Execute(
      "UPDATE statistic_versions SET deactivated_at = ?, scheduled_deactivation = ? WHERE name = ? AND version = ?", at,
      scheduled, name, current);
  db.Execute(
      "INSERT INTO statistic_versions (name, version, scheduled_activation, activated_at) VALUES (?, ?, ?, ?)", name,
      current + 1, scheduled, at);
  db.Execute("UPDATE statistic_definitions SET current_version = ? WHERE name = ?", current + 1, name);
}

Json StatisticEntry(const std::string& name, int64_t value, int64_t version) {
  return Json{{"StatisticName", name}, {"Value", value}, {"Version", version}};
}

}  // namespace

const std::vector<std::string>& StatisticNames() {
  static const std::vector<std::string> names = {
      "TotalTopCups",     "TotalCups",      "TotalGamesPlayed",   "TotalGamesTie",   "TotalGamesLost",
      "TotalGamesWin",    "ConsecutiveWin", "TotalGamesGoals",    "TotalTopCupsSeason", "TotalTrades",
      "ForeverTotalCups", "OwnedLifeTimeCount", "TeamLogoCollectedCount", "TIE"};
  return names;
}

void EnsureStatisticDefinitions(sql::Connection& db, int64_t now) {
  for (const auto& name : StatisticNames()) {
    const bool monthly = name == "TotalCups" || name == "TIE";
    // Execute gives 1 only when the definition is new. For one that exists it gives 0, so running
    // this again neither resets its version or interval nor adds a second version 0.
    if (db.Execute("INSERT INTO statistic_definitions (name, reset_interval, current_version) VALUES (?, ?, 0) "
                   "ON CONFLICT (name) DO NOTHING",
                   name, monthly ? kMonthly : kNever) == 1)
      db.Execute("INSERT INTO statistic_versions (name, version, scheduled_activation, activated_at) VALUES (?, 0, ?, ?)",
                 name, sql::Null{}, now);
  }
}

namespace {

// The start of the period of that reset interval that holds the time; none for "Never".
std::optional<int64_t> PeriodStart(const std::string& interval, int64_t now) {
  if (interval == "Day") return DayStart(now);
  if (interval == "Week") return WeekStart(now);
  if (interval == "Month") return MonthStart(now);
  // An interval with any other text also ends here, and its statistic is then not rolled.
  return std::nullopt;
}

}  // namespace

// Starts at most one version per statistic, however many periods have passed: with "Month", a
// version active since 10 March and a call on 5 May give one version dated 1 May, and none for
// April. As that date equals the period start, the next call in May finds nothing due.
void RollSeasonVersions(Context& ctx) {
  struct Due {
    std::string name;
    int64_t version;
    int64_t start;
  };
  // The due ones are gathered first, because StartVersion changes both tables that the query
  // reads.
  std::vector<Due> due;
  {
    auto row = ctx.db.Query(
        "SELECT d.name, d.current_version, d.reset_interval, v.activated_at FROM statistic_definitions d "
        "JOIN statistic_versions v ON v.name = d.name AND v.version = d.current_version "
        "WHERE d.reset_interval <> ? ORDER BY d.name",
        kNever);
    while (row.Next()) {
      const auto periodStart = PeriodStart(row.Text(2), ctx.now);
      if (periodStart && row.Int(3) < *periodStart) due.push_back({row.Text(0), row.Int(1), *periodStart});
    }
  }
  // When nothing is due the call ends here, before RequireWrite, so it stays a plain read.
  if (due.empty()) return;
  ctx.RequireWrite();
  for (const auto& d : due) {
    StartVersion(ctx.db, d.name, d.version, d.start, d.start);
    ctx.log.Info("statistics: version " + std::to_string(d.version + 1) + " of " + d.name + " from " +
                 FormatUtc(d.start));
  }
}

// Starts no version itself, but the next roll measures the current one by the new interval: after
// a change from "Month" to "Day", a version active since the 1st is due on the 2nd.
void SetSeasonSchedule(sql::Connection& db, const std::string& schedule) {
  for (const char* name : kSeasonStatistics)
    db.Execute("UPDATE statistic_definitions SET reset_interval = ? WHERE name = ?", schedule, name);
}

std::optional<int64_t> CurrentStatisticVersion(sql::Connection& db, const std::string& name) {
  return CurrentVersion(db, name);
}

// The new version is active from now, which is not before the start of the running period, so the
// next scheduled roll waits for the following period. A statistic that is not defined is passed
// over.
void StartNewSeason(sql::Connection& db, int64_t now) {
  for (const char* name : kSeasonStatistics) {
    const auto version = CurrentVersion(db, name);
    if (version) StartVersion(db, name, *version, now, std::nullopt);
  }
}

// Uses the version the table names as current and does not roll first, so a season that is due
// must be started by the caller beforehand. An undefined name is an error of the calling code,
// hence the logic_error.
int64_t AddToStatistic(sql::Connection& db, const std::string& player, const std::string& name, int64_t delta,
                       int64_t now, const std::string& source) {
  const auto version = CurrentVersion(db, name);
  if (!version) throw std::logic_error("undefined statistic " + name);
  const int64_t previous = ValueIn(db, player, name, *version).value_or(0);
  // The result stops at 0: 3 with a delta of -5 stores 0, and the log gets -2 as requested.
  const int64_t stored = std::max<int64_t>(0, previous + delta);
  StoreValue(db, player, name, *version, previous, previous + delta, stored, now, source);
  return stored;
}

// Fills in only what is missing, so values already there stay and a second call on the same
// versions changes nothing. Each zero also gets its row in the update log.
void StartStatisticsAtZero(sql::Connection& db, const std::string& player, int64_t now) {
  std::vector<std::pair<std::string, int64_t>> current;
  {
    auto row = db.Query("SELECT name, current_version FROM statistic_definitions ORDER BY name");
    while (row.Next()) current.emplace_back(row.Text(0), row.Int(1));
  }
  for (const auto& [name, version] : current)
    if (!ValueIn(db, player, name, version)) StoreValue(db, player, name, version, 0, 0, 0, now, "new account");
}

// Statistics without a value in the current version are absent from the object, not 0. Versions
// that are due are not started here.
Json CurrentStatistics(sql::Connection& db, const std::string& player) {
  Json out = Json::object();
  auto row = db.Query(
      "SELECT d.name, v.value FROM statistic_definitions d JOIN statistic_values v "
      "ON v.name = d.name AND v.version = d.current_version WHERE v.player_id = ? ORDER BY d.name",
      player);
  while (row.Next()) out[row.Text(0)] = row.Int(1);
  return out;
}

Json GetPlayerStatistics(Context& ctx, const Json& body) {
  auto names = fields::OptionalStringList(body, "StatisticNames", 100, 64);
  RollSeasonVersions(ctx);
  // Without a list every defined statistic is looked up, in name order; a given list sets the
  // order of the answer.
  if (!names) {
    names.emplace();
    auto row = ctx.db.Query("SELECT name FROM statistic_definitions ORDER BY name");
    while (row.Next()) names->push_back(row.Text(0));
  }
  Json statistics = Json::array();
  for (const auto& name : *names) {
    const auto version = CurrentVersion(ctx.db, name);
    // An unknown name is left out without an error, whereas UpdatePlayerStatistics refuses it.
    if (!version) continue;
    if (const auto value = ValueIn(ctx.db, ctx.player(), name, *version))
      statistics.push_back(StatisticEntry(name, *value, *version));
  }
  return Json{{"Statistics", std::move(statistics)}};
}

Json UpdatePlayerStatistics(Context& ctx, const Json& body) {
  if (!body.contains("Statistics") || !body["Statistics"].is_array())
    throw InvalidField("Statistics", "The Statistics field is required.");
  const Json& list = body["Statistics"];
  if (list.size() > 100) throw InvalidField("Statistics", "At most 100 statistics may be written in one request.");
  // Has to come before the versions are looked up: once the month has turned, an entry that names
  // the old Version is refused below and does not put last season's total into the new one.
  RollSeasonVersions(ctx);

  struct Update {
    std::string name;
    int64_t value;
    int64_t version;
    int64_t previous = 0;
  };
  // Entries are collected here and stored only after the whole list has passed, so a bad last
  // entry keeps the values before it from being written.
  std::vector<Update> updates;
  std::set<std::string> named;
  for (const auto& entry : list) {
    if (!entry.is_object()) throw InvalidField("Statistics", "Each statistic is an object.");
    const std::string name = fields::RequiredString(entry, "StatisticName", 64);
    // One value per statistic and request: the bound of a rise holds against the value the
    // request started from.
    if (!named.insert(name).second)
      throw InvalidField("Statistics", "The statistic " + Printable(name) + " is named more than once.");
    // A missing Value and one that is not a number both end as none and get the same error as one
    // out of range.
    const Json* given = entry.contains("Value") ? &entry["Value"] : nullptr;
    const auto value = given && given->is_number() ? fields::IntegerOf(*given) : std::nullopt;
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
      throw InvalidField("Statistics", "The Value of " + Printable(name) +
                                           " must be a whole number from -2147483648 to 2147483647.");
    const auto version = CurrentVersion(ctx.db, name);
    if (!version)
      throw BadRequest(ErrorCode::StatisticNotFound, "No statistic named " + Printable(name) + ".", "Statistics");
    // Version may be left out; the value then goes to the current version.
    if (const auto asked = fields::OptionalInt(entry, "Version"); asked && *asked != *version)
      throw BadRequest(ErrorCode::StatisticVersionClosedForWrites,
                       "Version " + std::to_string(*asked) + " of " + name + " is not the current one.", "Statistics");
    updates.push_back({name, *value, *version});
  }
  if (updates.empty()) return Json::object();

  ctx.RequireWrite();
  for (auto& u : updates) u.previous = ValueIn(ctx.db, ctx.player(), u.name, u.version).value_or(0);
  for (const auto& u : updates) {
    // A value below 0 is kept as 0: refusing it would leave the client's pending change for ever.
    int64_t stored = std::max<int64_t>(0, u.value);
    // With 50 stored and a bound of 1000, a request for 5000 keeps 1050. The request still
    // succeeds, and the cut shows in the warning and the update log. A fall is not bounded. In a
    // new version previous is 0, so the first write there keeps at most the bound itself.
    if (IsCups(u.name) && stored > u.previous + ctx.settings.maxCupsIncreasePerWrite) {
      stored = u.previous + ctx.settings.maxCupsIncreasePerWrite;
      ctx.log.Warning("statistics: " + ctx.player() + " raised " + u.name + " from " + std::to_string(u.previous) +
                      " to " + std::to_string(u.value) + "; kept " + std::to_string(stored));
    }
    StoreValue(ctx.db, ctx.player(), u.name, u.version, u.previous, u.value, stored, ctx.now,
               "UpdatePlayerStatistics");
  }
  return Json::object();
}

Json GetPlayerStatisticVersions(Context& ctx, const Json& body) {
  const std::string name = fields::RequiredString(body, "StatisticName", 64);
  RollSeasonVersions(ctx);
  if (!CurrentVersion(ctx.db, name))
    throw BadRequest(ErrorCode::StatisticNotFound, "No statistic named " + Printable(name) + ".", "StatisticName");
  Json versions = Json::array();
  auto row = ctx.db.Query(
      "SELECT version, scheduled_activation, activated_at, scheduled_deactivation, deactivated_at "
      "FROM statistic_versions WHERE name = ? ORDER BY version",
      name);
  while (row.Next()) {
    // The optional times appear only when their column is set. Version 0 and versions from
    // StartNewSeason have no scheduled activation, and the current version has no deactivation
    // yet.
    Json v{{"StatisticName", name}, {"Version", row.Int(0)}, {"ActivationTime", FormatUtc(row.Int(2))}};
    if (auto t = row.OptionalInt(1)) v["ScheduledActivationTime"] = FormatUtc(*t);
    if (auto t = row.OptionalInt(3)) v["ScheduledDeactivationTime"] = FormatUtc(*t);
    if (auto t = row.OptionalInt(4)) v["DeactivationTime"] = FormatUtc(*t);
    versions.push_back(std::move(v));
  }
  return Json{{"StatisticVersions", std::move(versions)}};
}

}  // namespace server
