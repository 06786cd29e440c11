/*
 * Serves three views of a statistic: a page from a given position, a window around the player, and
 * a ranking among friends. Each handler settles name and version through BoardOf, then the row
 * count through Rows, and wraps its entries with Result, which reports the version served. All
 * views share one order, value descending then player id ascending, with positions counted from 0.
 * The queries must keep agreeing on that order, because positions are computed in code and not
 * read from a column.
 */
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
  // Runs before the current version is read, so that the lookup and the range check below see the
  // versions it leaves behind.
  RollSeasonVersions(ctx);
  const auto current = CurrentStatisticVersion(ctx.db, board.name);
  if (!current)
    throw BadRequest(ErrorCode::StatisticNotFound, "No statistic named " + Printable(board.name) + ".",
                     "StatisticName");
  board.version = *current;
  if (const auto asked = fields::OptionalInt(body, "Version")) {
    // With current version 3, requests for 0 to 3 pass and 4 is refused; without the field the
    // current version is served.
    if (*asked < 0 || *asked > *current)
      throw InvalidField("Version", "The statistic has versions 0 to " + std::to_string(*current) + ".");
    board.version = *asked;
  }
  return board;
}

int64_t Rows(const Json& body) {
  // The default applies only when the field is absent. An explicit 0 is valid and gives an empty
  // leaderboard, which the callers must handle.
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
  // The page is cut from the index alone; only its rows meet the players.
  auto row = ctx.db.Query(
      "SELECT r.player_id, r.value, p.display_name FROM (SELECT player_id, value FROM statistic_values "
      "WHERE name = ? AND version = ? ORDER BY value DESC, player_id LIMIT ? OFFSET ?) r "
      "JOIN players p ON p.player_id = r.player_id ORDER BY r.value DESC, r.player_id",
      board.name, board.version, count, start);
  // The first row returned has position start, so a page from 20 is numbered 20, 21 and so on. A
  // start past the end gives no rows. The outer ORDER BY in the query is needed because a join
  // does not promise to keep the subquery's order.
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
  std::optional<int64_t> value;
  {
    auto own = ctx.db.Query("SELECT value FROM statistic_values WHERE player_id = ? AND name = ? AND version = ?",
                            ctx.player(), board.name, board.version);
    if (own.Next()) value = own.Int(0);
  }
  if (!value) {
    // Without a value the player stands after everyone: the window ends with it.
    auto count = ctx.db.Query("SELECT COUNT(*) FROM statistic_values WHERE name = ? AND version = ?", board.name,
                              board.version);
    count.Next();
    // Positions count from 0, so the number of ranked players is the first place after them all.
    const int64_t position = count.Int(0);
    // Must precede the page read, which would otherwise pass -1 as its row limit.
    if (rows == 0) return Result(board, Json::array());
    // One row is kept back for the player. With 50 ranked and 10 rows, this reads positions 41 to
    // 49 and the player follows at 50; with 3 ranked, the start is held at 0 and the player
    // follows at 3.
    Json page = Page(ctx, board, std::max<int64_t>(0, position - (rows - 1)), rows - 1);
    std::optional<std::string> name;
    auto row = ctx.db.Query("SELECT display_name FROM players WHERE player_id = ?", ctx.player());
    if (row.Next()) name = row.OptionalText(0);
    page.push_back(Entry(ctx.player(), 0, position, name));
    return Result(board, std::move(page));
  }
  // Counts who stands ahead: higher values, plus equal values with a smaller player id. If one
  // player has 90 and another with a smaller id ties at 70, a player with 70 is at position 2.
  int64_t position = 0;
  {
    auto ahead = ctx.db.Query(
        "SELECT (SELECT COUNT(*) FROM statistic_values WHERE name = ? AND version = ? AND value > ?) + "
        "(SELECT COUNT(*) FROM statistic_values WHERE name = ? AND version = ? AND value = ? AND player_id < ?)",
        board.name, board.version, *value, board.name, board.version, *value, ctx.player());
    ahead.Next();
    position = ahead.Int(0);
  }
  if (rows == 0) return Result(board, Json::array());
  // The rows just ahead of the player and just behind it, nearest first, each read from the
  // index where the player stands rather than counted from the top.
  struct Row {
    std::string player;
    int64_t value;
    std::optional<std::string> name;
  };
  // Equal values come from one branch, split by player id, and strictly higher or lower values
  // from the other. Each branch is capped at rows - 1, as either could fill the window alone, and
  // the merged result is capped again. The ahead side sorts in reverse board order so that index 0
  // is the nearest neighbour. Both texts take the same parameters in the same order.
  auto near = [&](bool aheadOf) {
    std::vector<Row> out;
    auto row = ctx.db.Query(
        aheadOf ? "SELECT n.player_id, n.value, p.display_name FROM ("
                  "SELECT * FROM (SELECT player_id, value FROM statistic_values WHERE name = ? AND version = ? AND "
                  "value = ? AND player_id < ? ORDER BY player_id DESC LIMIT ?) UNION ALL "
                  "SELECT * FROM (SELECT player_id, value FROM statistic_values WHERE name = ? AND version = ? AND "
                  "value > ? ORDER BY value, player_id DESC LIMIT ?)) n JOIN players p ON p.player_id = n.player_id "
                  "ORDER BY n.value, n.player_id DESC LIMIT ?"
                : "SELECT n.player_id, n.value, p.display_name FROM ("
                  "SELECT * FROM (SELECT player_id, value FROM statistic_values WHERE name = ? AND version = ? AND "
                  "value = ? AND player_id > ? ORDER BY player_id LIMIT ?) UNION ALL "
                  "SELECT * FROM (SELECT player_id, value FROM statistic_values WHERE name = ? AND version = ? AND "
                  "value < ? ORDER BY value DESC, player_id LIMIT ?)) n JOIN players p ON p.player_id = n.player_id "
                  "ORDER BY n.value DESC, n.player_id LIMIT ?",
        board.name, board.version, *value, ctx.player(), rows - 1, board.name, board.version, *value, rows - 1,
        rows - 1);
    while (row.Next()) out.push_back({row.Text(0), row.Int(1), row.OptionalText(2)});
    return out;
  };
  const std::vector<Row> ahead = near(true), behind = near(false);
  // Centred on the player; at the top or the bottom the window shifts to stay full.
  const auto aheadCount = static_cast<int64_t>(ahead.size()), behindCount = static_cast<int64_t>(behind.size());
  // Half the other rows go ahead, more when too few stand behind. For 10 rows with 9 fetched on
  // each side, this gives 4 ahead and 5 behind; with only 2 behind, 7 and 2; with only 1 ahead, 1
  // and 8. On a board smaller than the window both sides are taken whole.
  const int64_t before = std::min(aheadCount, std::max((rows - 1) / 2, rows - 1 - behindCount));
  const int64_t after = std::min(behindCount, rows - 1 - before);
  std::optional<std::string> ownName;
  {
    auto row = ctx.db.Query("SELECT display_name FROM players WHERE player_id = ?", ctx.player());
    if (row.Next()) ownName = row.OptionalText(0);
  }
  Json page = Json::array();
  // Walks from the farthest chosen neighbour to the nearest, turning nearest-first into board
  // order. At position 20 with 4 ahead, i runs 3 to 0 and the positions 16 to 19.
  for (int64_t i = before - 1; i >= 0; --i) {
    const Row& r = ahead[static_cast<size_t>(i)];
    page.push_back(Entry(r.player, r.value, position - 1 - i, r.name));
  }
  page.push_back(Entry(ctx.player(), *value, position, ownName));
  for (int64_t i = 0; i < after; ++i) {
    const Row& r = behind[static_cast<size_t>(i)];
    page.push_back(Entry(r.player, r.value, position + 1 + i, r.name));
  }
  return Result(board, std::move(page));
}

// Ranks the player and their friends among themselves, so positions are places in this group and
// not on the full board.
Json GetFriendLeaderboard(Context& ctx, const Json& body) {
  const Board board = BoardOf(ctx, body);
  const int64_t rows = Rows(body);
  const int64_t start = fields::OptionalInt(body, "StartPosition").value_or(0);
  if (start < 0) throw InvalidField("StartPosition", "StartPosition is 0 or more.");
  Json page = Json::array();
  // UNION adds the player and removes duplicates. The statistic's name and version are tested in
  // the join condition, not in a WHERE, so members without a value stay in the list and rank as 0,
  // unlike in GetLeaderboard, which lists only players with a stored value.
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
