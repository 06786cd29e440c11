// The figure card's trade button as a player meets it, at both screen shapes: the button that
// fits the figure, the confirmation window before an offer, the refusals, a wish sent at once,
// and an answer that comes after the card has closed and opened on another figure. The pictures
// are kept under screenshots/ in the test's build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/registry.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "menu_screens_fixture.h"
#include "menus/accept_trading_modal_window.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/figure_card_trading.h"
#include "menus/figure_stats_card_panel.h"
#include "platform/services/recording_backend_client.h"

namespace {

using nlohmann::json;

// Each test starts with an owner who has one forward more than a 3/2/1 lineup needs and only the
// goalie and two defenders it requires. A common forward can therefore be offered, while the
// goalie cannot.
class TradeCard : public MenuScreens {
 protected:
  TradeCard() {
    // The client records requests and the tests answer them by hand through Succeed(), so a test
    // decides when an answer arrives.
    h->Set<engine::services::BackendClient>(client);
    GameConfiguration::GetFigures();
    auto* ui = engine::GameObject::Create("UI");
    // The UI object stays inactive until the window templates are assigned and both managers are
    // added, so nothing on it runs half set up.
    ui->SetActive(false);
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas", 0, true, ui);
    canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    card = FigureStatsCardPanel::Create(canvas->gameObject());
    manager = ui->AddComponent<MirellFramework::UI::UIManager>();
    manager->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow"),
                                      MakeTradingModalWindowTemplate()};
    ui->AddComponent<ModalWindowManager>();
    ui->SetActive(true);
    owner->isOwner = true;
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
    h.StepFrame();
    // The cheapest common figures of each single type: 4 forwards, 2 defenders, a goalie.
    for (int i = 0; i < 4; ++i) forwards.push_back(Pick(FigureType::FORWARD, 0));
    for (int i = 0; i < 2; ++i) defenders.push_back(Pick(FigureType::DEFENDER, 0));
    goalie = Pick(FigureType::GOALER, 0);
    wished = Pick(FigureType::FORWARD, 0);
    rare = Pick(FigureType::FORWARD, 2);
    owner->ownedFigures = {forwards[0], forwards[1], forwards[2], forwards[3], defenders[0], defenders[1], goalie};
    // The wish is a common one, so the wish an offer needs is there for common figures but not for
    // rare ones.
    owner->TradingWishes = {wished->id};
  }
  // Takes the cheapest unused figure of exactly this type and quality, or null when none is left.
  // Each pick enters `used`, so repeated calls climb in points and never return the same figure
  // twice. Figures with the defenseAndForward bonus are passed over because the trade rules count
  // them as neither forward nor defender.
  FigurePtr Pick(FigureType type, int quality) {
    FigurePtr best;
    for (const FigurePtr& f : GameConfiguration::figuresInfos().Values())
      if (f && f->figuretype == type && f->quality == quality && f->bonustype != BonusType::defenseAndForward &&
          !used.count(f->id) && (!best || f->points < best->points))
        best = f;
    if (best) used.insert(best->id);
    return best;
  }
  // The trade buttons are set from the owner and the figure, so a test changes the owner's lists
  // before calling this and InitPanel must come before SetTradingButtons.
  void Open(const FigurePtr& f) {
    card->Open();
    card->InitPanel(owner, f);
    card->SetTradingButtons();
    Steps(2);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) h.StepFrame();
  }
  void Shot(const std::string& name) {
    h.Advance(0.5);
    Save(name);
    EXPECT_GT(Drawn(), 0.1) << name;
  }
  // The window the queue shows, after its short delay.
  MirellFramework::UI::ModalWindow* Window() {
    h.Advance(0.3);
    Steps(2);
    // A current window that is not open counts as none, so null covers both an idle queue and a
    // window already closed.
    MirellFramework::UI::ModalWindow* w = manager->currentModalWindow();
    return w && w->isOpen() ? w : nullptr;
  }
  // Presses the first active button whose label matches exactly. The false result lets a caller
  // stop when the window has no such button.
  static bool PressButton(MirellFramework::UI::ModalWindow* w, const std::string& label) {
    for (auto* b : w->gameObject()->GetComponentsInChildren<engine::Button>(false))
      if (auto* t = b->gameObject()->GetComponentInChildren<engine::Text>(true); t && t->text == label) {
        b->Press();
        return true;
      }
    return false;
  }
  // Looks at the whole parent chain, so a button on a closed card counts as hidden. CardOpen()
  // reads the card's own flag alone.
  bool Shown(const engine::Ref<engine::Button>& b) const { return b && b->gameObject()->activeInHierarchy(); }
  bool CardOpen() const { return card->gameObject()->activeSelf(); }

  // Member initialisers run before the constructor's body, which is why the client and the owner
  // can already be used there.
  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>(true);
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  FigureStatsCardPanel* card = nullptr;
  MirellFramework::UI::UIManager* manager = nullptr;
  // Also covers picks made inside a test, so those differ from the figures the constructor chose.
  std::set<uint32_t> used;
  std::vector<FigurePtr> forwards, defenders;
  FigurePtr goalie, wished, rare;
};

TEST_P(TradeCard, TheButtonFitsTheFigure) {
  // Picks of one kind turn null only once they run out, so a fourth forward proves the first three
  // exist.
  ASSERT_TRUE(forwards[3] && goalie && wished && rare);
  const FigurePtr offered = rare;
  // The rare figure is offered but not in ownedFigures, the state an accepted offer leaves behind.
  // That is why its row expects no favourite button.
  owner->TradingOffers = {offered->id};
  const struct {
    const char* name;
    FigurePtr figure;
    bool wish, favourite;
    const char* label;
  } cases[] = {
      {"trade_card_owned", forwards[0], false, true, "Offer for trade"},
      {"trade_card_wished", wished, true, false, "Withdraw the wish"},
      {"trade_card_offered", offered, false, false, "Withdraw the offer"},
      {"trade_card_not_owned", Pick(FigureType::DEFENDER, 1), true, false, "Wish for it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.figure);
    EXPECT_EQ(Shown(card->_tradePanelButtonWish), c.wish);
    // Exactly one of the two trade buttons shows: the wish button for a figure that is wished for
    // or not owned, the offer button for one owned or already offered.
    EXPECT_EQ(Shown(card->_tradePanelButtonOffer), !c.wish);
    EXPECT_EQ(Shown(card->_favoriteButton), c.favourite);
    EXPECT_EQ((c.wish ? card->_tradePanelButtonWishText : card->_tradePanelButtonOfferText)->text, c.label);
    // Building a std::string compares the text; two char pointers would compare addresses.
    if (c.name == std::string("trade_card_owned") || c.name == std::string("trade_card_not_owned")) Shot(c.name);
    card->Close();
  }
  // An offered figure of which a copy is still owned keeps its favourite button.
  owner->ownedFigures.push_back(offered);
  Open(offered);
  EXPECT_TRUE(Shown(card->_favoriteButton));
}

TEST_P(TradeCard, AnOfferIsConfirmedAndItsAnswerActsOnItsOwnFigureAfterTheCardShowsAnother) {
  // The dearest of the four forwards: without it three remain, just enough for a lineup.
  const FigurePtr offered = forwards[3];
  Open(offered);
  card->_tradePanelButtonOffer->Press();
  EXPECT_FALSE(CardOpen()) << "the card closes behind the confirmation";
  // The cast gives null both when no window is open and when a plain one is, so the assertion
  // checks the kind of window too.
  auto* window = dynamic_cast<TradingModalWindow*>(Window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->_titleText->text, "Trade");
  EXPECT_NE(window->_messageText->text.find("common figures"), std::string::npos) << window->_messageText->text;
  EXPECT_EQ(window->figurine->Data(), offered);
  EXPECT_FALSE(window->figurine->favoriteImage->activeSelf()) << "detail-free";
  Shot("trade_confirm");
  EXPECT_TRUE(client->RequestsOf("ExecuteCloudScript").empty()) << "nothing goes out before yes";
  ASSERT_TRUE(PressButton(window, "YES"));
  const auto sent = client->RequestsOf("ExecuteCloudScript");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body["FunctionName"], "MatchingTrade");
  // Kind is sent as text: "0" for an offer here, "1" for a wish in the last test. The id goes out
  // as text as well.
  EXPECT_EQ(sent[0].body["FunctionParameter"]["data"]["Kind"], "0");
  EXPECT_EQ(sent[0].body["FunctionParameter"]["data"]["Id"], std::to_string(offered->id));

  // The card opens on another figure before the answer comes.
  Open(forwards[0]);
  // Succeed() takes a position among all requests, while `sent` holds the cloud script calls
  // alone, so the position has to be searched for. The size check above guarantees that the loop
  // ends.
  size_t request = 0;
  while (client->requests()[request].operation != "ExecuteCloudScript") ++request;
  client->Succeed(request, {{"FunctionResult", {{"result", "LISTED"}}}});
  // The offered figure moves from the collection to the offers, and the figure now on the card
  // stays owned. An answer applied to the card's current figure would fail here.
  EXPECT_EQ(owner->TradingOffers, std::vector<uint32_t>{offered->id});
  EXPECT_FALSE(ContainsFigureId(owner->ownedFigures, offered->id));
  EXPECT_TRUE(ContainsFigureId(owner->ownedFigures, forwards[0]->id));
}

TEST_P(TradeCard, RefusalsSayWhy) {
  // The goalie is the only one: the card stays open behind the window until OK.
  Open(goalie);
  card->_tradePanelButtonOffer->Press();
  MirellFramework::UI::ModalWindow* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->_titleText->text, "Trade impossible");
  EXPECT_EQ(window->_messageText->text, "You would have too few GOALIE figures left to play a match.");
  EXPECT_TRUE(CardOpen());
  Shot("trade_refusal");
  ASSERT_TRUE(PressButton(window, "OK"));
  EXPECT_FALSE(CardOpen());

  // A rare offer without a rare wish.
  owner->ownedFigures.push_back(rare);
  Open(rare);
  card->_tradePanelButtonOffer->Press();
  EXPECT_FALSE(CardOpen());
  window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->_messageText->text,
            "To offer a rare figure, first wish for a rare figure you would like in exchange.");
  ASSERT_TRUE(PressButton(window, "OK"));

  // The only rare wish while the rare figure is offered.
  const FigurePtr rareWish = Pick(FigureType::DEFENDER, 2);
  // The lists are set directly instead of through the card, so no request is sent and the final
  // check for an empty list stays meaningful.
  owner->TradingWishes = {rareWish->id};
  owner->TradingOffers = {rare->id};
  Open(rareWish);
  card->_tradePanelButtonWish->Press();
  window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->_titleText->text, "Wish kept");
  EXPECT_NE(window->_messageText->text.find("only RARE wish"), std::string::npos) << window->_messageText->text;
  EXPECT_EQ(owner->TradingWishes, std::vector<uint32_t>{rareWish->id});
  // Covers all three refusals: each is decided without asking the backend.
  EXPECT_TRUE(client->RequestsOf("ExecuteCloudScript").empty());
}

TEST_P(TradeCard, AWishGoesOutAtOnceAndItsWithdrawalIsConfirmed) {
  // The two cheapest common defenders are in the collection, so this pick is a third one that is
  // not owned and its card offers the wish button.
  const FigurePtr wanted = Pick(FigureType::DEFENDER, 0);
  Open(wanted);
  card->_tradePanelButtonWish->Press();
  EXPECT_FALSE(CardOpen());
  EXPECT_EQ(Window(), nullptr) << "no confirmation for a wish";
  const auto sent = client->RequestsOf("ExecuteCloudScript");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body["FunctionParameter"]["data"]["Kind"], "1");

  Open(wished);
  // The same button withdraws here because the figure is already wished for. No offer stands, so
  // the rule that keeps the last wish of a quality does not apply.
  card->_tradePanelButtonWish->Press();
  auto* window = dynamic_cast<TradingModalWindow*>(Window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->_messageText->text, "Withdraw your wish for this figure?");
  ASSERT_TRUE(PressButton(window, "YES"));
  // The wish leaves the list right after YES, although the test has not answered the request.
  EXPECT_TRUE(std::find(owner->TradingWishes.begin(), owner->TradingWishes.end(), wished->id) == owner->TradingWishes.end());
  EXPECT_EQ(client->RequestsOf("ExecuteCloudScript").back().body["FunctionName"], "RemoveTradeFromMarket");
}

// The sizes become the test names, such as 1080x1920. GoogleTest needs these to be unique and made
// of letters, digits and underscores, hence the "x".
INSTANTIATE_TEST_SUITE_P(Shapes, TradeCard, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
