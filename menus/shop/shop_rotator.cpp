// The shop's daily team-logo rotator and the device's in-app purchase store.

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "framework/core/extensions.h"
#include "menus/shop/shop_panel.h"
#include "menus/shop_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "platform/services/purchase_store.h"

namespace svc = engine::services;

namespace {

// The store item with exactly this item id, or none.
const nlohmann::json* StoreItemOf(const std::string& itemId) {
  // Without a loaded store no id is found. The pointer returned leads into the shared store data
  // and holds until that is replaced, so GetLogos copies the item at once.
  const auto& store = PlayFabDataStore::Instance().Store;
  if (!store) return nullptr;
  for (const nlohmann::json& item : *store)
    if (item.is_object() && item.value("ItemId", nlohmann::json()) == itemId) return &item;
  return nullptr;
}

// A logo id as text; numbers are taken in decimal.
std::optional<std::string> LogoIdText(const nlohmann::json& value) {
  // Both "10001" and 10001 give the text "10001"; fractions, booleans and null give none.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  return std::nullopt;
}

}  // namespace

// Counts from 1 in UTC days: 1 January gives 1, 1 February gives 32, 31 December gives 365, or 366
// in a leap year.
int ShopManager::DayOfYear(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const sys_days day = floor<days>(time);
  const year_month_day ymd{day};
  return static_cast<int>((day - sys_days{ymd.year() / January / 1}).count()) + 1;
}

// Reads weights by logo id, plus "Display", the number of logos wanted. {"Display": 3, "10001":
// 10, "10002": 2} sets the number to 3 and keeps two weights. The ordered parser keeps the text's
// key order, which GetLogos follows for the logos it takes without a draw.
void ShopManager::SetShopRotatorConfig(const std::string& JsonData) {
  engine::LogInfo("SetShopRotatorConfig:" + JsonData);
  const auto config = nlohmann::ordered_json::parse(JsonData, nullptr, false);
  if (!config.is_object()) {
    engine::LogError("LogoShopRotatorConfig is not an object; the rotator stays as it was");
    return;
  }
  std::vector<std::pair<std::string, int>> weights;
  for (const auto& [key, value] : config.items()) {
    if (!value.is_number_integer()) {
      engine::LogWarning("LogoShopRotatorConfig: " + key + " has no whole weight and is left out");
      continue;
    }
    // Without a valid "Display" the former number stays, while the weights are replaced as a whole
    // after the loop.
    if (key == "Display") ShopRotatorDisplay = value.get<int>();
    else weights.emplace_back(key, value.get<int>());
  }
  ShopRotatorConfig = std::move(weights);
}

// Parsing without exceptions turns broken text into a value that is no object, so the check below
// catches it. The new rotator is built aside and replaces the old one at the end.
void ShopManager::SetRotatorJson(const std::string& json) {
  const auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object() || !j.contains("rotatorLogos") || !j["rotatorLogos"].is_array()) {
    engine::LogError("shoprotatorLogos is not {day, rotatorLogos}; the rotator stays");
    return;
  }
  Rotator read;
  for (const auto& v : j["rotatorLogos"])
    if (auto id = LogoIdText(v)) read.rotatorLogos.push_back(*id);
  if (auto day = j.find("day"); day != j.end()) {
    // A day text that is not a number becomes 0, which no DayOfYear result equals, so GetLogos
    // will draw again.
    if (day->is_number_integer()) read.day = day->get<int>();
    else if (day->is_string()) read.day = static_cast<int>(MirellFramework::ParseDecimalId(day->get<std::string>()).value_or(0));
  }
  rotator = std::move(read);
}

// Uses the two keys that SetRotatorJson reads.
nlohmann::json ShopManager::RotatorToJson(const Rotator& r) {
  return nlohmann::json{{"day", r.day}, {"rotatorLogos", r.rotatorLogos}};
}

void ShopManager::SaveRotatorJson() { PlayFabManager::Instance().SaveData("shoprotatorLogos", RotatorToJson(rotator).dump()); }

// Returns today's logos: the saved draw while its day matches the server's, otherwise a new
// weighted draw, which is saved. The server's time decides, so changing the device clock does not
// bring a new draw.
std::vector<nlohmann::json> ShopManager::GetLogos() {
  std::vector<nlohmann::json> result;
  const int today = DayOfYear(PlayFabManager::Instance().GetServerTime());
  // An empty saved list counts as no draw, even with today's number.
  if (!rotator.rotatorLogos.empty() && rotator.day == today) {
    for (const std::string& id : rotator.rotatorLogos)
      if (const nlohmann::json* item = StoreItemOf(id)) result.push_back(*item);
    return result;
  }

  std::vector<std::string> chosen;
  std::vector<std::string> pool;
  for (const auto& [id, weight] : ShopRotatorConfig) {
    if (weight <= 0) continue;
    // Weight 10 puts a logo in without a draw, and it counts towards "Display".
    if (weight == 10) {
      if (const nlohmann::json* item = StoreItemOf(id)) result.push_back(*item);
      chosen.push_back(id);
      continue;
    }
    // The weight is the number of tickets: with A at 3 and B at 1, A is drawn first three times
    // out of four.
    pool.insert(pool.end(), static_cast<size_t>(weight), id);
  }
  // Yesterday's draw has one ticket less each.
  for (const std::string& id : rotator.rotatorLogos)
    if (auto it = std::find(pool.begin(), pool.end(), id); it != pool.end()) pool.erase(it);
  MirellExtensions::Shuffle(pool);

  // At least one draw, then more while "Display" is not reached; an empty pool draws nothing.
  engine::Random& random = engine::Device::Current().shuffleRandom();
  do {
    if (pool.empty()) break;
    const std::string id = pool[static_cast<size_t>(random.Range(0, static_cast<int32_t>(pool.size())))];
    // An id that the store lacks is not counted, so the loop goes on to another one.
    if (std::find(chosen.begin(), chosen.end(), id) == chosen.end())
      if (const nlohmann::json* item = StoreItemOf(id)) {
        result.push_back(*item);
        chosen.push_back(id);
      }
    // All tickets of the drawn id go, found in the store or not. This prevents repeats and shrinks
    // the pool on each pass, so the loop ends.
    pool.erase(std::remove(pool.begin(), pool.end(), id), pool.end());
  } while (static_cast<int>(chosen.size()) < ShopRotatorDisplay && !pool.empty());

  // Saved with today's number, so later calls on this day return the same logos.
  rotator = Rotator{today, std::move(chosen)};
  SaveRotatorJson();
  return result;
}

// The flag marks that connecting was started, not that it succeeded; further calls do nothing.
void ShopManager::InitShopWithRealMoney() {
  if (_isInited) return;
  engine::LogInfo("InitShopWithRealMoney loaded");
  svc::PurchaseStore& store = svc::PurchaseStore::Current();
  if (!store.IsConnected())
    store.Connect([](bool ok, const std::string& message) { Instance().OnConnectFinished(ok, message); });
  _isInited = true;
}

void ShopManager::OnConnectFinished(bool ok, const std::string& message) {
  svc::PurchaseStore& store = svc::PurchaseStore::Current();
  if (ok) {
    engine::LogInfo("Billing init Success:" + message);
    if (store.IsConnected()) {
      const auto products = store.Products();
      for (const svc::StoreProduct& p : products)
        engine::LogInfo("OnConnectFinished:--:" + p.title + " - " + p.description + " - " + p.localizedPrice + " - " +
                        p.currencyCode);
      engine::LogInfo("Billing inventory: " + std::to_string(products.size()) + " products, " +
                      std::to_string(store.PendingPurchases().size()) + " purchases not consumed");
      // Done here because the pending purchases come from the connected store.
      RecoverPendingPurchases();
    }
  } else {
    engine::LogInfo("Billing init Failed:" + message);
  }
  // LoadStore clears isStoreRequested when it gives up, so a page left without its shop gets
  // another load from here.
  if (!isStoreRequested)
    if (ShopPanel* page = ShopPanel::Find()) page->StartLoadShop();
}

// An id that the store does not list gives "N/D" in place of a price.
std::string ShopManager::GetInAppProductsPrice(const std::string& itemId) {
  for (const svc::StoreProduct& p : svc::PurchaseStore::Current().Products())
    if (p.productId == itemId) return p.localizedPrice;
  return "N/D";
}

void ShopManager::ShowShopAvailable() {
  const auto products = svc::PurchaseStore::Current().Products();
  engine::LogInfo("In-app products: " + std::to_string(products.size()));
  for (const svc::StoreProduct& p : products)
    engine::LogInfo(p.productId + " consumable:" + (p.consumable ? "true" : "false") + " " + p.title + " " +
                    p.description + " " + p.localizedPrice + " " + p.productId + " " + p.productId);
}
