#pragma once
// Receipts of the local test store, which stands in for the platforms' stores, and their check
// by the local backend. A receipt is the purchase record as JSON text with a signature:
// HMAC-SHA256 under the store key that the backend's settings hold ("storeReceiptKey", made with
// the settings file) and share with the stand-in, over the store's name, a line break and the
// record's exact text, so that a receipt of one store is none of the other.
//
// Google Play purchases carry the record in ReceiptJson,
//   {"orderId": transaction id, "productId": catalogue item id, "purchaseTime": UTC ms,
//    "purchaseState": 0}
// and base64 of the signature in Signature. App Store purchases carry one text in ReceiptData:
//   base64(record) "." base64(signature), the record {"transaction_id", "product_id",
//   "purchase_date_ms"}.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

enum class Store { AppStore, GooglePlay };

// "app-store" or "google-play": the store's name in a signature and in the backend's records.
const char* StoreName(Store store);

struct StorePurchase {
  Store store = Store::GooglePlay;
  std::string transactionId;
  std::string productId;
  int64_t purchaseTimeMs = 0;
};

struct GooglePlayReceipt {
  std::string receiptJson;
  std::string signature;  // base64
};

GooglePlayReceipt SignGooglePlayReceipt(const StorePurchase& purchase, std::string_view key);
std::string SignAppStoreReceipt(const StorePurchase& purchase, std::string_view key);

// The purchase when the signature holds and the record is complete (a Google Play record also
// in the purchased state); none otherwise.
std::optional<StorePurchase> VerifyGooglePlayReceipt(std::string_view receiptJson, std::string_view signature,
                                                     std::string_view key);
std::optional<StorePurchase> VerifyAppStoreReceipt(std::string_view receiptData, std::string_view key);

// Eight hexadecimal digits standing for a receipt or a transaction id in a log line.
std::string ShortHash(std::string_view secret);

}  // namespace engine::services
