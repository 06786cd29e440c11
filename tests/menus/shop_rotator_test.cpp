// The shop's daily logo rotator (configuration, saved form, the draw with fixed seeds) and the
// device's in-app purchase store as the shop connects it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/ui/ui_manager.h"
#include "menus/shop/shop_panel.h"
#include "menus/shop_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/purchase_store.h"
#include "platform/services/recording_backend_client.h"
#include "platform/ui/ui.h"

namespace {

namespace svc = engine::services;
using namespace std::chrono;

// 2026-02-26 12:00 UTC: day 57 of the year.
const system_clock::time_point kDay57 = sys_days{year{2026} / February / 26} + hours{12};

// Fixture that stands up a headless device with a recording backend, the application controller
// and a store of five logos. Its tests talk to the ShopManager singleton directly, while Draw runs
// a configuration through one seeded draw.
class Rotator : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  // Declared after h because members are built in order and destroyed in reverse, so the scope
  // ends while its device still exists.
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<svc::RecordingBackendClient> client = std::make_shared<svc::RecordingBackendClient>();

  void SetUp() override {
    h->Set<svc::BackendClient>(client);
    engine::GameObject::Create("App")->AddComponent<MirellFramework::ApplicationController>();
    PlayFabManager::Instance().LoginDate = kDay57;
    // Login is set level with the device's present clock, so no time has passed since LoginDate
    // and the shop's day comes out as 57.
    PlayFabManager::Instance().realtimeSinceLogin = static_cast<float>(h->time().realtimeSinceStartup());
    std::vector<nlohmann::json> store;
    // The configurations below may name other ids, such as 10099 and 10077; being absent here is
    // what makes them logos the store lacks.
    for (const char* id : {"10003", "10005", "10009", "10017", "10021"})
      store.push_back({{"ItemId", id}, {"VirtualCurrencyPrices", {{"tc", 120}}}});
    PlayFabDataStore::Instance().Store = store;
  }
  static std::vector<std::string> Ids(const std::vector<nlohmann::json>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item["ItemId"].get<std::string>());
    return ids;
  }
  // Seeds the shuffle generator right before GetLogos, so the result depends on the configuration,
  // the seed and the rotator left in the shop. It does not clear that rotator: one already dated
  // day 57 is handed back without a draw, so a caller that loops has to reset it first.
  std::vector<std::string> Draw(const std::string& config, uint32_t seed) {
    ShopManager& shop = ShopManager::Instance();
    shop.SetShopRotatorConfig(config);
    h->shuffleRandom().InitState(seed);
    return Ids(shop.GetLogos());
  }
};

TEST_F(Rotator, TheConfigurationTakesDisplayApartAndKeepsItsOrder) {
  ShopManager& shop = ShopManager::Instance();
  EXPECT_FALSE(shop.IsRotatorLogo());
  // The ids are deliberately out of sorted order, since a plain nlohmann::json object would sort
  // its keys and put 10003 first. An entry of weight 0 stays in the configuration; it just gets no
  // tickets later.
  shop.SetShopRotatorConfig(R"({"10017": 3, "10003": 10, "Display": 2, "10021": 0})");
  EXPECT_TRUE(shop.IsRotatorLogo());
  EXPECT_EQ(shop.ShopRotatorDisplay, 2);
  const std::vector<std::pair<std::string, int>> expected = {{"10017", 3}, {"10003", 10}, {"10021", 0}};
  EXPECT_EQ(shop.ShopRotatorConfig, expected);
  EXPECT_TRUE(h.capture().Contains("SetShopRotatorConfig:"));

  shop.SetShopRotatorConfig("not json");
  EXPECT_EQ(shop.ShopRotatorConfig, expected) << "broken text leaves the rotator as it was";
  // A Display of 0 switches the rotator off even though a logo of weight 10 is listed.
  shop.SetShopRotatorConfig(R"({"10003": 10, "Display": 0})");
  EXPECT_FALSE(shop.IsRotatorLogo());
}

TEST_F(Rotator, TheSavedFormIsDayAsANumberAndTheLogosAsTexts) {
  ShopManager& shop = ShopManager::Instance();
  // The whole text is compared, so key order, spacing and the unquoted day are all part of the
  // saved form.
  EXPECT_EQ(ShopManager::RotatorToJson({57, {"10003", "10017"}}).dump(), R"({"day":57,"rotatorLogos":["10003","10017"]})");
  shop.SetRotatorJson(R"({"day":57,"rotatorLogos":["10003","10017"]})");
  EXPECT_EQ(shop.rotator.day, 57);
  EXPECT_EQ(shop.rotator.rotatorLogos, (std::vector<std::string>{"10003", "10017"}));
  // Both types are swapped here, the day being a text and the logo a number, and each is converted
  // to the type the rotator holds.
  shop.SetRotatorJson(R"({"day":"12","rotatorLogos":[10005]})");
  EXPECT_EQ(shop.rotator.day, 12) << "an older form with numbers is still read";
  EXPECT_EQ(shop.rotator.rotatorLogos, (std::vector<std::string>{"10005"}));
  // This is valid JSON but an array, so it gets past parsing and must be turned down for its
  // shape; the 12 is left from the step before.
  shop.SetRotatorJson("[1,2]");
  EXPECT_EQ(shop.rotator.day, 12) << "a text of another form leaves the rotator";
}

// Each configuration drawn with 200 seeds: the logos always offered first, the ones that may be
// drawn after them, and how many are offered.
TEST_F(Rotator, DrawsWithFixedSeeds) {
  // One row: always is compared in order at the front of the result, drawable is the set the rest
  // must come from, and count is the full length.
  struct Case {
    const char* what;
    const char* config;
    std::vector<std::string> always;
    std::set<std::string> drawable;
    size_t count;
  };
  // Weight 10 means offered without a draw, and lower positive weights are tickets. In the first
  // row 10003 takes one of two places and the other is drawn from 2 + 1 = 3 tickets. In the
  // fourth, two logos of weight 10 already fill Display 2, yet one more is drawn, giving 3. In the
  // fifth, Display 4 meets a pool of two, giving 2.
  const Case cases[] = {
      {"weights 10, 2 and 1 for two a day", R"({"10003":10,"10005":2,"10009":1,"Display":2})", {"10003"}, {"10005", "10009"}, 2},
      {"an empty pool draws nothing", R"({"10003":10,"Display":2})", {"10003"}, {}, 1},
      {"no logo at all", R"({"10021":0,"10017":-3,"Display":2})", {}, {}, 0},
      {"weight-10 logos fill Display, one more is still drawn", R"({"10003":10,"10005":10,"10009":1,"10017":4,"Display":2})",
       {"10003", "10005"}, {"10009", "10017"}, 3},
      {"a pool that runs out offers fewer", R"({"10005":2,"10009":1,"Display":4})", {}, {"10005", "10009"}, 2},
      {"a logo the store lacks is never offered", R"({"10003":10,"10099":10,"10077":5,"10009":1,"Display":3})", {"10003"},
       {"10009"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      // Without this reset the logos saved for day 57 by the previous seed would come back
      // unchanged, and later seeds would test nothing.
      ShopManager::Instance().rotator = {};
      const auto ids = Draw(c.config, seed);
      // The length is asserted first because std::equal reads as many ids as always holds,
      // whatever the length of ids.
      ASSERT_EQ(ids.size(), c.count) << "seed " << seed;
      ASSERT_TRUE(std::equal(c.always.begin(), c.always.end(), ids.begin())) << "seed " << seed;
      // The set folds duplicates together, so a size below the number of ids left over betrays a
      // repeat. A repeat of a fixed logo is caught by the loop below, as drawable does not list
      // it.
      std::set<std::string> drawn(ids.begin() + static_cast<long>(c.always.size()), ids.end());
      ASSERT_EQ(drawn.size(), ids.size() - c.always.size()) << "no logo twice";
      for (const auto& id : drawn) ASSERT_TRUE(c.drawable.count(id)) << id << " seed " << seed;
    }
  }
}

TEST_F(Rotator, AWeightGivesThatManyTicketsInTheDraw) {
  int fives = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    ShopManager::Instance().rotator = {};
    // Index 0 is the fixed 10003, so the drawn logo is at index 1.
    if (Draw(R"({"10003":10,"10005":2,"10009":1,"Display":2})", seed)[1] == "10005") ++fives;
  }
  // 10005 holds 2 of 3 tickets, so about 400 of 600 draws are expected. The bounds lie 60 to
  // either side, over five standard deviations of about 11.5, and fixed seeds make the count
  // repeatable.
  EXPECT_GT(fives, 340) << "two chances in three";
  EXPECT_LT(fives, 460);
}

TEST_F(Rotator, TheDrawIsSavedAndKeptForTheDay) {
  ShopManager& shop = ShopManager::Instance();
  const auto first = Draw(R"({"10003":10,"10005":2,"10009":1,"10017":3,"Display":3})", 7);
  EXPECT_EQ(shop.rotator.day, 57);
  EXPECT_EQ(shop.rotator.rotatorLogos, first);
  PlayerDataQueue& saves = PlayFabManager::Instance().dataTobeSaved;
  const std::string* saved = saves.Find("shoprotatorLogos");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(*saved, ShopManager::RotatorToJson(shop.rotator).dump());
  // Emptied so that the check at the end sees just what the second GetLogos call adds.
  saves.clear();

  const uint64_t draws = h->shuffleRandom().draws();
  // Moves the fixed 10003 from the front to the middle, an order a draw would not give, so getting
  // it back proves that the saved list was used.
  shop.rotator.rotatorLogos = {first[2], first[0], first[1]};
  EXPECT_EQ(Ids(shop.GetLogos()), shop.rotator.rotatorLogos) << "the saved logos in the saved order";
  EXPECT_EQ(h->shuffleRandom().draws(), draws) << "no new draw on the same day";
  EXPECT_TRUE(saves.empty()) << "nothing saved";
}

TEST_F(Rotator, YesterdaysDrawLosesOneTicketEach) {
  ShopManager& shop = ShopManager::Instance();
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    // Set anew for each seed, because the draw overwrites it with day 57. 10005 has one ticket and
    // loses it for having been offered on day 56, which leaves 10009 as the sole candidate.
    shop.rotator = {56, {"10005"}};
    EXPECT_EQ(Draw(R"({"10005":1,"10009":1,"Display":1})", seed), (std::vector<std::string>{"10009"})) << seed;
  }
  bool sawThree = false;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    shop.rotator = {56, {"10017"}};
    // Here 10017 goes from 2 tickets to 1 against one for 10009, an even chance, so one hit in 100
    // seeds is enough.
    sawThree |= Draw(R"({"10017":2,"10009":1,"Display":1})", seed) == std::vector<std::string>{"10017"};
  }
  EXPECT_TRUE(sawThree) << "a weight of 2 drawn yesterday keeps one ticket";
}

class RealMoneyStore : public Rotator {
 protected:
  std::shared_ptr<svc::ScriptablePurchaseStore> store = std::make_shared<svc::ScriptablePurchaseStore>();
  void SetUp() override {
    // The base set-up comes first, as it installs the backend and the application controller these
    // tests also need.
    Rotator::SetUp();
    // The price is in millionths of the currency unit: 3990000 is 3.99.
    store->products = {{"20003", "EUR", 3990000, "600 tickets", "A box of tickets", true, "3.99 EUR"}};
    h->Set<svc::PurchaseStore>(store);
  }
};

TEST_F(RealMoneyStore, ConnectsOnceAndThenStartsTheShopPagesLoad) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
  engine::GameObject* pageObject = engine::ui::CreateRect("ShopPanel", canvas->gameObject());
  pageObject->AddComponent<ShopPanel>();
  // The scan comes after the panel has been added, so that the UI manager can find the page whose
  // load is expected below.
  engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();

  ShopManager& shop = ShopManager::Instance();
  shop.InitShopWithRealMoney();
  // The second call arrives while the first connection is still unanswered and must not open
  // another.
  shop.InitShopWithRealMoney();
  EXPECT_EQ(store->connects.size(), 1u);
  EXPECT_TRUE(h.capture().Contains("InitShopWithRealMoney loaded"));
  EXPECT_TRUE(client->RequestsOf("GetCatalogItems").empty());
  store->AnswerConnect(true, "ready");
  EXPECT_TRUE(h.capture().Contains("Billing init Success:ready"));
  EXPECT_TRUE(h.capture().Contains("OnConnectFinished:--:600 tickets - A box of tickets - 3.99 EUR - EUR"));
  EXPECT_EQ(client->RequestsOf("GetCatalogItems").size(), 1u) << "the page's load starts";
}

TEST_F(RealMoneyStore, AFailedConnectionIsLoggedAndAConnectedStoreIsLeftAlone) {
  ShopManager& shop = ShopManager::Instance();
  // Marks a load as under way, so the connection's end must not start a second one.
  shop.isStoreRequested = true;
  shop.InitShopWithRealMoney();
  store->AnswerConnect(false, "no billing");
  EXPECT_TRUE(h.capture().Contains("Billing init Failed:no billing"));
  EXPECT_TRUE(client->RequestsOf("GetCatalogItems").empty()) << "a load was already requested";

  engine::HeadlessDevice other;
  engine::DeviceScope inner{other.device()};
  auto connected = std::make_shared<svc::ScriptablePurchaseStore>();
  connected->connected = true;
  other->Set<svc::PurchaseStore>(connected);
  // The instance is fetched again under the inner scope, because shop was obtained for the first
  // device.
  ShopManager::Instance().InitShopWithRealMoney();
  EXPECT_TRUE(connected->connects.empty());
}

TEST_F(RealMoneyStore, PricesComeFromTheProductsAndNDWithoutOne) {
  ShopManager& shop = ShopManager::Instance();
  EXPECT_EQ(shop.GetInAppProductsPrice("20003"), "3.99 EUR");
  EXPECT_EQ(shop.GetInAppProductsPrice("20004"), "N/D");
  // Amounts below one unit keep their leading zero, and 12050000 keeps the zero in 12.05.
  EXPECT_EQ(svc::FormatStorePrice(990000, "EUR"), "0.99 EUR");
  EXPECT_EQ(svc::FormatStorePrice(12050000, "USD"), "12.05 USD");
}

TEST_F(Rotator, ALostConnectionOrAClosedOpeningEndsTheTransaction) {
  ShopManager& shop = ShopManager::Instance();
  auto& events = MirellFramework::ApplicationController::Events();
  shop.currentTransaction = true;
  events.Publish(std::make_shared<OnShopEvent>(ShopBundleState::tapToOpen));
  EXPECT_TRUE(shop.currentTransaction);
  events.Publish(std::make_shared<OnShopEvent>(ShopBundleState::close));
  EXPECT_FALSE(shop.currentTransaction);
  // Set again because the close event has just cleared it; otherwise the lost connection would
  // have nothing to end.
  shop.currentTransaction = true;
  events.Publish(std::make_shared<MirellFramework::ConnectionLostEvent>());
  EXPECT_FALSE(shop.currentTransaction);
}

TEST_F(Rotator, AStoreThatCannotBeLoadedShowsTheUnavailableText) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
  auto* page = engine::ui::CreateRect("ShopPanel", canvas->gameObject())->AddComponent<ShopPanel>();
  page->ShopReady(false);
  EXPECT_FALSE(page->IsUnavailableShown()) << "signed out is not unavailable";
  ShopManager::Instance().storeUnavailable = true;
  page->ShopReady(false);
  // Asserted, not just expected, since the next line reads through the text's pointer.
  ASSERT_TRUE(page->IsUnavailableShown());
  EXPECT_EQ(page->_unavailableText->text, "shop_unavailable") << "the key without a language file";
  // A ready shop hides the text although this test leaves storeUnavailable set.
  page->ShopReady(true);
  EXPECT_FALSE(page->IsUnavailableShown());
}

}  // namespace
