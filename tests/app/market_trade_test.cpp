// Two players trade a figure over the embedded backend: two headless devices in one process,
// each signed in with its own profile, use the figure card's trade actions; the other party
// learns of the trade at its next player-data pull in the menu. A failure inside the server's
// trade leaves everything as it was, and the retry trades once.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend/play_fab_manager.h"
#include "embedded_players.h"
#include "backend/play_fab_manager_trading.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "menus/accept_trading_modal_window.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/figure_card_trading.h"
#include "server/backend_server.h"
#include "server/operator.h"
#include "server/sqlite.h"

namespace {

using MirellFramework::ApplicationController;

using Player = testing_support::EmbeddedPlayer;

class MarketTradeTest : public testing_support::EmbeddedPlayersTest {
 protected:
  Player a_, b_;

  void TearDown() override {
    a_.h.reset();
    b_.h.reset();
  }
  // Runs `action` on the player's device, then steps until `answered` holds.
  bool Act(Player& p, const std::function<void()>& action, const std::function<bool()>& answered) {
    {
      engine::DeviceScope scope(p.h->device());
      action();
    }
    return StepUntil(p, answered);
  }
  int64_t Count(const std::string& sql, const std::string& a, const std::string& b = "") {
    auto lease = backend_.embedded->database().Acquire();
    auto row = b.empty() ? lease->Query(sql, a) : lease->Query(sql, a, b);
    row.Next();
    return row.Int(0);
  }
  // Instances of the figure in the player's server inventory.
  int64_t Held(const Player& p, uint32_t figure) {
    return Count("SELECT COUNT(*) FROM inventory_items WHERE player_id = ? AND item_id = ?", p.id, std::to_string(figure));
  }
  int64_t Entries(const Player& p) { return Count("SELECT COUNT(*) FROM market_entries WHERE player_id = ?", p.id); }
  int64_t Trades() { return Count("SELECT COUNT(*) FROM market_trades WHERE seq > ?", "0"); }
  static size_t Copies(const UserPtr& user, uint32_t figure) {
    return static_cast<size_t>(std::count_if(user->ownedFigures.begin(), user->ownedFigures.end(),
                                             [figure](const FigurePtr& f) { return f && f->id == figure; }));
  }
  static std::vector<std::pair<uint32_t, uint32_t>> Log(Player& p) {
    engine::DeviceScope scope(p.h->device());
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const Trade& t : PlayFabManagerTrading::Instance().AcceptedTradesLog) out.emplace_back(t.In, t.Out);
    return out;
  }
  FigurePtr Figure(Player& p, uint32_t id) {
    engine::DeviceScope scope(p.h->device());
    return GameConfiguration::figuresInfos().Find(id);
  }
  AcceptTradingModalWindow* OpenTradeWindow(Player& p) {
    engine::DeviceScope scope(p.h->device());
    for (auto* window : p.h->device().world().FindObjectsOfType<AcceptTradingModalWindow>(true))
      if (window->isOpen()) return window;
    return nullptr;
  }
};

TEST_F(MarketTradeTest, TwoPlayersTradeAFigureOnceEvenAfterAFailureInsideTheServersTrade) {
  Start(a_, "a");
  Start(b_, "b");
  ASSERT_NE(a_.id, b_.id);

  // Two figures of one quality that neither player owns; the operator gives A X and B Y.
  uint32_t x = 0, y = 0;
  {
    UserPtr ownerA = Owner(a_), ownerB = Owner(b_);
    engine::DeviceScope scope(a_.h->device());
    std::map<int, uint32_t> firstOfQuality;
    for (const FigurePtr& f : GameConfiguration::figuresInfos().Values()) {
      if (!f || ContainsFigureId(ownerA->ownedFigures, f->id) || ContainsFigureId(ownerB->ownedFigures, f->id)) continue;
      if (!firstOfQuality.count(f->quality)) {
        firstOfQuality[f->quality] = f->id;
      } else if (firstOfQuality[f->quality] != f->id) {
        x = firstOfQuality[f->quality];
        y = f->id;
        break;
      }
    }
  }
  ASSERT_NE(x, 0u);
  ASSERT_NE(y, 0u);
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  server::OperatorGrant(backend_.embedded->database(), a_.id, {std::to_string(x)}, now);
  server::OperatorGrant(backend_.embedded->database(), b_.id, {std::to_string(y)}, now);
  Start(a_, "a");
  Start(b_, "b");
  ASSERT_EQ(Copies(Owner(a_), x), 1u);
  ASSERT_EQ(Copies(Owner(b_), y), 1u);

  // B offers Y and wishes X: both wait on the market.
  UserPtr b = Owner(b_);
  ASSERT_TRUE(Act(b_, [&] { FigureCardTrading::OnYesTradeOffer(b, Figure(b_, y)); },
                  [&] { return !b->TradingOffers.empty(); }));
  ASSERT_TRUE(Act(b_, [&] { FigureCardTrading::OnYesTradeWish(b, Figure(b_, x)); },
                  [&] { return !b->TradingWishes.empty(); }));
  EXPECT_EQ(b->TradingOffers, std::vector<uint32_t>{y});
  EXPECT_EQ(b->TradingWishes, std::vector<uint32_t>{x});
  EXPECT_EQ(Copies(b, y), 0u) << "an offered figure is out of the collection";
  EXPECT_EQ(Entries(b_), 2);

  // A offers X (listed: A wishes nothing yet), then wishes Y, with a failure after the third
  // statement of the server's trade.
  UserPtr a = Owner(a_);
  ASSERT_TRUE(Act(a_, [&] { FigureCardTrading::OnYesTradeOffer(a, Figure(a_, x)); },
                  [&] { return !a->TradingOffers.empty(); }));
  backend_.embedded->faults().SetMidTransaction({"ExecuteCloudScript", 3, server::MidTransactionAction::Fail});
  int errors = 0;
  ASSERT_TRUE(Act(a_,
                  [&] {
                    PlayFabManagerTrading::Instance().GetTradeOnMarket(y, TradeKind::Wish, Figure(a_, y)->quality,
                                                                       [&](TradeOnMarketResult r, const std::string&) {
                                                                         if (r == TradeOnMarketResult::Error) ++errors;
                                                                       });
                  },
                  [&] { return errors > 0; }));
  backend_.embedded->faults().Clear();
  EXPECT_EQ(Copies(a, y), 0u);
  EXPECT_TRUE(a->AcceptedTrades.empty());
  EXPECT_EQ(a->TradingOffers, std::vector<uint32_t>{x});
  EXPECT_EQ(Held(a_, x), 1);
  EXPECT_EQ(Held(b_, y), 1);
  EXPECT_EQ(Entries(a_), 1);
  EXPECT_EQ(Entries(b_), 2);
  EXPECT_EQ(Trades(), 0);

  // The retry trades: A owns Y, with the trade {In Y, Out X}.
  ASSERT_TRUE(Act(a_, [&] { FigureCardTrading::OnYesTradeWish(a, Figure(a_, y)); }, [&] { return Copies(a, y) == 1; }));
  EXPECT_EQ(Log(a_), (std::vector<std::pair<uint32_t, uint32_t>>{{y, x}}));
  EXPECT_TRUE(a->TradingOffers.empty());
  EXPECT_TRUE(a->TradingWishes.empty());
  EXPECT_EQ(Trades(), 1);
  EXPECT_EQ(Held(a_, y), 1);
  EXPECT_EQ(Held(b_, x), 1);

  // B's next pull in the menu brings "AcceptedTrades": applied, shown, logged as applied.
  ASSERT_TRUE(StepUntil(b_, [&] { return Copies(b, x) == 1; }, 30));
  EXPECT_TRUE(b->TradingOffers.empty());
  EXPECT_TRUE(b->TradingWishes.empty());
  EXPECT_EQ(Log(b_), (std::vector<std::pair<uint32_t, uint32_t>>{{x, y}}));
  // The player closes what the menu showed first (the season's window); the trades come next.
  ASSERT_TRUE(StepUntil(b_, [&] {
    for (auto* w : b_.h->device().world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true))
      if (w->isOpen() && !dynamic_cast<AcceptTradingModalWindow*>(w)) w->CloseModalWindow();
    return OpenTradeWindow(b_) != nullptr;
  }));
  AcceptTradingModalWindow* window = OpenTradeWindow(b_);
  EXPECT_EQ(window->firstFigure->_name->text, Figure(b_, y)->name);
  EXPECT_EQ(window->secondFigure->_name->text, Figure(b_, x)->name);
  // The log and the mailbox's deletion reach the server.
  ASSERT_TRUE(StepUntil(b_, [&] {
    return Count("SELECT COUNT(*) FROM user_data WHERE player_id = ? AND data_key = ?", b_.id, "AcceptedTradesLog") == 1 &&
           Count("SELECT COUNT(*) FROM mailbox_records WHERE player_id = ? AND mailbox = ?", b_.id, "AcceptedTrades") == 0;
  }));
  ASSERT_TRUE(StepUntil(a_, [&] {
    return Count("SELECT COUNT(*) FROM user_data WHERE player_id = ? AND data_key = ?", a_.id, "AcceptedTradesLog") == 1;
  }));

  // Both sign in again: collections, market lists and logs agree with the server.
  Start(a_, "a");
  Start(b_, "b");
  a = Owner(a_);
  b = Owner(b_);
  EXPECT_EQ(Copies(a, y), 1u);
  EXPECT_EQ(Copies(a, x), 0u);
  EXPECT_EQ(Copies(b, x), 1u);
  EXPECT_EQ(Copies(b, y), 0u);
  EXPECT_TRUE(a->TradingOffers.empty() && a->TradingWishes.empty() && b->TradingOffers.empty() && b->TradingWishes.empty());
  EXPECT_TRUE(a->AcceptedTrades.empty() && b->AcceptedTrades.empty()) << "nothing is shown twice";
  EXPECT_EQ(Log(a_), (std::vector<std::pair<uint32_t, uint32_t>>{{y, x}}));
  EXPECT_EQ(Log(b_), (std::vector<std::pair<uint32_t, uint32_t>>{{x, y}}));
  for (uint32_t figure : {x, y})
    EXPECT_EQ(Count("SELECT COUNT(*) FROM inventory_items WHERE item_id = ?", std::to_string(figure)), 1)
        << "figure " << figure << " is owned exactly once";
  EXPECT_EQ(Held(a_, x) + Held(b_, x), 1);
  EXPECT_EQ(Held(a_, y) + Held(b_, y), 1);
  {
    // The menu's trade recount took the trade achievements' baselines once it found the logged trade.
    engine::DeviceScope scope(a_.h->device());
    std::vector<std::string> names;
    for (const auto& [name, count] : PlayFabManagerTrading::Instance().TradesCount) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"EpicTrader", "GeneralTrader", "GoodTrader", "SuperTrader"}));
  }
  EXPECT_EQ(Trades(), 1);
}

}  // namespace
