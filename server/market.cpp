/*
 * Lists offers and wishes of figures and swaps two item instances as soon as the entries of two
 * players fit. MatchingTrade validates the call through ReadAsked, checks the caller's own entries
 * and instances, then asks FindMatch; a hit goes to Trade, a miss to AddEntry. The market_entries
 * rows are the state behind all of it: a row with an instance id is the escrow itself, so deleting
 * the row frees the instance. Both script functions run WriteLists after they change entries, so
 * that the lists in the player's data follow the table.
 */
#include "server/market.h"

#include <optional>

#include "server/fields.h"
#include "server/inventory.h"
#include "server/player_data.h"

namespace server {

namespace {

struct Asked {
  int64_t kind = 0;
  int64_t figure = 0;
  int64_t quality = 0;
};

int64_t NumberOf(const Json& data, const char* member) {
  // The contains test comes first because operator[] on a const Json needs the key to exist; a
  // missing member and one that IntegerOf turns down end in the same ScriptError.
  const auto value = data.contains(member) ? fields::IntegerOf(data[member]) : std::nullopt;
  if (!value) throw ScriptError{std::string("The member ") + member + " is a decimal number."};
  return *value;
}

std::optional<int64_t> QualityOf(sql::Connection& db, int64_t figure) {
  auto row = db.Query("SELECT quality FROM figures WHERE figure_id = ?", figure);
  if (!row.Next()) return std::nullopt;
  return row.Int(0);
}

// The kind and figure of a market call; the class comes from the figure table, never from
// "figureClass".
Asked ReadAsked(Context& ctx, const Json& argument, bool withMarket) {
  const Json& data = DataOf(argument);
  if (!data.is_object()) throw ScriptError{"The argument is {\"data\": {\"Kind\", \"Id\", ...}}."};
  Asked asked;
  asked.kind = NumberOf(data, "Kind");
  if (asked.kind != kOfferKind && asked.kind != kWishKind) throw ScriptError{"Kind is 0 (offer) or 1 (wish)."};
  asked.figure = NumberOf(data, "Id");
  if (withMarket) {
    // For Id 12 the member has to read exactly "Market12"; RemoveTradeFromMarket passes withMarket
    // false and skips this check.
    const std::string expected = "Market" + std::to_string(asked.figure);
    if (!data.contains("Market") || !data["Market"].is_string() || data["Market"].get<std::string>() != expected)
      throw ScriptError{"Market is \"Market\" followed by the figure id."};
  }
  const auto quality = QualityOf(ctx.db, asked.figure);
  if (!quality) throw ScriptError{"Figure " + std::to_string(asked.figure) + " is not in the figure table."};
  asked.quality = *quality;
  return asked;
}

// MatchingTrade asks this before AddEntry, which keeps a player to one entry per kind and figure;
// RemoveEntry counts on that when it expects exactly one deleted row.
bool HasEntry(sql::Connection& db, const std::string& player, int64_t kind, int64_t figure) {
  auto row = db.Query("SELECT 1 FROM market_entries WHERE player_id = ? AND kind = ? AND figure_id = ?", player, kind,
                      figure);
  return row.Next();
}

// The first instance of the figure that the player holds outside escrow.
std::optional<std::string> FreeInstance(sql::Connection& db, const std::string& player, int64_t figure) {
  // Wishes store a null item_instance_id, which equals nothing in SQL, so only offers hide an
  // instance here. The inventory holds the figure id as text, hence to_string.
  auto row = db.Query(
      "SELECT i.item_instance_id FROM inventory_items i WHERE i.player_id = ? AND i.item_id = ? AND NOT EXISTS "
      "(SELECT 1 FROM market_entries m WHERE m.item_instance_id = i.item_instance_id) ORDER BY i.seq LIMIT 1",
      player, std::to_string(figure));
  if (!row.Next()) return std::nullopt;
  return row.Text(0);
}

// An empty table gives 1. A number can come back after the newest entry is deleted, but the new
// row still sorts behind all that remain, which is what the place in line needs.
int64_t NextEntrySeq(sql::Connection& db) {
  auto row = db.Query("SELECT COALESCE(MAX(seq), 0) + 1 FROM market_entries");
  row.Next();
  return row.Int(0);
}

void AddEntry(Context& ctx, int64_t kind, const Asked& asked, const std::optional<std::string>& instance) {
  ctx.db.Execute(
      "INSERT INTO market_entries (player_id, kind, figure_id, quality, seq, item_instance_id, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      ctx.player(), kind, asked.figure, asked.quality, NextEntrySeq(ctx.db), instance, ctx.now);
}

void RemoveEntry(sql::Connection& db, const std::string& player, int64_t kind, int64_t figure) {
  // Any count but one means the table does not hold what FindMatch just read, so the trade stops
  // here, before an instance moves.
  if (db.Execute("DELETE FROM market_entries WHERE player_id = ? AND kind = ? AND figure_id = ?", player, kind,
                 figure) != 1)
    throw std::logic_error("a market entry to remove is missing");
}

// "TradingOffers" and "TradingWishes" of the player: its entries' figure ids, oldest first.
void WriteLists(Context& ctx, const std::string& player) {
  for (const auto& [kind, key] : {std::pair{kOfferKind, "TradingOffers"}, std::pair{kWishKind, "TradingWishes"}}) {
    Json ids = Json::array();
    auto row = ctx.db.Query("SELECT figure_id FROM market_entries WHERE player_id = ? AND kind = ? ORDER BY seq",
                            player, kind);
    while (row.Next()) ids.push_back(row.Int(0));
    // A player with no entries of a kind gets "[]" instead of keeping its former list; offers of
    // 12 and then 7 give "[12,7]".
    SetServerData(ctx.db, player, key, ids.dump(), ctx.now);
  }
}

struct Match {
  std::string other;
  int64_t otherFigure = 0;  // the figure of the other player's matching entry (B)
};

// The other player longest in line whose entries fit the caller's request of A.
std::optional<Match> FindMatch(Context& ctx, const Asked& asked) {
  // For an offer of A: Q wishes A and offers B of A's class, which the caller wishes.
  // For a wish of A: Q offers A and wishes B of A's class, which the caller offers.
  const int64_t theirs = asked.kind == kOfferKind ? kWishKind : kOfferKind;
  // q is the other player's entry of A, b its entry of another figure in the same class, mine the
  // caller's listed entry that answers b. Example: the caller wishes 30 and now offers 12, both of
  // class 3; a player who wishes 12 and offers 30 is returned with otherFigure 30. The <> test
  // keeps A from being swapped for itself. q.seq decides between players, b.seq between several
  // fitting figures of one player.
  auto row = ctx.db.Query(
      "SELECT q.player_id, b.figure_id FROM market_entries q "
      "JOIN market_entries b ON b.player_id = q.player_id AND b.kind = ? AND b.quality = ? AND b.figure_id <> ? "
      "JOIN market_entries mine ON mine.player_id = ? AND mine.kind = ? AND mine.figure_id = b.figure_id "
      "WHERE q.kind = ? AND q.figure_id = ? AND q.player_id <> ? ORDER BY q.seq, b.seq LIMIT 1",
      asked.kind, asked.quality, asked.figure, ctx.player(), theirs, theirs, asked.figure, ctx.player());
  if (!row.Next()) return std::nullopt;
  return Match{row.Text(0), row.Int(1)};
}

std::string EscrowedInstance(sql::Connection& db, const std::string& player, int64_t kind, int64_t figure) {
  auto row = db.Query(
      "SELECT item_instance_id FROM market_entries WHERE player_id = ? AND kind = ? AND figure_id = ? AND "
      "item_instance_id IS NOT NULL",
      player, kind, figure);
  if (!row.Next()) throw std::logic_error("an offer holds no instance");
  return row.Text(0);
}

int64_t NextTradeSeq(sql::Connection& db) {
  auto row = db.Query("SELECT COALESCE(MAX(seq), 0) + 1 FROM market_trades");
  row.Next();
  return row.Int(0);
}

Json Trade(Context& ctx, const Asked& asked, const Match& match, const std::optional<std::string>& freeInstance,
           ScriptLog& log) {
  const std::string& caller = ctx.player();
  const std::string& other = match.other;
  const int64_t a = asked.figure, b = match.otherFigure;
  // What each side gives: for an offer the caller gives A (a free instance) and receives B from
  // the other's escrow; for a wish the caller receives A from the other's escrow and gives B from
  // its own.
  int64_t callerGives = 0, otherGives = 0;
  std::string callerInstance, otherInstance;
  if (asked.kind == kOfferKind) {
    callerGives = a;
    otherGives = b;
    // MatchingTrade has filled freeInstance for an offer before it calls Trade, so the dereference
    // holds; a wish leaves it empty and takes the other branch.
    callerInstance = *freeInstance;
    // The instance id lives in the entry, so it has to be read before RemoveEntry deletes that
    // row.
    otherInstance = EscrowedInstance(ctx.db, other, kOfferKind, b);
    // Three entries go, not four: the caller's own request for A was met before it was ever
    // listed.
    RemoveEntry(ctx.db, other, kWishKind, a);
    RemoveEntry(ctx.db, other, kOfferKind, b);
    RemoveEntry(ctx.db, caller, kWishKind, b);
  } else {
    callerGives = b;
    otherGives = a;
    callerInstance = EscrowedInstance(ctx.db, caller, kOfferKind, b);
    otherInstance = EscrowedInstance(ctx.db, other, kOfferKind, a);
    RemoveEntry(ctx.db, other, kOfferKind, a);
    RemoveEntry(ctx.db, other, kWishKind, b);
    RemoveEntry(ctx.db, caller, kOfferKind, b);
  }
  MoveInstance(ctx.db, callerInstance, caller, other);
  MoveInstance(ctx.db, otherInstance, other, caller);
  ctx.db.Execute(
      "INSERT INTO market_trades (seq, traded_at, player_id, player_kind, player_gives, player_instance, other_id, "
      "other_gives, other_instance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      NextTradeSeq(ctx.db), ctx.now, caller, asked.kind, callerGives, callerInstance, other, otherGives,
      otherInstance);
  WriteLists(ctx, caller);
  WriteLists(ctx, other);
  // The other player's record reads from its side: the figure it receives, the one it gives.
  AppendMailboxRecord(
      ctx.db, other, "AcceptedTrades",
      Json{{"kind", "0"}, {"player", std::to_string(callerGives)}, {"other", std::to_string(otherGives)}}, ctx.now);
  log.Info("traded " + std::to_string(callerGives) + " for " + std::to_string(otherGives));
  return Json{{"result", "FOUND"},
              {"id", std::to_string(a)},
              {"otherId", std::to_string(b)},
              {"kind", std::to_string(asked.kind)}};
}

}  // namespace

Json MatchingTrade(Context& ctx, const Json& argument, ScriptLog& log) {
  // This comes before the reads, so that the duplicate check, the choice of instance and the match
  // see the same transaction that then changes the entries.
  ctx.RequireWrite();
  const Asked asked = ReadAsked(ctx, argument, true);
  const std::string figure = std::to_string(asked.figure);
  std::optional<std::string> freeInstance;
  if (asked.kind == kOfferKind) {
    if (HasEntry(ctx.db, ctx.player(), kOfferKind, asked.figure))
      throw ScriptError{"Figure " + figure + " is on the market already."};
    freeInstance = FreeInstance(ctx.db, ctx.player(), asked.figure);
    if (!freeInstance) throw ScriptError{"No copy of figure " + figure + " is free to offer."};
  } else if (HasEntry(ctx.db, ctx.player(), kWishKind, asked.figure)) {
    throw ScriptError{"Figure " + figure + " is wished already."};
  }
  if (const auto match = FindMatch(ctx, asked)) return Trade(ctx, asked, *match, freeInstance, log);
  // Only an unmatched request is stored. For an offer the instance id goes into the row and so
  // enters escrow; for a wish freeInstance is empty and the column stays null.
  AddEntry(ctx, asked.kind, asked, freeInstance);
  WriteLists(ctx, ctx.player());
  log.Info("listed " + figure);
  return Json{{"result", "LISTED"}};
}

Json RemoveTradeFromMarket(Context& ctx, const Json& argument, ScriptLog& log) {
  ctx.RequireWrite();
  const Asked asked = ReadAsked(ctx, argument, false);
  // The count of deleted rows tells the outcomes apart: 0 returns null and leaves the lists and
  // the log untouched.
  if (ctx.db.Execute("DELETE FROM market_entries WHERE player_id = ? AND kind = ? AND figure_id = ?", ctx.player(),
                     asked.kind, asked.figure) == 0)
    return nullptr;
  WriteLists(ctx, ctx.player());
  log.Info("removed " + std::to_string(asked.figure));
  return Json{{"result", "REMOVED"}};
}

bool InEscrow(sql::Connection& db, const std::string& itemInstanceId) {
  auto row = db.Query("SELECT 1 FROM market_entries WHERE item_instance_id = ?", itemInstanceId);
  return row.Next();
}

void RemoveMarketEntries(sql::Connection& db, const std::string& player) {
  // Takes offers and wishes together and, unlike RemoveEntry, accepts that there are none.
  db.Execute("DELETE FROM market_entries WHERE player_id = ?", player);
}

}  // namespace server
