// Receipts of the local test store, orders read back, and the repair of a duplicate in a bundle.

#include "platform/services/store_receipt.h"
#include "server/operator.h"
#include "server_harness.h"

namespace servertest {
namespace {

namespace store = engine::services;

// Signs receipts with the test store's key, sends them through the two purchase calls and compares
// the answers with the inventory and the stored orders. A receipt is made by Bought, signed by
// Google or by the test itself, and counted through InventorySize. The fixture below adds two
// packs with a built-in duplicate and checks the scripts that swap it for another figure.
// Transaction ids carry state between calls within a test, since an accepted one cannot be used
// again.
class Purchases : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("buyer", &player_);
  }
  store::StorePurchase Bought(store::Store where, const std::string& transaction, const std::string& product) const {
    return store::StorePurchase{where, transaction, product, clock_.UtcMilliseconds()};
  }
  // The defaults describe a good purchase by this session's player; a test changes just the part
  // it is about. The receipt and its signature travel as separate fields, while Apple sends one
  // string.
  Answer Google(const store::StorePurchase& purchase, int64_t price = 199, const std::string& key = kStoreKey,
                const std::string& ticket = {}) {
    const auto receipt = store::SignGooglePlayReceipt(purchase, key);
    return Call("ValidateGooglePlayPurchase",
                {{"CurrencyCode", "EUR"}, {"PurchasePrice", price}, {"ReceiptJson", receipt.receiptJson},
                 {"Signature", receipt.signature}},
                ticket.empty() ? ticket_ : ticket);
  }
  // Takes finished receipt data instead of a purchase, so a test can also send text that is no
  // receipt.
  Answer Apple(const std::string& receiptData, int64_t price = 199) {
    return Call("ValidateIOSReceipt", {{"CurrencyCode", "USD"}, {"PurchasePrice", price}, {"ReceiptData", receiptData}},
                ticket_);
  }
  size_t InventorySize() {
    return Call("GetUserInventory", Json::object(), ticket_).data()["Inventory"].size();
  }
  std::string ticket_, player_;
};

TEST_F(Purchases, AValidReceiptGrantsOnce) {
  // Later counts are relative to this, because a new account already holds its starter items.
  const size_t starter = InventorySize();
  const Answer first = Google(Bought(store::Store::GooglePlay, "GPA.1", "league2trainer1"));
  ASSERT_EQ(first.status, 200) << first.json.dump();
  const Json fulfilment = first.data()["Fulfillments"][0];
  EXPECT_EQ(fulfilment["FulfilledItems"].size(), 7u) << "the bundle and its six figures";
  EXPECT_EQ(InventorySize(), starter + 7);

  // Signed afresh but with the same transaction id, and it is the id that decides.
  EXPECT_EQ(Google(Bought(store::Store::GooglePlay, "GPA.1", "league2trainer1")).error(), "ReceiptAlreadyUsed");
  const std::string other = Login("someone else");
  // The receipt is valid and this account has never used it, yet the first use by the other player
  // stands.
  EXPECT_EQ(Google(Bought(store::Store::GooglePlay, "GPA.1", "league2trainer1"), 199, kStoreKey, other).error(),
            "ReceiptAlreadyUsed")
      << "a transaction counts once, whoever sends it";
  EXPECT_EQ(InventorySize(), starter + 7);

  // A single item from the other store, with its own transaction: 7 + 1 gives the starter count
  // plus 8.
  const std::string apple = store::SignAppStoreReceipt(Bought(store::Store::AppStore, "1000000001", "10003"), kStoreKey);
  EXPECT_EQ(Apple(apple).status, 200);
  EXPECT_EQ(Apple(apple).error(), "ReceiptAlreadyUsed");
  EXPECT_EQ(InventorySize(), starter + 8);

  // The order reads back for its owner only.
  const std::string order = fulfilment["OrderId"];
  // The stored order must list the same items as the answer to the purchase did, so a client can
  // recover an answer it lost.
  const Answer read = Call("GetPurchase", {{"OrderId", order}}, ticket_);
  ASSERT_EQ(read.status, 200);
  EXPECT_EQ(read.data()["Items"], fulfilment["FulfilledItems"]);
  EXPECT_EQ(read.data()["TransactionId"], "GPA.1");
  EXPECT_EQ(read.data()["PaymentProvider"], "GooglePlay");
  // The other player gets an error rather than the order's contents, even with the right id.
  EXPECT_EQ(Call("GetPurchase", {{"OrderId", order}}, other).error(), "InvalidOrderInfo");
}

TEST_F(Purchases, ReceiptsThatDoNotHoldAreRefused) {
  const auto purchase = Bought(store::Store::GooglePlay, "GPA.2", "10004");
  const auto signedReceipt = store::SignGooglePlayReceipt(purchase, kStoreKey);
  std::string tampered = signedReceipt.receiptJson;
  // Five characters for five: the record stays well formed and names another product, so only the
  // signature can give it away.
  tampered.replace(tampered.find("10004"), 5, "10005");
  // Repacks the Google receipt in the single-string form of the other store. The key is the right
  // one, so a signature has to hold for its own store only.
  const std::string googleAsApple = store::Base64Encode(signedReceipt.receiptJson, false) + "." + signedReceipt.signature;
  struct Case {
    const char* name;
    Answer answer;
    const char* error;
  };
  const Case cases[] = {
      {"another key", Google(purchase, 199, "another-key"), "InvalidReceipt"},
      {"a changed record",
       Call("ValidateGooglePlayPurchase", {{"ReceiptJson", tampered}, {"Signature", signedReceipt.signature}}, ticket_),
       "InvalidReceipt"},
      {"no signature", Call("ValidateGooglePlayPurchase", {{"ReceiptJson", signedReceipt.receiptJson}}, ticket_),
       "InvalidParams"},
      {"one store's signature on the other's receipt", Apple(googleAsApple), "InvalidReceipt"},
      {"not base64", Apple("%%%.%%%"), "InvalidReceipt"},
      {"a product the catalogue lacks", Google(Bought(store::Store::GooglePlay, "GPA.3", "99999")), "InvalidReceipt"},
  };
  const size_t before = InventorySize();
  for (const auto& c : cases) EXPECT_EQ(c.answer.error(), c.error) << c.name;
  EXPECT_EQ(InventorySize(), before);
  // GPA.3 was refused above for its unknown product; the same id now pays for a real one.
  EXPECT_EQ(Google(Bought(store::Store::GooglePlay, "GPA.3", "10004")).status, 200)
      << "a refused receipt does not use its transaction id";
}

// The client states the price, so it must not influence what is granted.
TEST_F(Purchases, TheStatedPriceIsOnlyRecorded) {
  // The price is part of the transaction id, such as GPA.p-500; with one shared id the later
  // rounds would be refused as already used.
  for (const int64_t price : {199, 0, -500, 99999999}) {
    const Answer a = Google(Bought(store::Store::GooglePlay, "GPA.p" + std::to_string(price), "10006"), price);
    ASSERT_EQ(a.status, 200) << price;
    EXPECT_EQ(a.data()["Fulfillments"][0]["FulfilledItems"].size(), 1u) << price;
  }
  // Even a negative price is stored as it was stated.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM purchases WHERE player_id = ? AND stated_price = -500", player_), 1);
}

// Adds two packs that both contain 9, 9 and 10, one with figures left to swap in and one without.
class DuplicateFix : public Purchases {
 protected:
  void SetUp() override {
    Purchases::SetUp();
    db().Write([](server::sql::Connection& c) {
      // After taking out what the packs hold, 9 and 10, the first pool leaves 11 and 2 and the
      // second leaves nothing.
      for (const auto& [bundle, pool] : {std::pair{"rarepackX3", std::vector<std::string>{"9", "10", "11", "2"}},
                                         std::pair{"tinypackX3", std::vector<std::string>{"9", "10"}}}) {
        c.Execute(
            "INSERT INTO catalog_items (catalog_version, item_id, item_class, display_name, bundled_items, item_json) "
            "VALUES ('JEKFIG', ?, 'rareX3', 'Pack', '[\"9\",\"9\",\"10\"]', '{}')",
            bundle);
        for (const auto& item : pool)
          c.Execute("INSERT INTO bundle_pools (catalog_version, bundle_id, item_id) VALUES ('JEKFIG', ?, ?)", bundle,
                    item);
      }
    });
  }
  // Turns a script error into the text "error", while a successful repair gives an object; the
  // tests tell the two apart by that.
  Json Fix(const std::string& bundle, const std::string& figure, const char* function = "ShopDuplicateFixV2") {
    // OtherId and LastId are the same in each call: 9 and 10 are what a pack of 9, 9, 10 keeps
    // once one 9 is taken out.
    const Json result = Script(ticket_, function,
                               {{"data", {{"ItemID", bundle}, {"FigureId", figure}, {"OtherId", "9"}, {"LastId", "10"}}}});
    return result.contains("Error") ? Json("error") : result["FunctionResult"];
  }
  // Item id -> count, and the bundle parent of each figure.
  std::map<std::string, int> Counts() {
    std::map<std::string, int> counts;
    const Json inventory = Call("GetUserInventory", Json::object(), ticket_).data()["Inventory"];
    for (const auto& item : inventory) ++counts[item["ItemId"]];
    return counts;
  }
};

TEST_F(DuplicateFix, OneDuplicateIsReplacedFromThePool) {
  server::OperatorGrant(db(), player_, {"rarepackX3", "tinypackX3"}, clock_.UtcMilliseconds());
  const auto before = Counts();
  // The three refusals come before the repair and must change nothing, since the counts in before
  // are compared only afterwards.
  EXPECT_EQ(Fix("rarepackX3", "10"), "error") << "a figure the grant holds once";
  EXPECT_EQ(Fix("league2trainer1", "9"), "error") << "a bundle the player was not given";
  // This pack does have a second 9, but its pool holds only 9 and 10, which the player got with
  // it.
  EXPECT_EQ(Fix("tinypackX3", "9"), "error") << "no figure of the pool is left";

  const Json fixed = Fix("rarepackX3", "9");
  ASSERT_TRUE(fixed.is_object()) << fixed.dump();
  const std::string id = fixed["Id"];
  EXPECT_TRUE(id == "11" || id == "2") << id;
  // Not const, because reading a missing item with [] inserts a zero.
  auto after = Counts();
  EXPECT_EQ(after["9"], before.at("9") - 1);
  // The player may already own the replacement from elsewhere, so the count is checked as one more
  // than before.
  EXPECT_EQ(after[id], (before.count(id) ? before.at(id) : 0) + 1);
  // Joins each figure to the instance it was granted with, so a replacement that is merely in the
  // inventory, outside the pack, would not count.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM inventory_items i JOIN inventory_items b ON b.item_instance_id = "
                  "i.bundle_parent WHERE i.player_id = ? AND b.item_id = 'rarepackX3' AND i.item_id = '" + id + "'",
                  player_),
            1)
      << "the replacement belongs to the bundle's grant";
  // One 9 is left in the grant now, so this fails for the same reason as figure 10 did above.
  EXPECT_EQ(Fix("rarepackX3", "9"), "error") << "one repair per duplicate";
}

TEST_F(DuplicateFix, TheCopyOnTheMarketStays) {
  server::OperatorGrant(db(), player_, {"rarepackX3"}, clock_.UtcMilliseconds());
  // Listing one of the two 9s ties that instance to a market entry; the repair then has to pick
  // the other.
  const Json offer = Script(ticket_, "MatchingTrade", {{"data", {{"Market", "Market9"}, {"Kind", "0"}, {"Id", "9"}}}});
  ASSERT_EQ(offer["FunctionResult"]["result"], "LISTED");
  // Uses the other function name, so both scripts are covered.
  ASSERT_TRUE(Fix("rarepackX3", "9", "ShopDuplicateFix").is_object());
  EXPECT_EQ(Counts()["9"], 1);
  // Had the repair taken the listed instance, the entry would point to an item the player no
  // longer holds and the count would be 0.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM market_entries m JOIN inventory_items i ON i.item_instance_id = "
                  "m.item_instance_id WHERE m.player_id = ? AND i.player_id = m.player_id",
                  player_),
            1)
      << "the offered instance is the one kept";
}

}  // namespace
}  // namespace servertest
