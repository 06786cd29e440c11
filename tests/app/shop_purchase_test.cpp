// The shop's purchase with tickets against the embedded backend: the device signs in to the
// menu, buys a pack in three steps and opens what the server drew; a balance short of the price
// is refused by the server and grants nothing. Then the purchase window of the menu as a player
// drives it: the offer of tickets when short, the opening tap by tap, the logo window, a lost
// connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "backend/shop_events.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "menus/shop/shop_modal_window.h"
#include "menus/shop/shop_panel.h"
#include "menus/shop_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/services/purchase_store.h"
#include "platform/services/store_receipt.h"
#include "platform/temp_folder.h"
#include "server/backend_server.h"
#include "server/inventory.h"
#include "server/sqlite.h"

namespace {

using MirellFramework::ApplicationController;

// Keeps every shop event and backend error raised after its construction, in order of arrival.
// Tests create it before they start a purchase, so that no step of that purchase is missed.
struct ShopSteps : MirellFramework::IEventHandler<OnShopEvent>, MirellFramework::IEventHandler<OnPlayFabError> {
  std::vector<std::shared_ptr<OnShopEvent>> steps;
  std::vector<std::string> errors;
  ShopSteps() {
    ApplicationController::Events().Subscribe<OnShopEvent>(this);
    ApplicationController::Events().Subscribe<OnPlayFabError>(this);
  }
  // The event arrives by reference, so a copy is stored; tests read the ids and states long after
  // the handler has returned.
  void Handle(OnShopEvent& e) override { steps.push_back(std::make_shared<OnShopEvent>(e)); }
  void Handle(OnPlayFabError& e) override { errors.push_back(e.Error.ErrorName); }
};

class ShopPurchase : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the folder goes last, after the backend and the
  // device that keep their data under it.
  testing_support::TempFolder dir_;
  boot::Backend backend_;
  std::unique_ptr<engine::HeadlessDevice> h_;
  std::string player_;

  void SetUp() override {
    std::string why;
    backend_ = boot::StartEmbeddedBackend(dir_ / "backend", HOCKEY_DATA_DIR, &why, 0);
    ASSERT_FALSE(backend_.baseUrl.empty()) << why;
    StartDevice();
  }
  // The device started as `hockey` starts it and stepped to the menu; the same data folder each
  // time, so a second start is the next run of the same device.
  void StartDevice() {
    // The old device is gone before the new one opens the same data folder, so two runs never
    // overlap on it.
    h_.reset();
    engine::DeviceOptions options;
    options.dataFolder = dir_ / "device";
    options.resourcesRoot = HOCKEY_DATA_DIR;
    h_ = std::make_unique<engine::HeadlessDevice>(options);
    // The calls below reach the device without naming it, so the scope has to stand before them.
    engine::DeviceScope scope(h_->device());
    auto& configuration = engine::services::LocalConfiguration::Current();
    configuration.backendUrl = backend_.baseUrl;
    // Both sides hold the same key, so a receipt signed on this device can pass the backend's
    // check.
    configuration.storeReceiptKey = backend_.embedded->settings().storeReceiptKey;
    // Set before the application is installed and the first frame runs, so that the sign-in
    // already goes to the embedded backend.
    h_->device().Set<engine::services::BackendClient>(
        std::make_shared<engine::services::HttpBackendClient>(configuration.backendUrl, 5));
    boot::InstallApplication(h_->device());
    ASSERT_TRUE(StepUntil([] {
      auto* manager = ApplicationController::CurrentSceneManager();
      return manager && manager->SceneName() == "Menu" && !ApplicationController::Instance()->transitionRunning();
    }));
    // Known only once the sign-in is through. Query filters by this id, so no balance or ledger
    // can be read before this point.
    player_ = PlayFabManager::Instance().PlayFabUserNameID;
    // The welcome window of a new account has been shown.
    PlayFabManager::Instance().ShowWelcomeWindow = false;
  }
  // The device is destroyed here, while the backend and the folder, which are members, still
  // exist.
  void TearDown() override { h_.reset(); }

  // Steps frames until the predicate holds. The predicate is tested before the first frame and
  // before the deadline, so a condition that already holds costs no frame. The short sleep gives
  // the backend real time to answer. A time-out only returns false, so the caller has to assert on
  // the result.
  bool StepUntil(const std::function<bool()>& done, double seconds = 20) {
    engine::DeviceScope scope(h_->device());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h_->StepFrame();
    }
    return true;
  }
  // The statement needs exactly one placeholder, which takes the player's id, and the first column
  // of the first row is returned. The callers use COUNT or SUM without grouping, which yield one
  // row even when nothing matches; COALESCE turns the NULL of an empty sum into 0.
  int64_t Query(const std::string& sql) {
    auto lease = backend_.embedded->database().Acquire();
    auto row = lease->Query(sql, player_);
    row.Next();
    return row.Int(0);
  }
  int64_t ServerTickets() {
    return Query("SELECT COALESCE(SUM(balance), 0) FROM currency_balances WHERE player_id = ? AND currency = 'tc'");
  }
  // Tickets taken by orders.
  int64_t Paid() {
    // Orders are booked as negative amounts, so a pack of 1000 stands as -1000 and is returned as
    // 1000. Reading the ledger by reason keeps the amounts booked by SetTickets and by receipts
    // out of the sum.
    return -Query("SELECT COALESCE(SUM(amount), 0) FROM currency_ledger WHERE player_id = ? AND reason LIKE 'order %'");
  }
  // Tickets that receipts added.
  int64_t Bought() {
    // The sum runs over all receipts of the player so far, so a test with several purchases has to
    // compare against an earlier value.
    return Query("SELECT COALESCE(SUM(amount), 0) FROM currency_ledger WHERE player_id = ? AND reason LIKE 'store purchase %'");
  }
  void SetTickets(int64_t tickets) {
    backend_.embedded->database().Write([&](server::sql::Connection& c) {
      // AddCurrency takes a change, not a target: with 300 tickets on the server, a wish for 100
      // books -200. The reason "test" matches neither Paid nor Bought.
      server::AddCurrency(c, player_, "tc", tickets - ServerTickets(), "test", 0);
    });
  }
  UserPtr Owner() { return ApplicationController::Registry().ResolveShared<User>("OWNER"); }
};

// True at the opening's glow or at any error, so a refused purchase ends the wait at once instead
// of running into the time-out. Callers must check the errors to tell the two apart.
bool Opened(const ShopSteps& steps) {
  for (auto& s : steps.steps)
    if (s->BundleState == ShopBundleState::bundleGlow) return true;
  return !steps.errors.empty();
}

TEST_F(ShopPurchase, EnoughTicketsBuyAPackThatOpensWhatTheServerDrew) {
  // Changes the server's balance only. The client's own number is compared with the server's at
  // the end of the test, after the purchase has had it read back.
  SetTickets(1200);
  engine::DeviceScope scope(h_->device());
  ShopSteps steps;
  const size_t owned = Owner()->ownedFigures.size();
  ShopManager::Instance().StartPurchase("903");
  ASSERT_TRUE(StepUntil([&] { return Opened(steps); })) << "the grant starts the opening";
  ASSERT_TRUE(steps.errors.empty()) << steps.errors.front();
  // The wait stops after the frame that brought the glow, so the last recorded event is taken as
  // the one with the drawn ids.
  const auto& glow = *steps.steps.back();
  ASSERT_EQ(glow.ids.size(), 3u) << "a pack of three";
  // At least one row is asked for, not exactly one: the player may have owned the figure before,
  // or the pack may hold it twice.
  for (int id : glow.ids)
    EXPECT_GE(Query("SELECT COUNT(*) FROM inventory_items WHERE player_id = ? AND item_id = '" + std::to_string(id) + "'"), 1)
        << "figure " << id << " is the server's";
  EXPECT_EQ(Paid(), 1000) << "the server's price";
  EXPECT_EQ(Owner()->ownedFigures.size(), owned + 3);
  EXPECT_TRUE(StepUntil([&] { return Owner()->tickets() == ServerTickets(); })) << "the balance is read back";
}

TEST_F(ShopPurchase, ABalanceShortOfThePriceIsRefusedAndGrantsNothing) {
  SetTickets(100);
  engine::DeviceScope scope(h_->device());
  ShopSteps steps;
  const size_t owned = Owner()->ownedFigures.size();
  // Started directly on the manager, past the purchase window, which would offer tickets to a
  // player who is short. This way the request reaches the server and the refusal is the server's
  // own.
  ShopManager::Instance().StartPurchase("901");
  ASSERT_TRUE(StepUntil([&] { return Opened(steps); }));
  ASSERT_EQ(steps.errors.size(), 1u);
  EXPECT_EQ(steps.errors[0], "InsufficientFunds");
  EXPECT_EQ(Paid(), 0);
  EXPECT_EQ(Owner()->ownedFigures.size(), owned);
}

// Real money through the scriptable store with receipts signed by the backend's key: what the
// backend grants and whether the store's purchase is consumed.
TEST_F(ShopPurchase, RealMoneyIsCheckedThenGrantedThenConsumed) {
  namespace svc = engine::services;
  engine::DeviceScope scope(h_->device());
  auto store = std::make_shared<svc::ScriptablePurchaseStore>();
  h_->device().Set<svc::PurchaseStore>(store);
  const std::string key = backend_.embedded->settings().storeReceiptKey;
  // Within this test the name hides the fixture's Paid(): it builds the store's answer for a paid
  // product of 600 tickets, with a receipt signed by the backend's key.
  auto Paid = [&](const std::string& transaction) {
    svc::StorePurchaseResult r;
    r.success = true;
    r.transactionId = transaction;
    // The price is given in millionths of the currency unit: 3990000 is 3.99 EUR.
    r.product = {"20003", "EUR", 3990000, "600 tickets", "", true, "3.99 EUR"};
    r.google = svc::SignGooglePlayReceipt({svc::Store::GooglePlay, transaction, "20003", 1767225600000}, key);
    return r;
  };
  struct Case {
    const char* what;
    svc::StorePurchaseResult result;
    int64_t tickets;  // added on the server
    bool consumed;
  };
  svc::StorePurchaseResult changed = Paid("GPA.2");
  // The product is swapped after signing, so the signature no longer fits the receipt's text.
  changed.google->receiptJson.replace(changed.google->receiptJson.find("20003"), 5, "20004");
  svc::StorePurchaseResult bare = Paid("GPA.3");
  bare.google.reset();
  // The order matters: the third case repeats transaction GPA.1, which counts as a replay only
  // because the first case has already redeemed it.
  const Case cases[] = {
      {"a good receipt", Paid("GPA.1"), 600, true},
      {"a changed receipt stays pending", changed, 0, false},
      {"a replayed receipt is consumed and grants nothing", Paid("GPA.1"), 0, true},
      {"success without purchase data stays pending", bare, 0, false},
  };
  ShopSteps steps;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tickets, errors and consumed purchases add up over the cases, so each case is measured from
    // the values before it.
    const int64_t before = Bought();
    const size_t errors = steps.errors.size(), checks = store->consumed.size();
    store->unconsumed = {c.result};
    bool finished = false;
    ShopManager::Instance().purchaseFinished = [&](const svc::StorePurchaseResult&) { finished = true; };
    ShopManager::Instance().OnPurchaseFlowFinishedAction(c.result);
    // No frame has been stepped since the call, so the callback must have run inside it, before
    // the backend's verdict on the receipt.
    ASSERT_TRUE(finished);
    // Ends at a consumption or an error. The case without purchase data expects neither, so it
    // does not wait.
    ASSERT_TRUE(StepUntil([&] {
      return store->consumed.size() > checks || steps.errors.size() > errors || !c.result.google;
    }));
    // A replayed receipt brings both an error and a consumption, and the wait ends at whichever
    // comes first; these frames let the other one follow.
    for (int i = 0; i < 10; ++i) h_->StepFrame();
    EXPECT_EQ(Bought() - before, c.tickets);
    EXPECT_EQ(store->unconsumed.empty(), c.consumed);
  }
  EXPECT_TRUE(StepUntil([&] { return Owner()->tickets() == ServerTickets(); })) << "the bought tickets are read back";
  // One error each from the changed and the replayed receipt, in the order of the cases; the good
  // receipt and the bare success add none.
  EXPECT_EQ(steps.errors, (std::vector<std::string>{"InvalidReceipt", "ReceiptAlreadyUsed"}));
}

TEST_F(ShopPurchase, APurchaseACrashLeftUnconsumedIsCheckedAtTheNextStart) {
  namespace svc = engine::services;
  {
    // The inner block ends the scope and drops the store pointer before StartDevice destroys the
    // device they belong to.
    engine::DeviceScope scope(h_->device());
    svc::PurchaseStore* store = &svc::PurchaseStore::Current();
    // No frame is stepped after this call, so the purchase is still pending when the device goes
    // away.
    ShopManager::Instance().BuyWithRealMoney("20002");
    ASSERT_EQ(store->PendingPurchases().size(), 1u) << "paid, not yet answered";
  }
  StartDevice();  // the run ends before the store's answer arrives
  engine::DeviceScope scope(h_->device());
  svc::PurchaseStore* store = &svc::PurchaseStore::Current();
  ASSERT_EQ(store->PendingPurchases().size(), 1u) << "kept across runs";
  // A copy, because the pending list is empty by the time the log is searched for this purchase's
  // id and signature.
  const svc::StorePurchaseResult pending = store->PendingPurchases()[0];
  ShopManager::Instance().InitShopWithRealMoney();
  ASSERT_TRUE(StepUntil([&] { return store->PendingPurchases().empty(); })) << "checked, granted, consumed";
  EXPECT_EQ(Bought(), 250);
  EXPECT_FALSE(h_->capture().Contains(pending.transactionId)) << "no transaction id in the log";
  EXPECT_FALSE(h_->capture().Contains(pending.google->signature)) << "no receipt in the log";
  // The log names the purchase by a short hash, which still lets an entry be matched to a
  // transaction.
  EXPECT_TRUE(h_->capture().Contains(svc::ShortHash(pending.transactionId)));
}

// ---------------------------------------------------------------- the purchase window

// The purchase window of the menu, driven as a player drives it: a row's request, the confirm
// button, the taps of the opening.
class ShopWindowPurchase : public ShopPurchase {
 protected:
  void SetUp() override {
    ShopPurchase::SetUp();
    engine::DeviceScope scope(h_->device());
    ASSERT_TRUE(StepUntil([] {
      return PlayFabDataStore::Instance().ShopLoaded && !ShopManager::Instance().outOfCurrencyOffers.empty();
    })) << "the menu loads the shop";
    // The windows a new account's menu opens with (tutorial prompts) are closed.
    for (int i = 0; i < 300; ++i) {
      // Closing one window can let the next queued one open, so this goes on for a fixed number of
      // frames instead of stopping at the first moment without a window.
      if (Current()) MirellFramework::UI::UIManager::Current()->CloseModalWindow();
      h_->StepFrame();
    }
    ASSERT_EQ(CurrentName(), "");
    ASSERT_TRUE(ModalWindowManager::Instance()->queue.empty());
    // A player past the tutorial match: a pack's end brings no invitation to the first match.
    Owner()->setSeenTutorials(Tutorials::required);
  }
  // The window is also found while closed, which the tests rely on when they expect isOpen() to be
  // false.
  ShopModalWindow* Window() { return h_->device().world().FindObjectOfType<ShopModalWindow>(true); }
  // Null when there is no UI manager, no current window, or one that is not open; CurrentName
  // turns each of these into an empty name.
  MirellFramework::UI::ModalWindow* Current() {
    auto* ui = MirellFramework::UI::UIManager::Current();
    auto* w = ui ? ui->currentModalWindow() : nullptr;
    return w && w->isOpen() ? w : nullptr;
  }
  std::string CurrentName() {
    auto* w = Current();
    return w ? w->gameObject()->name() : "";
  }
  // Both sides' balance.
  void Tickets(int64_t tickets) {
    SetTickets(tickets);
    Owner()->SetTickets(static_cast<int>(tickets));
  }
  ShopItem EntryOf(const std::function<bool(const ShopItem&)>& match) {
    // The shop's list holds std::any values; the pointer form of any_cast gives null for another
    // type, so such entries are skipped. Without a match the test is marked as failed and an empty
    // item is returned, since a fatal assertion cannot be used in a function that returns a value.
    for (const std::any& e : *PlayFabDataStore::Instance().Shop)
      if (const ShopItem* item = std::any_cast<ShopItem>(&e); item && match(*item)) return *item;
    ADD_FAILURE() << "no such entry in the shop";
    return {};
  }
  ShopItem Entry(const std::string& id) {
    return EntryOf([&](const ShopItem& e) { return e.itemId == id; });
  }
  // The request of a shop row's tap.
  void Open(const ShopItem& entry) {
    auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
    settings->parameter = entry;
    ModalWindowManager::Instance()->PushModalWindow(settings, "ShopModalWindow");
    // The item id is compared too, because the same window object serves every entry and may still
    // hold the previous one.
    ASSERT_TRUE(StepUntil([&] { return Current() == Window() && Window()->item && Window()->item->itemId == entry.itemId; }))
        << "open: " << CurrentName() << " queue " << ModalWindowManager::Instance()->queue.size() << " showing "
        << ModalWindowManager::Instance()->showCurrentModal;
  }
  // Taps through the opening; the figures in the order shown.
  std::vector<int> OpenPack(ShopSteps& steps) {
    std::vector<int> shown;
    ShopModalWindow* window = Window();
    EXPECT_TRUE(StepUntil([&] { return window->_tapToOpen->gameObject()->activeInHierarchy(); })) << "the grant opens";
    const size_t count = window->figures.size();
    window->_tapToOpen->Press();
    for (size_t i = 0; i < count; ++i) {
      EXPECT_TRUE(StepUntil([&] { return window->_tapToClosePanel->gameObject()->activeInHierarchy(); }));
      // When the closing tap becomes available, the latest shop event carries the id of the figure
      // on show.
      shown.push_back(steps.steps.back()->id);
      EXPECT_TRUE(window->isOpen()) << "closable only at the end";
      window->_tapToClosePanel->Press();
    }
    h_->StepFrame();
    EXPECT_FALSE(window->isOpen());
    return shown;
  }
};

// The pack of three costs 1000: 70 and 300 short, the first offer (600 tickets) covers it; once
// bought, the pack is.
TEST_F(ShopWindowPurchase, ShortOfTicketsTheOfferIsBoughtThenThePack) {
  engine::DeviceScope scope(h_->device());
  ShopSteps steps;
  // Running totals: both rounds use the same player, and Paid and Bought count from the account's
  // start.
  int64_t paid = 0, bought = 0;
  for (int64_t shortBy : {70, 300}) {
    SCOPED_TRACE(shortBy);
    // The rounds start with 930 and 700 tickets. The offer of 600 lifts them to 1530 and 1300,
    // which is 1600 - shortBy, enough for the pack of 1000.
    Tickets(1000 - shortBy);
    Open(Entry("903"));
    Window()->OnClickButtonConfirm();
    ASSERT_TRUE(StepUntil([&] { return Current() == Window() && Window()->item->itemId == "20003"; })) << "the offer";
    EXPECT_EQ(Window()->_mainText->text, "Not enough tickets");
    Window()->OnClickButtonConfirm();
    ASSERT_TRUE(StepUntil([&] { return Bought() == bought + 600 && !Window()->isOpen(); }));
    bought += 600;
    EXPECT_TRUE(StepUntil([&] { return CurrentName() == "ModalWindow"; })) << "the tickets window";
    EXPECT_EQ(Current()->_messageText->text, "You received 600 tickets!");
    MirellFramework::UI::UIManager::Current()->CloseModalWindow();
    ASSERT_TRUE(StepUntil([&] { return Owner()->tickets() == 1600 - shortBy; }));
    EXPECT_EQ(Paid(), paid) << "nothing paid in tickets yet";

    Open(Entry("903"));
    Window()->OnClickButtonConfirm();
    const std::vector<int> shown = OpenPack(steps);
    paid += 1000;
    EXPECT_EQ(Paid(), paid);
    ASSERT_EQ(shown.size(), 3u);
    // Searched from the end, because in the second round the list still holds the first round's
    // glow.
    const auto& glow = *std::find_if(steps.steps.rbegin(), steps.steps.rend(),
                                     [](auto& s) { return s->BundleState == ShopBundleState::bundleGlow; });
    EXPECT_EQ(shown, glow->ids) << "each figure once, in the grant's order";
    EXPECT_EQ(steps.steps.back()->BundleState, ShopBundleState::close);
    // The closing event carries the pack's id, not that of a figure.
    EXPECT_EQ(steps.steps.back()->id, 903);
    EXPECT_TRUE(PlayFabManager::Instance().dataTobeSavedOK);
  }
  EXPECT_TRUE(steps.errors.empty());
}

TEST_F(ShopWindowPurchase, NoTicketPackLargeEnoughOnlyTheOkButton) {
  engine::DeviceScope scope(h_->device());
  Tickets(0);
  // Only the pack of 600 is offered: 1000 short, none covers it.
  auto& offers = ShopManager::Instance().outOfCurrencyOffers;
  offers.resize(1);
  ASSERT_EQ(offers[0].virtualCurrencyValue, 600u);
  Open(Entry("903"));
  Window()->OnClickButtonConfirm();
  ASSERT_TRUE(StepUntil([&] { return Current() == Window() && Window()->buyButtonOK; }));
  EXPECT_EQ(Window()->_buttonPrice->text, "OK");
  Window()->OnClickButtonConfirm();
  EXPECT_FALSE(Window()->isOpen());
  // Gives a purchase wrongly started by the OK button time to show up in the sums below.
  for (int i = 0; i < 30; ++i) h_->StepFrame();
  EXPECT_EQ(Paid(), 0);
  EXPECT_EQ(Bought(), 0);
  EXPECT_EQ(engine::services::PurchaseStore::Current().PendingPurchases().size(), 0u);
}

TEST_F(ShopWindowPurchase, TheLogoWindowWaitsForTheGrantOfTheLogo) {
  engine::DeviceScope scope(h_->device());
  Tickets(5000);
  const ShopItem logo = EntryOf([](const ShopItem& e) { return e.itemType == ShopItem::ItemType::TODAYSPECIAL && e.isAvailable; });
  Open(logo);
  Window()->OnClickButtonConfirm();
  EXPECT_FALSE(Window()->isOpen()) << "a logo's window closes at once";
  h_->StepFrame();
  EXPECT_NE(CurrentName(), "BuyLogoModalWindow") << "not before the grant";
  ASSERT_TRUE(StepUntil([&] { return CurrentName() == "BuyLogoModalWindow"; }));
  EXPECT_EQ(Current()->_messageText->text, "Logo " + std::to_string(Owner()->logos.size()) + " of 49 is yours.");
  // A logo's item id is its number plus 10000, so "10007" would be logo 7.
  const int logoNumber = std::stoi(logo.itemId) - 10000;
  EXPECT_NE(std::find(Owner()->logos.begin(), Owner()->logos.end(), static_cast<Logo>(logoNumber)), Owner()->logos.end());
  ShopPanel* page = ShopPanel::Find();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->_todaySpecial) << "the menu's shop page has its lists";
  // Stays false when the logo's row is not in the list, so a vanished row fails the test as well.
  bool shaded = false;
  for (const ShopItem& e : page->_todaySpecial->items())
    if (e.itemId == logo.itemId) shaded = !e.isAvailable;
  EXPECT_TRUE(shaded) << "the row is no longer buyable";
}

TEST_F(ShopWindowPurchase, ALostConnectionWhileBusyClosesTheWindowAndReleasesTheSaves) {
  engine::DeviceScope scope(h_->device());
  Tickets(5000);
  // Set before the confirm, so the purchase already fails at its StartPurchase call and no order
  // is booked.
  backend_.embedded->faults().SetStatus("StartPurchase", 503);
  Open(Entry("903"));
  Window()->OnClickButtonConfirm();
  // Checked before any frame is stepped: the confirm itself marks the window busy and holds back
  // the saves, and both must be undone when the call fails.
  EXPECT_TRUE(Window()->busy());
  EXPECT_FALSE(PlayFabManager::Instance().dataTobeSavedOK);
  ASSERT_TRUE(StepUntil([&] { return !Window()->isOpen(); }));
  EXPECT_TRUE(PlayFabManager::Instance().dataTobeSavedOK);
  EXPECT_FALSE(ShopManager::Instance().currentTransaction);
  EXPECT_EQ(Paid(), 0);
}

}  // namespace
