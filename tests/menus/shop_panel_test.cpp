// The shop page: entries built from the store and the catalogue, the four lists, the packs'
// order and the offers of tickets; and the page as a player sees it.

#include <gtest/gtest.h>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menu_screens_fixture.h"
#include "framework/ui/ui_manager.h"
#include "menus/menu_links.h"
#include "menus/shop/shop_panel.h"
#include "online/online_links.h"
#include "menus/shop_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/purchase_store.h"
#include "platform/ui/ui.h"

namespace {

using nlohmann::json;
namespace svc = engine::services;

// The extra fields are merged last, so a key given there replaces the one set here. The default
// empty object changes nothing.
json Catalogue(const std::string& id, const std::string& itemClass, const std::string& name, json extra = json::object()) {
  json item{{"ItemId", id}, {"ItemClass", itemClass}, {"DisplayName", name}};
  item.update(extra);
  return item;
}
// Prices are keyed by currency: "tc" for entries paid in tickets, "RM" for those paid in money.
json Sold(const std::string& id, json prices) { return json{{"ItemId", id}, {"VirtualCurrencyPrices", prices}}; }

// A store of every kind of entry, with the day's specials and team packs of the given day index.
void FillStore(int day) {
  // The day is part of the ids of the specials and the team packs, so the page finds them only if
  // this is the day it works with itself. The tests therefore pass ShopPanel::DayIndex().
  const std::string d = std::to_string(day);
  PlayFabDataStore& data = PlayFabDataStore::Instance();
  // The order is part of the test data: packs of the same type must appear on the page in this
  // order. "ODD" and the empty class are there for the fallbacks.
  data.Catalog = std::vector<json>{
      Catalogue("901", "REGULAR", "Regular pack"),
      Catalogue("902", "PREMIUM", "Premium pack"),
      Catalogue("903", "X3PREMIUM", "Premium pack of three"),
      Catalogue("906", "PREMIUM", "Premium pack"),
      Catalogue("907", "ODD", "Odd class"),
      Catalogue("1000", "REGULAR", "StarterPack"),
      Catalogue("3000", "FEATURED", "Legends pack", {{"CustomData", R"({"en":"Rare","fr":"Rare"})"}}),
      Catalogue("10003", "TeamLogo", "Logo three"),
      Catalogue("10005", "TeamLogo", "Logo five"),
      Catalogue("20001", "TICKETS", "100", {{"VirtualCurrencyPrices", {{"RM", 299}}}}),
      Catalogue("20003", "TICKETS", "600", {{"VirtualCurrencyPrices", {{"RM", 399}}}}),
      Catalogue("20004", "TICKETS", "1500", {{"VirtualCurrencyPrices", {{"RM", 1000}}}}),
      Catalogue("30000", "", "Odd id"),
      Catalogue("day" + d, "DAY", "Specials", {{"Bundle", {{"BundledItems", {"10005", "10003"}}}}}),
      Catalogue("teampackday" + d + "a", "TEAM", "Harbour Gulls"),
      Catalogue("teampackday" + d + "b", "TEAM", "Northmere Lynx"),
      Catalogue("teampackday" + d + "c", "TEAM", "Ironvale Foxes", {{"Bundle", {{"BundledItems", json::array()}}}}),
  };
  // Holds more than may be shown: 900 and "abc" have no catalogue entry, and the starter pack 1000
  // has one but must still be left out.
  data.Store = std::vector<json>{
      Sold("900", {{"tc", 1}}),           Sold("901", {{"tc", 150}}),   Sold("902", {{"tc", 400}}),
      Sold("903", {{"tc", 1000}}),        Sold("906", {{"tc", 500}}),   Sold("907", {{"tc", 90}}),
      Sold("1000", {{"tc", 1}}),          Sold("abc", {{"tc", 1}}),     Sold("3000", {{"tc", 800}}),
      Sold("10003", {{"tc", 120}}),       Sold("10005", {{"tc", 120}}), Sold("20001", {{"RM", 299}}),
      Sold("20003", {{"RM", 399}}),       Sold("20004", {{"RM", 1000}}), Sold("30000", {{"tc", 5}}),
      Sold("teampackday" + d + "a", {{"tc", 250}}), Sold("teampackday" + d + "b", {{"tc", 250}}),
      Sold("teampackday" + d + "c", {{"tc", 250}}),
  };
}

class ShopPage : public ::testing::Test {
 protected:
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  UserPtr owner = std::make_shared<User>(std::nullopt, "noname");
  ShopPanel* page = nullptr;

  void SetUp() override {
    // The controller comes first, as the registry the owner is entered in is reached through it.
    engine::GameObject::Create("App")->AddComponent<MirellFramework::ApplicationController>();
    auto store = std::make_shared<svc::ScriptablePurchaseStore>();
    // The store knows a single product, so 20003 alone gets a real price and the other ticket
    // packs read "N/D".
    store->products = {{"20003", "EUR", 3990000, "600", "", true, "3.99 EUR"}};
    h->Set<svc::PurchaseStore>(store);
    owner->isOwner = true;
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    engine::GameObject* object = engine::ui::CreateRect("ShopPanel", canvas->gameObject());
    object->rectTransform().Stretch();
    page = object->AddComponent<ShopPanel>();
    page->BuildLayout();
    h.StepFrame();
  }
  // The pointer leads into the given list and is good only as long as that list lives; null means
  // that no entry has the id.
  static const ShopItem* Entry(const std::vector<ShopItem>& items, const std::string& id) {
    for (const ShopItem& e : items)
      if (e.itemId == id) return &e;
    return nullptr;
  }
  // Gives the ids in the order of the list, so a comparison checks the sorting as well as the
  // content.
  static std::vector<std::string> Ids(const ShopEntryUIList* list) {
    std::vector<std::string> ids;
    for (const ShopItem& e : list->items()) ids.push_back(e.itemId);
    return ids;
  }
};

TEST_F(ShopPage, EachStoreItemBecomesItsEntry) {
  // Logo 5 matches item 10005, which is why that special must come out as not available below.
  owner->logos.push_back(static_cast<Logo>(5));
  FillStore(ShopPanel::DayIndex());
  const auto items = page->BuildShop();
  using T = ShopItem::ItemType;
  using P = ShopItem::FigurePackType;
  // 900, 1000 and "abc" are on sale in the store data, yet none of them may become an entry.
  for (const char* never : {"900", "1000", "abc"}) EXPECT_EQ(Entry(items, never), nullptr) << never;
  struct Case {
    const char* id;
    T type;
    std::string art;
    std::string price;
    bool tickets;
  };
  // Rows worth a look are 907, whose unknown class falls back to the regular art, 30000, whose
  // empty class gets the general art, and the ticket packs, whose price comes from the device's
  // store and not from the "RM" amount.
  const Case cases[] = {
      {"901", T::FIGUREPACKS, "Shop/REGULAR", "150", true},
      {"907", T::FIGUREPACKS, "Shop/REGULAR", "90", true},
      {"30000", T::FIGUREPACKS, "Shop/shop_produit", "5", true},
      {"3000", T::FEATURED, "Shop/FEATURED", "800", true},
      {"20001", T::TICKETPACKS, "Shop/ticketsSmall", "N/D", false},
      {"20003", T::TICKETPACKS, "Shop/ticketsMedium", "3.99 EUR", false},
      {"20004", T::TICKETPACKS, "Shop/ticketsLarge", "N/D", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ShopItem* e = Entry(items, c.id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->itemType, c.type);
    EXPECT_EQ(e->item, c.art);
    EXPECT_EQ(e->price, c.price);
    EXPECT_EQ(e->virtualCurrency, c.tickets);
  }
  EXPECT_EQ(Entry(items, "907")->figurePackType, P::REGULAR) << "a class naming no pack type";
  // The fallback must also leave a message in the log, so that a mistyped class in the catalogue
  // gets noticed.
  EXPECT_TRUE(h.capture().Contains("names no pack type"));
  // The number of tickets the pack gives, not its "RM" price of 399.
  EXPECT_EQ(Entry(items, "20003")->virtualCurrencyValue, 600u);
  EXPECT_EQ(Entry(items, "3000")->description, R"({"en":"Rare","fr":"Rare"})");
  // Today's specials from the day's bundle, in its order; the owned logo shaded.
  std::vector<const ShopItem*> specials;
  for (const ShopItem& e : items)
    if (e.itemType == T::TODAYSPECIAL) specials.push_back(&e);
  ASSERT_EQ(specials.size(), 2u);
  // The bundle lists 10005 before 10003 while the catalogue has them the other way round, so this
  // order can come only from the bundle.
  EXPECT_EQ(specials[0]->itemId, "10005");
  EXPECT_FALSE(specials[0]->isAvailable) << "owned already";
  EXPECT_TRUE(specials[1]->isAvailable);
  int teamPacks = 0;
  // Each entry adds 1 if its id starts with "teampackday" and its type is TEAM, so the three packs
  // a, b and c make 3.
  for (const ShopItem& e : items) teamPacks += e.itemId.rfind("teampackday", 0) == 0 && e.figurePackType == P::TEAM;
  EXPECT_EQ(teamPacks, 3);

  ShopManager::Instance().SingleBuyPacks = {3000};
  // The temporary list is gone after this statement, which is fine because the pointer is only
  // compared with null.
  EXPECT_EQ(Entry(page->BuildShop(), "3000"), nullptr) << "a bought single-buy pack is left out";
}

// Building twice would give four offers if the second build added to the first. The pack of 100
// tickets, 20001, is not offered at all.
TEST_F(ShopPage, TheOffersOfTicketsAreThisBuildsOwn) {
  FillStore(ShopPanel::DayIndex());
  page->BuildShop();
  page->BuildShop();
  std::vector<std::string> offers;
  for (const ShopItem& e : ShopManager::Instance().outOfCurrencyOffers) offers.push_back(e.itemId);
  EXPECT_EQ(offers, (std::vector<std::string>{"20003", "20004"})) << "emptied before each fill";
}

// Before a friendly match the online layer clears the shop: the store is asked for again and the
// page and the loaded flags are emptied, so the next menu builds them anew.
TEST_F(ShopPage, TheOnlineLayersClearEmptiesThePageAndTheLoadedShop) {
  auto* ui = engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>();
  // The page has to be registered with the UI manager and the links installed before the clear is
  // called, because the online layer reaches the page only through them.
  ui->RegisterPanel(page);
  InstallMenuLinks();
  FillStore(ShopPanel::DayIndex());
  page->SetList(page->BuildShop());
  // Makes sure there is something to clear; otherwise the zero counts below would prove nothing.
  ASSERT_GT(page->_figurePacks->Count(), 0);
  // Set to true by hand so that the check after the clear sees a real change.
  ShopManager::Instance().isStoreRequested = true;
  OnlineLinks::Current().clearShop();
  EXPECT_FALSE(ShopManager::Instance().isStoreRequested);
  for (ShopEntryUIList* list : {page->_featuredPacks.Get(), page->_figurePacks.Get(), page->_ticketpacks.Get(),
                                page->_todaySpecial.Get(), page->_teamlogos.Get()})
    EXPECT_EQ(list->Count(), 0);
  const PlayFabDataStore& data = PlayFabDataStore::Instance();
  EXPECT_FALSE(data.Shop.has_value());
  EXPECT_FALSE(data.ShopLoaded || data.StoreLoaded || data.CatalogLoaded);
  EXPECT_TRUE(page->_loadingFigures->activeSelf());
}

TEST_F(ShopPage, NoTeamPackWithoutTheDaysThirdAndTheRotatorReplacesTheDaysBundle) {
  const int day = ShopPanel::DayIndex();
  FillStore(day);
  auto& catalog = *PlayFabDataStore::Instance().Catalog;
  // Takes the third team pack out of the catalogue but leaves it in the store. Packs a and b are
  // still complete, and yet no team pack may be shown.
  std::erase_if(catalog, [&](const json& e) { return e["ItemId"] == "teampackday" + std::to_string(day) + "c"; });
  ShopManager& shop = ShopManager::Instance();
  // The configuration names 10003 only, while the day's bundle also holds 10005, so a list without
  // 10005 shows that the bundle was not used.
  shop.SetShopRotatorConfig(R"({"10003":10,"Display":1})");
  const auto items = page->BuildShop();
  for (const ShopItem& e : items) EXPECT_NE(e.itemId.rfind("teampackday", 0), 0u) << e.itemId;
  std::vector<std::string> specials;
  for (const ShopItem& e : items)
    if (e.itemType == ShopItem::ItemType::TODAYSPECIAL) specials.push_back(e.itemId);
  EXPECT_EQ(specials, (std::vector<std::string>{"10003"})) << "the rotator's logos, not the day's bundle";
}

// Sorting by pack type must be stable: the two premium packs stay 902 before 906, and 901 stays
// before 907, which counts as regular through the fallback. Tickets, featured packs and specials
// go to lists of their own.
TEST_F(ShopPage, ListsFillByTypeWithPacksInAStableOrder) {
  FillStore(ShopPanel::DayIndex());
  page->SetList(page->BuildShop());
  const std::string team = "teampackday" + std::to_string(ShopPanel::DayIndex());
  EXPECT_EQ(Ids(page->_figurePacks.Get()),
            (std::vector<std::string>{"30000", "902", "906", "903", "901", "907", team + "a", team + "b", team + "c"}))
      << "by pack type, each type in the catalogue's order";
  EXPECT_EQ(Ids(page->_ticketpacks.Get()), (std::vector<std::string>{"20001", "20003", "20004"}));
  EXPECT_EQ(Ids(page->_featuredPacks.Get()), (std::vector<std::string>{"3000"}));
  EXPECT_EQ(page->_todaySpecial->Count(), 2);
  EXPECT_TRUE(page->_figuresHeader->activeSelf());
  EXPECT_FALSE(page->_loadingFigures->activeSelf());

  // Removes the one featured entry by its id, which leaves that list empty.
  page->RemovePanel("3000");
  EXPECT_EQ(page->_featuredPacks->Count(), 0);
  // Clearing also resets the loaded flag and brings the loading sign back, so the page is again as
  // it was before the first fill.
  page->ClearShop();
  EXPECT_EQ(page->_figurePacks->Count(), 0);
  EXPECT_FALSE(PlayFabDataStore::Instance().StoreLoaded);
  EXPECT_TRUE(page->_loadingFigures->activeSelf());
}

// The first argument is a time in milliseconds, the second the local offset from UTC in the same
// unit. The index runs from 1 to 10 and starts over: nine whole days give 10, ten give 1.
TEST(ShopDayIndex, TurnsAtLocalMidnight) {
  constexpr int64_t kDay = 86400000;
  EXPECT_EQ(ShopPanel::DayIndex(0, 0), 1);
  EXPECT_EQ(ShopPanel::DayIndex(9 * kDay, 0), 10);
  EXPECT_EQ(ShopPanel::DayIndex(10 * kDay, 0), 1);
  // One millisecond before the end of the third day, plus two hours, falls on the fourth day, so
  // the index is 4; without the offset it would be 3.
  EXPECT_EQ(ShopPanel::DayIndex(3 * kDay - 1, 2 * 3600000), 4) << "past local midnight two hours east";
  // Exactly three days less one hour is still the third day, so 3 and not 4.
  EXPECT_EQ(ShopPanel::DayIndex(3 * kDay, -3600000), 3) << "not yet midnight an hour west";
}

class ShopPageScreens : public MenuScreens {};

TEST_P(ShopPageScreens, TheShopPage) {
  auto store = std::make_shared<svc::ScriptablePurchaseStore>();
  // All three ticket packs have a product here, so no "N/D" appears in the picture.
  store->products = {{"20003", "EUR", 3990000, "600", "", true, "3.99 EUR"}, {"20001", "EUR", 990000, "100", "", true, "0.99 EUR"},
                     {"20004", "EUR", 8990000, "1500", "", true, "8.99 EUR"}};
  h->Set<svc::PurchaseStore>(store);
  GameConfiguration::GetFigures();
  UserPtr owner = std::make_shared<User>(std::nullopt, "noname");
  owner->isOwner = true;
  MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
  engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
  engine::Image* back = engine::ui::CreateImage("ShopPanel", canvas->gameObject(), engine::Color::FromRGBA8(22, 38, 66));
  back->gameObject()->rectTransform().Stretch();
  auto* page = back->gameObject()->AddComponent<ShopPanel>();
  page->BuildLayout();
  // Only the tall shape switches its layout: 2340 is more than twice 1080, which is 2160, and 1920
  // is not.
  if (GetParam().height > 2 * GetParam().width) page->ResolutionSwitch();
  h.StepFrame();
  FillStore(ShopPanel::DayIndex());
  // The page is laid out, and switched if need be, before the lists are filled.
  page->SetList(page->BuildShop());
  h.StepFrames(3);
  Save("shop");
  EXPECT_GT(Drawn(), 0.3);
  // Position 0 is the bottom of the scroll area, so the second picture shows the part that the
  // first one cuts off.
  page->gameObject()->GetComponentInChildren<engine::ScrollRect>(true)->SetVerticalNormalizedPosition(0);
  h.StepFrames(3);
  Save("shop_lower");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShopPageScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}));

}  // namespace
