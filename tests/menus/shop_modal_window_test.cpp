// The purchase window on one device with a backend that answers only when told: what it shows
// for each kind of entry, the offer of tickets when short, the opening tap by tap, the logo
// window, and the busy window that gives up (lost connection, no answer, a failed purchase).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "backend/shop_events.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/music_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menu_screens_fixture.h"
#include "menus/shop/shop_modal_window.h"
#include "menus/shop/shop_panel.h"
#include "menus/shop/vfx_manager_menu.h"
#include "menus/shop_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/purchase_store.h"
#include "platform/services/recording_backend_client.h"
#include "progression/logo_event.h"

namespace {

namespace svc = engine::services;
using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;
using MirellFramework::UI::ModalWindowSettings;

// Keeps a copy of each OnShopEvent published during its lifetime, so a test can check the steps
// and their order afterwards. It subscribes on construction and unsubscribes on destruction; as a
// local of the test body it goes before the fixture's device does.
struct Steps : MirellFramework::IEventHandler<OnShopEvent> {
  std::vector<OnShopEvent> seen;
  Steps() { ApplicationController::Events().Subscribe<OnShopEvent>(this); }
  ~Steps() override { ApplicationController::Events().Unsubscribe<OnShopEvent>(this); }
  void Handle(OnShopEvent& e) override { seen.push_back(e); }
  // Each comparison adds 0 or 1, so the result is how many recorded events carry that state, 0
  // when none came.
  int Count(ShopBundleState s) const {
    int n = 0;
    for (const auto& e : seen) n += e.BundleState == s;
    return n;
  }
};

// The number lands in virtualCurrencyValue either way, while the flag picks the price text. With
// 120 and tickets the price reads "120"; without tickets it is the fixed "3.99 EUR", whatever the
// number.
ShopItem Entry(const std::string& id, ShopItem::ItemType type, const std::string& title, uint32_t price,
               bool tickets = true) {
  ShopItem e;
  e.itemId = id;
  e.itemType = type;
  e.title = title;
  e.virtualCurrency = tickets;
  e.virtualCurrencyValue = price;
  e.price = tickets ? std::to_string(price) : "3.99 EUR";
  return e;
}
ShopItem Pack(const std::string& id, ShopItem::FigurePackType type, const std::string& title, uint32_t price) {
  ShopItem e = Entry(id, ShopItem::ItemType::FIGUREPACKS, title, price);
  e.figurePackType = type;
  e.item = "Shop/shop_players_PremiumPack_Full";
  return e;
}
// The amount serves as title and as virtualCurrencyValue, and the pack is sold for money.
// TicketPack("20003", 100) gets title "100", value 100 and price "3.99 EUR", so the value here is
// what the pack gives, not what it costs.
ShopItem TicketPack(const std::string& id, uint32_t tickets) {
  ShopItem e = Entry(id, ShopItem::ItemType::TICKETPACKS, std::to_string(tickets), tickets, false);
  e.item = "Shop/ticketsMedium";
  return e;
}

// The menu's windows, the opening and a signed-in owner, on a device with or without a renderer.
struct ShopWindowWorld {
  // Held by reference, so the device has to outlive this world; both fixtures have it before their
  // world is built.
  engine::HeadlessDevice& h;
  UserPtr owner = std::make_shared<User>(std::nullopt, "noname");
  // Shared with the device, so a test can look up the requests the shop sent and fail one by its
  // index.
  std::shared_ptr<svc::RecordingBackendClient> backend = std::make_shared<svc::RecordingBackendClient>(true);
  std::shared_ptr<svc::ScriptablePurchaseStore> store = std::make_shared<svc::ScriptablePurchaseStore>();

  // The App object with its controller and language manager is made only when withApp is true. The
  // window tests pass true, the screenshot fixture false.
  explicit ShopWindowWorld(engine::HeadlessDevice& device, bool withApp) : h(device) {
    if (withApp) {
      engine::GameObject* app = engine::GameObject::Create("App");
      app->AddComponent<ApplicationController>();
      app->AddComponent<LanguageManager>();
    }
    GameConfiguration::GetFigures();
    h->Set<svc::BackendClient>(backend);
    // The only product the store knows. Its id is that of the first ticket offer below, the one
    // the real-money test buys.
    store->products = {{"20003", "EUR", 3990000, "600", "", true, "3.99 EUR"}};
    h->Set<svc::PurchaseStore>(store);
    owner->isOwner = true;
    // The balance the prices in the tests are set against: 20 and 40 can be paid, 120, 299 and 300
    // cannot.
    owner->SetTickets(50);
    ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
    // Starts true so that a test can see a purchase turn it off and the end of the purchase turn
    // it on again.
    PlayFabManager::Instance().dataTobeSavedOK = true;
    ShopManager& shop = ShopManager::Instance();
    shop.isStoreLoaded = true;
    // Smallest first. The search for an offer takes the first that covers what is missing, so the
    // order decides which pack is proposed.
    shop.outOfCurrencyOffers = {TicketPack("20003", 100), TicketPack("20004", 250)};
    auto* ui = engine::GameObject::Create("UI");
    // The object stays inactive until the window templates are assigned and both managers are
    // added, and is switched on only then.
    ui->SetActive(false);
    // Windows are asked for by these names: Push opens "ShopModalWindow", and the logo test
    // expects "BuyLogoModalWindow". A name missing here would leave that window without its
    // template.
    ui->AddComponent<MirellFramework::UI::UIManager>()->_modalWindowTemplates = {
        MirellFramework::UI::MakeModalWindowTemplate("ModalWindow"), MakeShopModalWindowTemplate(),
        MirellFramework::UI::MakeModalWindowTemplate("BuyLogoModalWindow")};
    ui->AddComponent<ModalWindowManager>();
    ui->SetActive(true);
    VFXManagerMenu::Create(ui);
    h.StepFrame();
  }
  // The true makes the search include inactive objects, so a test can still reach the window after
  // it has closed.
  ShopModalWindow* Window() { return h->world().FindObjectOfType<ShopModalWindow>(true); }
  // Gives the window only while it is open. No manager, no window and a closed window all come
  // back as null, so a null result reads as "nothing is open".
  MirellFramework::UI::ModalWindow* Current() {
    auto* ui = MirellFramework::UI::UIManager::Current();
    auto* w = ui ? ui->currentModalWindow() : nullptr;
    return w && w->isOpen() ? w : nullptr;
  }
  std::string CurrentName() {
    auto* w = Current();
    return w ? w->gameObject()->name() : "";
  }
  // The type held in the parameter decides what the window does: a ShopItem is described for sale,
  // or opened at once if it is a redeemed one, and a vector of figure ids goes straight to the
  // opening. Ten frames pass before returning, so callers can check the window right away.
  void Push(std::any parameter, const std::string& message = "") {
    auto settings = std::make_shared<ModalWindowSettings>();
    settings->parameter = std::move(parameter);
    settings->message = message;
    ModalWindowManager::Instance()->PushModalWindow(settings, "ShopModalWindow");
    h.StepFrames(10);
  }
  // The grant of a pack: what the grant routine publishes once the figures are added.
  void Grant(std::vector<int> ids) {
    auto event = std::make_shared<OnShopEvent>(ShopBundleState::bundleGlow);
    event->ids = std::move(ids);
    // The event is sent in the shop manager's name, as the logo events are that the window code
    // accepts.
    event->sender = &ShopManager::Instance();
    ApplicationController::Events().Publish(event);
    h.StepFrame();
  }
  // An unset reference counts as hidden, and so does an object that is active itself under an
  // inactive parent.
  static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
  static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
  // Finds the text even if it is inactive. The button must be set and have a text below it, for
  // neither is checked.
  static std::string Label(const engine::Ref<engine::Button>& b) {
    return b->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
  }
};

class ShopWindow : public ::testing::Test {
 protected:
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  // The order of these three members matters: the device comes first, then the scope on it, then
  // the world that creates objects and fills the managers. Destruction runs the other way round,
  // so the world goes while device and scope still stand.
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  ShopWindowWorld w{h, true};
};

// Each entry is pushed, read and closed before the next one. Prices far above the 50 tickets owned
// still read "Buy for", since the balance matters only once the button is pressed.
TEST_F(ShopWindow, EachKindOfEntryIsDescribedWithItsOwnTexts) {
  using P = ShopItem::FigurePackType;
  // The description is a JSON object with one text per language; the window is expected to show
  // the "en" one.
  ShopItem featured = Entry("3000", ShopItem::ItemType::FEATURED, "Legends pack", 800);
  featured.description = R"({"fr":"Un joueur rare","en":"A rare player"})";
  ShopItem logo = Entry("10012", ShopItem::ItemType::TODAYSPECIAL, "Harbour Gulls", 120);
  logo.item = "iconTeamLogo/club12";
  // An empty detail or pack means that the element must be hidden, not that it must show an empty
  // text.
  struct Case {
    ShopItem entry;
    std::string upper, main, detail, pack, confirm;
  };
  // The upper text repeats the title, except for tickets, while the main text follows the kind of
  // entry. The two 901 rows differ in title alone and must both read "One figure pack"; a team
  // pack builds its main text from the title instead.
  const Case cases[] = {
      {Pack("901", P::REGULAR, "One Figurine Pack", 150), "One Figurine Pack", "One figure pack",
       "One figure drawn from the regular figures.", "1x", "Buy for 150 tickets"},
      {Pack("905", P::TEAM, "Harbour Gulls", 300), "Harbour Gulls", "Harbour Gulls pack", "One figure of Harbour Gulls.",
       "1x", "Buy for 300 tickets"},
      {Pack("901", P::REGULAR, "1x FIGURE PACK", 150), "1x FIGURE PACK", "One figure pack",
       "One figure drawn from the regular figures.", "1x", "Buy for 150 tickets"},
      {Pack("904", P::REGULAR_S7, "Season pack", 200), "Season pack", "Season 7 pack", "One figure drawn at random.",
       "1x", "Buy for 200 tickets"},
      {Pack("906", P::X3PREMIUM_S6, "Premium pack of three", 1000), "Premium pack of three", "Premium pack of three",
       "Figures of uncommon quality or better.", "3x", "Buy for 1000 tickets"},
      {Pack("903", P::X3PREMIUM, "Premium pack of three", 1000), "Premium pack of three", "Premium pack of three",
       "Figures of uncommon quality or better.", "3x", "Buy for 1000 tickets"},
      {featured, "Legends pack", "Legends pack", "A rare player", "1x", "Buy for 800 tickets"},
      {logo, "Harbour Gulls", "Harbour Gulls logo", "", "", "Buy for 120 tickets"},
      {TicketPack("20003", 600), "Tickets", "600 tickets", "", "", "Buy for 3.99 EUR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.itemId);
    w.Push(c.entry);
    ShopModalWindow* window = w.Window();
    ASSERT_EQ(w.Current(), window);
    EXPECT_EQ(window->_upperText->text, c.upper);
    EXPECT_EQ(window->_mainText->text, c.main);
    // Text is compared only where one is expected. A hidden element may still hold the previous
    // entry's text, so for an empty expectation only its active state is checked below.
    if (!c.detail.empty()) {
      EXPECT_EQ(window->_detailText->text, c.detail);
    }
    EXPECT_EQ(window->_detailText->gameObject()->activeSelf(), !c.detail.empty());
    if (!c.pack.empty()) {
      EXPECT_EQ(window->_packText->text, c.pack);
    }
    EXPECT_EQ(window->_packFigure->gameObject()->activeSelf(), !c.pack.empty());
    EXPECT_EQ(window->_buttonPrice->text, c.confirm);
    window->CloseButton();
    h.StepFrames(10);
    EXPECT_EQ(w.Current(), nullptr);
  }
}

// 50 tickets: a pack of 120 misses 70 and a pack of 299 misses 249, which the offer of 100 does
// not cover; 300 misses 250, which no offer holds more than.
TEST_F(ShopWindow, ShortOfTicketsTheWindowOffersTheFirstTicketPackThatCovers) {
  struct Case {
    uint32_t price;
    std::string offer;  // empty: no pack is large enough
  };
  for (const Case& c : {Case{120, "20003"}, Case{299, "20004"}, Case{300, ""}}) {
    SCOPED_TRACE(c.price);
    w.Push(Pack("902", ShopItem::FigurePackType::PREMIUM, "Premium pack", c.price));
    w.Window()->OnClickButtonConfirm();
    // Checked before any frame runs: pressing the button without enough tickets must not send a
    // purchase.
    EXPECT_TRUE(w.backend->RequestsOf("StartPurchase").empty()) << "nothing is bought";
    // Gives the first window time to close and the second to open with the offer.
    h.StepFrames(10);
    ShopModalWindow* window = w.Window();
    ASSERT_EQ(w.Current(), window) << "asked for again with the offer";
    EXPECT_EQ(window->_mainText->text, "Not enough tickets");
    if (!c.offer.empty()) {
      // The window now holds the ticket pack, no longer the figure pack it was opened for, so a
      // second press would buy tickets.
      EXPECT_EQ(window->item->itemId, c.offer);
      // The flag is true only when the button is a plain OK; with an offer it must be false, or
      // the press would close the window without buying.
      EXPECT_FALSE(window->buyButtonOK);
      EXPECT_TRUE(window->_purchaseTicketsImage->gameObject()->activeSelf());
      // For the price of 120 the offer's title is "100", so the text ends with "The pack of 100
      // tickets gives you enough."
      EXPECT_EQ(window->_detailText->text, "You need more tickets for this. The pack of " +
                                               window->item->title + " tickets gives you enough.");
      EXPECT_EQ(window->_buttonPrice->text, "Buy for 3.99 EUR");
    } else {
      EXPECT_TRUE(window->buyButtonOK);
      EXPECT_EQ(window->_buttonPrice->text, "OK");
      EXPECT_FALSE(window->_purchaseTicketsImage->gameObject()->activeSelf());
      // The OK button only closes.
      window->OnClickButtonConfirm();
      EXPECT_FALSE(window->isOpen());
      EXPECT_TRUE(w.store->consumed.empty());
      EXPECT_FALSE(ShopManager::Instance().currentTransaction);
    }
    window->CloseButton();
    h.StepFrames(10);
  }
}

// Follows a purchase through its stages: confirm makes the window busy and holds the saves, the
// grant starts the opening, each tap shows one figure, and the tap after the last closes the
// window and releases the saves. The price of 40 is within the 50 tickets, so no offer gets in the
// way.
TEST_F(ShopWindow, ThePackOpensOneFigureATapAndClosesOnlyAfterTheLast) {
  Steps steps;
  const ShopItem pack = Pack("903", ShopItem::FigurePackType::X3PREMIUM, "Premium pack of three", 40);
  w.Push(pack);
  ShopModalWindow* window = w.Window();
  window->OnClickButtonConfirm();
  EXPECT_TRUE(window->busy());
  EXPECT_TRUE(ShopWindowWorld::Shown(window->_loading));
  EXPECT_FALSE(PlayFabManager::Instance().dataTobeSavedOK) << "saves are held while buying";
  ASSERT_EQ(w.backend->RequestsOf("StartPurchase").size(), 1u);
  window->CloseButton();  // nothing closes a busy window but the close button and errors
  // The pack is pushed and confirmed again after the close button, and the checks below go on
  // through the pointer taken before, so the reopened window has to be the same object.
  w.Push(pack);
  window->OnClickButtonConfirm();
  // The grant ends the wait: the buying panel gives way to the tap area, and nothing is revealed
  // until it is pressed.
  w.Grant({11, 12, 13});
  ASSERT_TRUE(window->isOpen());
  EXPECT_FALSE(window->busy());
  EXPECT_FALSE(ShopWindowWorld::Shown(window->panel));
  EXPECT_TRUE(ShopWindowWorld::Shown(window->_tapToOpen));
  window->Close();
  EXPECT_TRUE(window->isOpen()) << "not closable while opening";

  std::vector<int> shown;
  window->_tapToOpen->Press();
  for (int i = 0; i < 3; ++i) {
    h.StepFrame();  // the opening posts figurineGlow at the end of the frame
    ASSERT_EQ(steps.Count(ShopBundleState::figurineGlow), i + 1);
    // Takes the id from the newest event, which works because the figurineGlow step is the last
    // one posted in that frame.
    shown.push_back(steps.seen.back().id);
    EXPECT_TRUE(ShopWindowWorld::Shown(window->_tapToClosePanel));
    // With three figures the passes 0 and 1 must read "Next" and pass 2 "Close".
    EXPECT_EQ(ShopWindowWorld::Label(window->_tapToClosePanel), i == 2 ? "Close" : "Next");
    EXPECT_TRUE(ShopWindowWorld::Shown(VFXManagerMenu::CurrentOrNull()->_card));
    EXPECT_EQ(VFXManagerMenu::CurrentOrNull()->_topFigurineText->text.empty(), false);
    EXPECT_TRUE(window->isOpen());
    // In the first two passes this asks for the next figure, which the frame at the top of the
    // loop brings. In the third it closes the window.
    window->_tapToClosePanel->Press();
  }
  EXPECT_EQ(shown, (std::vector<int>{11, 12, 13})) << "each figure once, in order";
  // No frame is stepped after the last press, so closing, the close event and the release of the
  // saves must all have happened within the press itself.
  EXPECT_FALSE(window->isOpen());
  ASSERT_EQ(steps.Count(ShopBundleState::close), 1);
  EXPECT_EQ(steps.seen.back().id, 903) << "the close step carries the opened item";
  EXPECT_TRUE(PlayFabManager::Instance().dataTobeSavedOK) << "saves go out again";
  EXPECT_FALSE(ShopManager::Instance().currentTransaction);
  EXPECT_FALSE(ShopWindowWorld::Shown(VFXManagerMenu::CurrentOrNull()->_card));
}

TEST_F(ShopWindow, StarterAndRedeemedFiguresOpenWithoutAPurchase) {
  Steps steps;
  // A bare list of ids has no shop item behind it, which is why the close step further down
  // carries -1 instead of an item id.
  w.Push(std::vector<uint32_t>{21, 22});
  ShopModalWindow* window = w.Window();
  ASSERT_TRUE(window->isOpen());
  EXPECT_EQ(window->figures, (std::vector<uint32_t>{21, 22}));
  EXPECT_FALSE(ShopWindowWorld::Shown(window->panel));
  window->_tapToOpen->Press();
  h.StepFrame();
  window->_tapToClosePanel->Press();
  // The second figure is posted by this frame; the press after it is then the one that closes.
  h.StepFrame();
  window->_tapToClosePanel->Press();
  EXPECT_FALSE(window->isOpen());
  EXPECT_EQ(steps.seen.back().id, -1) << "nothing was bought";

  ShopItem redeemed = Entry("33", ShopItem::ItemType::REEDEM, "", 0);
  w.Push(redeemed);
  // A redeemed entry's own id is the figure, so "33" becomes the single figure 33. The list must
  // replace the 21 and 22 of the opening before, not add to them.
  EXPECT_EQ(window->figures, (std::vector<uint32_t>{33}));
  window->_tapToOpen->Press();
  h.StepFrame();
  EXPECT_EQ(ShopWindowWorld::Label(window->_tapToClosePanel), "Close") << "one figure: the first tap is the last";
  window->_tapToClosePanel->Press();
  EXPECT_FALSE(window->isOpen());
}

// Buying a logo closes the shop window and leaves the logo awaited. The two events that must be
// ignored come before the right one, which also shows that they do not end the wait.
TEST_F(ShopWindow, TheLogoWindowFollowsTheShopsLogoEventOfThatLogoOnly) {
  ShopItem logo = Entry("10012", ShopItem::ItemType::TODAYSPECIAL, "Harbour Gulls", 20);
  logo.item = "iconTeamLogo/club12";
  w.Push(logo);
  w.Window()->OnClickButtonConfirm();
  EXPECT_FALSE(w.Window()->isOpen()) << "a logo's window closes at once";
  ASSERT_EQ(w.backend->RequestsOf("StartPurchase").size(), 1u);
  h.StepFrames(10);
  // Without fromShop the sender keeps its default, which makes the event look like one from
  // elsewhere. Ten frames follow so that a window, if one is due, is open by the time it is
  // checked.
  auto publish = [&](Logo icon, bool fromShop) {
    auto event = std::make_shared<LogoEvent>(icon);
    if (fromShop) event->sender = &ShopManager::Instance();
    ApplicationController::Events().Publish(event);
    h.StepFrames(10);
  };
  publish(Logo::club12, false);
  EXPECT_EQ(w.CurrentName(), "") << "another layer's logo event opens nothing";
  publish(Logo::club05, true);
  EXPECT_EQ(w.CurrentName(), "") << "nor the shop's of another logo";
  // Two logos are owned when the event arrives, which gives the 2 in "Logo 2 of 49 is yours."
  w.owner->logos = {Logo::club01, Logo::club12};
  publish(Logo::club12, true);
  ASSERT_EQ(w.CurrentName(), "BuyLogoModalWindow");
  EXPECT_EQ(w.Current()->_messageText->text, "Logo 2 of 49 is yours.");
  EXPECT_TRUE(w.Current()->_imageComponent->gameObject()->activeSelf());
}

TEST_F(ShopWindow, AFailedLogoPurchaseOpensNoLogoWindow) {
  ShopItem logo = Entry("10012", ShopItem::ItemType::TODAYSPECIAL, "Harbour Gulls", 20);
  w.Push(logo);
  w.Window()->OnClickButtonConfirm();
  // The request sent last is the purchase just confirmed, so its index is the number of requests
  // less one.
  w.backend->Fail(w.backend->requests().size() - 1, 400, "InsufficientFunds", 1059, "short");
  h.StepFrames(10);
  // The very event that opens the logo window after a good purchase. After the failure the shop
  // must no longer be waiting for it.
  auto event = std::make_shared<LogoEvent>(Logo::club12);
  event->sender = &ShopManager::Instance();
  ApplicationController::Events().Publish(event);
  h.StepFrames(10);
  EXPECT_EQ(w.CurrentName(), "");
}

// A busy window gives up and closes, releasing the held saves, on each of these.
TEST_F(ShopWindow, ABusyWindowClosesOnALostConnectionAnErrorOrThirtySecondsOfSilence) {
  struct Case {
    const char* what;
    // Kept as a function so that it runs only when the window is already busy; the index of the
    // newest request is worked out then too, after this case has sent its own.
    std::function<void()> happen;
  };
  const Case cases[] = {
      {"lost connection",
       [&] { ApplicationController::Events().Publish(std::make_shared<MirellFramework::ConnectionLostEvent>(false)); }},
      {"backend error", [&] { w.backend->Fail(w.backend->requests().size() - 1, 400, "InsufficientFunds", 1059, "x"); }},
      {"in-app error", [&] { ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnInAppError>()); }},
      {"thirty seconds", [&] { h.Advance(ShopModalWindow::kAnswerWaitSeconds + 0.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.Push(Pack("902", ShopItem::FigurePackType::PREMIUM, "Premium pack", 40));
    ShopModalWindow* window = w.Window();
    window->OnClickButtonConfirm();
    ASSERT_TRUE(window->busy());
    // Goes to one second short of the limit, so a window that gave up too early would fail here.
    // The last case then adds the whole wait and half a second more, which passes the limit for
    // certain.
    h.Advance(ShopModalWindow::kAnswerWaitSeconds - 1);
    ASSERT_TRUE(window->isOpen()) << "still waiting";
    c.happen();
    h.StepFrames(3);
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(PlayFabManager::Instance().dataTobeSavedOK);
    EXPECT_FALSE(ShopManager::Instance().currentTransaction);
  }
}

// An opening waits for no answer from the backend, so a lost connection must not take the figures
// off the screen.
TEST_F(ShopWindow, ALostConnectionLeavesAnOpeningAlone) {
  w.Push(std::vector<uint32_t>{21});
  ApplicationController::Events().Publish(std::make_shared<MirellFramework::ConnectionLostEvent>(false));
  h.StepFrame();
  EXPECT_TRUE(w.Window()->isOpen());
}

TEST_F(ShopWindow, RealMoneyWaitsOnTheStoresDialogThenOnTheCheck) {
  w.Push(TicketPack("20003", 600));
  ShopModalWindow* window = w.Window();
  window->OnClickButtonConfirm();
  EXPECT_EQ(window->idToBuy, "20003");
  // The time limit covers the backend's answer only. A player may take as long as needed in the
  // store's dialog, so even three times the limit must not close the window.
  h.Advance(ShopModalWindow::kAnswerWaitSeconds * 3);
  EXPECT_TRUE(window->isOpen()) << "no wait while the store's dialog is up";
  svc::StorePurchaseResult failed;
  failed.success = false;
  failed.product.productId = "20003";
  // The answer names the product being bought and reports failure.
  w.store->Answer(failed);
  h.StepFrame();
  EXPECT_FALSE(window->isOpen()) << "a failed purchase closes the window";
}

// ---------------------------------------------------------------- screenshots

class ShopWindowScreens : public MenuScreens {
 protected:
  // Uses the device of the screenshot fixture and passes false, so no second App object is made
  // here.
  ShopWindowWorld w{h, false};
  // Lets three frames settle, saves the picture and requires that more than the given share was
  // drawn, which catches an empty screen but not a wrong one.
  void Shot(const std::string& name, double drawn = 0.05) {
    h.StepFrames(3);
    Save(name);
    EXPECT_GT(Drawn(), drawn) << name;
  }
};

// Walks one session through its states, saving a picture at each. The steps depend on one another:
// the balance and the offers set before a push decide which window follows.
TEST_P(ShopWindowScreens, ThePurchaseWindowAndTheOpening) {
  ShopItem pack = Pack("903", ShopItem::FigurePackType::X3PREMIUM, "Premium pack of three", 1000);
  pack.item = "Shop/X3PREMIUM";
  w.Push(pack);
  Shot("shop_window_describing");
  ShopManager::Instance().outOfCurrencyOffers = {TicketPack("20003", 600), TicketPack("20004", 1500)};
  w.owner->SetTickets(950);
  w.Window()->OnClickButtonConfirm();  // 50 short: the offer of 600 tickets
  h.StepFrames(10);
  Shot("shop_window_nofunds");
  w.Window()->CloseButton();
  h.StepFrames(10);
  w.owner->SetTickets(0);  // 1000 short: the pack of 600 does not cover it
  // Only the pack of 600 is kept. The pack of 1500 would cover the 1000 missing, and the window
  // without an offer would not appear.
  ShopManager::Instance().outOfCurrencyOffers.resize(1);
  w.Push(pack);
  w.Window()->OnClickButtonConfirm();
  h.StepFrames(10);
  Shot("shop_window_nofunds_nooffer");
  w.Window()->CloseButton();
  h.StepFrames(10);
  w.owner->SetTickets(5000);
  w.Push(pack);
  w.Window()->OnClickButtonConfirm();
  Shot("shop_window_busy", 0.02);
  // Set by hand because the grant is published directly here, with no backend answer before it.
  ShopManager::Instance().lastBoughtItem = pack;
  // Granted before the opening, as the grant does.
  for (uint32_t id : {11u, 12u, 13u}) w.owner->ownedFigures.push_back(GameConfiguration::figuresInfos().Find(id));
  w.Grant({11, 12, 13});
  Shot("shop_window_pack");
  w.Window()->_tapToOpen->Press();
  h.StepFrame();
  Shot("shop_window_figure");
  // Three presses finish the pack of three. A frame runs after each of the first two so that the
  // next figure is up before the following press.
  w.Window()->_tapToClosePanel->Press();
  h.StepFrame();
  w.Window()->_tapToClosePanel->Press();
  h.StepFrame();
  w.Window()->_tapToClosePanel->Press();
  h.StepFrames(10);

  ShopItem logo = Entry("10012", ShopItem::ItemType::TODAYSPECIAL, "Harbour Gulls", 120);
  logo.item = "iconTeamLogo/club12";
  w.Push(logo);
  w.Window()->OnClickButtonConfirm();
  // Two logos again, club12 among them, before the event that opens the logo window.
  w.owner->logos = {Logo::club01, Logo::club12};
  auto event = std::make_shared<LogoEvent>(Logo::club12);
  event->sender = &ShopManager::Instance();
  ApplicationController::Events().Publish(event);
  h.StepFrames(10);
  Shot("shop_logo_popup");
  MirellFramework::UI::UIManager::Current()->CloseModalWindow();
  h.StepFrames(10);
  ModalWindowManager::Instance()->DoPopupTickets(600, 0);
  h.StepFrames(10);
  Shot("shop_tickets_popup");
}

// Both shapes are 1080 wide, one 16:9 and one taller, so each screenshot test runs twice.
INSTANTIATE_TEST_SUITE_P(Shapes, ShopWindowScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}));

}  // namespace
