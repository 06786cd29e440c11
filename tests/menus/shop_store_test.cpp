// The shop's loading side: what each catalogue id is, and the catalogue and store loads with
// their tries after failures.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "backend/play_fab_error_handler.h"
#include "framework/core/application_controller.h"
#include "menus/shop_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"

namespace {

namespace svc = engine::services;

// The ids sit on the edges of the number ranges: 899 is still a figure and 900 is nothing, 901 to
// 2999 are figure packs except 1000, and featured packs begin at 3000. Named ids need a number in
// range, so day4 passes but day0 and day11 do not, and a team pack needs both its number and the
// final c.
TEST(ShopItemIds, EachIdHasItsClass) {
  using C = ShopItemIdClass;
  const std::pair<const char*, C> cases[] = {
      {"1", C::Figure},          {"899", C::Figure},         {"900", C::None},           {"901", C::FigurePack},
      {"1000", C::StarterBundle}, {"2999", C::FigurePack},    {"3000", C::FeaturedPack},  {"9999", C::FeaturedPack},
      {"10012", C::TeamLogo},    {"20003", C::TicketPack},   {"30000", C::None},         {"abc", C::None},
      {"day4", C::DayBundle},    {"day11", C::None},         {"day0", C::None},          {"teampackday4c", C::TeamPackDay},
      {"teampackday4d", C::None}, {"teampackdayc", C::None}, {"", C::None},              {"-5", C::None},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(ClassOfItemId(id), expected) << id;
}

// Fixture for driving LoadShop by hand: a test starts a load, answers or fails the recorded
// requests one at a time and moves the device's clock. The result stays empty until the callback
// runs, so a load still in progress can be told from one that ended with false.
class StoreLoad : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<svc::RecordingBackendClient> client = std::make_shared<svc::RecordingBackendClient>();
  std::optional<bool> result;

  void SetUp() override {
    h->Set<svc::BackendClient>(client);
    engine::GameObject::Create("App")->AddComponent<MirellFramework::ApplicationController>();
  }
  void Load() {
    // Cleared so that an answer from an earlier load cannot pass for this one's.
    result.reset();
    ShopManager::Instance().LoadShop([this](bool ok) { result = ok; });
  }
  // The last unanswered request of an operation, by its index among all requests.
  std::optional<size_t> Pending(const std::string& operation) {
    // Searches backwards because retries leave older, answered requests of the same name in the
    // list. The decrement sits inside the test, so the unsigned index stops at 0 without wrapping
    // and an empty list is skipped.
    for (size_t i = client->requests().size(); i-- > 0;)
      if (client->requests()[i].operation == operation && !client->requests()[i].answered) return i;
    return std::nullopt;
  }
  void FailCatalog() {
    auto i = Pending("GetCatalogItems");
    // A failed ASSERT leaves just this helper, not the calling test, but it does keep the empty
    // index from being dereferenced.
    ASSERT_TRUE(i) << "a catalogue request is waiting";
    client->Fail(*i, 500, "InternalServerError", 1110, "down");
  }
  void AnswerCatalogAndStore() {
    auto i = Pending("GetCatalogItems");
    ASSERT_TRUE(i);
    client->Succeed(*i, {{"Catalog", {{{"ItemId", "901"}, {"ItemClass", "REGULAR"}}}}});
    // The store request goes out after the catalogue's answer, and it takes a frame to appear;
    // looking for it before this step would find nothing.
    h.StepFrame();
    auto s = Pending("GetStoreItems");
    ASSERT_TRUE(s);
    EXPECT_EQ(client->requests()[*s].body, (nlohmann::json{{"CatalogVersion", "JEKFIG"}, {"StoreId", ""}}));
    client->Succeed(*s, {{"Store", {{{"ItemId", "901"}, {"VirtualCurrencyPrices", {{"tc", 150}}}}}}});
  }
  size_t CountOf(const std::string& operation) { return client->RequestsOf(operation).size(); }
};

TEST_F(StoreLoad, FailuresAreTriedAgainAfterOneTwoFourAndEightSeconds) {
  for (int failures = 0; failures <= 4; ++failures) {
    SCOPED_TRACE(failures);
    // Each round has its own device and so its own ShopManager; with a shared one, the store
    // loaded in the first round would end later loads at once without a request.
    engine::HeadlessDevice fresh;
    engine::DeviceScope inner{fresh.device()};
    auto c = std::make_shared<svc::RecordingBackendClient>();
    fresh->Set<svc::BackendClient>(c);
    engine::GameObject::Create("App")->AddComponent<MirellFramework::ApplicationController>();
    std::optional<bool> done;
    ShopManager::Instance().LoadShop([&](bool ok) { done = ok; });
    const double delays[] = {1, 2, 4, 8};
    for (int k = 0; k < failures; ++k) {
      ASSERT_EQ(c->RequestsOf("GetCatalogItems").size(), static_cast<size_t>(k + 1));
      // Picks the request by its place, which relies on the catalogue request being the last one
      // recorded.
      c->Fail(c->requests().size() - 1, 500, "InternalServerError", 1110, "down");
      // The two steps straddle the delay: after the third failure nothing may be sent by 3.9
      // seconds, and the new request must be there by 4.1.
      fresh.Advance(delays[k] - 0.1);
      EXPECT_EQ(c->RequestsOf("GetCatalogItems").size(), static_cast<size_t>(k + 1)) << "not before its delay";
      fresh.Advance(0.2);
    }
    ASSERT_EQ(c->RequestsOf("GetCatalogItems").size(), static_cast<size_t>(failures + 1));
    // An empty catalogue and an empty store still count as a successful load.
    c->Succeed(c->requests().size() - 1, {{"Catalog", nlohmann::json::array()}});
    fresh.StepFrame();
    c->Succeed(c->requests().size() - 1, {{"Store", nlohmann::json::array()}});
    fresh.Advance(1.1);
    EXPECT_EQ(done, std::optional<bool>(true));
    EXPECT_TRUE(ShopManager::Instance().isStoreLoaded);
  }
}

TEST_F(StoreLoad, AFifthFailureGivesUpAndTheNextLoadTriesAgain) {
  Load();
  const double delays[] = {1, 2, 4, 8};
  for (int k = 0; k < 5; ++k) {
    FailCatalog();
    // No wait follows the fifth failure, as no delay is left; the first try and four retries make
    // the 5 requests checked below.
    if (k < 4) h.Advance(delays[k] + 0.1);
  }
  h.Advance(1.1);
  EXPECT_EQ(CountOf("GetCatalogItems"), 5u);
  EXPECT_EQ(result, std::optional<bool>(false));
  // The flag has to drop when the load gives up, or the next Load would be taken for one already
  // running.
  EXPECT_FALSE(ShopManager::Instance().isStoreRequested);
  EXPECT_TRUE(ShopManager::Instance().storeUnavailable);
  // Longer than the last delay of 8 seconds and also than 16, the next step if the doubling went
  // on.
  h.Advance(20);
  EXPECT_EQ(CountOf("GetCatalogItems"), 5u) << "no further try of its own";

  Load();
  EXPECT_EQ(CountOf("GetCatalogItems"), 6u);
  // The flag is cleared as the new load starts, before any answer has come.
  EXPECT_FALSE(ShopManager::Instance().storeUnavailable);
  AnswerCatalogAndStore();
  h.Advance(1.1);
  EXPECT_EQ(result, std::optional<bool>(true));
  PlayFabDataStore& data = PlayFabDataStore::Instance();
  ASSERT_TRUE(data.Store && data.Catalog);
  EXPECT_EQ((*data.Store)[0]["ItemId"], "901");
  EXPECT_TRUE(data.StoreLoaded && data.CatalogLoaded);
}

TEST_F(StoreLoad, ALaterLoadCallsBackAtOnceAndTheListOfSingleBuyPacksIsTheLastKeyRead) {
  Load();
  auto title = Pending("GetTitleData");
  ASSERT_TRUE(title);
  // Both keys feed the same list, and the later one replaces the earlier instead of adding to it.
  // The JSON object keeps its keys sorted, so SingleBuyPacksOld is read last and 3005 is what
  // remains.
  client->Succeed(*title, {{"Data", {{"SingleBuyPacksList", "[3000,3001]"}, {"SingleBuyPacksOld", "[3005]"}}}});
  AnswerCatalogAndStore();
  h.Advance(1.1);
  EXPECT_EQ(ShopManager::Instance().SingleBuyPacksList, (std::vector<int>{3005}));
  // No frame passes before the result is checked, so the callback must run inside LoadShop itself.
  Load();
  EXPECT_EQ(result, std::optional<bool>(true)) << "the store of this run is kept";
  EXPECT_EQ(CountOf("GetCatalogItems"), 1u);
}

TEST(StoreLoadSignedOut, EndsAtOnceWithoutARequest) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  // The false makes a client that is signed out. The test builds its own device because the
  // StoreLoad fixture installs the default client.
  auto client = std::make_shared<svc::RecordingBackendClient>(false);
  h->Set<svc::BackendClient>(client);
  engine::GameObject::Create("App")->AddComponent<MirellFramework::ApplicationController>();
  std::optional<bool> done;
  ShopManager::Instance().LoadShop([&](bool ok) { done = ok; });
  EXPECT_EQ(done, std::optional<bool>(false));
  EXPECT_TRUE(client->RequestsOf("GetCatalogItems").empty());
  EXPECT_TRUE(h.capture().Contains("not logged into server"));
}

}  // namespace
