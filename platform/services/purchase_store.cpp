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

nlohmann::json ToJson(const StorePurchaseResult& r) {
  nlohmann::json j{{"productId", r.product.productId},
                   {"currencyCode", r.product.currencyCode},
                   {"priceMicros", r.product.priceMicros},
                   {"transactionId", r.transactionId}};
  if (r.ios) j["ios"] = {{"receipt", r.ios->receipt}, {"transactionId", r.ios->transactionId}};
  if (r.google) j["google"] = {{"receiptJson", r.google->receiptJson}, {"signature", r.google->signature}};
  return j;
}

std::optional<StorePurchaseResult> FromJson(const nlohmann::json& j) {
  if (!j.is_object() || !j.value("transactionId", nlohmann::json()).is_string()) return std::nullopt;
  StorePurchaseResult r;
  r.success = true;
  r.product.productId = j.value("productId", std::string());
  r.product.currencyCode = j.value("currencyCode", std::string());
  r.product.priceMicros = j.value("priceMicros", int64_t{0});
  r.transactionId = j["transactionId"].get<std::string>();
  if (auto ios = j.find("ios"); ios != j.end() && ios->is_object())
    r.ios = IOSPurchaseData{ios->value("receipt", std::string()), ios->value("transactionId", std::string())};
  if (auto google = j.find("google"); google != j.end() && google->is_object())
    r.google = GooglePlayReceipt{google->value("receiptJson", std::string()), google->value("signature", std::string())};
  return r;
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
    result.transactionId = purchase.transactionId;
    if (store_ == Store::AppStore) result.ios = IOSPurchaseData{SignAppStoreReceipt(purchase, key_), purchase.transactionId};
    else result.google = SignGooglePlayReceipt(purchase, key_);
  }
  if (result.success) {
    auto pending = PendingPurchases();
    pending.push_back(result);
    Keep(pending);
  }
  Device::Current().mainThread().Post([result, done = std::move(done)] {
    if (done) done(result);
  });
}

std::vector<StorePurchaseResult> LocalTestStore::PendingPurchases() {
  std::vector<StorePurchaseResult> pending;
  const auto list = nlohmann::json::parse(Device::Current().settings().GetString(kPendingSetting, "[]"), nullptr, false);
  if (!list.is_array()) return pending;
  for (const auto& entry : list)
    if (auto r = FromJson(entry)) pending.push_back(std::move(*r));
  return pending;
}

void LocalTestStore::Consume(const std::string& transactionId) {
  auto pending = PendingPurchases();
  std::erase_if(pending, [&](const StorePurchaseResult& r) { return r.transactionId == transactionId; });
  Keep(pending);
}

void LocalTestStore::Keep(const std::vector<StorePurchaseResult>& pending) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& r : pending) list.push_back(ToJson(r));
  Settings& settings = Device::Current().settings();
  settings.SetString(kPendingSetting, list.dump());
  settings.Save();
}

void ScriptablePurchaseStore::Consume(const std::string& transactionId) {
  consumed.push_back(transactionId);
  std::erase_if(unconsumed, [&](const StorePurchaseResult& r) { return r.transactionId == transactionId; });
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
