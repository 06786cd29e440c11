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
    products_->push_back({p["productId"].get<std::string>(), p.value("currencyCode", std::string("EUR")),
                          p.value("priceMicros", int64_t{0})});
  }
  return *products_;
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

void ScriptablePurchaseStore::Answer(const StorePurchaseResult& result) {
  if (pending.empty()) return;
  Pending p = std::move(pending.front());
  pending.erase(pending.begin());
  if (p.done) p.done(result);
}

}  // namespace engine::services
