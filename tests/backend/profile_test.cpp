// The profile's persistence and the inventory: grants of figures, trades, the item id rule, the
// comparison after a purchase, and tickets on the backend (refused and offline additions kept in
// "tc" and granted again).

#include <gtest/gtest.h>

#include <type_traits>

#include "backend/backend_links.h"
#include "backend/collect_events.h"
#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/events/application_events.h"
#include "match/model/game_configuration.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "service_fixture.h"

namespace {

using engine::services::ItemInstance;
using engine::services::RecordingBackendClient;
using nlohmann::json;

auto& Registry() { return MirellFramework::ApplicationController::Registry(); }

// Keeps order and duplicates, so an expectation on the ids also checks how many copies there are
// and where they were appended. Each pointer is dereferenced unchecked, so the list must hold no
// null.
std::vector<uint32_t> Ids(const std::vector<FigurePtr>& figures) {
  std::vector<uint32_t> ids;
  for (const FigurePtr& f : figures) ids.push_back(f->id);
  return ids;
}

// Without an instance name the instance id is derived from the item id: "250" gives "i-250". Two
// such calls with the same id therefore describe the same instance, and a test that wants two
// copies has to name them, such as "a" and "b".
ItemInstance Item(const std::string& id, const std::string& instance = "") {
  ItemInstance item;
  item.ItemId = id;
  item.ItemInstanceId = instance.empty() ? "i-" + id : instance;
  return item;
}

// The owner on a device with the catalogue and a recording client.
class ProfileTest : public ::testing::Test {
 protected:
  // Static because it feeds the initializer of h, which runs before the fixture is fully built.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  // The declaration order of these members matters. Install() uses h, so the device and its scope
  // come before the client, and both recorders hold on to sequence, so it has to be declared above
  // them.
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<RecordingBackendClient> client = Install();
  UserPtr owner = std::make_shared<User>(std::nullopt, "noname");
  std::vector<std::string> sequence;
  // Both recorders write into the same sequence, which lets a test check the order of events of
  // different types.
  backendtest::Recorder<MirellFramework::OnFigureEvent> figureEvents{sequence, "figure"};
  backendtest::Recorder<MirellFramework::OnLockerPanelInitialized> lockerEvents{sequence, "locker"};

  // Puts the recording client on the device in place of a real backend. Requests just pile up in
  // it until a test answers one by its index.
  std::shared_ptr<RecordingBackendClient> Install() {
    auto recording = std::make_shared<RecordingBackendClient>(false);
    h->Set<engine::services::BackendClient>(recording);
    GameConfiguration::GetFigures();
    return recording;
  }
  void SetUp() override {
    // An assertion that stops the test: the tests put the results of Find straight into
    // ownedFigures, and without the catalogue those would be null pointers.
    ASSERT_NE(GameConfiguration::figuresInfos().Find(250), nullptr);
    owner->isOwner = true;
    Registry().Register(owner, "OWNER");
    // The registry and the manager share the one User object, so whatever the code under test
    // changes through either of them shows in owner.
    PlayFabManager::Instance()._user = owner;
  }
};

// The figures each collect event carried.
template <class E>
struct Catch : MirellFramework::IEventHandler<E> {
  // One inner list per event, so the outer size counts events and the inner list shows what each
  // one carried.
  std::vector<std::vector<uint32_t>> got;
  Catch() { MirellFramework::ApplicationController::Events().Subscribe<E>(this); }
  // The dispatcher was given a raw pointer to this local object, so the subscription has to end
  // with it.
  ~Catch() override { MirellFramework::ApplicationController::Events().Unsubscribe<E>(this); }
  void Handle(E& e) override {
    // The two event types have different members, figure and figures. With if constexpr the branch
    // that does not fit E is not instantiated; a plain if would not compile.
    if constexpr (std::is_same_v<E, CollectEvent>) got.push_back({e.figure->id});
    else got.push_back(Ids(e.figures));
  }
};

TEST_F(ProfileTest, AddNewFigureMarksNewOnceAppendsEachAndSavesTheEnd) {
  // Owning 1 beforehand makes the list below cover four cases at once: a new id, its second copy,
  // an owned id and an unknown one.
  owner->ownedFigures.push_back(GameConfiguration::figuresInfos().Find(1));
  Catch<BundleCollectEvent> bundles;
  Catch<CollectEvent> singles;
  UserDataManager::AddNewFigure({2, 2, 1, 999999}, false);
  EXPECT_EQ(Ids(owner->ownedFigures), (std::vector<uint32_t>{1, 2, 2, 1}));
  EXPECT_EQ(h->settings().GetString("NewFigures"), "_2") << "a new id marked once; an owned one not at all";
  // The old inventory still shows the state before the grant, and HasFigure agrees with it: 2
  // counts as not had, although ownedFigures already contains it twice.
  EXPECT_EQ(Ids(UserDataManager::oldInventory()), (std::vector<uint32_t>{1}));
  EXPECT_TRUE(UserDataManager::HasFigure(1));
  EXPECT_FALSE(UserDataManager::HasFigure(2));
  ASSERT_EQ(bundles.got.size(), 1u);
  EXPECT_EQ(bundles.got[0], (std::vector<uint32_t>{2, 2, 1})) << "unknown ids skipped";
  EXPECT_TRUE(singles.got.empty());
  EXPECT_EQ(sequence, (std::vector<std::string>{"locker", "figure"}));
  // Copies are saved one by one: the figure owned before plus the three known ids granted make 4.
  EXPECT_EQ(json::parse(h->settings().GetString("figures")).size(), 4u);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(h->settings().GetInt("EndGameDone", -1), 0) << "offline: the end of the match is marked";

  // One id: the single collect event. forceNew (a new account): marked, nothing appended.
  UserDataManager::AddNewFigure({3}, false);
  ASSERT_EQ(singles.got.size(), 1u);
  EXPECT_EQ(singles.got[0], (std::vector<uint32_t>{3}));
  // Cleared first, so the string below shows just what NewAccount marks: the whole owned list in
  // order, repeated ids included. The count of 5 is the four figures from before plus the 3.
  h->settings().DeleteKey("NewFigures");
  UserDataManager::NewAccount();
  EXPECT_EQ(h->settings().GetString("NewFigures"), "_1_2_2_1_3");
  EXPECT_EQ(owner->ownedFigures.size(), 5u);

  // An empty list: no event, but "figures" and the end-of-match save.
  sequence.clear();
  // Both keys were written by the earlier calls. Deleting them makes HasKey below prove that the
  // empty grant wrote them again.
  h->settings().DeleteKey("figures");
  h->settings().DeleteKey("EndGameDone");
  UserDataManager::AddNewFigure({}, false);
  EXPECT_TRUE(sequence.empty());
  EXPECT_TRUE(h->settings().HasKey("figures"));
  EXPECT_TRUE(h->settings().HasKey("EndGameDone"));
}

TEST_F(ProfileTest, AGrantedWishIsWithdrawnFromTheMarket) {
  // The session ticket makes the client count as signed in, so the withdrawals go out as requests.
  client->SetSessionTicket("ticket");
  owner->TradingWishes = {7, 8};
  UserDataManager::AddNewFigure({7, 8}, false);
  auto removes = client->RequestsOf("ExecuteCloudScript");
  ASSERT_EQ(removes.size(), 2u);
  EXPECT_EQ(removes[0].body["FunctionName"], "RemoveTradeFromMarket");
  EXPECT_EQ(removes[0].body["FunctionParameter"]["data"]["Id"], "7");
  EXPECT_EQ(removes[0].body["FunctionParameter"]["data"]["Kind"], "1");
  // Succeed takes an index into the list of all requests, while RequestsOf returns a filtered
  // copy, so the positions of the two scripts have to be looked up.
  std::vector<size_t> at;
  for (size_t i = 0; i < client->requests().size(); ++i)
    if (client->requests()[i].operation == "ExecuteCloudScript") at.push_back(i);
  // The first answer confirms the removal, so 7 leaves the wishes. The second succeeds but has no
  // FunctionResult, so 8 stays and is reported in the event checked below.
  client->Succeed(at[0], {{"FunctionResult", {{"result", "REMOVED"}}}});
  client->Succeed(at[1], json::object());
  EXPECT_EQ(owner->TradingWishes, (std::vector<uint32_t>{8})) << "withdrawn: removed; no result: kept";
  auto events = client->RequestsOf("WritePlayerEvent");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().body["EventName"], "TradingEventLog");
  EXPECT_EQ(events.back().body["Body"]["Subject"], "AddNewFigureNoResultOnRemovingWishes");
  EXPECT_EQ(events.back().body["Body"]["Body"], "8");
}

TEST_F(ProfileTest, AnAcceptedTradeMovesTheFigures) {
  int refreshed = 0;
  // Counts the refreshes of the new-player notification, which the test expects for a figure not
  // yet owned.
  BackendLinks::Current().refreshNewPlayerNotif = [&] { ++refreshed; };
  owner->ownedFigures = {GameConfiguration::figuresInfos().Find(5)};
  owner->TradingWishes = {9, 5};
  owner->TradingOffers = {6, 4};
  // The first id is the figure received, the second the one given. 9 joins the owned figures and
  // leaves the wishes, 6 leaves the offers, and the other entries 5 and 4 stay.
  UserDataManager::ChangeInventoryOnTrade("9", "6");
  EXPECT_EQ(Ids(owner->ownedFigures), (std::vector<uint32_t>{5, 9}));
  EXPECT_EQ(owner->TradingWishes, (std::vector<uint32_t>{5}));
  EXPECT_EQ(owner->TradingOffers, (std::vector<uint32_t>{4}));
  EXPECT_EQ(h->settings().GetString("NewFigures"), "_9");
  EXPECT_EQ(refreshed, 1);
  // Here the received figure is already owned and the given id is not a number. The figure event
  // is still sent, hence two entries in sequence, but there is no second refresh.
  UserDataManager::ChangeInventoryOnTrade("5", "x");
  EXPECT_EQ(refreshed, 1) << "an owned figure is not new";
  EXPECT_EQ(sequence, (std::vector<std::string>{"figure", "figure"}));

  UserDataManager::AddAcceptedTrade(owner, "6", "9");
  // The id "six" does not read as a number, so this call adds nothing and the size stays 1. The
  // arguments are the given figure and then the received one, which end up in Out and In.
  UserDataManager::AddAcceptedTrade(owner, "six", "9");
  ASSERT_EQ(owner->AcceptedTrades.size(), 1u);
  EXPECT_EQ(owner->AcceptedTrades[0].In, 9u);
  EXPECT_EQ(owner->AcceptedTrades[0].Out, 6u);
  UserDataManager::ClearTrade();
  EXPECT_TRUE(owner->AcceptedTrades.empty());
}

TEST_F(ProfileTest, TheItemIdRuleAndTheCollectionLoadedFromAnInventory) {
  struct Case {
    const char* itemId;
    std::vector<uint32_t> figures;
    std::vector<Logo> logos;
    std::vector<Banner> banners;
    const char* log;  // the error line of the load, or ""
  };
  // The number selects the kind: 10003 is logo 3 and 10999 still logo 999, counted from 10000,
  // while 11002 is already a banner. Logo and banner rows expect the "not found" line too,
  // although the owner receives them. 4294967296 is 2^32, one more than a uint32_t can hold, so it
  // is reported as unreadable like "12a".
  const Case cases[] = {
      {"10003", {}, {static_cast<Logo>(3)}, {}, "Item not found10003"},
      {"10999", {}, {static_cast<Logo>(999)}, {}, "Item not found10999"},
      {"11002", {}, {}, {Banner::silver}, "Item not found11002"},
      {"250", {250}, {}, {}, ""},
      {"9999", {}, {}, {}, "Item not found9999"},
      {"20000", {}, {}, {}, "Item not found20000"},
      {"12a", {}, {}, {}, "Item can not be parse 12a"},
      {"4294967296", {}, {}, {}, "Item can not be parse 4294967296"},
  };
  auto& log = h.capture();
  int calledBack = 0;
  // Shows that each load ends in exactly one callback, also when its item could not be used.
  PlayFabManager::Instance().OnLogin = [&](const UserPtr&) { ++calledBack; };
  for (const Case& c : cases) {
    log.Clear();
    calledBack = 0;
    // Starting with figure 1 shows that a load replaces the collection and does not add to it: it
    // must be gone in every row.
    owner->ownedFigures = {GameConfiguration::figuresInfos().Find(1)};
    PlayFabManager::Instance().LoadInventory({Item(c.itemId)});
    EXPECT_EQ(Ids(owner->ownedFigures), c.figures) << c.itemId;
    EXPECT_EQ(owner->logos, c.logos) << c.itemId;
    EXPECT_EQ(owner->banners, c.banners) << c.itemId;
    // An empty text means the row makes no check on the log, not that the log has to be empty.
    if (*c.log) {
      EXPECT_TRUE(log.Contains(c.log)) << c.itemId;
    }
    EXPECT_EQ(calledBack, 1) << c.itemId;
  }
  // Every instance is one entry; the load goes on after an id that does not read.
  PlayFabManager::Instance().LoadInventory({Item("250", "a"), Item("x"), Item("250", "b"), Item("10001")});
  EXPECT_EQ(Ids(owner->ownedFigures), (std::vector<uint32_t>{250, 250}));
  EXPECT_EQ(owner->logos, (std::vector<Logo>{static_cast<Logo>(1)}));
  EXPECT_EQ(PlayFabManager::Instance().Inventory.size(), 4u);
  // An empty inventory is a valid load and clears all three lists.
  PlayFabManager::Instance().LoadInventory({});
  EXPECT_TRUE(owner->ownedFigures.empty() && owner->logos.empty() && owner->banners.empty());
}

TEST_F(ProfileTest, CompareInventoryGrantsOnlyNewInstances) {
  std::vector<std::vector<std::string>> granted;
  // Takes the place of the real grant and records the instance ids of each call, so the number of
  // calls can be checked as well as their content.
  BackendLinks::Current().addItemsLocally = [&](const std::vector<ItemInstance>& items) {
    std::vector<std::string> ids;
    for (const auto& i : items) ids.push_back(i.ItemInstanceId);
    granted.push_back(ids);
  };
  PlayFabManager& m = PlayFabManager::Instance();
  // Items are told apart by instance id, not item id. With "a" known, a list of just "a" causes no
  // grant call at all, and the next one grants "b" and "c" together.
  m.Inventory = {Item("250", "a")};
  m.CompareInventory({Item("250", "a")});
  EXPECT_TRUE(granted.empty());
  m.CompareInventory({Item("250", "a"), Item("250", "b"), Item("7", "c")});
  EXPECT_EQ(granted, (std::vector<std::vector<std::string>>{{"b", "c"}})) << "a second copy is a new item";
  EXPECT_EQ(m.Inventory.size(), 3u);
}

TEST_F(ProfileTest, ProfileCheckNamesAndFavourites) {
  struct Case {
    const char* id;
    const char* name;
    const char* shown;
    const char* backendName;
  };
  // The backend name is six characters of the id, the logo in three digits and the shown name; an
  // empty id gives six zeros. Names are cut at 15 characters, not bytes: the accented row keeps 15
  // characters that take 19 bytes. Its literals are split because "al" straight after \xA9 would
  // let the hex escape swallow the "a".
  const Case cases[] = {
      {"ABCDEF0123", "Puck", "Puck", "ABCDEF001Puck"},
      {"", "Puck", "Puck", "000000001Puck"},
      {"ABCDEF", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO", "ABCDEF001ABCDEFGHIJKLMNO"},
      {"ABCDEF", "\xC3\x89t\xC3\xA9 \xC3\xA0 Montr\xC3\xA9" "al Nord", "\xC3\x89t\xC3\xA9 \xC3\xA0 Montr\xC3\xA9" "al ",
       "ABCDEF001\xC3\x89t\xC3\xA9 \xC3\xA0 Montr\xC3\xA9" "al "},
  };
  for (const Case& c : cases) {
    auto user = std::make_shared<User>(std::nullopt, "noname");
    user->setIcon(Logo::blank);
    UserDataManager::CheckUser(user, c.name);
    EXPECT_EQ(user->displayName(), c.shown) << c.name;
    EXPECT_EQ(user->icon(), Logo::club01) << "a new name on the blank logo gets the first club";
    EXPECT_EQ(user->seenTutorials(), Tutorials::none);
    EXPECT_EQ(UserDataManager::BackendDisplayName(*user, c.id), c.backendName) << c.name;
  }
  // The same composition without CheckUser: logo 7 is padded to "007" and the name is taken as
  // set.
  auto user = std::make_shared<User>(std::nullopt, "noname");
  user->setIcon(static_cast<Logo>(7));
  user->setDisplayName("Puck");
  EXPECT_EQ(UserDataManager::BackendDisplayName(*user, "ABCDEF0123"), "ABCDEF007Puck");
  EXPECT_EQ(UserDataManager::BackendDisplayName(*user, ""), "000000007Puck");

  // This user was just created and owns no figures, so the update drops the favourite 3.
  UserDataManager::SaveFavoriteFigures({3});
  UserDataManager::UpdtateFavoriteFigures(user);
  EXPECT_TRUE(UserDataManager::GetFavoriteFigures().empty()) << "an empty list removes the setting";
  EXPECT_FALSE(h->settings().HasKey("favorites"));
}

// ---------------------------------------------------------------- tickets on the local backend

class TicketsTest : public backendtest::BackendServiceTest {
 protected:
  // Asks the local backend directly, past the manager and the owner, so the stored balance can be
  // compared with the shown one. Empty when the answer has no "tc" entry.
  std::optional<int> ServerTickets() {
    json answer = Raw("GetUserInventory", json::object());
    const json& currency = answer["data"]["VirtualCurrency"];
    if (!currency.contains("tc")) return std::nullopt;
    return currency["tc"].get<int>();
  }
  engine::Settings& settings() { return device().device().settings(); }
};

TEST_F(TicketsTest, AdditionsRefusedOrOfflineAddUpInTcAndAreGrantedAgainInBoundedGrants) {
  ASSERT_TRUE(SignIn());
  Settle();
  UserPtr owner = manager()._user;
  // Later balances are checked relative to this value, so the test does not depend on how many
  // tickets a new account gets.
  const int start = *ServerTickets();
  owner->SetTickets(start);

  // 0: the event alone.
  client_->sent.clear();
  client_->answered = 0;
  UserDataManager::AddCurrency(0, "nothing");
  Settle();
  ASSERT_EQ(client_->sent.size(), 1u);
  EXPECT_EQ(client_->sent[0].operation, "WritePlayerEvent");
  EXPECT_EQ(client_->sent[0].body["Body"]["Subject"], "ticketsAmount : 0 information: nothing");
  EXPECT_EQ(owner->tickets(), start);

  // Refused additions add up; the shown tickets stay raised.
  server_->faults().SetStatus("AddUserVirtualCurrency", 400);
  UserDataManager::AddCurrency(5, "a");
  UserDataManager::AddCurrency(3, "b");
  Settle();
  EXPECT_EQ(settings().GetInt("tc"), 8);
  EXPECT_EQ(owner->tickets(), start + 8);
  EXPECT_EQ(*ServerTickets(), start);

  // Offline: kept too, the callback hears false.
  server_->faults().Clear();
  // Remembered so that the same session can be restored below without signing in again.
  const std::string ticket = client_->SessionTicket();
  client_->ForgetAllCredentials();
  std::vector<bool> heard;
  // Added to the 8 already kept: 8 + 2495 = 2503. The callback is checked without Settle, so it
  // has to run during the call.
  manager().SaveCurrency(2495, "tc", [&](bool ok) { heard.push_back(ok); });
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  EXPECT_EQ(settings().GetInt("tc"), 2503);

  // Granted again in grants within the backend's bound; what is refused stays in "tc".
  client_->SetSessionTicket(ticket);
  client_->sent.clear();
  client_->answered = 0;
  std::vector<bool> done;
  server_->faults().SetDelay("AddUserVirtualCurrency", 0);
  manager().GrantKeptTickets([&](bool all) { done.push_back(all); });
  // The amount leaves the setting when the grants start, before the answers are in. Amounts on
  // their way are thus not counted a second time as kept.
  EXPECT_FALSE(settings().HasKey("tc"));
  Settle();
  std::vector<int> amounts;
  for (const auto& s : client_->Of("AddUserVirtualCurrency")) amounts.push_back(s.body["Amount"].get<int>());
  // 2503 is split into grants of at most 1000, with the remainder last, and one callback reports
  // on all of them together.
  EXPECT_EQ(amounts, (std::vector<int>{1000, 1000, 503}));
  EXPECT_EQ(done, (std::vector<bool>{true}));
  EXPECT_EQ(*ServerTickets(), start + 2503);
  EXPECT_FALSE(settings().HasKey("tc"));

  PlayFabManager::KeepTickets(1200);
  // This 503 is a status, unrelated to the amount of 503 above. The kept 1200 exceeds one grant,
  // so two are refused, and their sum has to be back in "tc" afterwards.
  server_->faults().SetStatus("AddUserVirtualCurrency", 503);
  manager().GrantKeptTickets([&](bool all) { done.push_back(all); });
  Settle();
  EXPECT_EQ(done, (std::vector<bool>{true, false}));
  EXPECT_EQ(settings().GetInt("tc"), 1200) << "both refused grants are kept";

  // The balance read back.
  server_->faults().Clear();
  // A deliberately wrong local value, so that only a real read can bring back start + 2503. The
  // refused 1200 is not part of the backend's balance.
  owner->SetTickets(1);
  manager().GetCurrencyInfo();
  Settle();
  EXPECT_EQ(owner->tickets(), start + 2503);
}

}  // namespace
