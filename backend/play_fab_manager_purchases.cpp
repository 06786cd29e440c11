// PlayFabManager: store receipts, orders read back, grants by script and duplicate repairs.

#include "backend/backend_links.h"
#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "platform/engine/device.h"
#include "platform/services/store_receipt.h"

namespace svc = engine::services;
using nlohmann::json;
using svc::PlayFabError;

namespace {

// The error handler, then the caller learns of the refusal.
std::function<void(const svc::PlayFabError&)> Refused(PlayFabManager::ValidationDone done) {
  // The returned handler owns its copy of done, so it stays usable after the purchase call has
  // returned. The general error handling runs first here; the duplicate repairs further down use
  // the opposite order.
  return [done = std::move(done)](const svc::PlayFabError& error) {
    PlayFabErrorHandler::HandlePlayFabError(error);
    // done is optional, and calling an empty std::function throws, hence the test. The caller gets
    // the error's name, not its message.
    if (done) done(false, error.ErrorName);
  };
}

}  // namespace

// The item id is not part of the request; it serves the log and CheckInventory. Validation alone
// does not report success: done is handed on as CheckInventory's granted action.
void PlayFabManager::IOSValidationPurchase(const std::string& currencyCode, const std::string& id, int price,
                                           const std::string& receiptData, const std::string& orderId,
                                           ValidationDone done) {
  (void)orderId;  // the order id is not sent
  svc::ValidateIOSReceiptRequest request;
  request.CurrencyCode = currencyCode;
  // Passed on unconverted, so the caller must already have hundredths: 4.99 arrives here as 499.
  request.PurchasePrice = price;
  request.ReceiptData = receiptData;
  svc::BackendClient::Current().ValidateIOSReceipt(
      request,
      [id, done](const svc::ValidateReceiptResult&) {
        engine::LogInfo("ValidateIOSReceipt request:" + id);
        Instance().CheckInventory(id, [done] {
          if (done) done(true, "");
        });
      },
      Refused(done));
}

void PlayFabManager::GooglePlayValidationPurchase(const std::string& currencyCode, const std::string& id, uint32_t price,
                                                  const std::string& receiptJson, const std::string& signature,
                                                  ValidationDone done) {
  svc::ValidateGooglePlayPurchaseRequest request;
  request.CurrencyCode = currencyCode;
  request.PurchasePrice = price;
  // The store's signature covers the exact receipt text, so the JSON must go out unchanged;
  // parsing and writing it again could make the signature fail.
  request.ReceiptJson = receiptJson;
  request.Signature = signature;
  svc::BackendClient::Current().ValidateGooglePlayPurchase(
      request,
      [id, done](const svc::ValidateReceiptResult&) {
        engine::LogInfo("ValidateGooglePlayReceipt request:" + id);
        Instance().CheckInventory(id, [done] {
          if (done) done(true, "");
        });
      },
      Refused(done));
}

void PlayFabManager::GetPurchase(const std::string& orderId) {
  svc::GetPurchaseRequest request;
  request.OrderId = orderId;
  svc::BackendClient::Current().GetPurchase(
      request,
      [](const svc::GetPurchaseResult& result) {
        // The transaction id goes to the log only as its ShortHash.
        engine::LogInfo("GetPurchase:" + svc::ShortHash(result.TransactionId) + ":" + result.TransactionStatus + ":" + result.PurchaseDate +
                        ":" + result.PaymentProvider + ":" + result.OrderId);
        // Items may be absent, so this test must precede every dereference. An absent list and an
        // empty one leave different log lines, and neither changes the inventory.
        if (!result.Items) {
          engine::LogInfo("GetPurchase: items null");
          return;
        }
        engine::LogInfo("GetPurchase Result.Items:" + std::to_string(result.Items->size()));
        if (result.Items->empty()) return;
        // Without a registered action the device grant is skipped, but the items still join
        // Inventory below.
        if (auto& grant = BackendLinks::Current().addItemsLocally) grant(*result.Items);
        PlayFabManager& manager = Instance();
        // Appends behind the present entries: two held and three bought give five. Growing the
        // vector can invalidate references and iterators into Inventory.
        manager.Inventory.insert(manager.Inventory.end(), result.Items->begin(), result.Items->end());
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

void PlayFabManager::GrantItem(const std::string& id) {
  // The id travels as a plain string, {"data": "10003"}, whereas the list overload sends an array
  // under the same key.
  ExecuteFunction("GrantItem", json{{"data", id}}, false, LogCloudScriptResult, PlayFabErrorHandler::HandlePlayFabError);
}

namespace {

// Shared by both repairs. The flag says only that the script returned something: a result of false
// is not null and gives callback(true, "false").
void DuplicateFixAnswer(const svc::ExecuteCloudScriptResult& result, const std::function<void(bool, const std::string&)>& callback) {
  if (result.FunctionResult.is_null()) {
    if (callback) callback(false, "No return");
    return;
  }
  // dump() writes JSON text, so a string result keeps its quotation marks.
  const std::string text = result.FunctionResult.dump();
  engine::LogInfo("result.FunctionResult:" + text);
  if (callback) callback(true, text);
}

}  // namespace

void PlayFabManager::ShopDuplicateFix(const std::string& bundleId, int figure,
                                      std::function<void(bool, const std::string&)> callback) {
  // The nested braces become a JSON object because each inner pair starts with a string key.
  // Figure numbers are sent as text: 12 becomes "12".
  ExecuteFunction(
      "ShopDuplicateFix", json{{"data", {{"ItemID", bundleId}, {"FigureId", std::to_string(figure)}}}}, false,
      [callback](const svc::ExecuteCloudScriptResult& result) { DuplicateFixAnswer(result, callback); },
      [callback](const PlayFabError& error) {
        // The caller hears of the failure first, with the message rather than the name.
        if (callback) callback(false, error.ErrorMessage);
        PlayFabErrorHandler::HandlePlayFabError(error);
      });
}

void PlayFabManager::ShopDuplicateFixV2(const std::string& bundleId, int figure, int other, int last,
                                        std::function<void(bool, const std::string&)> callback) {
  // Differs from the first repair in the script name and two more ids, also sent as text; answers
  // take the same path.
  ExecuteFunction(
      "ShopDuplicateFixV2",
      json{{"data",
            {{"ItemID", bundleId},
             {"FigureId", std::to_string(figure)},
             {"OtherId", std::to_string(other)},
             {"LastId", std::to_string(last)}}}},
      false, [callback](const svc::ExecuteCloudScriptResult& result) { DuplicateFixAnswer(result, callback); },
      [callback](const PlayFabError& error) {
        if (callback) callback(false, error.ErrorMessage);
        PlayFabErrorHandler::HandlePlayFabError(error);
      });
}
