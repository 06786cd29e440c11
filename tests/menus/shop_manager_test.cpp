// The shop's granting of the items a purchase delivered: single-buy marks, tickets, logos, figures
// with the exchange of a figure drawn twice in a pack of three, and the start of the opening.

#include <gtest/gtest.h>

#include "backend/play_fab_manager.h"
#include "backend/shop_events.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "menus/menu_links.h"
#include "menus/shop_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/logo_event.h"

namespace {

using engine::services::ItemInstance;
using nlohmann::json;

// Builds a delivered item. The instance id is derived from the item id, so two items with the same
// id also share the instance id "i-5".
ItemInstance Item(const std::string& id, const std::string& itemClass = "", const std::string& name = "") {
  ItemInstance item;
  item.ItemId = id;
  item.ItemInstanceId = "i-" + id;
  item.ItemClass = itemClass;
  item.DisplayName = name;
  return item;
}

// Records what the shop announces. seen keeps the order of all shop and logo events, while
// openedIds and packType hold only the latest opening, since each new one overwrites them.
struct ShopEvents : MirellFramework::IEventHandler<OnShopEvent>, MirellFramework::IEventHandler<LogoEvent> {
  std::vector<std::string> seen;
  std::vector<int> openedIds;
  std::string packType;
  ShopEvents() {
    MirellFramework::ApplicationController::Events().Subscribe<OnShopEvent>(this);
    MirellFramework::ApplicationController::Events().Subscribe<LogoEvent>(this);
  }
  // The bus was given a pointer to this object, so it has to be taken off again before the object
  // goes away.
  ~ShopEvents() override {
    MirellFramework::ApplicationController::Events().Unsubscribe<OnShopEvent>(this);
    MirellFramework::ApplicationController::Events().Unsubscribe<LogoEvent>(this);
  }
  void Handle(OnShopEvent& e) override {
    seen.push_back(e.BundleState == ShopBundleState::close ? "close" : "open");
    // Only the bundleGlow state is read for ids and pack; any other state is merely logged, as
    // "close" or "open".
    if (e.BundleState != ShopBundleState::bundleGlow) return;
    openedIds = e.ids;
    // The pointer form of any_cast gives null for an empty or different content instead of
    // throwing, so an opening without a pack record leaves packType empty.
    const ShopItem* record = std::any_cast<ShopItem>(&e.shopItem);
    packType = record ? ShopItem::NameOf(record->figurePackType) : "";
  }
  void Handle(LogoEvent& e) override { seen.push_back("logo " + std::to_string(static_cast<int>(e.icons.at(0)))); }
};

// Feeds AddItemsLocally with hand-made purchases and checks the owner, the events and the backend
// requests. Grants finish over later frames, so each test steps a few frames before looking, and
// an exchange stays open until the test answers it.
class ShopGrantTest : public ::testing::Test {
 protected:
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>(true);
  UserPtr owner = std::make_shared<User>(std::nullopt, "noname");
  // Declared last and so destroyed first, which lets it unsubscribe while the device is still
  // there.
  ShopEvents events;

  void SetUp() override {
    h->Set<engine::services::BackendClient>(client);
    // The catalogue has to be loaded before any grant, because figure ids that it lacks are left
    // out.
    GameConfiguration::GetFigures();
    owner->isOwner = true;
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
  }
  // The index of the last exchange request among all requests.
  size_t ExchangeRequest() const {
    size_t i = client->requests().size();
    while (client->requests()[--i].operation != "ExecuteCloudScript") {
    }
    return i;
  }
  // Keeps the order in which the figures were granted, and the tests compare that order too.
  std::vector<uint32_t> Owned() const {
    std::vector<uint32_t> ids;
    for (const FigurePtr& f : owner->ownedFigures) ids.push_back(f->id);
    return ids;
  }
};

TEST_F(ShopGrantTest, APackOfThreeWithARepeatWaitsForTheExchangeThenOpensWithTheReplacement) {
  ShopManager& shop = ShopManager::Instance();
  ItemInstance pack = Item("pack3", "RAREX3", "Three rares");
  // The pack lists its contents, and the same figures then follow as items of their own. The
  // repeated 5 is found among them.
  pack.BundleContents = std::vector<std::string>{"5", "5", "7"};
  shop.AddItemsLocally({pack, Item("5"), Item("5"), Item("7")});
  const auto fixes = client->RequestsOf("ExecuteCloudScript");
  ASSERT_EQ(fixes.size(), 1u) << "one exchange, for the second 5";
  EXPECT_EQ(fixes[0].body["FunctionParameter"],
            json::parse(R"({"data":{"ItemID":"pack3","FigureId":"5","OtherId":"5","LastId":"7"}})"));
  // Several frames pass without an answer, which shows that the opening waits for the reply and
  // not for time.
  for (int i = 0; i < 5; ++i) h.StepFrame();
  EXPECT_TRUE(events.openedIds.empty()) << "the opening waits for the answer";
  // Index 0 is right because the exchange is the first request sent in this test.
  client->Succeed(0, {{"FunctionResult", {{"Id", "8"}}}});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  EXPECT_EQ(events.openedIds, (std::vector<int>{5, 8, 7})) << "the replacement in the repeat's place";
  EXPECT_EQ(Owned(), (std::vector<uint32_t>{5, 8, 7}));

  // Without a pack of three a repeat is granted twice, no exchange.
  shop.AddItemsLocally({Item("9"), Item("9")});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  // Still 1, the exchange of the first grant; the second grant added none.
  EXPECT_EQ(client->RequestsOf("ExecuteCloudScript").size(), 1u);
  EXPECT_EQ(events.openedIds, (std::vector<int>{9, 9}));
}

TEST_F(ShopGrantTest, TicketsLogosAndSingleBuyMarksOpenNothing) {
  ShopManager& shop = ShopManager::Instance();
  shop.SingleBuyPacksList = {3000};
  const int tickets = owner->tickets();
  // Three kinds in one grant. The amount 1200 appears only in the ticket item's display name,
  // 10012 stands for logo 12, and 3000 is on the single-buy list set above.
  shop.AddItemsLocally({Item("20003", "", "1200 tickets"), Item("10012"), Item("3000")});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  EXPECT_EQ(owner->tickets(), tickets + 1200);
  EXPECT_EQ(owner->icon(), static_cast<Logo>(12));
  // The whole sequence is compared, so an opening anywhere in between would show up as an extra
  // "open".
  EXPECT_EQ(events.seen, (std::vector<std::string>{"close", "logo 12", "close"}));
  EXPECT_EQ(shop.SingleBuyPacks, (std::vector<int>{3000}));
  // The mark is also queued for saving, as a JSON list in text form.
  EXPECT_EQ(PlayFabManager::Instance().dataTobeSaved.pairs().front(), (std::pair<std::string, std::string>{"SingleBuyPacks", "[3000]"}));
  EXPECT_TRUE(owner->ownedFigures.empty());

  shop.AddItemsLocally({});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  EXPECT_EQ(events.seen.size(), 3u) << "an empty list starts nothing";
}

TEST_F(ShopGrantTest, TwoGrantsThatOverlapKeepTheirOwnFigures) {
  ShopManager& shop = ShopManager::Instance();
  ItemInstance pack = Item("903", "X3PREMIUM", "Three");
  pack.BundleContents = std::vector<std::string>{"5", "5", "7"};
  shop.AddItemsLocally({pack, Item("5"), Item("5"), Item("7")});
  // Lets the first grant get as far as its exchange before the second one begins.
  h.StepFrame();
  shop.AddItemsLocally({Item("901", "REGULAR", "One"), Item("9")});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  EXPECT_EQ(events.openedIds, (std::vector<int>{9})) << "the second grant opens alone";
  // The request is searched for and not addressed by a fixed index, so it does not matter what
  // else was sent before it.
  client->Succeed(ExchangeRequest(), {{"FunctionResult", {{"Id", "8"}}}});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  // The first grant must keep its own list while it waits. If both shared one, the 9 would turn up
  // here or the 5, 8, 7 would be lost.
  EXPECT_EQ(events.openedIds, (std::vector<int>{5, 8, 7})) << "neither emptied nor changed by the other";
}

// Small grants and what each opens; "-" marks a grant that opens nothing.
TEST_F(ShopGrantTest, EachGrantOpensWhatItHolds) {
  struct Case {
    const char* what;
    std::vector<ItemInstance> items;
    std::vector<int> opened;
    std::string packType;  // of the opening's pack record; "" for none
  };
  // The type is that of a pack of three but only two figures are inside, so the repeated 5 stays
  // and no exchange is asked for.
  ItemInstance two = Item("903", "X3PREMIUM", "Two only");
  two.BundleContents = std::vector<std::string>{"5", "5"};
  ItemInstance one = Item("901", "REGULAR", "One");
  one.BundleContents = std::vector<std::string>{"12"};
  ItemInstance odd = Item("904", "SEASONAL", "Odd class");
  odd.BundleContents = std::vector<std::string>{"13"};
  // Its class names no pack type; the expected REGULAR_S7 comes from the shop record of id 3000.
  ItemInstance featured = Item("3000", "FEATURED", "Legends");
  featured.BundleContents = std::vector<std::string>{"14"};
  const Case cases[] = {
      {"a pack of one", {one, Item("12")}, {12}, "REGULAR"},
      {"a pack of three holding two opens them without an exchange", {two, Item("5"), Item("5")}, {5, 5}, "X3PREMIUM"},
      {"an id the catalogue lacks is left out", {one, Item("12"), Item("425")}, {12}, "REGULAR"},
      {"a class that names no pack type reads as REGULAR", {odd, Item("13")}, {13}, "REGULAR"},
      {"a featured pack keeps the record's type", {featured, Item("14")}, {14}, "REGULAR_S7"},
      {"a daily team pack", {Item("teampackday2b", "TEAM", "Team pack"), Item("15")}, {15}, "TEAM"},
      {"only ids the catalogue lacks", {Item("426"), Item("427")}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder and the owner outlive each case. Without clearing, a grant that opens nothing
    // would still show the ids of the case before it.
    events.openedIds.clear();
    events.packType.clear();
    owner->ownedFigures.clear();
    ShopManager::Instance().AddItemsLocally(c.items);
    for (int i = 0; i < 3; ++i) h.StepFrame();
    EXPECT_EQ(events.openedIds, c.opened);
    EXPECT_EQ(events.packType, c.packType);
    // Ids that the catalogue lacks must not count as owned: 12 and 425 together give one figure.
    EXPECT_EQ(owner->ownedFigures.size(), c.opened.size()) << "counted only once granted";
  }
  // Checked after the loop, so it covers all the cases, the pack of three with two figures
  // included.
  EXPECT_TRUE(client->RequestsOf("ExecuteCloudScript").empty());
  EXPECT_TRUE(h.capture().Contains("Figure 425 of the grant is not in the figure catalogue"));
  EXPECT_TRUE(h.capture().Contains("names no pack type"));
}

TEST_F(ShopGrantTest, TheStarterBundleWaitsForTheWelcomeWindow) {
  ItemInstance starter = Item("1000", "REGULAR", "StarterPack");
  starter.BundleContents = std::vector<std::string>{"1", "2"};
  ShopManager::Instance().AddItemsLocally({starter, Item("1"), Item("2")});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  EXPECT_TRUE(events.openedIds.empty()) << "no opening here";
  EXPECT_TRUE(PlayFabManager::Instance().ShowWelcomeWindow);
  // The ids are kept here for later, although the figures already belong to the owner, as the next
  // check shows.
  EXPECT_EQ(ShopManager::Instance().itemToAdd, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Owned(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(ShopGrantTest, AnUnreadableExchangeGrantsNothingAndReadsTheInventoryAgain) {
  ItemInstance pack = Item("903", "X3PREMIUM", "Three");
  pack.BundleContents = std::vector<std::string>{"5", "5", "7"};
  const std::vector<ItemInstance> grant = {pack, Item("5"), Item("5"), Item("7")};
  // Installed in this test alone, which is also the only one that expects the inventory to be read
  // again.
  InstallMenuLinks();
  // The known inventory equals the grant, so the later read can be compared with it and only a new
  // instance stands out.
  PlayFabManager::Instance().Inventory = grant;
  ShopManager::Instance().AddItemsLocally(grant);
  h.StepFrame();
  // The result is plain text where an object with an Id is expected, so no replacement can be read
  // from it.
  client->Succeed(ExchangeRequest(), {{"FunctionResult", "not an answer"}});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  EXPECT_EQ(events.openedIds, (std::vector<int>{5, 7})) << "nothing in the repeat's place";
  const auto reads = client->RequestsOf("GetUserInventory");
  ASSERT_EQ(reads.size(), 1u) << "the inventory is read again";
  json inventory = json::array();
  // The old items return with their old instance ids. Only "i-new" is unknown, which is why the
  // last opening holds 8 alone and does not show 5 and 7 again.
  for (const ItemInstance& i : grant) inventory.push_back({{"ItemId", i.ItemId}, {"ItemInstanceId", i.ItemInstanceId}});
  inventory.push_back({{"ItemId", "8"}, {"ItemInstanceId", "i-new"}});
  // Finds the newest inventory read in the same backward way; the count asserted above guarantees
  // that there is one.
  size_t read = client->requests().size();
  while (client->requests()[--read].operation != "GetUserInventory") {
  }
  client->Succeed(read, {{"Inventory", inventory}});
  for (int i = 0; i < 3; ++i) h.StepFrame();
  EXPECT_EQ(events.openedIds, (std::vector<int>{8})) << "the exchanged figure the backend gave";
}

}  // namespace
