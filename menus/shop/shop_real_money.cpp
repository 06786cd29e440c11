// The shop's real-money purchases: the device's store, the backend's receipt check, consumption.

#include <algorithm>
#include <string>

#include "backend/play_fab_manager.h"
#include "menus/shop_manager.h"
#include "platform/engine/log.h"
#include "platform/services/purchase_store.h"
#include "platform/services/store_receipt.h"

namespace svc = engine::services;

void ShopManager::BuyWithRealMoney(const std::string& productId) {
  svc::PurchaseStore::Current().Purchase(
      productId, [](const svc::StorePurchaseResult& result) { Instance().OnPurchaseFlowFinishedAction(result); });
}

// The listener in purchaseFinished is told of failures too, and without waiting for the receipt
// check. A success seen there means that the store took the payment, not that the backend accepted
// the receipt.
void ShopManager::OnPurchaseFlowFinishedAction(const svc::StorePurchaseResult& result) {
  engine::LogInfo(std::string("OnPurchaseFlowFinishedAction success:") + (result.success ? "true" : "false"));
  if (!result.success) {
    engine::LogInfo("OnPurchaseFlowFinishedAction NULL " + result.error);
  } else if (!result.ios && !result.google) {
    // Paid, but without its proof: the store still holds it, the next start checks it.
    engine::LogInfo("OnPurchaseFlowFinishedAction NULL");
  } else {
    Validate(result);
  }
  if (purchaseFinished) purchaseFinished(result);
}

// OnConnectFinished calls this once the store is connected. An entry without a receipt is logged
// and left pending.
void ShopManager::RecoverPendingPurchases() {
  for (const svc::StorePurchaseResult& pending : svc::PurchaseStore::Current().PendingPurchases()) {
    engine::LogInfo("Pending store purchase " + svc::ShortHash(pending.transactionId) + " of " +
                    pending.product.productId + " is checked again");
    if (pending.ios || pending.google) Validate(pending);
  }
}

// Sends the receipt to the backend and consumes the purchase once the answer settles it. The
// transaction id stays in validating_ until then, so a purchase met both by the purchase flow and
// by the recovery is checked once at a time.
void ShopManager::Validate(const svc::StorePurchaseResult& result) {
  const std::string transaction = result.transactionId;
  if (std::find(validating_.begin(), validating_.end(), transaction) != validating_.end()) return;
  validating_.push_back(transaction);
  // Hundredths of the currency unit: 1.99 gives 199.
  const auto price = static_cast<uint32_t>(result.product.priceMicros / 10000);
  const std::string& id = result.product.productId;
  engine::LogInfo("Store purchase " + svc::ShortHash(transaction) + " of " + id + " for " + std::to_string(price) + " " +
                  result.product.currencyCode);
  auto done = [transaction](bool ok, const std::string& errorName) {
    ShopManager& shop = Instance();
    // Taken out on failure as well, so that a later recovery can check the purchase again.
    std::erase(shop.validating_, transaction);
    // A receipt already used was accepted before, so its purchase is consumed as well; otherwise
    // it would come back with the pending ones.
    if (ok || errorName == "ReceiptAlreadyUsed") {
      svc::PurchaseStore::Current().Consume(transaction);
      engine::LogInfo("Consome:true " + svc::ShortHash(transaction));
    } else {
      engine::LogWarning("Store purchase " + svc::ShortHash(transaction) + " stays pending: " + errorName);
    }
  };
  PlayFabManager& backend = PlayFabManager::Instance();
  // One of the two receipts must be present, as the google branch reads its own without a test.
  // Both callers check this first.
  if (result.ios)
    backend.IOSValidationPurchase(result.product.currencyCode, id, static_cast<int>(price), result.ios->receipt,
                                  transaction, done);
  else
    backend.GooglePlayValidationPurchase(result.product.currencyCode, id, price, result.google->receiptJson,
                                         result.google->signature, done);
}
