#include "server/leaderboards.h"

#include <algorithm>

#include "server/fields.h"
#include "server/statistics.h"

namespace server {

namespace {

constexpr int64_t kMaxRows = 100;
constexpr int64_t kDefaultRows = 10;

struct Board {
  std::string name;
  int64_t version = 0;
};

Board BoardOf(Context& ctx, const Json& body) {
  Board board{fields::RequiredString(body, "StatisticName", 64)};
  RollSeasonVersions(ctx);
  const auto current = CurrentStatisticVersion(ctx.db, board.name);
  if (!current)
    throw BadRequest(ErrorCode::StatisticNotFound, "No statistic named " + Printable(board.name) + ".",
                     "StatisticName");
  board.version = *current;
  if (const auto asked = fields::OptionalInt(body, "Version")) {
    if (*asked < 0 || *asked > *current)
      throw InvalidField("Version", "The statistic has versions 0 to " + std::to_string(*current) + ".");
    board.version = *asked;
  }
  return board;
}

int64_t Rows(const Json& body) {
  const int64_t rows = fields::OptionalInt(body, "MaxResultsCount").value_or(kDefaultRows);
  if (rows < 0 || rows > kMaxRows)
    throw InvalidField("MaxResultsCount", "MaxResultsCount is from 0 to " + std::to_string(kMaxRows) + ".");
  return rows;
}

Json Entry(const std::string& player, int64_t value, int64_t position, const std::optional<std::string>& name) {
  Json entry{{"PlayFabId", player}, {"StatValue", value}, {"Position", position}};
  if (name) entry["DisplayName"] = *name;
  return entry;
}

// Rows [start, start + count) of the board.
Json Page(Context& ctx, const Board& board, int64_t start, int64_t count) {
  Json rows = Json::array();
  auto row = ctx.db.Query(
      "SELECT v.player_id, v.value, p.display_name FROM statistic_values v JOIN players p ON p.player_id = v.player_id "
      "WHERE v.name = ? AND v.version = ? ORDER BY v.value DESC, v.player_id LIMIT ? OFFSET ?",
      board.name, board.version, count, start);
  int64_t position = start;
  while (row.Next()) rows.push_back(Entry(row.Text(0), row.Int(1), position++, row.OptionalText(2)));
  return rows;
}

Json Result(const Board& board, Json rows) {
  return Json{{"Leaderboard", std::move(rows)}, {"Version", board.version}};
}

}  // namespace

Json GetLeaderboard(Context& ctx, const Json& body) {
  const Board board = BoardOf(ctx, body);
  const int64_t rows = Rows(body);
  const int64_t start = fields::OptionalInt(body, "StartPosition").value_or(0);
  if (start < 0) throw InvalidField("StartPosition", "StartPosition is 0 or more.");
  return Result(board, Page(ctx, board, start, rows));
}

Json GetLeaderboardAroundPlayer(Context& ctx, const Json& body) {
  const Board board = BoardOf(ctx, body);
  const int64_t rows = Rows(body);
  int64_t total = 0;
  {
    auto count = ctx.db.Query("SELECT COUNT(*) FROM statistic_values WHERE name = ? AND version = ?", board.name,
                              board.version);
    count.Next();
    total = count.Int(0);
  }
  std::optional<int64_t> value;
  {
    auto own = ctx.db.Query("SELECT value FROM statistic_values WHERE player_id = ? AND name = ? AND version = ?",
                            ctx.player(), board.name, board.version);
    if (own.Next()) value = own.Int(0);
  }
  int64_t position = total;  // without a value: after everyone
  if (value) {
    auto ahead = ctx.db.Query(
        "SELECT COUNT(*) FROM statistic_values WHERE name = ? AND version = ? AND "
        "(value > ? OR (value = ? AND player_id < ?))",
        board.name, board.version, *value, *value, ctx.player());
    ahead.Next();
    position = ahead.Int(0);
  }
  const int64_t length = value ? total : total + 1;
  const int64_t start = std::clamp<int64_t>(position - (rows - 1) / 2, 0, std::max<int64_t>(0, length - rows));
  Json page = Page(ctx, board, start, rows);
  if (!value && rows > 0 && start + rows > position) {
    std::optional<std::string> name;
    auto row = ctx.db.Query("SELECT display_name FROM players WHERE player_id = ?", ctx.player());
    if (row.Next()) name = row.OptionalText(0);
    page.push_back(Entry(ctx.player(), 0, position, name));
  }
  return Result(board, std::move(page));
}

Json GetFriendLeaderboard(Context& ctx, const Json& body) {
  const Board board = BoardOf(ctx, body);
  const int64_t rows = Rows(body);
  const int64_t start = fields::OptionalInt(body, "StartPosition").value_or(0);
  if (start < 0) throw InvalidField("StartPosition", "StartPosition is 0 or more.");
  Json page = Json::array();
  auto row = ctx.db.Query(
      "SELECT m.player_id, COALESCE(v.value, 0), p.display_name FROM "
      "(SELECT friend_id AS player_id FROM friendships WHERE player_id = ? UNION SELECT ?) m "
      "JOIN players p ON p.player_id = m.player_id "
      "LEFT JOIN statistic_values v ON v.player_id = m.player_id AND v.name = ? AND v.version = ? "
      "ORDER BY 2 DESC, 1 LIMIT ? OFFSET ?",
      ctx.player(), ctx.player(), board.name, board.version, rows, start);
  int64_t position = start;
  while (row.Next()) page.push_back(Entry(row.Text(0), row.Int(1), position++, row.OptionalText(2)));
  return Result(board, std::move(page));
}

}  // namespace server
