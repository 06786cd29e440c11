/*
 * Grants, moves, revokes and lists a player's item instances, and keeps currency balances with a
 * ledger, through SQL on the caller's connection. Both grant functions go through AddInstance,
 * which numbers the row, inserts it and returns the instance as JSON; InventoryJson later rebuilds
 * that shape from the table in seq order. The storage functions issue their statements without
 * opening a transaction, so a caller that needs several to succeed or fail together has to provide
 * one. The two request handlers at the end take the player, connection and time from the Context.
 */
#include "server/inventory.h"

#include <stdexcept>

#include "server/crypto.h"
#include "server/fields.h"
#include "server/time_format.h"

namespace server {

std::optional<CatalogItem> FindCatalogItem(sql::Connection& db, std::string_view itemId) {
  auto row = db.Query(
      "SELECT item_id, item_class, display_name, bundled_items FROM catalog_items "
      "WHERE catalog_version = ? AND item_id = ?",
      kCatalogVersion, itemId);
  if (!row.Next()) return std::nullopt;
  CatalogItem item{row.Text(0), row.Text(1), row.Text(2), {}};
  const Json bundled = Json::parse(row.Text(3), nullptr, false);
  // With exceptions turned off, malformed text parses to a discarded value that is not an array,
  // so the item comes back with nothing bundled instead of the lookup throwing. Elements that are
  // not strings are skipped.
  if (bundled.is_array())
    for (const auto& id : bundled)
      if (id.is_string()) item.bundled.push_back(id.get<std::string>());
  return item;
}

namespace {

// One above the player's highest seq: 1 for an empty inventory, 6 when rows 1, 2 and 5 remain.
// Gaps are not refilled, but the number of a removed last row is handed out again, so seq gives
// order and is not a lasting identity.
int64_t NextSeq(sql::Connection& db, const std::string& player) {
  auto next = db.Query("SELECT COALESCE(MAX(seq), 0) + 1 FROM inventory_items WHERE player_id = ?", player);
  next.Next();
  return next.Int(0);
}

// Writes the row and builds the JSON from the same values, so the caller needs no second read. A
// change to the keys here has to be matched in InventoryJson, which produces the same object from
// the stored row.
Json AddInstance(sql::Connection& db, const std::string& player, const std::string& itemId,
                 const std::string& itemClass, const std::string& displayName,
                 const std::optional<std::string>& bundleParent, int64_t now, const std::string& annotation) {
  const int64_t seq = NextSeq(db, player);
  const std::string instanceId = RandomHex(8, true);
  db.Execute(
      "INSERT INTO inventory_items (item_instance_id, player_id, seq, item_id, item_class, catalog_version, "
      "display_name, bundle_parent, annotation, granted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      instanceId, player, seq, itemId, itemClass, kCatalogVersion, displayName, bundleParent, annotation, now);
  Json instance{{"ItemId", itemId},          {"ItemInstanceId", instanceId},     {"ItemClass", itemClass},
                {"PurchaseDate", FormatUtc(now)}, {"CatalogVersion", kCatalogVersion}, {"DisplayName", displayName},
                {"UnitPrice", 0}};
  if (bundleParent) instance["BundleParent"] = *bundleParent;
  if (!annotation.empty()) instance["Annotation"] = annotation;
  return instance;
}

}  // namespace

Json GrantCatalogItem(sql::Connection& db, const std::string& player, const CatalogItem& item, int64_t now,
                      const std::string& annotation) {
  Json granted = Json::array();
  Json parent = AddInstance(db, player, item.itemId, item.itemClass, item.displayName, std::nullopt, now, annotation);
  // Copied out before parent is moved into the array; the contents still need the id as their
  // BundleParent.
  const std::string parentId = parent["ItemInstanceId"];
  if (!item.bundled.empty()) parent["BundleContents"] = item.bundled;
  granted.push_back(std::move(parent));
  // Expands one level only: a bundled item that is itself a bundle gets an instance, but its own
  // contents are not granted. An id listed twice yields two instances.
  for (const auto& id : item.bundled) {
    const auto inner = FindCatalogItem(db, id);
    // An id the catalogue lacks is still granted, with an empty class and the id as its display
    // name.
    granted.push_back(AddInstance(db, player, id, inner ? inner->itemClass : "", inner ? inner->displayName : id,
                                  parentId, now, annotation));
  }
  return granted;
}

Json GrantInstance(sql::Connection& db, const std::string& player, const CatalogItem& item,
                   const std::optional<std::string>& bundleParent, int64_t now, const std::string& annotation) {
  return AddInstance(db, player, item.itemId, item.itemClass, item.displayName, bundleParent, now, annotation);
}

void MoveInstance(sql::Connection& db, const std::string& itemInstanceId, const std::string& from,
                  const std::string& to) {
  const int64_t seq = NextSeq(db, to);
  // Matching on the holder as well as the instance makes the update itself the ownership check:
  // any count other than 1 means `from` did not hold it. The bundle link is cleared because the
  // parent instance does not move along.
  if (db.Execute("UPDATE inventory_items SET player_id = ?, seq = ?, bundle_parent = NULL "
                 "WHERE item_instance_id = ? AND player_id = ?",
                 to, seq, itemInstanceId, from) != 1)
    throw std::logic_error("instance " + itemInstanceId + " is not held by " + from);
}

void RevokeInstance(sql::Connection& db, const std::string& itemInstanceId, const std::string& player) {
  if (db.Execute("DELETE FROM inventory_items WHERE item_instance_id = ? AND player_id = ?", itemInstanceId, player) !=
      1)
    throw std::logic_error("instance " + itemInstanceId + " is not held by " + player);
}

// The conflict clause turns a repeat into zero changed rows, which is how false arises. This only
// keeps the record; it adds no item to the inventory.
bool RecordGrant(sql::Connection& db, const std::string& player, const std::string& source,
                 const std::string& itemId, int64_t now) {
  return db.Execute(
             "INSERT INTO item_grants (player_id, source, item_id, granted_at) VALUES (?, ?, ?, ?) "
             "ON CONFLICT (player_id, source, item_id) DO NOTHING",
             player, source, itemId, now) == 1;
}

// Creates the balance on first use, otherwise adds to it. The balance is read back after the
// upsert so that the ledger row holds the result: 50 plus 20 stores amount 20 with balance 70.
// Sign and size of the amount are not checked here; AddUserVirtualCurrency does that for its
// callers.
int64_t AddCurrency(sql::Connection& db, const std::string& player, const std::string& currency, int64_t amount,
                    const std::string& reason, int64_t now) {
  db.Execute(
      "INSERT INTO currency_balances (player_id, currency, balance) VALUES (?, ?, ?) "
      "ON CONFLICT (player_id, currency) DO UPDATE SET balance = currency_balances.balance + excluded.balance",
      player, currency, amount);
  auto row = db.Query("SELECT balance FROM currency_balances WHERE player_id = ? AND currency = ?", player, currency);
  row.Next();
  const int64_t balance = row.Int(0);
  // Ledger numbers run per player across all currencies, not per currency.
  auto next = db.Query("SELECT COALESCE(MAX(seq), 0) + 1 FROM currency_ledger WHERE player_id = ?", player);
  next.Next();
  db.Execute(
      "INSERT INTO currency_ledger (player_id, seq, currency, amount, balance, reason, changed_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      player, next.Int(0), currency, amount, balance, reason, now);
  return balance;
}

Json InventoryJson(sql::Connection& db, const std::string& player) {
  Json items = Json::array();
  // The left join keeps instances whose catalogue row is gone; they are listed without
  // BundleContents. Contents come from the catalogue as it stands now, while class and display
  // name are those stored at the grant.
  auto row = db.Query(
      "SELECT i.item_id, i.item_instance_id, i.item_class, i.granted_at, i.catalog_version, i.display_name, "
      "i.bundle_parent, i.annotation, c.bundled_items FROM inventory_items i LEFT JOIN catalog_items c "
      "ON c.catalog_version = i.catalog_version AND c.item_id = i.item_id WHERE i.player_id = ? ORDER BY i.seq",
      player);
  while (row.Next()) {
    Json item{{"ItemId", row.Text(0)},          {"ItemInstanceId", row.Text(1)}, {"ItemClass", row.Text(2)},
              {"PurchaseDate", FormatUtc(row.Int(3))}, {"CatalogVersion", row.Text(4)}, {"DisplayName", row.Text(5)},
              {"UnitPrice", 0}};
    if (auto parent = row.OptionalText(6)) item["BundleParent"] = *parent;
    if (const std::string note = row.Text(7); !note.empty()) item["Annotation"] = note;
    if (auto bundled = row.OptionalText(8)) {
      Json contents = Json::parse(*bundled, nullptr, false);
      if (contents.is_array() && !contents.empty()) item["BundleContents"] = std::move(contents);
    }
    items.push_back(std::move(item));
  }
  return items;
}

Json CurrencyJson(sql::Connection& db, const std::string& player) {
  // Starts as an object so that a player without balances gets {} and not null.
  Json currency = Json::object();
  auto row = db.Query("SELECT currency, balance FROM currency_balances WHERE player_id = ? ORDER BY currency", player);
  while (row.Next()) currency[row.Text(0)] = row.Int(1);
  return currency;
}

Json GetUserInventory(Context& ctx, const Json&) {
  return Json{{"Inventory", InventoryJson(ctx.db, ctx.player())},
              {"VirtualCurrency", CurrencyJson(ctx.db, ctx.player())},
              {"VirtualCurrencyRechargeTimes", Json::object()}};
}

Json AddUserVirtualCurrency(Context& ctx, const Json& body) {
  const std::string currency = fields::RequiredString(body, "VirtualCurrency", 16);
  if (currency != kTickets)
    throw BadRequest(ErrorCode::InvalidVirtualCurrency, "Unknown virtual currency " + Printable(currency) + ".",
                     "VirtualCurrency");
  const auto amount = fields::OptionalInt(body, "Amount");
  if (!amount) throw InvalidField("Amount", "The Amount field is required.");
  if (*amount <= 0) throw InvalidField("Amount", "The Amount must be above 0.");
  if (*amount > ctx.settings.maxCurrencyPerCall)
    throw InvalidField("Amount", "The Amount must be at most " + std::to_string(ctx.settings.maxCurrencyPerCall) + ".");
  // Reached only once every field has passed, so a bad request throws before this call and before
  // the balance is touched. The upper limit is inclusive.
  ctx.RequireWrite();
  const int64_t balance = AddCurrency(ctx.db, ctx.player(), currency, *amount, "AddUserVirtualCurrency", ctx.now);
  return Json{{"PlayFabId", ctx.player()},
              {"VirtualCurrency", currency},
              {"BalanceChange", *amount},
              {"Balance", balance}};
}

}  // namespace server
