#pragma once
// The in-app purchase store: its products and the purchase flow. The local test store sells the
// products of data/StoreProducts.json; each purchase gets a unique transaction id and a receipt
// signed with the store key of the local configuration (the key the local backend checks), in
// the App Store form or the Google Play form. The scriptable double answers as the test says.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/store_receipt.h"

namespace engine::services {

struct StoreProduct {
  std::string productId;
  std::string currencyCode;
  // The price in millionths of the currency unit, as stores give it.
  int64_t priceMicros = 0;
  std::string title;
  std::string description;
  bool consumable = true;
  // The price as the store shows it ("0.99 EUR" when the product list gives none).
  std::string localizedPrice;
};

// "0.99 EUR": the price in units with two decimals and the currency code.
std::string FormatStorePrice(int64_t priceMicros, const std::string& currencyCode);

struct IOSPurchaseData {
  std::string receipt;
  std::string transactionId;
};

struct StorePurchaseResult {
  bool success = false;
  std::string error;
  StoreProduct product;
  // The store's id of this purchase, which its consumption names.
  std::string transactionId;
  // The proof of the purchase; the store's own form.
  std::optional<IOSPurchaseData> ios;
  std::optional<GooglePlayReceipt> google;
};

class PurchaseStore {
 public:
  virtual ~PurchaseStore() = default;
  // The store must be connected before its products and purchases count; the answer comes on
  // the main thread, never inside the call.
  virtual bool IsConnected() const = 0;
  virtual void Connect(std::function<void(bool ok, const std::string& message)> done) = 0;
  virtual std::vector<StoreProduct> Products() = 0;
  // Buys one unit; the answer comes on the main thread, never inside the call.
  virtual void Purchase(const std::string& productId, std::function<void(const StorePurchaseResult&)> done) = 0;
  // Paid purchases not consumed yet, kept across runs, oldest first.
  virtual std::vector<StorePurchaseResult> PendingPurchases() = 0;
  // The purchase is delivered: it leaves the pending ones.
  virtual void Consume(const std::string& transactionId) = 0;

  // The device's store, made on first use (set another with Device::Set<PurchaseStore>).
  static PurchaseStore& Current();
};

class LocalTestStore : public PurchaseStore {
 public:
  static constexpr const char* kProductsPath = "StoreProducts";
  // store: which proof the receipts take; key: the signing key (the local configuration's).
  LocalTestStore(Store store, std::string key);
  bool IsConnected() const override { return connected_; }
  void Connect(std::function<void(bool ok, const std::string& message)> done) override;
  std::vector<StoreProduct> Products() override;
  void Purchase(const std::string& productId, std::function<void(const StorePurchaseResult&)> done) override;
  // Every paid purchase is kept in the device's stored setting kPendingSetting until consumed,
  // so one whose delivery a crash cut off is there at the next start.
  std::vector<StorePurchaseResult> PendingPurchases() override;
  void Consume(const std::string& transactionId) override;
  static constexpr const char* kPendingSetting = "PurchaseStorePending";

 private:
  void Keep(const std::vector<StorePurchaseResult>& pending);
  Store store_;
  std::string key_;
  std::optional<std::vector<StoreProduct>> products_;
  bool connected_ = false;
};

// Test double: each purchase waits until the test answers it.
class ScriptablePurchaseStore : public PurchaseStore {
 public:
  bool connected = false;
  std::vector<std::function<void(bool, const std::string&)>> connects;
  bool IsConnected() const override { return connected; }
  void Connect(std::function<void(bool ok, const std::string& message)> done) override {
    connects.push_back(std::move(done));
  }
  // Answers every waiting connection.
  void AnswerConnect(bool ok, const std::string& message);
  std::vector<StoreProduct> products;
  struct Pending {
    std::string productId;
    std::function<void(const StorePurchaseResult&)> done;
  };
  std::vector<Pending> pending;
  std::vector<StoreProduct> Products() override { return products; }
  void Purchase(const std::string& productId, std::function<void(const StorePurchaseResult&)> done) override {
    pending.push_back({productId, std::move(done)});
  }
  std::vector<StorePurchaseResult> unconsumed;
  std::vector<std::string> consumed;
  std::vector<StorePurchaseResult> PendingPurchases() override { return unconsumed; }
  void Consume(const std::string& transactionId) override;
  // Answers the oldest pending purchase.
  void Answer(const StorePurchaseResult& result);
};

}  // namespace engine::services
