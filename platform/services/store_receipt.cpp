/*
 * Makes and checks signed purchase records for two stores. Both signers serialise the record once
 * and sign exactly that text, and both verifiers check the signature over the text as received
 * before they parse it. The stores differ in member names and packing: one receipt keeps record
 * and signature apart, the other joins them in one string. A verifier answers none for each kind
 * of failure, without telling which it was.
 */
#include "platform/services/store_receipt.h"

#include <nlohmann/json.hpp>

#include "platform/services/identity_token.h"

namespace engine::services {

namespace {

constexpr size_t kMaxRecordBytes = 8192;

// The store's name goes in front of the record, as in "google-play", a line break and the JSON
// text, so the same record signs differently for each store.
std::string Signature(Store store, std::string_view record, std::string_view key) {
  return HmacSha256(key, std::string(StoreName(store)) + "\n" + std::string(record));
}

bool SignatureHolds(Store store, std::string_view record, std::string_view signatureBase64, std::string_view key) {
  const auto signature = Base64Decode(signatureBase64, false);
  // Signature text that does not decode counts as a mismatch. The comparison takes constant time,
  // so its duration does not tell how many leading bytes agree.
  return signature && ConstantTimeEquals(*signature, Signature(store, record, key));
}

std::optional<std::string> Text(const nlohmann::json& record, const char* member) {
  // The presence test must come first, since indexing a const JSON object with a missing member is
  // undefined. An empty string counts as missing.
  if (!record.contains(member) || !record[member].is_string() || record[member].get_ref<const std::string&>().empty())
    return std::nullopt;
  return record[member].get<std::string>();
}

std::optional<int64_t> Time(const nlohmann::json& record, const char* member) {
  // Accepts JSON integers only: 1.5 or "5" gives none. The purchase state is read through this as
  // well.
  if (!record.contains(member) || !record[member].is_number_integer()) return std::nullopt;
  return record[member].get<int64_t>();
}

}  // namespace

// This text is part of what gets signed, so changing it makes receipts already issued fail their
// check.
const char* StoreName(Store store) { return store == Store::AppStore ? "app-store" : "google-play"; }

GooglePlayReceipt SignGooglePlayReceipt(const StorePurchase& purchase, std::string_view key) {
  const nlohmann::json record{{"orderId", purchase.transactionId},
                              {"productId", purchase.productId},
                              {"purchaseTime", purchase.purchaseTimeMs},
                              {"purchaseState", 0}};
  GooglePlayReceipt receipt;
  // The signature covers these exact bytes. Serialising the record again with other spacing or
  // member order would not match it.
  receipt.receiptJson = record.dump();
  receipt.signature = Base64Encode(Signature(Store::GooglePlay, receipt.receiptJson, key), false);
  return receipt;
}

std::string SignAppStoreReceipt(const StorePurchase& purchase, std::string_view key) {
  const std::string record = nlohmann::json{{"transaction_id", purchase.transactionId},
                                            {"product_id", purchase.productId},
                                            {"purchase_date_ms", purchase.purchaseTimeMs}}
                                 .dump();
  return Base64Encode(record, false) + "." + Base64Encode(Signature(Store::AppStore, record, key), false);
}

std::optional<StorePurchase> VerifyGooglePlayReceipt(std::string_view receiptJson, std::string_view signature,
                                                     std::string_view key) {
  // Size and signature are checked before parsing, so the parser only sees text of bounded length
  // that was signed with the key.
  if (receiptJson.size() > kMaxRecordBytes || !SignatureHolds(Store::GooglePlay, receiptJson, signature, key))
    return std::nullopt;
  const auto record = nlohmann::json::parse(receiptJson, nullptr, false);
  if (!record.is_object()) return std::nullopt;
  const auto transaction = Text(record, "orderId");
  const auto product = Text(record, "productId");
  const auto time = Time(record, "purchaseTime");
  const auto state = Time(record, "purchaseState");
  // An absent state compares unequal to 0, so a record without one is refused like a record in
  // another state.
  if (!transaction || !product || !time || state != 0) return std::nullopt;
  return StorePurchase{Store::GooglePlay, *transaction, *product, *time};
}

std::optional<StorePurchase> VerifyAppStoreReceipt(std::string_view receiptData, std::string_view key) {
  // Base64 text contains no dot, so the first one ends the record part.
  const size_t dot = receiptData.find('.');
  // The limit is doubled because it applies to encoded text, which is a third longer: a record of
  // 8192 bytes takes 10924 characters before the dot and signature are added.
  if (dot == std::string_view::npos || receiptData.size() > kMaxRecordBytes * 2) return std::nullopt;
  const auto record = Base64Decode(receiptData.substr(0, dot), false);
  // The signature is taken over the decoded record, matching SignAppStoreReceipt, which signs
  // before it encodes.
  if (!record || !SignatureHolds(Store::AppStore, *record, receiptData.substr(dot + 1), key)) return std::nullopt;
  const auto json = nlohmann::json::parse(*record, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto transaction = Text(json, "transaction_id");
  const auto product = Text(json, "product_id");
  const auto time = Time(json, "purchase_date_ms");
  if (!transaction || !product || !time) return std::nullopt;
  return StorePurchase{Store::AppStore, *transaction, *product, *time};
}

// Keeps the first four bytes of a keyed hash, two digits each. The same input gives the same
// digits, so log lines can be matched up, but different inputs can share them.
std::string ShortHash(std::string_view secret) {
  static const char* digits = "0123456789abcdef";
  const std::string mac = HmacSha256("log", secret);
  std::string out;
  for (size_t i = 0; i < 4 && i < mac.size(); ++i) {
    const auto b = static_cast<unsigned char>(mac[i]);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace engine::services
