/*
 * Sells store items for tickets in three calls that share one row of the orders table.
 * StartPurchase checks the items, fixes the price and stores the order as Init; PayForPurchase
 * takes the tickets, grants the items and moves it to Succeeded; ConfirmPurchase returns the
 * granted instances and moves it to Confirmed. The last two refuse an order in a status other than
 * the one they expect, so the status only goes forward. Nothing is charged or granted before the
 * payment.
 */
#include "server/orders.h"

#include "server/crypto.h"
#include "server/fields.h"
#include "server/inventory.h"
#include "server/time_format.h"

namespace server {

namespace {

constexpr size_t kMaxOrderItems = 10;
constexpr int64_t kMaxQuantity = 10;

struct Order {
  std::vector<std::string> items;
  std::optional<std::string> currency;
  std::optional<int64_t> price;
  std::string status;
  int64_t startedAt = 0;
  std::optional<std::string> granted;
};

// The caller's order, or 400 InvalidOrderInfo.
Order ReadOrder(Context& ctx, const std::string& orderId) {
  // The player id is part of the lookup, so an order of someone else gets the same error as an id
  // that does not exist.
  auto row = ctx.db.Query(
      "SELECT items, currency, price, status, started_at, granted FROM orders WHERE order_id = ? AND player_id = ?",
      orderId, ctx.player());
  if (!row.Next()) throw BadRequest(ErrorCode::InvalidOrderInfo, "No order of this player has that id.", "OrderId");
  Order order;
  order.items = Json::parse(row.Text(0)).get<std::vector<std::string>>();
  order.currency = row.OptionalText(1);
  order.price = row.OptionalInt(2);
  order.status = row.Text(3);
  order.startedAt = row.Int(4);
  order.granted = row.OptionalText(5);
  return order;
}

// The figures of a pack's pool, or none for an item that has no pool.
std::vector<std::string> PoolOf(sql::Connection& db, const std::string& itemId) {
  std::vector<std::string> pool;
  auto row = db.Query("SELECT item_id FROM bundle_pools WHERE catalog_version = ? AND bundle_id = ? ORDER BY item_id",
                      kCatalogVersion, itemId);
  while (row.Next()) pool.push_back(row.Text(0));
  return pool;
}

// Grants one bought item: a pack with figures drawn from its pool, anything else as the
// catalogue holds it.
void GrantBought(Context& ctx, const std::string& itemId, Json& granted) {
  auto item = FindCatalogItem(ctx.db, itemId);
  if (!item) throw BadRequest(ErrorCode::ItemNotFound, "Item " + itemId + " is not in the catalogue.");
  const std::vector<std::string> pool = PoolOf(ctx.db, itemId);
  if (!pool.empty()) {
    // The draws replace whatever contents the catalogue lists for the pack. Each draw is made from
    // the full pool, so a pack of 3 can hold the same figure twice; the emptiness test above keeps
    // RandomIndex from being asked for a range of 0.
    item->bundled.clear();
    for (int i = 0; i < PackSize(item->itemClass); ++i) item->bundled.push_back(pool[RandomIndex(pool.size())]);
  }
  for (Json& instance : GrantCatalogItem(ctx.db, ctx.player(), *item, ctx.now, "bought with tickets"))
    granted.push_back(std::move(instance));
}

}  // namespace

// The size comes from the class name alone: a class that contains "X3" gives 3 draws, everything
// else 1.
int PackSize(const std::string& itemClass) { return itemClass.find("X3") != std::string::npos ? 3 : 1; }

Json StartPurchase(Context& ctx, const Json& body) {
  const std::string version = fields::OptionalString(body, "CatalogVersion", 64).value_or(kCatalogVersion);
  const std::string store = fields::OptionalString(body, "StoreId", 64).value_or("");
  if (!body.contains("Items") || !body["Items"].is_array() || body["Items"].empty() ||
      body["Items"].size() > kMaxOrderItems)
    throw InvalidField("Items", "Items is a list of 1 to " + std::to_string(kMaxOrderItems) + " items to buy.");

  std::vector<std::string> ids;
  Json contents = Json::array();
  // The order's price in tickets; none once an item has no ticket price.
  int64_t price = 0;
  // Once false it stays false and the sum so far is dropped. Two of an item at 50 and one at 30
  // make 130; if a further entry has no integer ticket price, currency and price are stored as
  // null, PaymentOptions is empty and PayForPurchase refuses the order.
  bool priced = true;
  for (const Json& entry : body["Items"]) {
    if (!entry.is_object()) throw InvalidField("Items", "Each item is {\"ItemId\", \"Quantity\"}.");
    const std::string itemId = fields::RequiredString(entry, "ItemId", 64);
    const int64_t quantity = fields::OptionalInt(entry, "Quantity").value_or(1);
    if (quantity < 1 || quantity > kMaxQuantity)
      throw InvalidField("Quantity", "Quantity is 1 to " + std::to_string(kMaxQuantity) + ".");
    auto row = ctx.db.Query("SELECT prices FROM store_items WHERE catalog_version = ? AND store_id = ? AND item_id = ?",
                            version, store, itemId);
    if (!row.Next()) throw BadRequest(ErrorCode::ItemNotFound, "The store does not sell item " + itemId + ".", "ItemId");
    const Json prices = Json::parse(row.Text(0));
    // An item can be on sale yet absent from the catalogue; the reply then uses its id as the
    // name, and GrantBought refuses it at payment if it is still absent.
    const auto item = FindCatalogItem(ctx.db, itemId);
    // Quantity is unrolled, so the order stores one id per unit and payment grants them one by
    // one. The limits allow 10 entries of 10, thus 100 units.
    for (int64_t n = 0; n < quantity; ++n) {
      ids.push_back(itemId);
      contents.push_back(Json{{"ItemId", itemId},
                              {"ItemClass", item ? item->itemClass : ""},
                              {"DisplayName", item ? item->displayName : itemId},
                              {"VirtualCurrencyPrices", prices}});
      if (priced && prices.contains(kTickets) && prices[kTickets].is_number_integer())
        price += prices[kTickets].get<int64_t>();
      else
        priced = false;
    }
  }
  ctx.RequireWrite();
  const std::string orderId = RandomHex(8, true);
  ctx.db.Execute(
      "INSERT INTO orders (order_id, player_id, items, currency, price, status, started_at) VALUES (?, ?, ?, ?, ?, "
      "'Init', ?)",
      orderId, ctx.player(), Json(ids).dump(), priced ? std::optional<std::string>(kTickets) : std::nullopt,
      priced ? std::optional<int64_t>(price) : std::nullopt, ctx.now);
  Json options = Json::array();
  if (priced)
    options.push_back(
        Json{{"Currency", kTickets}, {"ProviderName", "Title" + ctx.settings.titleId}, {"Price", price}, {"StoreCredit", 0}});
  return Json{{"OrderId", orderId},
              {"Contents", std::move(contents)},
              {"PaymentOptions", std::move(options)},
              {"VirtualCurrencyBalances", CurrencyJson(ctx.db, ctx.player())}};
}

Json PayForPurchase(Context& ctx, const Json& body) {
  const std::string orderId = fields::RequiredString(body, "OrderId", 64);
  const std::string provider = fields::RequiredString(body, "ProviderName", 128);
  const std::string currency = fields::RequiredString(body, "Currency", 16);
  Order order = ReadOrder(ctx, orderId);
  if (order.status != "Init") throw BadRequest(ErrorCode::InvalidOrderInfo, "The order is paid already.", "OrderId");
  if (provider != "Title" + ctx.settings.titleId)
    throw InvalidField("ProviderName", "The order is paid to the title's own provider.");
  // An order without a ticket price has an empty currency, and an empty optional differs from
  // every string, so it is refused here and *order.price is not read while empty.
  if (currency != kTickets || order.currency != currency || !order.price)
    throw BadRequest(ErrorCode::InvalidVirtualCurrency, "The order cannot be paid in " + currency + ".", "Currency");

  // A player without a balance row counts as having 0; a balance equal to the price is enough.
  int64_t balance = 0;
  {
    auto row = ctx.db.Query("SELECT balance FROM currency_balances WHERE player_id = ? AND currency = ?", ctx.player(),
                            kTickets);
    if (row.Next()) balance = row.Int(0);
  }
  if (balance < *order.price)
    throw BadRequest(ErrorCode::InsufficientFunds, "The balance of " + std::to_string(balance) +
                                                       " does not cover the price of " + std::to_string(*order.price) + ".");
  ctx.RequireWrite();
  // The price is the one stored at the start, so a later change in the store does not touch an
  // open order; the items, by contrast, are looked up in the catalogue now.
  const int64_t left = AddCurrency(ctx.db, ctx.player(), kTickets, -*order.price, "order " + orderId, ctx.now);
  Json granted = Json::array();
  for (const std::string& itemId : order.items) GrantBought(ctx, itemId, granted);
  // Status and granted change in one statement, so ConfirmPurchase can read the list from an order
  // it finds Succeeded.
  ctx.db.Execute("UPDATE orders SET status = 'Succeeded', paid_at = ?, granted = ? WHERE order_id = ?", ctx.now,
                 granted.dump(), orderId);
  ctx.log.Info("orders: " + orderId + " of " + ctx.player() + " paid " + std::to_string(*order.price) + " tc");
  return Json{{"OrderId", orderId},
              {"Status", "Succeeded"},
              {"PurchaseCurrency", kTickets},
              {"PurchasePrice", *order.price},
              {"CreditApplied", 0},
              {"VirtualCurrency", Json{{kTickets, left}}}};
}

Json ConfirmPurchase(Context& ctx, const Json& body) {
  const std::string orderId = fields::RequiredString(body, "OrderId", 64);
  Order order = ReadOrder(ctx, orderId);
  if (order.status == "Init") throw BadRequest(ErrorCode::InvalidOrderInfo, "The order is not paid.", "OrderId");
  if (order.status != "Succeeded")
    throw BadRequest(ErrorCode::InvalidOrderInfo, "The order is confirmed already.", "OrderId");
  ctx.RequireWrite();
  ctx.db.Execute("UPDATE orders SET status = 'Confirmed' WHERE order_id = ?", orderId);
  // PurchaseDate is the time the order was started, not paid. Confirming grants nothing more; it
  // hands back the list saved at payment.
  return Json{{"OrderId", orderId}, {"PurchaseDate", FormatUtc(order.startedAt)}, {"Items", Json::parse(*order.granted)}};
}

}  // namespace server
