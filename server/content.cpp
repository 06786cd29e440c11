/*
 * Answers the content requests from the title, catalogue, store and news tables and from the
 * configured address list. Each function checks its fields, reads through the request's open
 * transaction and returns the data part of the reply. RegisterForIOSPushNotification is the one
 * that writes, so it alone asks for a write transaction.
 */
#include "server/content.h"

#include "server/inventory.h"

#include <algorithm>

#include "server/fields.h"
#include "server/time_format.h"

namespace server {

Json GetTitleData(Context& ctx, const Json& body) {
  const auto keys = fields::OptionalStringList(body, "Keys", 1000, 256);
  Json data = Json::object();
  if (keys) {
    // Keys without a row are left out of the answer rather than reported, and a key named twice
    // appears once.
    for (const auto& key : *keys) {
      auto row = ctx.db.Query("SELECT value FROM title_data WHERE data_key = ?", key);
      if (row.Next()) data[key] = row.Text(0);
    }
  } else {
    auto row = ctx.db.Query("SELECT data_key, value FROM title_data ORDER BY data_key");
    while (row.Next()) data[row.Text(0)] = row.Text(1);
  }
  return Json{{"Data", std::move(data)}};
}

Json GetCatalogItems(Context& ctx, const Json& body) {
  const std::string version = fields::OptionalString(body, "CatalogVersion", 64).value_or(kCatalogVersion);
  Json items = Json::array();
  auto row = ctx.db.Query("SELECT item_json FROM catalog_items WHERE catalog_version = ? ORDER BY item_id", version);
  while (row.Next()) items.push_back(Json::parse(row.Text(0)));
  return Json{{"Catalog", std::move(items)}};
}

Json GetStoreItems(Context& ctx, const Json& body) {
  const std::string version = fields::OptionalString(body, "CatalogVersion", 64).value_or(kCatalogVersion);
  // The game's only store has the empty id.
  const std::string store = fields::OptionalString(body, "StoreId", 64).value_or("");
  Json items = Json::array();
  auto row = ctx.db.Query(
      "SELECT item_id, prices FROM store_items WHERE catalog_version = ? AND store_id = ? ORDER BY position", version,
      store);
  while (row.Next()) items.push_back(Json{{"ItemId", row.Text(0)}, {"VirtualCurrencyPrices", Json::parse(row.Text(1))}});
  return Json{{"Store", std::move(items)}, {"StoreId", store}, {"CatalogVersion", version}, {"Source", "Store"}};
}

Json GetTitleNews(Context& ctx, const Json& body) {
  int64_t count = fields::OptionalInt(body, "Count").value_or(10);
  // Keeps the LIMIT within 0 to 100: a Count of 500 gives 100 and -3 gives 0, which returns an
  // empty list. SQLite would take a negative LIMIT as no limit.
  count = std::clamp<int64_t>(count, 0, 100);
  Json news = Json::array();
  auto row = ctx.db.Query(
      "SELECT news_id, published_at, title, body FROM title_news ORDER BY published_at DESC, news_id LIMIT ?", count);
  while (row.Next())
    news.push_back(Json{{"NewsId", row.Text(0)},
                        {"Timestamp", FormatUtc(row.Int(1))},
                        {"Title", row.Text(2)},
                        {"Body", row.Text(3)}});
  return Json{{"News", std::move(news)}};
}

// The key is only looked up in the configured list, so an unknown one is refused instead of being
// turned into an address.
Json GetContentDownloadUrl(Context& ctx, const Json& body) {
  const std::string key = fields::RequiredString(body, "Key", 256);
  const auto it = ctx.settings.contentUrls.find(key);
  if (it == ctx.settings.contentUrls.end())
    throw BadRequest(ErrorCode::ContentNotFound, "No content is offered under that key.", "Key");
  return Json{{"URL", it->second}};
}

Json GetCloudScriptUrl(Context& ctx, const Json&) { return Json{{"Url", ctx.baseUrl + "/CloudScript"}}; }

Json RegisterForIOSPushNotification(Context& ctx, const Json& body) {
  const std::string token = fields::RequiredString(body, "DeviceToken", 512);
  const bool hex = std::all_of(token.begin(), token.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
  // Two digits make one byte, so "abc" is refused for its odd length although each character is
  // valid.
  if (!hex || token.size() % 2 != 0)
    throw BadRequest(ErrorCode::InvalidPushNotificationToken, "The device token is not hexadecimal text.",
                     "DeviceToken");
  // Asked for after the checks, so a bad token is refused without a second run. In a read
  // transaction this throws NeedsWrite and the request starts again.
  ctx.RequireWrite();
  // One row per player: registering again replaces the token and the time.
  ctx.db.Execute(
      "INSERT INTO push_registrations (player_id, platform, device_token, registered_at) VALUES (?, 'ios', ?, ?) "
      "ON CONFLICT (player_id) DO UPDATE SET device_token = excluded.device_token, "
      "registered_at = excluded.registered_at",
      ctx.player(), token, ctx.now);
  return Json::object();
}

}  // namespace server
