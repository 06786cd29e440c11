// The trading market: the trade event, the market answers, accepted trades and their log.

#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/trade_event.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "service_fixture.h"

namespace {

using engine::services::RecordingBackendClient;
using nlohmann::json;

// Feeds market answers and accepted-trade texts to the trading code and checks what they do to one
// owner's figures, offers, wishes and pending trades. An accepted trade becomes an In and Out
// pair, In being the figure received and Out the one given, and waits in the owner's
// AcceptedTrades. TradeShow then announces the pending pairs, moves them to AcceptedTradesLog and
// clears the pending list. Tests answer the recorded requests by index, in the order they were
// sent. Small helpers turn figures and trades into plain numbers, so whole lists can be compared
// at once.
FigurePtr MakeFigure(uint32_t id) {
  auto figure = std::make_shared<Figure>();
  figure->id = id;
  return figure;
}

// Keeps the order of the list, so a comparison also checks where a received figure was added. Each
// pointer is dereferenced, so the list must hold no null.
std::vector<uint32_t> Ids(const std::vector<FigurePtr>& figures) {
  std::vector<uint32_t> ids;
  for (const FigurePtr& f : figures) ids.push_back(f->id);
  return ids;
}

std::vector<std::pair<uint32_t, uint32_t>> Pairs(const std::vector<Trade>& trades) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const Trade& t : trades) out.emplace_back(t.In, t.Out);
  return out;
}

TEST(TradeEventTest, PairsKeepTheirOrderAndEachDirectionNamesItsFigure) {
  // The constructor already adds the first pair, 7 in and 9 out, so AddTrade appends the second
  // one at index 1.
  TradeEvent event(MakeFigure(7), MakeFigure(9));
  event.AddTrade(MakeFigure(12), MakeFigure(40));
  ASSERT_EQ(event.TradeList.size(), 2u);
  using Direction = TradeEvent::TradeData::Direction;
  // The columns are the figure expected from the first and the second pair. InOut resolves to the
  // outgoing figure, so its row equals the one for Out: 9 and 40.
  const struct {
    Direction direction;
    uint32_t first, second;
  } cases[] = {{Direction::In, 7, 12}, {Direction::Out, 9, 40}, {Direction::InOut, 9, 40}};
  for (const auto& c : cases) {
    EXPECT_EQ(event.TradeList[0].GetFigure(c.direction)->id, c.first) << static_cast<int>(c.direction);
    EXPECT_EQ(event.TradeList[1].GetFigure(c.direction)->id, c.second) << static_cast<int>(c.direction);
  }
  EXPECT_TRUE(TradeEvent().TradeList.empty());
}

// The owner on a device with the catalogue and a recording client.
class TradingTest : public ::testing::Test {
 protected:
  // Static, so it needs nothing from the fixture, whose members are still being built when the
  // device asks for its options.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  // The position matters: Install uses the device, so it has to be initialized after h and the
  // scope.
  std::shared_ptr<RecordingBackendClient> client = Install();
  UserPtr owner = std::make_shared<User>(std::nullopt, "noname");

  // Runs while the fixture is still being constructed and must not touch owner, which is declared
  // later. The GetFigures call makes the catalogue available before a test looks up a figure.
  std::shared_ptr<RecordingBackendClient> Install() {
    auto recording = std::make_shared<RecordingBackendClient>(true);
    h->Set<engine::services::BackendClient>(recording);
    GameConfiguration::GetFigures();
    return recording;
  }
  // The same owner is reachable by two routes, the registry under "OWNER" and the manager's _user,
  // so code using either one changes the object the tests inspect.
  void SetUp() override {
    owner->isOwner = true;
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
  }
  PlayFabManagerTrading& trading() { return PlayFabManagerTrading::Instance(); }
  // Finds a figure of the loaded catalogue, whereas MakeFigure makes a bare one with nothing set
  // but its id.
  FigurePtr Catalogue(uint32_t id) { return GameConfiguration::figuresInfos().Find(id); }
};

// One "MatchingTrade" answered as the case says, from an owner who offers 12 and 30 and wishes 40
// and 50 and owns 1.
TEST_F(TradingTest, MarketAnswersMoveTheCollectionOnlyForATradeOfCatalogueFigures) {
  // Kind 0 means the owner gives id and receives otherId; kind 1 is the reverse. In the first row
  // 12 goes and 40 comes: owned becomes 1 and 40, offers keep 30, wishes keep 50, and the pair is
  // {40, 12}. In the third row 12 comes and 40 goes; 12 was not wished and 40 not offered, so both
  // lists stay whole.
  const struct Case {
    const char* name;
    json answer;  // the ExecuteCloudScript data
    TradeOnMarketResult result;
    std::vector<uint32_t> owned, offers, wishes;
    // Read for Found rows only; the others expect the pair that was pending beforehand.
    std::vector<std::pair<uint32_t, uint32_t>> accepted;
  } cases[] = {
      {"offer found", {{"FunctionResult", {{"result", "FOUND"}, {"id", "12"}, {"otherId", "40"}, {"kind", "0"}}}},
       TradeOnMarketResult::Found, {1, 40}, {30}, {50}, {{40, 12}}},
      {"wish found", {{"FunctionResult", {{"result", "FOUND"}, {"id", "40"}, {"otherId", "12"}, {"kind", "1"}}}},
       TradeOnMarketResult::Found, {1, 40}, {30}, {50}, {{40, 12}}},
      {"kind 1 of 12 and 40", {{"FunctionResult", {{"result", "FOUND"}, {"id", "12"}, {"otherId", "40"}, {"kind", "1"}}}},
       TradeOnMarketResult::Found, {1, 12}, {12, 30}, {40, 50}, {{12, 40}}},
      {"listed", {{"FunctionResult", {{"result", "LISTED"}}}}, TradeOnMarketResult::AddedToList, {1}, {12, 30}, {40, 50}, {}},
      {"no result", json::object(), TradeOnMarketResult::NoResult, {1}, {12, 30}, {40, 50}, {}},
      {"script error",
       {{"Error", {{"Error", "JavascriptException"}, {"Message", "broke"}, {"StackTrace", "at x"}}},
        {"FunctionResult", {{"result", "FOUND"}, {"id", "12"}, {"otherId", "40"}, {"kind", "0"}}}},
       TradeOnMarketResult::Error, {1}, {12, 30}, {40, 50}, {}},
      {"found, id not in the catalogue",
       {{"FunctionResult", {{"result", "FOUND"}, {"id", "999999"}, {"otherId", "40"}, {"kind", "0"}}}},
       TradeOnMarketResult::Error, {1}, {12, 30}, {40, 50}, {}},
      {"found, otherId no number", {{"FunctionResult", {{"result", "FOUND"}, {"id", "12"}, {"otherId", "4x"}, {"kind", "0"}}}},
       TradeOnMarketResult::Error, {1}, {12, 30}, {40, 50}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The owner and the managers live through all rows, so everything a trade can change is set
    // again before each one.
    owner->ownedFigures = {Catalogue(1)};
    owner->TradingOffers = {12, 30};
    owner->TradingWishes = {40, 50};
    // An earlier pending trade shows that a found trade replaces the list instead of joining it:
    // {7, 9} is gone afterwards.
    owner->AcceptedTrades = {Trade{7, 9}};
    trading().AcceptedTradesAcceptedToLog.clear();
    // Starts as true so that a found trade's switch to false can be seen.
    PlayFabManager::Instance().dataTobeSavedOK = true;
    std::vector<std::pair<TradeOnMarketResult, std::string>> answers;
    // The arguments are the same for every row. The figures moved therefore follow from the id,
    // otherId and kind in the answer, not from what was asked.
    trading().GetTradeOnMarket(12, TradeKind::Offer, 1, [&](TradeOnMarketResult r, const std::string& text) {
      answers.emplace_back(r, text);
    });
    // Requests pile up over the rows, so the one just sent is the last.
    const size_t sent = client->requests().size() - 1;
    client->Succeed(sent, c.answer);
    ASSERT_EQ(answers.size(), 1u) << "one answer per request";
    // The script error row also carries a complete FOUND result, yet Error is expected: an Error
    // part outweighs the result. An id outside the catalogue and the text "4x" end the same way,
    // with nothing moved.
    EXPECT_EQ(answers[0].first, c.result) << ToString(answers[0].first);
    EXPECT_EQ(Ids(owner->ownedFigures), c.owned);
    EXPECT_EQ(owner->TradingOffers, c.offers);
    EXPECT_EQ(owner->TradingWishes, c.wishes);
    const bool found = c.result == TradeOnMarketResult::Found;
    const std::vector<std::pair<uint32_t, uint32_t>> before{{7, 9}};
    EXPECT_EQ(Pairs(owner->AcceptedTrades), found ? c.accepted : before);
    EXPECT_EQ(trading().AcceptedTradesAcceptedToLog.size(), found ? 1u : 0u);
    EXPECT_EQ(PlayFabManager::Instance().dataTobeSavedOK, !found) << "a trade holds the player-data writes";
    // Error rows may carry a text, which is not compared here.
    if (c.result != TradeOnMarketResult::Error) {
      EXPECT_EQ(answers[0].second, "");
    }
  }
  // The oldest request, from the first row. The market's name is "Market" followed by the figure
  // id, and the numbers travel as strings.
  const auto& last = client->requests().front().body;
  EXPECT_EQ(last["FunctionName"], "MatchingTrade");
  EXPECT_EQ(last["FunctionParameter"],
            json::parse(R"({"data":{"Market":"Market12","Kind":"0","Id":"12","figureClass":"1"}})"));
}

TEST_F(TradingTest, AScriptErrorAnswersOnlyErrorWithItsThreeParts) {
  std::vector<std::pair<TradeOnMarketResult, std::string>> answers;
  auto keep = [&](TradeOnMarketResult r, const std::string& text) { answers.emplace_back(r, text); };
  // All four requests are sent before the first is answered, so each answer must reach the
  // callback of its own request.
  trading().GetTradeOnMarket(12, TradeKind::Wish, 2, keep);
  trading().RemoveTradeOnMarket(12, TradeKind::Wish, 2, keep);
  trading().RemoveTradeOnMarket(12, TradeKind::Wish, 2, keep);
  trading().GetTradeOnMarket(12, TradeKind::Wish, 2, keep);
  const json error{{"Error", {{"Error", "E"}, {"Message", "M"}, {"StackTrace", "S"}}}, {"Logs", {{{"Message", "a line"}}}}};
  client->Succeed(0, error);
  client->Succeed(1, {{"FunctionResult", {{"result", "REMOVED"}}}});
  // An answer without a FunctionResult is NoResult for a removal too, not an error.
  client->Succeed(2, json::object());
  // A failed request passes on its message alone, without the three-part form used for script
  // errors.
  client->Fail(3, 500, "InternalError", 1110, "it broke");
  using R = TradeOnMarketResult;
  EXPECT_EQ(answers, (std::vector<std::pair<R, std::string>>{{R::Error, "error code:E error message: M error StackTrace:S"},
                                                            {R::Done, ""},
                                                            {R::NoResult, ""},
                                                            {R::Error, "it broke"}}));
  // A removal sends no Market field, unlike the search; Wish travels as "1".
  EXPECT_EQ(client->requests()[1].body["FunctionParameter"], json::parse(R"({"data":{"Kind":"1","Id":"12","figureClass":"2"}})"));
  // Log lines of the script are written to the device's log even when the script failed.
  EXPECT_TRUE(h.capture().Contains("log:a line"));
}

TEST_F(TradingTest, AcceptedTradesApplyOnceAndAreLoggedAsApplied) {
  owner->ownedFigures = {Catalogue(1), Catalogue(2)};
  owner->TradingOffers = {9};
  owner->TradingWishes = {7};
  PlayFabManager& manager = PlayFabManager::Instance();
  // In this text kind 0 means the owner receives "player" and gives "other", so 7 comes and 9
  // goes.
  const std::string text = R"([{"kind":"0","player":"7","other":"9"}])";
  EXPECT_TRUE(manager.SetAcceptedTrade(text, true));
  EXPECT_EQ(Ids(owner->ownedFigures), (std::vector<uint32_t>{1, 2, 7})) << "received 7";
  EXPECT_TRUE(owner->TradingOffers.empty()) << "gave 9";
  EXPECT_TRUE(owner->TradingWishes.empty());
  EXPECT_EQ(Pairs(owner->AcceptedTrades), (std::vector<std::pair<uint32_t, uint32_t>>{{7, 9}}));
  EXPECT_TRUE(h.capture().Contains("CallBackTrade:0 7 9"));

  // A repeated text returns false and moves nothing, otherwise figure 7 would be added a second
  // time.
  EXPECT_FALSE(manager.SetAcceptedTrade(text, true)) << "the same text twice";
  EXPECT_EQ(owner->ownedFigures.size(), 3u);
  // An empty list or text reports nothing new, and it does not clear the trade still waiting to be
  // shown.
  EXPECT_FALSE(manager.SetAcceptedTrade("[]", true)) << "an empty list";
  EXPECT_FALSE(manager.SetAcceptedTrade("", true));
  EXPECT_EQ(Pairs(owner->AcceptedTrades), (std::vector<std::pair<uint32_t, uint32_t>>{{7, 9}})) << "left as it was";

  // Shown: the log holds the trade as it was applied, the figure received as In.
  trading().TradeShow(true);
  EXPECT_TRUE(owner->AcceptedTrades.empty());
  EXPECT_EQ(Pairs(trading().AcceptedTradesLog), (std::vector<std::pair<uint32_t, uint32_t>>{{7, 9}}));
  EXPECT_TRUE(trading().AcceptedTradesAcceptedToLog.empty());
  const auto writes = client->RequestsOf("UpdateUserData");
  ASSERT_EQ(writes.size(), 2u);
  // The log is written before the pending key is removed, so stopping between the two writes
  // leaves the trade stored twice rather than lost. The value is JSON held as a string, hence the
  // text comparison.
  EXPECT_EQ(writes[0].body["Data"]["AcceptedTradesLog"], R"([{"In":7,"Out":9}])");
  EXPECT_EQ(writes[1].body["KeysToRemove"], json::array({"AcceptedTrades"}));

  // Kind 1: the owner receives "other" and gives "player".
  owner->TradingOffers = {3};
  // With false the trade is only noted as pending. Figure 3 is on offer so that the next checks
  // can tell: applying the trade would have taken it off the list and added figure 4.
  EXPECT_TRUE(manager.SetAcceptedTrade(R"([{"kind":"1","player":"3","other":"4"}])", false));
  EXPECT_EQ(owner->ownedFigures.size(), 3u) << "at sign-in the collection comes from the inventory";
  EXPECT_EQ(owner->TradingOffers, (std::vector<uint32_t>{3}));
  trading().TradeShow(false);
  // The new pair joins the log behind the old one, as {4, 3}, since "other" is what came in.
  EXPECT_EQ(Pairs(trading().AcceptedTradesLog), (std::vector<std::pair<uint32_t, uint32_t>>{{7, 9}, {4, 3}}));
}

TEST_F(TradingTest, TradeShowCountsEveryTradeInOneSaveAndStopsAtAnUnknownFigure) {
  std::vector<std::string> order;
  BackendLinks& links = BackendLinks::Current();
  // These links write their names into one list, so the test can check the order of the steps as
  // well as their number.
  links.setSaveOnNetwork = [&](bool on) { order.push_back(on ? "save on" : "save off"); };
  links.saveOnNetwork = [&] { order.push_back("save"); };
  links.checkTradeChallenges = [&](TradeEvent& e) {
    order.push_back("challenges " + std::to_string(e.TradeList.size()));
    // Thrown after the call is noted, to check that a failing challenge does not keep saving
    // switched off.
    throw std::runtime_error("a challenge failed");
  };
  // Notes each published TradeEvent in the same list, which places it between the link calls.
  backendtest::Recorder<TradeEvent> events(order, "event");

  trading().TradeShow(true);
  EXPECT_TRUE(order.empty()) << "no accepted trade: nothing, not even the clean-up";
  EXPECT_TRUE(client->requests().empty());

  // The first trade is valid and the second is not. Nothing is announced for either, and saving is
  // not even switched off, so one unknown figure holds back the whole batch.
  owner->AcceptedTrades = {Trade{1, 2}, Trade{999999, 2}};
  trading().TradeShow(true);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(owner->AcceptedTrades.size(), 2u) << "the trades stay pending";
  // The failure is reported twice, as a player event to the backend and as a line in the device's
  // log.
  ASSERT_EQ(client->RequestsOf("WritePlayerEvent").size(), 1u);
  EXPECT_EQ(client->RequestsOf("WritePlayerEvent")[0].body["EventName"], "TradingManagerError");
  EXPECT_TRUE(h.capture().Contains("TradingManagerError TradeShow Exception:"));

  owner->AcceptedTrades = {Trade{1, 2}, Trade{3, 4}};
  trading().TradeShow(true);
  // Two trades share one event, one challenge check that sees both, and one save. Saving is off
  // while the event and the challenges run, then switched on again before the single save.
  EXPECT_EQ(order, (std::vector<std::string>{"save off", "event", "challenges 2", "save on", "save"}));
  EXPECT_TRUE(owner->AcceptedTrades.empty());
}

TEST_F(TradingTest, TheTradeKeysOfTheLoad) {
  PlayFabManager& manager = PlayFabManager::Instance();
  manager.tradesCountReader(R"({"Trader1":3,"Trader2":0})");
  EXPECT_EQ(trading().TradesCount, (std::map<std::string, uint32_t>{{"Trader1", 3}, {"Trader2", 0}}));
  // The value "x" is not a number, so the whole text is rejected and the two counts read before
  // remain.
  manager.tradesCountReader(R"({"Trader1":"x"})");
  EXPECT_EQ(trading().TradesCount.size(), 2u) << "an unreadable text leaves the counts";
  manager.acceptedTradesLogReader(R"([{"In":5,"Out":6}])");
  EXPECT_EQ(Pairs(trading().AcceptedTradesLog), (std::vector<std::pair<uint32_t, uint32_t>>{{5, 6}}));
  trading().SaveTradesCount();
  ASSERT_EQ(client->RequestsOf("UpdateUserData").size(), 1u);
  // The written text equals the first one read: the map keeps its keys sorted, and a count of 0 is
  // stored like the others.
  EXPECT_EQ(client->RequestsOf("UpdateUserData")[0].body["Data"]["TradesCount"], R"({"Trader1":3,"Trader2":0})");
}

}  // namespace
