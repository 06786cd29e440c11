// Currency with its ledger, and the inventory of a new account.

#include <set>
#include <thread>

#include "server_harness.h"

namespace servertest {
namespace {

// Tests additions of currency and the starting items through the server's own calls. The cap of
// 100 for one call is set here so that the tests can stand exactly on it and one above it.
class Inventory : public ServerTest {
 protected:
  void Configure(server::Settings& s) override { s.maxCurrencyPerCall = 100; }
  // The amount is Json and not an integer, so that a test can also send 2.5 or the string "7".
  Answer Add(const std::string& ticket, const Json& amount, const std::string& currency = "tc") {
    return Call("AddUserVirtualCurrency", {{"VirtualCurrency", currency}, {"Amount", amount}}, ticket);
  }
};

TEST_F(Inventory, AdditionsAreBounded) {
  const std::string ticket = Login("device");
  struct Case {
    Json amount;
    const char* currency;
    const char* error;
    const char* detail;
  };
  // Zero, a negative, one above the cap, a fraction and a string must all be refused under
  // "Amount"; the last case has a good amount and fails on the currency alone.
  const Case refused[] = {
      {0, "tc", "InvalidParams", "Amount"},       {-5, "tc", "InvalidParams", "Amount"},
      {101, "tc", "InvalidParams", "Amount"},     {2.5, "tc", "InvalidParams", "Amount"},
      {"7", "tc", "InvalidParams", "Amount"},     {5, "gold", "InvalidVirtualCurrency", "VirtualCurrency"},
  };
  for (const auto& c : refused) {
    const Answer a = Add(ticket, c.amount, c.currency);
    EXPECT_EQ(a.status, 400) << c.amount.dump();
    EXPECT_EQ(a.error(), c.error) << c.amount.dump();
    EXPECT_TRUE(a.json["errorDetails"].contains(c.detail)) << a.json.dump();
  }
  // The cap itself is allowed. A balance of exactly 100 also shows that none of the refused
  // additions was credited.
  const Answer ok = Add(ticket, 100);
  ASSERT_EQ(ok.status, 200);
  EXPECT_EQ(ok.data()["Balance"], 100);
  EXPECT_EQ(ok.data()["BalanceChange"], 100);
  EXPECT_EQ(ok.data()["VirtualCurrency"], "tc");
}

TEST_F(Inventory, AdditionsFromTwoSessionsAtOnceSumExactlyAndTheLedgerEqualsTheBalance) {
  std::string player;
  const std::string first = Login("device", &player);
  // The same login name leads to the same account, so both tickets change one balance.
  const std::string second = Login("device");
  constexpr int kEach = 40;
  std::vector<std::thread> sessions;
  for (const std::string* ticket : {&first, &second})
    sessions.emplace_back([&, ticket] {
      for (int i = 0; i < kEach; ++i) EXPECT_EQ(Add(*ticket, 3).status, 200);
    });
  for (auto& t : sessions) t.join();

  const Json currency = Call("GetUserInventory", Json::object(), first).data()["VirtualCurrency"];
  // Two sessions with 40 additions of 3 make 240. A lost update would leave less.
  EXPECT_EQ(currency["tc"], 2 * kEach * 3);
  EXPECT_EQ(Count("SELECT COALESCE(SUM(amount), 0) FROM currency_ledger WHERE player_id = ?", player), 2 * kEach * 3);
  // One row for each addition, 80 in all: a new account starts without ledger rows.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM currency_ledger WHERE player_id = ?", player), 2 * kEach);
  // The row with the highest seq carries the running balance, which must agree with the sum of the
  // amounts.
  EXPECT_EQ(Count("SELECT balance FROM currency_ledger WHERE player_id = ? ORDER BY seq DESC LIMIT 1", player),
            2 * kEach * 3);
}

TEST_F(Inventory, ANewAccountCanFieldATeam) {
  const std::string ticket = Login("device");
  const Json items = Call("GetUserInventory", Json::object(), ticket).data()["Inventory"];
  // One bundle and its six figures. The checks below rely on the bundle coming first, since each
  // other item names that instance as its parent.
  ASSERT_EQ(items.size(), 7u) << items.dump();
  EXPECT_EQ(items[0]["ItemId"], "1000");
  std::set<std::string> figures, instances;
  for (const auto& item : items) instances.insert(item["ItemInstanceId"]);
  for (size_t i = 1; i < items.size(); ++i) {
    EXPECT_EQ(items[i]["BundleParent"], items[0]["ItemInstanceId"]);
    // A set drops duplicates, so a figure granted twice would leave fewer than the six expected
    // ids.
    figures.insert(items[i]["ItemId"]);
  }
  EXPECT_EQ(instances.size(), 7u) << "every instance has its own id";
  // The fixture's cheapest common team: goalie 1, forwards 3 4 5, defenders 7 8.
  EXPECT_EQ(figures, (std::set<std::string>{"1", "3", "4", "5", "7", "8"}));
  const Json combined = Call("GetUserCombinedInfo", Json::object(), ticket).data();
  // Both calls must describe the inventory alike, down to the order of the items.
  EXPECT_EQ(combined["Inventory"], items);
  EXPECT_EQ(combined["VirtualCurrency"]["tc"], 0);
}

}  // namespace
}  // namespace servertest
