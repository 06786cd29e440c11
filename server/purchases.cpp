/*
 * Turns a verified store receipt into granted items and a recorded order, and swaps one of two
 * equal figures drawn from a bundle. Both receipt handlers only verify their store's format and
 * pass the result to Fulfil, which marks the receipt as used, grants the product and writes the
 * purchases row that GetPurchase reads. Both repair functions share RepairDuplicate, which finds
 * the grant, draws a replacement and only then revokes a copy. Each of these flows spans several
 * statements that belong together, so they rely on one write transaction around the call.
 */
#include "server/purchases.h"

#include <algorithm>
#include <set>

#include "platform/services/store_receipt.h"
#include "server/crypto.h"
#include "server/fields.h"
#include "server/inventory.h"
#include "server/market.h"
#include "server/time_format.h"

namespace server {

namespace {

namespace store = engine::services;

// An empty purchase means that the receipt failed verification. The currency and price come from
// the client and are only recorded; what is granted depends on the receipt's product id alone.
Json Fulfil(Context& ctx, const Json& body, const std::optional<store::StorePurchase>& purchase) {
  const std::string currency = fields::OptionalString(body, "CurrencyCode", 16).value_or("");
  const auto price = fields::OptionalInt(body, "PurchasePrice");
  if (!purchase) throw BadRequest(ErrorCode::InvalidReceipt, "The receipt is not one of the store's.");
  const auto item = FindCatalogItem(ctx.db, purchase->productId);
  // Checked before the receipt is marked as used, so a product missing from the catalogue does not
  // use up the receipt.
  if (!item) throw BadRequest(ErrorCode::InvalidReceipt, "The receipt's product is not in the catalogue.");
  ctx.RequireWrite();
  const std::string storeName = store::StoreName(purchase->store);
  // Insert and check are one statement: on a known store and transaction id, DO NOTHING leaves 0
  // changed rows and the request ends before anything is granted.
  if (ctx.db.Execute("INSERT INTO used_receipts (store, transaction_id, used_at) VALUES (?, ?, ?) "
                     "ON CONFLICT (store, transaction_id) DO NOTHING",
                     storeName, purchase->transactionId, ctx.now) == 0)
    throw BadRequest(ErrorCode::ReceiptAlreadyUsed, "The receipt was used before.");
  const std::string orderId = RandomHex(8, true);
  Json items = GrantCatalogItem(ctx.db, ctx.player(), *item, ctx.now, "store purchase");
  // A ticket pack's tickets, in the same transaction.
  {
    auto row = ctx.db.Query("SELECT item_json FROM catalog_items WHERE catalog_version = ? AND item_id = ?",
                            kCatalogVersion, item->itemId);
    if (row.Next()) {
      // With exceptions turned off, bad JSON gives a discarded value that is not an object, so the
      // item then simply has no bundled currencies.
      const Json catalogue = Json::parse(row.Text(0), nullptr, false);
      const Json currencies = catalogue.is_object() && catalogue.contains("Bundle") && catalogue["Bundle"].is_object()
                                  ? catalogue["Bundle"].value("BundledVirtualCurrencies", Json::object())
                                  : Json::object();
      // This currency hides the outer one inside the loop only; the purchases row below still
      // stores the code that the client stated. Amounts that are not whole numbers above 0 are
      // skipped.
      for (const auto& [currency, amount] : currencies.items())
        if (amount.is_number_integer() && amount.get<int64_t>() > 0)
          AddCurrency(ctx.db, ctx.player(), currency, amount.get<int64_t>(), "store purchase " + orderId, ctx.now);
    }
  }
  // A price that the client left out is stored as 0. The items are dumped here, before the answer
  // moves them away.
  ctx.db.Execute(
      "INSERT INTO purchases (order_id, player_id, store, transaction_id, product_id, currency_code, stated_price, "
      "purchased_at, validated_at, items) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      orderId, ctx.player(), storeName, purchase->transactionId, purchase->productId, currency, price.value_or(0),
      purchase->purchaseTimeMs, ctx.now, items.dump());
  ctx.log.Info("purchases: order " + orderId + " of " + ctx.player() + " (" + storeName + ", item " + item->itemId +
               ")");
  return Json{{"Fulfillments",
               {{{"OrderId", orderId},
                 {"FulfilledItems", std::move(items)},
                 {"RecordedPriceAmount", price.value_or(0)},
                 {"RecordedPriceCurrency", currency}}}}};
}

// Any store other than the App Store is reported as GooglePlay.
const char* PaymentProvider(const std::string& storeName) {
  return storeName == store::StoreName(store::Store::AppStore) ? "AppStore" : "GooglePlay";
}

// A figure id of the repair's argument.
std::string FigureArgument(const Json& data, const char* member, bool required) {
  // A missing member and an explicit null count the same: an error if required, otherwise an empty
  // string, which the caller skips.
  if (!data.contains(member) || data[member].is_null()) {
    if (required) throw ScriptError{std::string(member) + " is required."};
    return {};
  }
  const auto id = fields::IntegerOf(data[member]);
  if (!id || *id < 0) throw ScriptError{std::string(member) + " is a figure id."};
  // Back to decimal text, the form in which item ids are compared below.
  return std::to_string(*id);
}

// Everything that can be refused is checked before RevokeInstance, so a failed repair has taken
// nothing from the player.
Json RepairDuplicate(Context& ctx, const Json& argument, bool withOthers) {
  ctx.RequireWrite();
  const Json& data = DataOf(argument);
  if (!data.is_object()) throw ScriptError{"The argument is {\"data\": {\"ItemID\", \"FigureId\", ...}}."};
  if (!data.contains("ItemID") || !data["ItemID"].is_string())
    throw ScriptError{"ItemID is the bundle's item id."};
  const std::string bundle = data["ItemID"].get<std::string>();
  const std::string figure = FigureArgument(data, "FigureId", true);
  std::set<std::string> excluded = {figure};
  if (withOthers)
    for (const char* member : {"OtherId", "LastId"})
      if (auto id = FigureArgument(data, member, false); !id.empty()) excluded.insert(id);

  // A grant of the bundle that gave the caller the figure twice.
  std::string grant;
  std::vector<std::string> copies;
  {
    // Yields one row per item inside each grant of the bundle. The loop below depends on the order
    // by b.seq, which keeps the rows of one grant together.
    auto row = ctx.db.Query(
        "SELECT b.item_instance_id, i.item_instance_id, i.item_id FROM inventory_items b "
        "JOIN inventory_items i ON i.bundle_parent = b.item_instance_id AND i.player_id = b.player_id "
        "WHERE b.player_id = ? AND b.item_id = ? ORDER BY b.seq, i.seq",
        ctx.player(), bundle);
    std::string current;
    std::vector<std::string> found;
    std::set<std::string> contents;
    // Closes the grant just read. The first one with two or more copies wins, and its whole
    // contents are excluded, so that the replacement does not repeat another of its figures.
    // Example: a grant of 12, 40, 12 excludes 12 and 40, and a pool of 12, 40, 55, 60 leaves 55
    // and 60.
    auto settle = [&] {
      if (grant.empty() && found.size() >= 2) {
        grant = current;
        copies = found;
        excluded.insert(contents.begin(), contents.end());
      }
    };
    while (row.Next()) {
      if (row.Text(0) != current) {
        // On the very first row nothing has been found yet, so this call has no effect.
        settle();
        current = row.Text(0);
        found.clear();
        contents.clear();
      }
      contents.insert(row.Text(2));
      if (row.Text(2) == figure) found.push_back(row.Text(1));
    }
    // No change of grant follows the last one, so it is closed here; without this a duplicate in
    // the newest grant would be missed.
    settle();
  }
  if (grant.empty()) throw ScriptError{"No grant of that bundle holds figure " + figure + " twice."};

  std::vector<std::string> pool;
  {
    auto row = ctx.db.Query(
        "SELECT item_id FROM bundle_pools WHERE catalog_version = ? AND bundle_id = ? ORDER BY item_id",
        kCatalogVersion, bundle);
    while (row.Next())
      if (!excluded.count(row.Text(0))) pool.push_back(row.Text(0));
  }
  // Must precede the draw, which needs at least one candidate to index.
  if (pool.empty()) throw ScriptError{"The bundle's pool holds no other figure."};
  const std::string replacement = pool[RandomIndex(pool.size())];
  const auto item = FindCatalogItem(ctx.db, replacement);
  if (!item) throw ScriptError{"Figure " + replacement + " is not in the catalogue."};

  // Takes the oldest copy that is not in escrow, since a copy on offer in the market must stay in
  // place.
  const auto revoked = std::find_if(copies.begin(), copies.end(),
                                    [&](const std::string& instance) { return !InEscrow(ctx.db, instance); });
  if (revoked == copies.end()) throw ScriptError{"Every copy of figure " + figure + " is on the market."};
  RevokeInstance(ctx.db, *revoked, ctx.player());
  GrantInstance(ctx.db, ctx.player(), *item, grant, ctx.now, "duplicate replaced");
  return Json{{"Id", replacement}};
}

}  // namespace

Json ValidateIOSReceipt(Context& ctx, const Json& body) {
  const std::string receipt = fields::RequiredString(body, "ReceiptData", 32 * 1024);
  return Fulfil(ctx, body, store::VerifyAppStoreReceipt(receipt, ctx.settings.storeReceiptKey));
}

Json ValidateGooglePlayPurchase(Context& ctx, const Json& body) {
  const std::string receipt = fields::RequiredString(body, "ReceiptJson", 16 * 1024);
  const std::string signature = fields::RequiredString(body, "Signature", 4096);
  return Fulfil(ctx, body, store::VerifyGooglePlayReceipt(receipt, signature, ctx.settings.storeReceiptKey));
}

Json GetPurchase(Context& ctx, const Json& body) {
  const std::string order = fields::RequiredString(body, "OrderId", 64);
  // The player id is part of the search, so another player's order gets the same answer as an
  // unknown id.
  auto row = ctx.db.Query(
      "SELECT store, transaction_id, purchased_at, items FROM purchases WHERE order_id = ? AND player_id = ?", order,
      ctx.player());
  if (!row.Next()) throw BadRequest(ErrorCode::InvalidOrderInfo, "No order of this player has that id.", "OrderId");
  // The status is constant because a row is written only once its receipt has been accepted and
  // its items granted.
  return Json{{"OrderId", order},
              {"TransactionId", row.Text(1)},
              {"TransactionStatus", "Succeeded"},
              {"PurchaseDate", FormatUtc(row.Int(2))},
              {"PaymentProvider", PaymentProvider(row.Text(0))},
              {"Items", Json::parse(row.Text(3))}};
}

Json ShopDuplicateFixV2(Context& ctx, const Json& argument, ScriptLog&) { return RepairDuplicate(ctx, argument, true); }

Json ShopDuplicateFix(Context& ctx, const Json& argument, ScriptLog&) { return RepairDuplicate(ctx, argument, false); }

}  // namespace server
