// Receipts of the local test store checked by the local backend, the grants by script and the
// duplicate repairs.

#include "backend/backend_links.h"
#include "backend/play_fab_error_handler.h"
#include "platform/services/purchase_store.h"
#include "platform/services/recording_backend_client.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using engine::services::ItemInstance;
using engine::services::LocalTestStore;
using engine::services::Store;
using engine::services::StorePurchaseResult;

// Runs the local backend with a receipt key that the test stores share, signed in before each
// test. A store created with another key plays the foreign one.
class PurchasesTest : public BackendServiceTest {
 protected:
  static constexpr const char* kStoreKey = "test-store-key";
  void SetUp() override {
    // Set before the base SetUp, so that whatever it starts already finds the key in the settings.
    settings_.storeReceiptKey = kStoreKey;
    BackendServiceTest::SetUp();
    ASSERT_TRUE(SignIn());
    Settle();
  }
  // Turns the store's callback into a return value by stepping the device until the answer comes.
  // The answer may be a refusal, so callers check success, or the google or ios part, before using
  // the receipt.
  StorePurchaseResult Buy(LocalTestStore& store, const std::string& product) {
    std::optional<StorePurchaseResult> result;
    store.Purchase(product, [&](const StorePurchaseResult& r) { result = r; });
    EXPECT_FALSE(result) << "the store answers on a later frame";
    EXPECT_TRUE(device().StepUntil([&] { return result.has_value(); }));
    return *result;
  }
};

TEST_F(PurchasesTest, TheTestStoreSignsReceiptsTheBackendTakesOnce) {
  LocalTestStore google(Store::GooglePlay, kStoreKey);
  const StorePurchaseResult bought = Buy(google, "league8trainer1");
  ASSERT_TRUE(bought.success) << bought.error;
  ASSERT_TRUE(bought.google);
  EXPECT_EQ(bought.product.priceMicros, 990000);
  // 99 is the price in hundredths: 990000 micros divided by 10000. The same body is sent twice
  // below, so the second refusal can come from nothing but the receipt having been used.
  const json body{{"CurrencyCode", "EUR"},
                  {"PurchasePrice", 99},
                  {"ReceiptJson", bought.google->receiptJson},
                  {"Signature", bought.google->signature}};
  const json first = Raw("ValidateGooglePlayPurchase", body);
  EXPECT_EQ(first["code"], 200) << first.dump();
  EXPECT_EQ(first["data"]["Fulfillments"][0]["FulfilledItems"].size(), 7u) << "the bundle and its six figures";
  EXPECT_EQ(Raw("ValidateGooglePlayPurchase", body)["error"], "ReceiptAlreadyUsed");

  // The App Store form, each purchase with its own transaction id.
  LocalTestStore apple(Store::AppStore, kStoreKey);
  const StorePurchaseResult a = Buy(apple, "league4trainer1"), b = Buy(apple, "league4trainer1");
  // Both parts are optional and dereferenced right below, so the test has to stop here if one is
  // missing.
  ASSERT_TRUE(a.ios && b.ios);
  EXPECT_NE(a.ios->transactionId, b.ios->transactionId);
  EXPECT_EQ(Raw("ValidateIOSReceipt", {{"CurrencyCode", "EUR"}, {"PurchasePrice", 199}, {"ReceiptData", a.ios->receipt}})["code"],
            200);

  // A store without the backend's key makes receipts the backend refuses; unknown products and a
  // store without a key sell nothing.
  LocalTestStore stranger(Store::GooglePlay, "another-key");
  const StorePurchaseResult forged = Buy(stranger, "league8trainer1");
  EXPECT_EQ(Raw("ValidateGooglePlayPurchase", {{"ReceiptJson", forged.google->receiptJson}, {"Signature", forged.google->signature}})["error"],
            "InvalidReceipt");
  EXPECT_FALSE(Buy(google, "no-such-product").success);
  LocalTestStore keyless(Store::GooglePlay, "");
  EXPECT_FALSE(Buy(keyless, "league8trainer1").success);
}

TEST_F(PurchasesTest, GrantsByScriptAndTheDuplicateRepairs) {
  // The overloads lead to different scripts: a list goes out as one GrantItems request with an
  // array, a single id as GrantItem with a plain string.
  manager().GrantItem(std::vector<std::string>{"10003", "10004"});
  manager().GrantItem(std::string("77"));
  Settle();
  const auto scripts = client_->Of("ExecuteCloudScript");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0].body, json::parse(R"({"FunctionName":"GrantItems","FunctionParameter":{"data":["10003","10004"]}})"))
      << "two logos in one request";
  EXPECT_EQ(scripts[1].body, json::parse(R"({"FunctionName":"GrantItem","FunctionParameter":{"data":"77"}})"));

  // The repairs are tested against a recording client, which lets the test pick each answer. It is
  // swapped on the device after Settle, when the grants above have been answered.
  auto recording = std::make_shared<engine::services::RecordingBackendClient>();
  device()->Set<engine::services::BackendClient>(recording);
  std::vector<std::pair<bool, std::string>> answers;
  auto keep = [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); };
  // Two identical calls, so that one can be answered with a result and the other without. The
  // figure numbers are sent as strings.
  manager().ShopDuplicateFixV2("1000", 5, 3, 4, keep);
  manager().ShopDuplicateFixV2("1000", 5, 3, 4, keep);
  manager().ShopDuplicateFix("1000", 5, keep);
  ASSERT_EQ(recording->requests().size(), 3u);
  EXPECT_EQ(recording->requests()[0].body["FunctionParameter"],
            json::parse(R"({"data":{"ItemID":"1000","FigureId":"5","OtherId":"3","LastId":"4"}})"));
  EXPECT_EQ(recording->requests()[2].body["FunctionParameter"], json::parse(R"({"data":{"ItemID":"1000","FigureId":"5"}})"));
  // The recorder needs a list to write to; here just its count matters.
  std::vector<std::string> order;
  Recorder<OnPlayFabError> errors(order, "OnPlayFabError");
  // Three ways to end: a result is handed over as JSON text, a success without FunctionResult
  // counts as failed with "No return", and a failed request passes on its message. Of these, the
  // last alone raises the error event, so the count is 1.
  recording->Succeed(0, json::parse(R"({"FunctionName":"ShopDuplicateFixV2","FunctionResult":{"Id":"8"}})"));
  recording->Succeed(1, json::parse(R"({"FunctionName":"ShopDuplicateFixV2"})"));
  recording->Fail(2, 500, "InternalError", 1110, "it broke");
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, R"({"Id":"8"})"}, {false, "No return"}, {false, "it broke"}}));
  EXPECT_EQ(errors.count, 1) << "the failure also reaches the error handler";
}


TEST_F(PurchasesTest, AValidatedReceiptGrantsItsNewItemsOnceAndARefusedOneNothing) {
  std::vector<std::vector<ItemInstance>> granted;
  // Records each grant as a whole, so the test sees both how often items were granted and which
  // ones.
  BackendLinks::Current().addItemsLocally = [&](const std::vector<ItemInstance>& items) { granted.push_back(items); };
  std::vector<std::string> order;
  Recorder<OnPlayFabError> errors(order, "OnPlayFabError");
  // The account may already hold items after signing in, so the growth is measured from here.
  const size_t known = manager().Inventory.size();

  LocalTestStore google(Store::GooglePlay, kStoreKey);
  const StorePurchaseResult bought = Buy(google, "league8trainer1");
  ASSERT_TRUE(bought.google);
  // Micros to hundredths: 990000 / 10000 = 99, the value expected in the request.
  const uint32_t price = static_cast<uint32_t>(bought.product.priceMicros / 10000);
  manager().GooglePlayValidationPurchase("EUR", "league8trainer1", price, bought.google->receiptJson, bought.google->signature);
  Settle();
  const auto sent = client_->Of("ValidateGooglePlayPurchase");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body["PurchasePrice"], 99);
  // All seven items arrive in one call. The bundle is the first and lists its six figures in
  // BundleContents, and those figures are also items of their own.
  ASSERT_EQ(granted.size(), 1u);
  ASSERT_EQ(granted[0].size(), 7u) << "the bundle and its six figures";
  EXPECT_EQ(granted[0][0].ItemId, "league8trainer1");
  ASSERT_TRUE(granted[0][0].BundleContents);
  EXPECT_EQ(granted[0][0].BundleContents->size(), 6u);
  EXPECT_EQ(manager().Inventory.size(), known + 7);
  EXPECT_TRUE(log().Contains("ValidateGooglePlayReceipt request:league8trainer1"));

  // The same receipt again: refused, so no inventory read and nothing granted.
  const size_t reads = client_->Of("GetUserInventory").size();
  manager().GooglePlayValidationPurchase("EUR", "league8trainer1", price, bought.google->receiptJson, bought.google->signature);
  Settle();
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(client_->Of("GetUserInventory").size(), reads);
  EXPECT_EQ(granted.size(), 1u);
  EXPECT_EQ(manager().Inventory.size(), known + 7);

  // The App Store form: the price in hundredths, no order id sent.
  LocalTestStore apple(Store::AppStore, kStoreKey);
  const StorePurchaseResult a = Buy(apple, "league4trainer1");
  ASSERT_TRUE(a.ios);
  // The transaction id is passed in but must not be sent: the whole body is compared below, so one
  // extra field would fail the test.
  manager().IOSValidationPurchase("EUR", "league4trainer1", static_cast<int>(a.product.priceMicros / 10000), a.ios->receipt,
                                  a.ios->transactionId);
  Settle();
  const auto ios = client_->Of("ValidateIOSReceipt");
  ASSERT_EQ(ios.size(), 1u);
  EXPECT_EQ(ios[0].body, (json{{"CurrencyCode", "EUR"}, {"PurchasePrice", 199}, {"ReceiptData", a.ios->receipt}}));
  // Two grants in total, the earlier Google one and this one, as the refused receipt added none.
  ASSERT_EQ(granted.size(), 2u);
  EXPECT_EQ(granted[1].size(), 7u);
  EXPECT_FALSE(log().Contains(a.ios->receipt)) << "receipts stay out of the log";
}

TEST_F(PurchasesTest, AnOrderReadBackGrantsItsItemsAndAnEmptyOneNothing) {
  std::vector<std::vector<ItemInstance>> granted;
  BackendLinks::Current().addItemsLocally = [&](const std::vector<ItemInstance>& items) { granted.push_back(items); };
  LocalTestStore google(Store::GooglePlay, kStoreKey);
  const StorePurchaseResult bought = Buy(google, "league8trainer1");
  // Validated by a raw request, so the manager knows nothing of the purchase yet. Its inventory
  // lacks the items, and GetPurchase has something new to grant.
  const json validated = Raw("ValidateGooglePlayPurchase", {{"CurrencyCode", "EUR"},
                                                             {"PurchasePrice", 99},
                                                             {"ReceiptJson", bought.google->receiptJson},
                                                             {"Signature", bought.google->signature}});
  const std::string orderId = validated["data"]["Fulfillments"][0]["OrderId"];
  // Read after the validation, so the growth by 7 comes from GetPurchase alone.
  const size_t known = manager().Inventory.size();
  manager().GetPurchase(orderId);
  Settle();
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0].size(), 7u);
  EXPECT_EQ(manager().Inventory.size(), known + 7);
  EXPECT_TRUE(log().Contains("GetPurchase Result.Items:7"));

  // From here the answers are made up by the test, to give order forms that a real purchase would
  // not produce.
  auto recording = std::make_shared<engine::services::RecordingBackendClient>();
  device()->Set<engine::services::BackendClient>(recording);
  manager().GetPurchase("empty");
  manager().GetPurchase("none");
  ASSERT_EQ(recording->requests().size(), 2u);
  EXPECT_EQ(recording->requests()[0].body, (json{{"OrderId", "empty"}}));
  // One order has an empty item list, the other no Items field. Both are successful answers, and
  // both must leave the grants and the inventory as they were.
  recording->Succeed(0, {{"OrderId", "empty"}, {"Items", json::array()}});
  recording->Succeed(1, {{"OrderId", "none"}});
  EXPECT_EQ(granted.size(), 1u) << "an empty order grants nothing";
  EXPECT_EQ(manager().Inventory.size(), known + 7);
  EXPECT_TRUE(log().Contains("GetPurchase: items null"));
}

}  // namespace
}  // namespace backendtest
