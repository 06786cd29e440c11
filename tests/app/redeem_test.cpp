// Code redemption against the local backend: players over the embedded backend type codes into
// the redeem panel and confirm them; what the service marks and grants is read from its
// database, what the device shows from its windows and profile.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "backend/play_fab_manager.h"
#include "embedded_players.h"
#include "framework/core/application_controller.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "match/model/figure.h"
#include "match/model/game_configuration.h"
#include "menus/lobby/welcome_modal_window.h"
#include "menus/redeem_panel.h"
#include "server/backend_server.h"
#include "server/http_server.h"
#include "server/inventory.h"

namespace {

using MirellFramework::LanguageManager;
using MirellFramework::UI::ModalWindow;

struct Outcome {
  bool granted = false;
  std::string warning;  // the warning's title; empty when granted
};

class RedeemTest : public testing_support::EmbeddedPlayersTest {
 protected:
  testing_support::EmbeddedPlayer a_, b_;
  std::shared_ptr<engine::CaptureSink> serverLog_ = std::make_shared<engine::CaptureSink>();

  void SetUp() override {
    EmbeddedPlayersTest::SetUp();
    backend_.embedded->log().AddSink(serverLog_);
  }
  void TearDown() override {
    a_.h.reset();
    b_.h.reset();
  }

  static RedeemPanel* Panel(testing_support::EmbeddedPlayer& p) {
    auto panels = p.h->device().world().FindObjectsOfType<RedeemPanel>(true);
    return panels.empty() ? nullptr : panels[0];
  }
  static ModalWindow* OpenWindow(testing_support::EmbeddedPlayer& p) {
    for (auto* w : p.h->device().world().FindObjectsOfType<ModalWindow>(true))
      if (w->isOpen() && w->_titleText.Get()) return w;
    return nullptr;
  }
  // The purchase window showing a redeemed figure, when one is open.
  static ModalWindow* OpenShopWindow(testing_support::EmbeddedPlayer& p) {
    for (auto* w : p.h->device().world().FindObjectsOfType<ModalWindow>(true))
      if (w->isOpen() && std::string(w->TypeName()) == "ShopModalWindow") return w;
    return nullptr;
  }
  // Closes what a grant left open: the purchase window of a figure, the tickets popup.
  void CloseAll(testing_support::EmbeddedPlayer& p) {
    engine::DeviceScope scope(p.h->device());
    for (int i = 0; i < 60; ++i) {
      for (auto* w : p.h->device().world().FindObjectsOfType<ModalWindow>(true))
        if (w->isOpen()) w->CloseModalWindow();
      p.h->StepFrame();
    }
  }
  static bool PressButton(ModalWindow* w, const std::string& text) {
    for (engine::GameObject* c : w->_buttonsParentRect->children()) {
      auto* t = c->GetComponentInChildren<engine::Text>();
      if (c->activeSelf() && t && t->text == text) {
        c->GetComponent<engine::Button>()->Press();
        return true;
      }
    }
    return false;
  }
  // Closes the windows the menu opens by itself (the season's end, the daily bonus).
  void Settle(testing_support::EmbeddedPlayer& p) {
    engine::DeviceScope scope(p.h->device());
    for (int i = 0; i < 120; ++i) {
      for (auto* welcome : p.h->device().world().FindObjectsOfType<WelcomeModalWindow>())
        if (welcome->isOpen()) welcome->OnBottomButton();
      for (auto* w : p.h->device().world().FindObjectsOfType<ModalWindow>())
        if (w->isOpen() && !w->_buttonsParentRect.Get()) w->CloseModalWindow();
      if (ModalWindow* w = OpenWindow(p); w && w->_buttonsParentRect.Get())
        for (engine::GameObject* c : w->_buttonsParentRect->children())
          if (c->activeSelf()) {
            c->GetComponent<engine::Button>()->Press();
            break;
          }
      p.h->StepFrame();
    }
  }
  // Types the code and asks for it; the title of the confirmation, or "" when a warning or
  // nothing came instead (then `warning` holds the warning's title).
  std::string Ask(testing_support::EmbeddedPlayer& p, const std::string& input, std::string* warning = nullptr) {
    CloseAll(p);
    engine::DeviceScope scope(p.h->device());
    RedeemPanel* panel = Panel(p);
    panel->Open();
    p.h->StepFrame();
    panel->_inputField.Get()->SetText(input);
    EXPECT_TRUE(panel->_redeemButton.Get()->gameObject()->activeSelf());
    panel->_redeemButton.Get()->Press();
    ModalWindow* w = nullptr;
    EXPECT_TRUE(StepUntil(p, [&] { return (w = OpenWindow(p)) != nullptr; }, 15));
    if (!w) return "";
    const std::string title = w->_titleText->text;
    if (title.rfind(LanguageManager::Text("redeem_warning_title_last_confirmation"), 0) == 0) return title;
    if (warning) *warning = title;
    PressButton(w, LanguageManager::Text("global_upperCase_ok"));
    return "";
  }
  static void Confirm(testing_support::EmbeddedPlayer& p) {
    engine::DeviceScope scope(p.h->device());
    ModalWindow* w = OpenWindow(p);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PressButton(w, LanguageManager::Text("redeem_btn_text")));
  }
  // Steps until the validation ended: the panel closed after a grant, or a warning.
  Outcome Finish(testing_support::EmbeddedPlayer& p) {
    engine::DeviceScope scope(p.h->device());
    Outcome outcome;
    EXPECT_TRUE(StepUntil(p, [&] {
      if (!Panel(p)->isOpen()) return outcome.granted = true;
      if (ModalWindow* w = OpenWindow(p)) outcome.warning = w->_titleText->text;
      return !outcome.warning.empty();
    }, 15));
    if (ModalWindow* w = OpenWindow(p); w && !outcome.granted) PressButton(w, LanguageManager::Text("global_upperCase_ok"));
    return outcome;
  }
  Outcome Redeem(testing_support::EmbeddedPlayer& p, const std::string& input) {
    std::string warning;
    if (Ask(p, input, &warning).empty()) return Outcome{false, warning};
    Confirm(p);
    return Finish(p);
  }

  // The service's view: the instances of that figure the player holds, its tickets, its uses.
  int64_t Count(const std::string& sql, const std::string& player, const std::string& item = {}) {
    return backend_.embedded->database().Write([&](server::sql::Connection& c) {
      auto row = item.empty() ? c.Query(sql, player) : c.Query(sql, player, item);
      row.Next();
      return row.Int(0);
    });
  }
  int64_t Figures(const testing_support::EmbeddedPlayer& p, uint32_t id) {
    return Count("SELECT COUNT(*) FROM inventory_items WHERE player_id = ? AND item_id = ?", p.id, std::to_string(id));
  }
  int64_t RedeemedTickets(const testing_support::EmbeddedPlayer& p) {
    return Count("SELECT COALESCE(SUM(amount), 0) FROM currency_ledger WHERE player_id = ? AND reason = 'redeem'", p.id);
  }
  int64_t Uses(const testing_support::EmbeddedPlayer& p) {
    return Count("SELECT COUNT(*) FROM redeem_uses WHERE player_id = ?", p.id);
  }
  static std::string Invalid() { return "INVALID CODE"; }
  static std::string Connection() { return "CONNECTION PROBLEM"; }
  static std::vector<std::string> UsedCodes(testing_support::EmbeddedPlayer& p) { return Owner(p)->RedeemCodeUsed; }
};

TEST(RedeemCodeForm, TwelveCharactersShowWithDashesAndEveryCodeIsSentWithout) {
  struct Case {
    const char* input;
    const char* shown;
    const char* sent;
  } cases[] = {
      {"ABCD1234EFGH", "ABCD-1234-EFGH", "ABCD1234EFGH"},
      {"AB-CD", "AB-CD", "ABCD"},
      {"ABCD-1234-EFGH", "ABCD-1234-EFGH", "ABCD1234EFGH"},
      {"ABCDEFGHIJK", "ABCDEFGHIJK", "ABCDEFGHIJK"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RedeemPanel::ShownCode(c.input), c.shown) << c.input;
    EXPECT_EQ(RedeemPanel::SentCode(c.input), c.sent) << c.input;
  }
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  GameConfiguration::reedemCodeUrl("https://codes.test/r?code=");
  GameConfiguration::UsedRedeem(false);
  EXPECT_EQ(RedeemPanel::RequestUrl("AB-C D", true), "https://codes.test/r?code=ABC%20D&used=false&validated=true");
  GameConfiguration::UsedRedeem(true);
  EXPECT_EQ(RedeemPanel::RequestUrl("AB-CD", false), "https://codes.test/r?code=ABCD");
  // By default the backend in use serves the codes.
  GameConfiguration::reedemCodeUrl("");
  engine::services::LocalConfiguration::Current().backendUrl = "http://127.0.0.1:4321";
  EXPECT_EQ(RedeemPanel::RequestUrl("X", false), "http://127.0.0.1:4321/Redeem?code=X");
}

TEST(RedeemGrant, OnlyAnAnswerThatNamesWhatWasGrantedIsAGrant) {
  struct Case {
    const char* body;
    bool grant;
  } cases[] = {
      {R"({"FigureId":250,"Tickets":100,"Item":{"ItemId":"250","ItemInstanceId":"AB12"}})", true},
      {R"({"FigureId":0,"Tickets":500,"Item":null})", true},
      {R"({"FigureId":250,"Tickets":0,"Item":null})", false},
      {R"({"FigureId":250,"Tickets":0,"Item":{"ItemId":"251","ItemInstanceId":"AB12"}})", false},
      {R"({"FigureId":0,"Tickets":0})", false},
      {"OK", false},
      {"250", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RedeemPanel::ReadGrant(c.body).has_value(), c.grant) << c.body;
}

TEST_F(RedeemTest, CodesAgainstTheLocalBackend) {
  Start(a_, "a");
  Start(b_, "b");
  Settle(a_);
  Settle(b_);

  // A single-use figure: the confirmation shows the code with dashes; the service grants it.
  EXPECT_EQ(Ask(a_, "ICEBLADE0120"), "Redeem the code ICEB-LADE-0120");
  Confirm(a_);
  EXPECT_TRUE(Finish(a_).granted);
  EXPECT_EQ(Figures(a_, 120), 1);
  EXPECT_TRUE(StepUntil(a_, [&] { return OpenShopWindow(a_) != nullptr; }, 10)) << "the figure shown";
  {
    engine::DeviceScope scope(a_.h->device());
    EXPECT_TRUE(ContainsFigureId(Owner(a_)->ownedFigures, 120));
    EXPECT_TRUE(std::any_of(PlayFabManager::Instance().Inventory.begin(), PlayFabManager::Instance().Inventory.end(),
                            [](const auto& i) { return i.ItemId == "120"; }));
  }
  // ... then refused to another player.
  EXPECT_EQ(Redeem(b_, "ICEBLADE0120").warning, Invalid());
  EXPECT_EQ(Figures(b_, 120), 0);

  // A multi-use figure of 200..349: the figure and 100 tickets, the code kept; a second use
  // refused to that player, allowed to another.
  EXPECT_TRUE(Redeem(a_, "TEAMCUP00250").granted);
  EXPECT_EQ(Figures(a_, 250), 1);
  EXPECT_EQ(RedeemedTickets(a_), 100);
  EXPECT_EQ(UsedCodes(a_), std::vector<std::string>{"TEAM-CUP0-0250"});
  EXPECT_EQ(Redeem(a_, "TEAMCUP00250").warning, Invalid());
  EXPECT_EQ(Figures(a_, 250), 1);
  EXPECT_TRUE(Redeem(b_, "teamcup00250").granted);
  EXPECT_EQ(Figures(b_, 250), 1);

  // A ticket bundle of its own: 500 tickets, no figure.
  const int64_t figuresBefore = Count("SELECT COUNT(*) FROM inventory_items WHERE player_id = ?", a_.id);
  EXPECT_TRUE(Redeem(a_, "ICEBLADE0500").granted);
  EXPECT_EQ(RedeemedTickets(a_), 600);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM inventory_items WHERE player_id = ?", a_.id), figuresBefore);
  {
    // The popup comes from the answer and the balance is read again from the service.
    engine::DeviceScope scope(a_.h->device());
    const int64_t balance = Count("SELECT balance FROM currency_balances WHERE player_id = ? AND currency = 'tc'", a_.id);
    EXPECT_TRUE(StepUntil(a_, [&] { return Owner(a_)->tickets() == balance; }, 10));
    EXPECT_TRUE(StepUntil(a_, [&] {
      ModalWindow* w = OpenWindow(a_);
      return w && w->_messageText->text.find("500") != std::string::npos;
    }, 10));
    PressButton(OpenWindow(a_), "OK");
  }

  // An unknown code.
  EXPECT_EQ(Redeem(a_, "NOSUCHCODE99").warning, Invalid());

  // "&used=false" added by the client: the code is still marked.
  {
    engine::DeviceScope scope(a_.h->device());
    GameConfiguration::UsedRedeem(false);
  }
  Settle(a_);
  EXPECT_TRUE(Redeem(a_, "ICEBLADE0300").granted);
  EXPECT_EQ(Redeem(b_, "ICEBLADE0300").warning, Invalid());
  EXPECT_EQ(Figures(b_, 300), 0);

  // No whole code in either log.
  for (const char* code : {"ICEBLADE0120", "TEAMCUP00250", "ICEBLADE0500", "ICEBLADE0300", "NOSUCHCODE99"}) {
    EXPECT_FALSE(a_.h->capture().Contains(code)) << code;
    EXPECT_FALSE(b_.h->capture().Contains(code)) << code;
    EXPECT_FALSE(serverLog_->Contains(code)) << code;
  }
  EXPECT_TRUE(a_.h->capture().Contains("Redeem Code : ...0300") || a_.h->capture().Contains("...0300"));
}

TEST_F(RedeemTest, TwoDevicesConfirmingOneSingleUseCodeAtOnceGetOneGrant) {
  Start(a_, "a");
  Start(b_, "b");
  Settle(a_);
  Settle(b_);
  ASSERT_FALSE(Ask(a_, "ICEBLADE0100").empty());
  ASSERT_FALSE(Ask(b_, "ICEBLADE0100").empty());
  Confirm(a_);
  Confirm(b_);
  const Outcome first = Finish(a_), second = Finish(b_);
  EXPECT_NE(first.granted, second.granted);
  EXPECT_EQ(first.granted ? second.warning : first.warning, Connection());
  EXPECT_EQ(RedeemedTickets(a_) + RedeemedTickets(b_), 100);
  EXPECT_EQ(Uses(a_) + Uses(b_), 1);
}

TEST_F(RedeemTest, ACutConnectionGrantsNothingAndLeavesTheCodeUsable) {
  Start(a_, "a");
  Settle(a_);
  // At the check.
  backend_.embedded->faults().SetStatus("RedeemCheck", 503);
  EXPECT_EQ(Redeem(a_, "WELCOMEPUCK1").warning, Connection());
  // At the validation, after the confirmation: nothing granted, nothing kept on the device.
  backend_.embedded->faults().Clear();
  backend_.embedded->faults().SetStatus("RedeemValidate", 503);
  EXPECT_EQ(Redeem(a_, "WELCOMEPUCK1").warning, Connection());
  EXPECT_EQ(RedeemedTickets(a_), 0);
  EXPECT_EQ(Uses(a_), 0);
  EXPECT_TRUE(UsedCodes(a_).empty());
  // The connection back, the same code redeems.
  backend_.embedded->faults().Clear();
  EXPECT_TRUE(Redeem(a_, "WELCOMEPUCK1").granted);
  EXPECT_EQ(RedeemedTickets(a_), 100);
  EXPECT_EQ(UsedCodes(a_), std::vector<std::string>{"WELC-OMEP-UCK1"});
}

// A redemption service of our own answering the check with a fixed body.
TEST_F(RedeemTest, ACheckAnswerThatIsNoRewardIsAnInvalidCode) {
  std::string answer;
  server::http::Limits limits;
  limits.threads = 1;
  server::http::Server fake(
      limits, [&](const server::http::Request&) { return server::http::Response{200, answer, "text/plain", false}; },
      [](int, const std::string&, const std::string&) { return std::string(); });
  std::string why;
  ASSERT_TRUE(fake.Listen("127.0.0.1", 0, &why)) << why;
  fake.Start();
  Start(a_, "a");
  Settle(a_);
  {
    engine::DeviceScope scope(a_.h->device());
    GameConfiguration::reedemCodeUrl("http://127.0.0.1:" + std::to_string(fake.port()) + "/r?code=");
  }
  for (const char* body : {"0", "-3", "OK"}) {
    answer = body;
    EXPECT_EQ(Redeem(a_, "ANYCODE00001").warning, Invalid()) << body;
  }
  fake.Stop();
}

}  // namespace
