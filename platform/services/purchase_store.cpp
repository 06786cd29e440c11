#include "platform/services/purchase_store.h"

#include <openssl/rand.h>

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"
#include "platform/services/local_configuration.h"

namespace engine::services {

namespace {

std::string TransactionId() {
  unsigned char raw[16];
  if (RAND_bytes(raw, sizeof raw) != 1) throw std::runtime_error("no random bytes for a transaction id");
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace

std::string FormatStorePrice(int64_t priceMicros, const std::string& currencyCode) {
  const int64_t cents = priceMicros / 10000;
  const int64_t whole = cents / 100, part = cents % 100;
  return std::to_string(whole) + "." + (part < 10 ? "0" : "") + std::to_string(part) + " " + currencyCode;
}

PurchaseStore& PurchaseStore::Current() {
  Device& device = Device::Current();
  if (PurchaseStore* store = device.Find<PurchaseStore>()) return *store;
  const Store kind = device.facts().platform == "ios" ? Store::AppStore : Store::GooglePlay;
  return device.Set<PurchaseStore>(std::make_shared<LocalTestStore>(kind, LocalConfiguration::Current().storeReceiptKey));
}

LocalTestStore::LocalTestStore(Store store, std::string key) : store_(store), key_(std::move(key)) {}

std::vector<StoreProduct> LocalTestStore::Products() {
  if (products_) return *products_;
  products_.emplace();
  const auto loaded = Device::Current().resources().LoadJson(kProductsPath);
  const nlohmann::json file = loaded ? *loaded : nlohmann::json();
  if (!file.is_object() || !file.contains("products") || !file["products"].is_array()) {
    LogError(std::string("Test store: ") + kProductsPath + " has no product list");
    return *products_;
  }
  for (const auto& p : file["products"]) {
    if (!p.is_object() || !p.value("productId", nlohmann::json()).is_string()) continue;
    StoreProduct product;
    product.productId = p["productId"].get<std::string>();
    product.currencyCode = p.value("currencyCode", std::string("EUR"));
    product.priceMicros = p.value("priceMicros", int64_t{0});
    product.title = p.value("title", product.productId);
    product.description = p.value("description", std::string());
    product.consumable = p.value("consumable", true);
    product.localizedPrice = FormatStorePrice(product.priceMicros, product.currencyCode);
    products_->push_back(std::move(product));
  }
  return *products_;
}

void LocalTestStore::Connect(std::function<void(bool ok, const std::string& message)> done) {
  Products();
  connected_ = true;
  Device::Current().mainThread().Post([done = std::move(done)] {
    if (done) done(true, "local test store");
  });
}

void LocalTestStore::Purchase(const std::string& productId, std::function<void(const StorePurchaseResult&)> done) {
  StorePurchaseResult result;
  for (const StoreProduct& p : Products())
    if (p.productId == productId) result.product = p;
  if (result.product.productId.empty()) {
    result.error = "unknown product";
  } else if (key_.empty()) {
    result.error = "the store has no signing key";
  } else {
    const StorePurchase purchase{store_, TransactionId(), productId, Device::Current().time().UtcNowMilliseconds()};
    result.success = true;
    if (store_ == Store::AppStore) result.ios = IOSPurchaseData{SignAppStoreReceipt(purchase, key_), purchase.transactionId};
    else result.google = SignGooglePlayReceipt(purchase, key_);
  }
  Device::Current().mainThread().Post([result, done = std::move(done)] {
    if (done) done(result);
  });
}

void ScriptablePurchaseStore::AnswerConnect(bool ok, const std::string& message) {
  connected = ok;
  auto waiting = std::move(connects);
  connects.clear();
  for (auto& done : waiting)
    if (done) done(ok, message);
}

void ScriptablePurchaseStore::Answer(const StorePurchaseResult& result) {
  if (pending.empty()) return;
  Pending p = std::move(pending.front());
  pending.erase(pending.begin());
  if (p.done) p.done(result);
}

}  // namespace engine::services
