// A trade between two clients through the figure card, over the embedded backend on loopback:
// each player wishes the figure the other offers, of one quality, with the card's buttons and its
// confirmation window; the server makes the trade when the second offer meets the first, the
// trader sees it at once and the other player at its next poll in the menu, both in the
// accepted-trades window; both collections change and each figure stays owned exactly once.

#include <gtest/gtest.h>

#include <chrono>

#include "backend/play_fab_manager.h"
#include "embedded_players.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/model/model_links.h"
#include "menus/accept_trading_modal_window.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/figure_stats_card_panel.h"
#include "server/backend_server.h"
#include "server/operator.h"
#include "server/sqlite.h"

namespace {

using Player = testing_support::EmbeddedPlayer;

class TradeTwoClientsTest : public testing_support::EmbeddedPlayersTest {
 protected:
  Player a_, b_;

  void TearDown() override {
    a_.h.reset();
    b_.h.reset();
  }
  int64_t Count(const std::string& sql, const std::string& a = "", const std::string& b = "") {
    auto lease = backend_.embedded->database().Acquire();
    auto row = a.empty() ? lease->Query(sql) : b.empty() ? lease->Query(sql, a) : lease->Query(sql, a, b);
    row.Next();
    return row.Int(0);
  }
  int64_t Held(const Player& p, uint32_t figure) {
    return Count("SELECT COUNT(*) FROM inventory_items WHERE player_id = ? AND item_id = ?", p.id, std::to_string(figure));
  }
  static size_t Copies(const UserPtr& user, uint32_t figure) {
    return static_cast<size_t>(std::count_if(user->ownedFigures.begin(), user->ownedFigures.end(),
                                             [figure](const FigurePtr& f) { return f && f->id == figure; }));
  }
  // Closes what the menu shows on its own (the season's window, the daily bonus).
  static void CloseOtherWindows(Player& p) {
    engine::DeviceScope scope(p.h->device());
    for (auto* w : p.h->device().world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true))
      if (w->isOpen() && !dynamic_cast<AcceptTradingModalWindow*>(w) && !dynamic_cast<TradingModalWindow*>(w))
        w->CloseModalWindow();
  }
  template <class W>
  static W* OpenWindow(Player& p) {
    engine::DeviceScope scope(p.h->device());
    for (auto* w : p.h->device().world().FindObjectsOfType<W>(true))
      if (w->isOpen()) return w;
    return nullptr;
  }
  // Opens the player's card on the figure, as the locker does, and presses its trade button.
  void PressTradeButton(Player& p, uint32_t figure, bool offer) {
    ASSERT_TRUE(StepUntil(p, [&] {
      CloseOtherWindows(p);
      return OpenWindow<MirellFramework::UI::ModalWindow>(p) == nullptr;
    })) << OpenWindow<MirellFramework::UI::ModalWindow>(p)->TypeName() << " " << OpenMessage(p);
    engine::DeviceScope scope(p.h->device());
    ModelLinks::Current().showFigureStatsCard(Owner(p), GameConfiguration::figuresInfos().Find(figure));
    FigureStatsCardPanel* card = FigureStatsCardPanel::CurrentOrNull();
    ASSERT_NE(card, nullptr);
    card->SetTradingButtons();
    engine::Button* button = (offer ? card->_tradePanelButtonOffer : card->_tradePanelButtonWish).Get();
    ASSERT_TRUE(button && button->gameObject()->activeInHierarchy()) << (offer ? "offer" : "wish") << " button of " << figure;
    button->Press();
  }
  void Confirm(Player& p) {
    ASSERT_TRUE(StepUntil(p, [&] { return OpenWindow<TradingModalWindow>(p) != nullptr; })) << OpenMessage(p);
    ASSERT_TRUE(Press(p, "YES"));
  }
};

TEST_F(TradeTwoClientsTest, EachWishesWhatTheOtherOffersAndTheServerTradesThem) {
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
      } else {
        x = firstOfQuality[f->quality];
        y = f->id;
        break;
      }
    }
  }
  ASSERT_NE(x, 0u);
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  server::OperatorGrant(backend_.embedded->database(), a_.id, {std::to_string(x)}, now);
  server::OperatorGrant(backend_.embedded->database(), b_.id, {std::to_string(y)}, now);
  const int64_t figuresInTheWorld = Count("SELECT COUNT(*) FROM inventory_items");
  Start(a_, "a");
  Start(b_, "b");
  UserPtr a = Owner(a_), b = Owner(b_);
  const size_t ownedA = a->ownedFigures.size(), ownedB = b->ownedFigures.size();

  // B wishes X (sent at once) and offers Y (confirmed): both wait on the market.
  PressTradeButton(b_, x, false);
  ASSERT_TRUE(StepUntil(b_, [&] { return b->TradingWishes == std::vector<uint32_t>{x}; }));
  PressTradeButton(b_, y, true);
  Confirm(b_);
  ASSERT_TRUE(StepUntil(b_, [&] { return b->TradingOffers == std::vector<uint32_t>{y}; }));
  EXPECT_EQ(Copies(b, y), 0u);

  // A wishes Y (listed: A offers nothing yet), then offers X: the server trades.
  PressTradeButton(a_, y, false);
  ASSERT_TRUE(StepUntil(a_, [&] { return a->TradingWishes == std::vector<uint32_t>{y}; }));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM market_trades"), 0);
  PressTradeButton(a_, x, true);
  Confirm(a_);
  ASSERT_TRUE(StepUntil(a_, [&] { return Copies(a, y) == 1; }));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM market_trades"), 1);
  EXPECT_EQ(Copies(a, x), 0u);
  EXPECT_TRUE(a->TradingOffers.empty() && a->TradingWishes.empty());
  ASSERT_TRUE(StepUntil(a_, [&] { return OpenWindow<AcceptTradingModalWindow>(a_) != nullptr; }));
  EXPECT_EQ(OpenWindow<AcceptTradingModalWindow>(a_)->firstFigure->Data()->id, x) << "A gave X";
  EXPECT_EQ(OpenWindow<AcceptTradingModalWindow>(a_)->secondFigure->Data()->id, y) << "and received Y";

  // B's poll in the menu brings the trade: the window shows it, the collection has changed.
  ASSERT_TRUE(StepUntil(b_, [&] {
    CloseOtherWindows(b_);
    return OpenWindow<AcceptTradingModalWindow>(b_) != nullptr;
  }, 40));
  AcceptTradingModalWindow* window = OpenWindow<AcceptTradingModalWindow>(b_);
  EXPECT_EQ(window->firstFigure->Data()->id, y) << "B gave Y";
  EXPECT_EQ(window->secondFigure->Data()->id, x) << "and received X";
  EXPECT_EQ(Copies(b, x), 1u);
  EXPECT_EQ(Copies(b, y), 0u);
  EXPECT_TRUE(b->TradingOffers.empty() && b->TradingWishes.empty());
  EXPECT_EQ(a->ownedFigures.size(), ownedA);
  EXPECT_EQ(b->ownedFigures.size(), ownedB);

  // On the server: each figure changed hands once, none was made or lost.
  EXPECT_EQ(Held(a_, y), 1);
  EXPECT_EQ(Held(a_, x), 0);
  EXPECT_EQ(Held(b_, x), 1);
  EXPECT_EQ(Held(b_, y), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM inventory_items"), figuresInTheWorld);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM market_entries"), 0);
}

}  // namespace
