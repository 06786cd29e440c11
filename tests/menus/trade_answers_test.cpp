// The answers of the four market requests of the figure card, each acting on the user, figure,
// kind and quality of its own request: what each answer changes in the collection, the offer and
// wish lists and the favourites, and the trade events it writes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menus/figure_card_trading.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "../match/support.h"

namespace {

using nlohmann::json;
using Client = engine::services::RecordingBackendClient;

// A is the figure that every request acts on; B is the other side of a match.
constexpr uint32_t A = 9101, B = 9102;

// Fixture with one owner, two known figures and a recording backend whose requests the tests
// answer themselves. Its members are public because OwnA and the lambdas in the case table reach
// them from outside the class.
class TradeAnswers : public ::testing::Test {
 public:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<Client> client = std::make_shared<Client>(true);
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  FigurePtr a, b;

  void SetUp() override {
    h->Set<engine::services::BackendClient>(client);
    engine::GameObject::Create("App")->AddComponent<MirellFramework::ApplicationController>();
    owner->isOwner = true;
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    // The manager and the registry must hold the same user object, as the tests read the outcome
    // from owner.
    PlayFabManager::Instance()._user = owner;
    for (uint32_t id : {A, B}) {
      FigurePtr f = MakeFigure(id, FigureType::FORWARD, "Figure " + std::to_string(id));
      f->quality = 2;
      // The market's answers name figures by id alone, so both ids must be known to the
      // configuration before an answer can be turned into a figure.
      GameConfiguration::figuresInfos().Set(id, f);
    }
    a = GameConfiguration::figuresInfos().Find(A);
    b = GameConfiguration::figuresInfos().Find(B);
  }
  size_t Last(const std::string& operation) const {
    for (size_t i = client->requests().size(); i-- > 0;)
      if (client->requests()[i].operation == operation) return i;
    // Records a failure without stopping, since ASSERT cannot be used in a function that returns a
    // value; the caller then goes on with index 0.
    ADD_FAILURE() << "no " << operation;
    return 0;
  }
  size_t Copies(uint32_t id) const {
    return static_cast<size_t>(std::count_if(owner->ownedFigures.begin(), owner->ownedFigures.end(),
                                             [id](const FigurePtr& f) { return f->id == id; }));
  }
  bool Favourite(uint32_t id) const {
    const auto& ids = owner->favoriteFigures();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // "name/subject/body" of each trade event written.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& r : client->RequestsOf("WritePlayerEvent")) {
      const std::string name = r.body.value("EventName", "");
      // A search anchored at position 0 is a prefix test, so TradingEventLogError is collected too
      // and the name stays in the output to tell the two apart.
      if (name.rfind("TradingEventLog", 0) == 0)
        out.push_back(name + "/" + r.body["Body"].value("Subject", "") + "/" + r.body["Body"].value("Body", ""));
    }
    return out;
  }
};

// Done answers the withdrawals only: the market's answer to a request to list is FOUND or a listing.
enum class Answer { Done, Found, AddedToList, NoResult, Error };

// One row of the table: the state before, the request, the market's answer, and then the whole
// state expected after it. An empty before means the user starts with nothing, and found stays
// null in rows without a match.
struct Case {
  const char* name;
  std::function<void(TradeAnswers&)> before;
  std::function<void(const UserPtr&, const FigurePtr&)> request;
  Answer answer;
  json found;  // the FOUND result
  std::vector<uint32_t> owned, offers, wishes;
  bool favourite;  // A is still a favourite
  std::vector<std::string> events;
};

// A owned once and a favourite.
void OwnA(TradeAnswers& t) {
  t.owner->ownedFigures = {t.a};
  t.owner->AddFigureToFavorites(A);
}

TEST_F(TradeAnswers, EachAnswerOfEachRequest) {
  using namespace FigureCardTrading;
  // The id is the figure of the user's own request and otherId its counterpart. With kind 0 the
  // user gives A and receives B; with kind 1 the user gives B and receives A.
  const json offerFound{{"result", "FOUND"}, {"id", std::to_string(A)}, {"otherId", std::to_string(B)}, {"kind", "0"}};
  const json wishFound{{"result", "FOUND"}, {"id", std::to_string(A)}, {"otherId", std::to_string(B)}, {"kind", "1"}};
  // B is offered without being in the collection, because listing a figure takes its copy out, as
  // the offer AddedToList row shows.
  auto offerB = [](TradeAnswers& t) { t.owner->TradingOffers = {B}; };
  auto offerA = [](TradeAnswers& t) { t.owner->TradingOffers = {A}; };
  auto wishA = [](TradeAnswers& t) { t.owner->TradingWishes = {A}; };
  // Gives the user A to offer and a wish for B, so a match has to settle both: A leaves, B arrives
  // and the wish is gone.
  auto wishB = [](TradeAnswers& t) {
    OwnA(t);
    t.owner->TradingWishes = {B};
  };
  // Failed withdrawals are logged under this name, while failed listings use the plain
  // TradingEventLog.
  const std::string err = "TradingEventLogError/";
  // Listing moves A from owned to offers and drops the favourite, as no copy is left; an offer
  // that gets no result or an error changes nothing. Withdrawing an offer brings A back when Done
  // and leaves it listed otherwise. A withdrawn wish is different: it is also gone after NoResult.
  // Events end with the figure's id, or with the server's message when the request failed.
  const Case cases[] = {
      {"offer Found", wishB, OnYesTradeOffer, Answer::Found, offerFound, {B}, {}, {}, false, {}},
      {"offer AddedToList", OwnA, OnYesTradeOffer, Answer::AddedToList, {}, {}, {A}, {}, false,
       {"TradingEventLog/AddedToListOnPuttingTrade/9101"}},
      {"offer NoResult", OwnA, OnYesTradeOffer, Answer::NoResult, {}, {A}, {}, {}, true,
       {"TradingEventLog/NoResultOnPuttingTrade/9101"}},
      {"offer Error", OwnA, OnYesTradeOffer, Answer::Error, {}, {A}, {}, {}, true,
       {"TradingEventLog/ErrorOnPuttingTrade/market closed"}},
      {"wish Found", offerB, OnYesTradeWish, Answer::Found, wishFound, {A}, {}, {}, false, {}},
      {"wish AddedToList", nullptr, OnYesTradeWish, Answer::AddedToList, {}, {}, {}, {A}, false,
       {"TradingEventLog/AddedToListOnPuttingWish/9101"}},
      {"wish NoResult", nullptr, OnYesTradeWish, Answer::NoResult, {}, {}, {}, {}, false,
       {"TradingEventLog/NoResultOnPuttingWish/9101"}},
      {"wish Error", nullptr, OnYesTradeWish, Answer::Error, {}, {}, {}, {}, false,
       {"TradingEventLog/ErrorOnPuttingWish/market closed"}},
      {"offer withdrawn Done", offerA, OnYesTradeOfferRemove, Answer::Done, {}, {A}, {}, {}, false, {}},
      {"offer withdrawn NoResult", offerA, OnYesTradeOfferRemove, Answer::NoResult, {}, {}, {A}, {}, false,
       {"TradingEventLog/NoResultOnRemovingOffer/9101"}},
      {"offer withdrawn Error", offerA, OnYesTradeOfferRemove, Answer::Error, {}, {}, {A}, {}, false,
       {err + "ErrorOnRemovingOffer/market closed"}},
      {"wish withdrawn Done", wishA, OnYesTradeWishRemove, Answer::Done, {}, {}, {}, {}, false, {}},
      {"wish withdrawn NoResult", wishA, OnYesTradeWishRemove, Answer::NoResult, {}, {}, {}, {}, false,
       {"TradingEventLog/NoResultOnRemovingWish/9101"}},
      // The server still holds the wish: it is read back.
      {"wish withdrawn Error", wishA, OnYesTradeWishRemove, Answer::Error, {}, {}, {}, {A}, false,
       {err + "ErrorOnRemovingWish/market closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new user for each row, so that figures, lists and favourites from the row before cannot
    // leak in.
    owner = std::make_shared<User>(std::string("owner"));
    owner->isOwner = true;
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER", true);
    PlayFabManager::Instance()._user = owner;
    // The client is shared by all rows and keeps its requests, so the count is noted here and only
    // events after it are compared.
    const size_t eventsBefore = Events().size();
    // Rows with nullptr hold an empty std::function, and calling that would throw.
    if (c.before) c.before(*this);
    c.request(owner, a);
    // Looked up after the request has been made, so it is this row's call and not an answered one
    // from an earlier row.
    const size_t request = Last("ExecuteCloudScript");
    switch (c.answer) {
      case Answer::Done: client->Succeed(request, {{"FunctionResult", {{"result", "REMOVED"}}}}); break;
      case Answer::Found: client->Succeed(request, {{"FunctionResult", c.found}}); break;
      case Answer::AddedToList: client->Succeed(request, {{"FunctionResult", {{"result", "LISTED"}}}}); break;
      case Answer::NoResult: client->Succeed(request, {{"FunctionResult", nullptr}}); break;
      case Answer::Error: client->Fail(request, 400, "CloudScriptAPIRequestError", 1123, "market closed"); break;
    }
    // This row needs a second answer: the failed withdrawal makes the shop read the wishes again,
    // and the reply holds the list as a text, "[9101]", which puts A back among the wishes.
    if (c.name == std::string("wish withdrawn Error")) {
      const size_t read = Last("GetUserData");
      EXPECT_EQ(client->requests()[read].body["Keys"], json({"TradingWishes"}));
      client->Succeed(read, {{"Data", {{"TradingWishes", {{"Value", "[" + std::to_string(A) + "]"}}}}}});
    }
    // Lets anything the answers leave for later frames finish before the state is compared.
    for (int i = 0; i < 3; ++i) h.StepFrame();
    std::vector<uint32_t> owned;
    for (const FigurePtr& f : owner->ownedFigures) owned.push_back(f->id);
    EXPECT_EQ(owned, c.owned);
    EXPECT_EQ(owner->TradingOffers, c.offers);
    EXPECT_EQ(owner->TradingWishes, c.wishes);
    EXPECT_EQ(Favourite(A), c.favourite);
    const std::vector<std::string> all = Events();
    // Skips the events of earlier rows; a row with an empty list thus also proves that nothing was
    // logged.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(eventsBefore), all.end()), c.events);
  }
}

TEST_F(TradeAnswers, OfferingOneOfTwoCopiesKeepsTheFavourite) {
  // The same figure is in the list twice, so the listing has to remove one entry and not every
  // entry with this id.
  owner->ownedFigures = {a, a};
  owner->AddFigureToFavorites(A);
  FigureCardTrading::OnYesTradeOffer(owner, a);
  client->Succeed(Last("ExecuteCloudScript"), {{"FunctionResult", {{"result", "LISTED"}}}});
  EXPECT_EQ(Copies(A), 1u);
  // The favourite goes with the last copy: it is lost in the table's offer AddedToList row, where
  // A was owned once, and kept here because one copy remains.
  EXPECT_TRUE(Favourite(A));
}

}  // namespace
