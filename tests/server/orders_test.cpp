// The store's three-step purchase with tickets on the local backend.

#include <functional>
#include <set>

#include "server/database.h"
#include "server/inventory.h"
#include "server/operator.h"
#include "server_harness.h"

namespace servertest {
namespace {

// Walks orders through start, payment and confirmation and reads balance and item count straight
// from the database, so that the answers are checked against what was stored.
class Orders : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The catalog is seeded before the login and after the base set-up, which provides the
    // database.
    server::OperatorSeed(db(), HOCKEY_DATA_DIR);
    ticket_ = Login("buyer", &player_);
  }
  void Give(int64_t tickets) {
    // Credits the tickets directly in a write transaction, so the amount does not go through the
    // client call and its limit for one addition.
    db().Write([&](server::sql::Connection& c) { server::AddCurrency(c, player_, "tc", tickets, "test", 0); });
  }
  // A sum over no rows is NULL in SQL; COALESCE turns it into 0 for a player without a balance
  // row.
  int64_t Balance() { return Count("SELECT COALESCE(SUM(balance), 0) FROM currency_balances WHERE player_id = ? AND currency = 'tc'", player_); }
  int64_t Items() { return Count("SELECT COUNT(*) FROM inventory_items WHERE player_id = ?", player_); }
  Answer Start(const std::string& item, const std::string& ticket = {}) {
    return Call("StartPurchase", {{"CatalogVersion", "JEKFIG"}, {"StoreId", ""}, {"Items", {{{"ItemId", item}, {"Quantity", 1}}}}},
                ticket.empty() ? ticket_ : ticket);
  }
  Answer Pay(const std::string& order, const std::string& currency = "tc", const std::string& ticket = {}) {
    // The provider's name is built from the title id in the settings; another name is refused, as
    // a case below shows.
    return Call("PayForPurchase", {{"OrderId", order}, {"ProviderName", "Title" + settings_.titleId}, {"Currency", currency}},
                ticket.empty() ? ticket_ : ticket);
  }
  Answer Confirm(const std::string& order) { return Call("ConfirmPurchase", {{"OrderId", order}}, ticket_); }
  std::set<std::string> Pool(const std::string& pack) {
    std::set<std::string> pool;
    auto lease = db().Acquire();
    auto row = lease->Query("SELECT item_id FROM bundle_pools WHERE bundle_id = ?", pack);
    while (row.Next()) pool.insert(row.Text(0));
    return pool;
  }
  std::string ticket_, player_;
};

TEST_F(Orders, APackIsBoughtInThreeStepsAtTheStoresPrice) {
  Give(1000);
  // Taken as a starting point, so the checks below look at the change and do not depend on what a
  // new account holds.
  const int64_t balance = Balance(), items = Items();
  const Answer started = Start("901");
  ASSERT_EQ(started.status, 200) << started.json.dump();
  const std::string order = started.data()["OrderId"];
  EXPECT_EQ(started.data()["PaymentOptions"][0]["Currency"], "tc");
  EXPECT_EQ(started.data()["PaymentOptions"][0]["Price"], 150);
  EXPECT_EQ(Balance(), balance) << "starting an order takes nothing";

  const Answer paid = Pay(order);
  ASSERT_EQ(paid.status, 200) << paid.json.dump();
  EXPECT_EQ(paid.data()["PurchasePrice"], 150);
  EXPECT_EQ(paid.data()["VirtualCurrency"]["tc"], balance - 150);
  EXPECT_EQ(Balance(), balance - 150);
  // The items are there before the order is confirmed: payment grants them, and confirmation
  // reports them.
  EXPECT_EQ(Items(), items + 2) << "the pack and its figure, granted with the payment";

  const Answer confirmed = Confirm(order);
  ASSERT_EQ(confirmed.status, 200) << confirmed.json.dump();
  const Json got = confirmed.data()["Items"];
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["ItemId"], "901");
  ASSERT_EQ(got[0]["BundleContents"].size(), 1u);
  // Pack and figure point to each other, the pack by the figure's item id and the figure by the
  // pack's instance id.
  EXPECT_EQ(got[1]["ItemId"], got[0]["BundleContents"][0]);
  EXPECT_EQ(got[1]["BundleParent"], got[0]["ItemInstanceId"]);
  EXPECT_TRUE(Pool("901").count(got[1]["ItemId"])) << "drawn from the pack's pool";

  EXPECT_EQ(Confirm(order).error(), "InvalidOrderInfo") << "confirmed once";
  EXPECT_EQ(Pay(order).error(), "InvalidOrderInfo") << "paid once";
  // The refused second payment must not have taken another 150.
  EXPECT_EQ(Balance(), balance - 150);
}

TEST_F(Orders, APackOfThreeDrawsThreeFiguresFromItsPool) {
  Give(5000);
  const auto pool = Pool("903");
  ASSERT_FALSE(pool.empty());
  // Four packs give twelve draws, so a figure from outside the pool is more likely to be noticed
  // than with one pack.
  for (int n = 0; n < 4; ++n) {
    const std::string order = Start("903").data()["OrderId"];
    ASSERT_EQ(Pay(order).status, 200);
    const Json got = Confirm(order).data()["Items"];
    // The pack itself comes first and its three figures follow at 1 to 3, which is why the loop
    // below starts at 1.
    ASSERT_EQ(got.size(), 4u);
    ASSERT_EQ(got[0]["BundleContents"].size(), 3u);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(pool.count(got[i]["ItemId"])) << got[i]["ItemId"];
  }
}

TEST_F(Orders, WhatIsRefusedChangesNothing) {
  // 100 tickets are less than the price of 150, so the first case has a real shortage.
  Give(100);
  const int64_t balance = Balance(), items = Items();
  const std::string other = Login("someone else");
  struct Case {
    const char* what;
    // Kept as functions so that each call runs inside the loop, under its own trace, and not while
    // the table is built.
    std::function<Answer()> call;
    int status;
    const char* error;
  };
  // Both orders are started beforehand and stay unpaid through all the cases, so each refusal
  // meets an open order.
  const std::string order = Start("901").data()["OrderId"];
  const std::string realMoney = Start("20003").data()["OrderId"];
  // The real-money order is refused for its currency although the balance is short too. The case
  // without a session has no error name, so only its status is compared.
  const Case cases[] = {
      {"a balance short of the price", [&] { return Pay(order); }, 400, "InsufficientFunds"},
      {"a real-money item paid in tickets", [&] { return Pay(realMoney); }, 400, "InvalidVirtualCurrency"},
      {"another currency", [&] { return Pay(order, "gold"); }, 400, "InvalidVirtualCurrency"},
      {"another player's order", [&] { return Pay(order, "tc", other); }, 400, "InvalidOrderInfo"},
      {"another provider",
       [&] { return Call("PayForPurchase", {{"OrderId", order}, {"ProviderName", "Elsewhere"}, {"Currency", "tc"}}, ticket_); },
       400, "InvalidParams"},
      {"an unpaid order confirmed", [&] { return Confirm(order); }, 400, "InvalidOrderInfo"},
      {"an item the store does not sell", [&] { return Start("1000"); }, 400, "ItemNotFound"},
      {"no items", [&] { return Call("StartPurchase", {{"Items", Json::array()}}, ticket_); }, 400, "InvalidParams"},
      {"no session", [&] { return Call("StartPurchase", {{"Items", {{{"ItemId", "901"}}}}}); }, 401, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer a = c.call();
    EXPECT_EQ(a.status, c.status) << a.json.dump();
    if (c.error) {
      EXPECT_EQ(a.error(), c.error);
    }
  }
  EXPECT_EQ(Balance(), balance);
  EXPECT_EQ(Items(), items);
  // 100 + 50 is exactly the price, so a balance equal to it is enough. The order also has to
  // survive every refusal above to be paid now.
  Give(50);
  EXPECT_EQ(Pay(order).status, 200) << "the refused order is paid once the balance covers it";
}

}  // namespace
}  // namespace servertest
