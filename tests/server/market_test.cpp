// The trading market: matching, listing, escrow, removal and refusals, and a trade that fails
// half-way.

#include "server/operator.h"
#include "server_harness.h"

namespace servertest {
namespace {

// Figures of the fixture by class: 9, 10, 11 are of class 2; 2 and 6 of class 1; 12 of class 3.
class Market : public ServerTest {
 protected:
  struct Player {
    std::string id, ticket;
  };
  // Gives each trader figures beyond those of a new account. P and Q hold 9 and 10 of the same
  // class, which can be traded, while R's 2 is of another class than the 11 it will wish.
  void SetUp() override {
    ServerTest::SetUp();
    int n = 0;
    for (auto* p : {&p_, &q_, &r_}) p->ticket = Login("trader-" + std::to_string(n++), &p->id);
    server::OperatorGrant(db(), p_.id, {"9", "11", "6"}, clock_.UtcMilliseconds());
    server::OperatorGrant(db(), q_.id, {"10", "6"}, clock_.UtcMilliseconds());
    server::OperatorGrant(db(), r_.id, {"2", "11"}, clock_.UtcMilliseconds());
  }
  // The function's result; "error" for a refusal; null for none.
  Json Trade(const Player& p, int kind, int64_t figure, const std::string& market = {}) {
    // The market's name normally follows from the figure, "Market9" for 9; a test passes its own
    // to have it refused. The numbers travel as strings.
    const Json data{{"Market", market.empty() ? "Market" + std::to_string(figure) : market},
                    {"Kind", std::to_string(kind)},
                    {"Id", std::to_string(figure)},
                    {"figureClass", "0"}};
    const Json result = Script(p.ticket, "MatchingTrade", {{"data", data}});
    // Three outcomes stay apart: a refusal becomes "error", a missing result becomes null, and
    // anything else is passed on as it came.
    return result.contains("Error") ? Json("error") : result.value("FunctionResult", Json());
  }
  Json Remove(const Player& p, int kind, int64_t figure) {
    const Json result = Script(p.ticket, "RemoveTradeFromMarket",
                               {{"data", {{"Kind", std::to_string(kind)}, {"Id", std::to_string(figure)}, {"figureClass", "1"}}}});
    return result.contains("Error") ? Json("error") : result.value("FunctionResult", Json());
  }
  // Item id -> instance ids of the player's inventory.
  std::multimap<std::string, std::string> Items(const Player& p) {
    // A multimap, since a player may hold several instances of one figure.
    std::multimap<std::string, std::string> items;
    const Json inventory = Call("GetUserInventory", Json::object(), p.ticket).data()["Inventory"];
    for (const auto& item : inventory) items.emplace(item["ItemId"], item["ItemInstanceId"]);
    return items;
  }
  std::string InstanceOf(const Player& p, const std::string& item) {
    const auto items = Items(p);
    const auto it = items.find(item);
    EXPECT_NE(it, items.end()) << item;
    // A missing figure is reported above and gives an empty string, so the end iterator is never
    // read.
    return it == items.end() ? std::string() : it->second;
  }
  Json Data(const Player& p, const std::string& key) {
    const Json data = Call("GetUserData", {{"Keys", {key}}}, p.ticket).data()["Data"];
    // The value is a string that holds JSON, so it is parsed a second time. A key that was never
    // written gives null, which is not the same as an empty list.
    return data.contains(key) ? Json::parse(data[key]["Value"].get<std::string>()) : Json();
  }
  Player p_, q_, r_;
};

constexpr int kOffer = 0, kWish = 1;
const Json kListed = {{"result", "LISTED"}};

TEST_F(Market, MatchesListingsAndRefusals) {
  // The ids are noted before any trade, to show later that the instances themselves changed hands
  // and were not replaced by new ones.
  const std::string p9 = InstanceOf(p_, "9"), q10 = InstanceOf(q_, "10");
  struct Step {
    const char* name;
    Player* caller;
    int kind;
    int64_t figure;
    Json result;
  };
  // The steps build on one another, so their order matters. P's wish for 10 is only listed, as P
  // offers nothing yet; P's offer of 9 then meets Q's wish for 9 and Q's offer of 10, both figures
  // being of class 2. At the end P and R wish each other's offers, but 2 and 11 differ in class
  // and stay listed.
  const Step steps[] = {
      {"no match: listed", &q_, kWish, 9, kListed},
      {"an offer of the wished class", &q_, kOffer, 10, kListed},
      {"a wish of an offered figure whose owner wishes nothing the caller offers", &p_, kWish, 10, kListed},
      {"an offer meeting a wish and an offer of its class", &p_, kOffer, 9,
       {{"result", "FOUND"}, {"id", "9"}, {"otherId", "10"}, {"kind", "0"}}},
      {"an offer of a figure not held", &p_, kOffer, 12, "error"},
      {"an offer of a figure given away", &p_, kOffer, 9, "error"},
      {"an offer listed", &p_, kOffer, 11, kListed},
      {"the same figure offered twice", &p_, kOffer, 11, "error"},
      {"the same figure wished twice", &q_, kWish, 11, kListed},
      {"the same wish again", &q_, kWish, 11, "error"},
      {"a wish of the caller's own offer is not matched", &p_, kWish, 11, kListed},
      {"R offers 2 (class 1)", &r_, kOffer, 2, kListed},
      {"R wishes 11 (class 2)", &r_, kWish, 11, kListed},
      {"a wish of 2 when its owner wishes a figure of another class", &p_, kWish, 2, kListed},
  };
  for (const auto& s : steps) EXPECT_EQ(Trade(*s.caller, s.kind, s.figure), s.result) << s.name;

  // The trade moved both instances with their ids and told the other player.
  EXPECT_EQ(InstanceOf(p_, "10"), q10);
  EXPECT_EQ(InstanceOf(q_, "9"), p9);
  EXPECT_EQ(Items(p_).count("9"), 0u);
  // Seen from Q's side: "player" is the figure it received and "other" the one it gave.
  const Json record = {{"kind", "0"}, {"player", "9"}, {"other", "10"}};
  EXPECT_EQ(Data(q_, "AcceptedTrades"), Json::array({record}));
  EXPECT_TRUE(Data(p_, "AcceptedTrades").is_null()) << "the caller learns from its answer";
  // The trade took away the 9 and the wish for 10; what P listed afterwards remains, in the order
  // of listing.
  EXPECT_EQ(Data(p_, "TradingOffers"), Json({11}));
  EXPECT_EQ(Data(p_, "TradingWishes"), Json({11, 2}));
  EXPECT_EQ(Data(q_, "TradingOffers"), Json::array());
  // Q's wish for 9 was met and is gone. The wish for 11 came after the trade and is still open.
  EXPECT_EQ(Data(q_, "TradingWishes"), Json({11}));
  // An offered instance stays in the inventory, marked by its entry.
  EXPECT_EQ(Items(p_).count("11"), 1u);
  // P has one offer and two wishes on the market, and only the offer is tied to an instance.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM market_entries WHERE item_instance_id IS NOT NULL AND player_id = ?", p_.id), 1);

  // Refused arguments: the market key, the kind, the figure.
  EXPECT_EQ(Trade(p_, kOffer, 6, "Market7"), "error");
  EXPECT_EQ(Trade(p_, kOffer, 6, "TradingOffers"), "error");
  EXPECT_EQ(Trade(p_, 2, 6), "error");
  // A wish needs no figure in hand, so it is the unknown id that is refused here.
  EXPECT_EQ(Trade(p_, kWish, 4242), "error");

  // A removal answers only for an entry that was there.
  EXPECT_EQ(Remove(p_, kOffer, 11), (Json{{"result", "REMOVED"}}));
  // Removing again is no error: the call succeeds and returns no result.
  EXPECT_EQ(Remove(p_, kOffer, 11), nullptr);
  EXPECT_EQ(Remove(p_, kWish, 10), nullptr) << "the wish was traded";
  EXPECT_EQ(Data(p_, "TradingOffers"), Json::array());
  EXPECT_EQ(Trade(p_, kOffer, 11), kListed) << "out of escrow, the instance is offered again";
}

TEST_F(Market, AWishMeetsAnOfferWhoseOwnerWishesWhatTheCallerOffers) {
  const std::string q10 = InstanceOf(q_, "10"), p11 = InstanceOf(p_, "11");
  ASSERT_EQ(Trade(q_, kOffer, 10), kListed);
  ASSERT_EQ(Trade(q_, kWish, 11), kListed);
  // Only listed, although Q already wishes 11 and offers 10: P has not wished 10 yet. The wish on
  // the next line completes the exchange.
  ASSERT_EQ(Trade(p_, kOffer, 11), kListed);
  // "id" is the figure the caller named and "otherId" the one it gives for it; "kind" repeats the
  // caller's wish.
  EXPECT_EQ(Trade(p_, kWish, 10), (Json{{"result", "FOUND"}, {"id", "10"}, {"otherId", "11"}, {"kind", "1"}}));
  EXPECT_EQ(InstanceOf(p_, "10"), q10);
  EXPECT_EQ(InstanceOf(q_, "11"), p11);
  EXPECT_EQ(Data(q_, "AcceptedTrades"), (Json::array({{{"kind", "0"}, {"player", "11"}, {"other", "10"}}})));
  // The trade clears both sides, Q's offer and wish as well as P's offer, and P's last wish leaves
  // no entry either.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM market_entries"), 0);
}

TEST_F(Market, AFailureInsideATradeLeavesBothPlayersAsTheyWere) {
  ASSERT_EQ(Trade(q_, kWish, 9), kListed);
  ASSERT_EQ(Trade(q_, kOffer, 10), kListed);
  // With these three entries in place, P's offer of 9 is all that is missing, so each attempt
  // below starts from the same point.
  ASSERT_EQ(Trade(p_, kWish, 10), kListed);
  // Takes both players' full account data and the number of entries and trades, so that a change
  // left on either side shows up.
  auto snapshot = [&] {
    return Json{{"p", Call("GetUserCombinedInfo", Json::object(), p_.ticket).data()},
                {"q", Call("GetUserCombinedInfo", Json::object(), q_.ticket).data()},
                {"entries", Count("SELECT COUNT(*) FROM market_entries")},
                {"trades", Count("SELECT COUNT(*) FROM market_trades")}};
  };
  const Json before = snapshot();
  // Sent through Call and not through Trade, because the loop has to tell status 500 from 200.
  const Json request = {{"FunctionName", "MatchingTrade"},
                        {"FunctionParameter", {{"data", {{"Market", "Market9"}, {"Kind", "0"}, {"Id", "9"}}}}}};
  // Every statement of the trade, in turn, is the last before the failure, until the trade
  // ends before it.
  for (int n = 1;; ++n) {
    // Ends the test if the trade never gets through, as the loop has no other bound.
    ASSERT_LT(n, 40);
    // Fails the transaction at statement n. Once n is larger than the number of statements, the
    // fault is not reached and the trade completes with 200.
    server_->faults().SetMidTransaction({"ExecuteCloudScript", n, server::MidTransactionAction::Fail});
    const Answer a = Call("ExecuteCloudScript", request, p_.ticket);
    // A fault that was not reached must not stay set for later calls.
    server_->faults().Clear();
    if (a.status == 200) {
      EXPECT_EQ(a.data()["FunctionResult"]["result"], "FOUND");
      // Guards the test itself: if the fault never took effect, the first attempt would succeed
      // and nothing would have been proved.
      EXPECT_GT(n, 10) << "a trade changes rows in more than ten statements";
      break;
    }
    EXPECT_EQ(a.status, 500) << n;
    EXPECT_EQ(snapshot(), before) << "after statement " << n;
  }
}

}  // namespace
}  // namespace servertest
