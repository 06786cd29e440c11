// The whole application as a player walks it, headless over the embedded backend and by taps and
// drags on the rendered layout only. Each part of the walk starts with a new player's sign-up
// and starter gift; the server is then given what the part needs and the walker's device starts
// again. The menu part walks every lobby page by the bottom bar and by swipes, buys a pack in the
// shop and taps its opening through; the progress part claims on the achievements page, redeems a
// code on the play page and changes the language in the options; the collection part opens a
// figure card in the locker, wishes a figure and offers one; the social part walks the
// leaderboard tabs and two profiles; the play part enters a training match and the ranked search
// by the play page and leaves them; the friendly part meets a second client by invitation. Every
// screen on the way is drawn by the software renderer and kept as
// screenshots/walk_<part>_NN_<screen>_<W>x<H>.png; each part runs at 1080x1920 and at 1080x2340
// and fails on any unexpected warning or error line and on any file asked for that data/ lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/embedded_players.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "match/model/user.h"
#include "menus/bottom_menu.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/collection/locker_panel.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/lobby/options_panel.h"
#include "menus/social/friendly_panel.h"
#include "match/flow/match_facts.h"
#include "match/scene/leave_game_window.h"
#include "menus/progress/leaderboard_panel.h"
#include "menus/social/stats_player_panel.h"
#include "menus/lobby/main_lobby_panel.h"
#include "menus/lobby/welcome_modal_window.h"
#include "menus/progress/achievement_entry_ui_list.h"
#include "menus/progress/achievement_panel.h"
#include "menus/play_panel.h"
#include "menus/redeem_panel.h"
#include "menus/shop/shop_modal_window.h"
#include "menus/shop/shop_panel.h"
#include "menus/top_menu.h"
#include "platform/render/renderer.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/ui.h"
#include "server/inventory.h"
#include "server/operator.h"
#include "server/player_data.h"
#include "server/redeem.h"
#include "server/statistics.h"
#include "support/log_lines.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;
using MirellFramework::UI::ModalWindow;

struct Shape {
  int width, height;
};

// The lines above info level the menus log by design; any other is a fault.
const std::vector<std::string> kDiagnostics = {
    "LoadLanguageFile:", "<color=", "create date", "WriteEvent posted successfully.", "Loadedchallenges",
    "UserChallengeDataJson Loaded", "HandleChallenges:", "BuildChallenge:", "BuildAndChallenge adding",
    "ChallengeMonitorObject Init", "SetActiveChallenge", "PlayfabManager CallUserBack", "PushStatsWithUpdate",
    "GetPlayerStatistics Detection", "GetPlayerStatistics : name:", "Detect stats flusher:", "UpdatePlayerStatistics:",
    "RefreshCups:", "LeaderBoardChecking", "UserDataManager.changing :", "arenaIndex:", "_cups change:",
    "Loaded Scene  Top Menu :", "updateChallengeNotif :", "_notifNumber:", "ShowTimer: start", "SetPlaceHolderOver:",
    "SaveUserChallengeData", "CheckActiveQuests", "UserChallenge current", "LogoEvent:", "Check sync",
    "_ownedLifeTime update", "LoadUserChallengeData Loaded", "bonusParameters type:",
    // The locker badge told again of figures it already counts (each is counted once).
    "Trying to mark player with id ",
    // A language change, and the match record's start in every match scene.
    "Change Langage:", "Macth RegisterHandler:",
    // Every answer to an offer put on the market.
    "GetTradeOnMarket return: "};

std::vector<std::string> Unexpected(const std::vector<engine::LogEntry>& log) {
  return testing_support::UnexpectedLines(log, kDiagnostics);
}

constexpr int64_t kWalkTickets = 5000;
constexpr const char* kWalkCode = "WALKCODE0130";
constexpr int64_t kWalkCodeFigure = 130;
// In the friendly windows' messages.
constexpr const char* kInvitesText = "invites you to a friendly match";
constexpr const char* kAcceptedText = "accepted your invitation";

class WholeAppWalk : public testing_support::EmbeddedPlayersTest, public ::testing::WithParamInterface<Shape> {
 protected:
  // The walker, and the friend of the two-client steps.
  testing_support::EmbeddedPlayer walker_, friend_;
  std::unique_ptr<engine::InputSimulator> walkerInput_, friendInput_;
  // The client the steps act as (the walker unless an Acting says otherwise) and its input.
  testing_support::EmbeddedPlayer* cur_ = &walker_;
  engine::InputSimulator* input_ = nullptr;
  std::unique_ptr<engine::SoftwareRenderer> renderer_;
  // The walk's part, the screenshots' names starting "walk_<part>_".
  std::string part_;
  int shot_ = 0;
  bool shooting_ = true;
  std::vector<std::string> shots_;
  // The files asked for that data/ lacks and the unexpected lines, of every run of a device.
  std::vector<engine::Resources::Miss> misses_;
  std::vector<std::string> unexpected_;

  void SetUp() override {
    EmbeddedPlayersTest::SetUp();
    screenWidth_ = GetParam().width;
    screenHeight_ = GetParam().height;
    renderer_ = std::make_unique<engine::SoftwareRenderer>(GetParam().width, GetParam().height);
  }
  void TearDown() override {
    walkerInput_.reset();
    friendInput_.reset();
    walker_.h.reset();
    friend_.h.reset();
  }
  // The steps in between act as the friend, in its device.
  class Acting {
   public:
    Acting(WholeAppWalk& walk, testing_support::EmbeddedPlayer& p)
        : walk_(walk), cur_(walk.cur_), input_(walk.input_), scope_(p.h->device()) {
      walk.cur_ = &p;
      walk.input_ = &p == &walk.friend_ ? walk.friendInput_.get() : walk.walkerInput_.get();
    }
    ~Acting() {
      walk_.cur_ = cur_;
      walk_.input_ = input_;
    }

   private:
    WholeAppWalk& walk_;
    testing_support::EmbeddedPlayer* cur_;
    engine::InputSimulator* input_;
    engine::DeviceScope scope_;
  };

  // The walker's device started as `hockey` starts it, its input ready; no frame stepped.
  void Launch() {
    walkerInput_.reset();
    StartDevice(walker_, "walker");
    walkerInput_ = std::make_unique<engine::InputSimulator>(*walker_.h);
    input_ = walkerInput_.get();
  }
  static bool AtMenu() {
    auto* manager = ApplicationController::CurrentSceneManager();
    return manager && manager->SceneName() == "Menu" && !ApplicationController::Instance()->transitionRunning();
  }
  static std::string Scene() {
    auto* manager = ApplicationController::CurrentSceneManager();
    return manager ? manager->SceneName() : "";
  }
  // Steps every started client until the predicate holds, which is asked in the acting client.
  bool Until(const std::function<bool()>& done, double seconds = 20) {
    if (!friend_.h) return StepUntil(*cur_, done, seconds);
    engine::Device& acting = cur_->h->device();
    return StepAll({&walker_, &friend_}, [&] {
      engine::DeviceScope scope(acting);
      return done();
    }, seconds);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) cur_->h->StepFrame();
  }

  // Draws the acting client's next frame and keeps it as the walk's next screenshot (none while
  // the screens are not kept).
  void Shoot(const std::string& screen) {
    if (!shooting_) return;
    ++shot_;
    const std::string number = (shot_ < 10 ? "0" : "") + std::to_string(shot_);
    const std::string name =
        "walk_" + part_ + "_" + number + "_" + (cur_ == &friend_ ? "friend_" : "") + screen;
    std::filesystem::create_directories("screenshots");
    engine::UiSystem::Current().SetRenderer(renderer_.get());
    cur_->h->StepFrame();
    engine::UiSystem::Current().SetRenderer(nullptr);
    const std::string file =
        "screenshots/" + name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
    EXPECT_TRUE(renderer_->SavePng(file)) << file;
    shots_.push_back(name);
  }

  static engine::World& World() { return engine::Device::Current().world(); }

  // Whether a press at the object's centre reaches it (or a child of it) first.
  bool Reachable(const engine::GameObject* target) const {
    if (!target || !target->activeInHierarchy()) return false;
    const engine::Vector2 at = input_->CenterOf(target);
    if (at.x < 0 || at.y < 0 || at.x > GetParam().width || at.y > GetParam().height) return false;
    auto hits = engine::UiSystem::Current().events().RaycastAll(at);
    return !hits.empty() && (hits[0].gameObject == target || hits[0].gameObject->IsChildOf(target));
  }
  // Taps the object once it is reachable (within a few seconds); whether it was.
  bool Tap(const engine::GameObject* target, const std::string& what) {
    const bool reached = Until([&] { return Reachable(target); }, 5);
    EXPECT_TRUE(reached) << what << " cannot be reached";
    if (reached) input_->Tap(input_->CenterOf(target));
    return reached;
  }
  bool Tap(const engine::Component* target, const std::string& what) {
    return Tap(target ? target->gameObject() : nullptr, what);
  }

  // The open modal window, if any.
  static ModalWindow* OpenWindow() {
    for (auto* w : engine::Device::Current().world().FindObjectsOfType<ModalWindow>())
      if (w->isOpen()) return w;
    return nullptr;
  }
  // The window's button showing this text.
  static engine::GameObject* ButtonOf(ModalWindow* w, const std::string& text) {
    if (!w || !w->_buttonsParentRect.Get()) return nullptr;
    for (engine::GameObject* c : w->_buttonsParentRect->children()) {
      auto* t = c->GetComponentInChildren<engine::Text>();
      if (c->activeSelf() && t && (text.empty() || t->text == text)) return c;
    }
    return nullptr;
  }
  // Taps through an opening's figures until the window closes; how many were shown.
  int OpenThrough(ShopModalWindow* window, const std::string& screen) {
    int shown = 0;
    Until([&] {
      if (!window->isOpen()) return true;
      if (Reachable(window->_tapToClosePanel.Get() ? window->_tapToClosePanel->gameObject() : nullptr)) {
        ++shown;
        if (shooting_) {
          Frames(90);
          Shoot(screen + std::to_string(shown));
        }
        input_->Tap(input_->CenterOf(window->_tapToClosePanel->gameObject()));
      }
      return false;
    }, 20);
    EXPECT_FALSE(window->isOpen()) << "the opening ends";
    return shown;
  }
  // Taps away the windows the menu opens by itself (welcome, daily bonus, prompts), each by its
  // own button, until none has shown for a while with no request on its way; the screens of those
  // shown are kept. The invitation to the first training ends it, open.
  void Settle() {
    for (int round = 0, quiet = 0; round < 600 && quiet < 90; ++round) {
      bool tapped = false;
      for (auto* welcome : World().FindObjectsOfType<WelcomeModalWindow>())
        if (welcome->isOpen() && Reachable(welcome->_bottomButton.Get() ? welcome->_bottomButton->gameObject() : nullptr)) {
          Shoot("welcome");
          input_->Tap(input_->CenterOf(welcome->_bottomButton->gameObject()));
          tapped = true;
        }
      for (auto* shop : World().FindObjectsOfType<ShopModalWindow>())
        if (!tapped && shop->isOpen() && Reachable(shop->_tapToOpen.Get() ? shop->_tapToOpen->gameObject() : nullptr)) {
          Shoot("gift_closed");
          input_->Tap(input_->CenterOf(shop->_tapToOpen->gameObject()));
          OpenThrough(shop, "gift_figure_");
          tapped = true;
        } else if (!tapped && shop->isOpen() && Reachable(shop->_tapToClosePanel.Get() ? shop->_tapToClosePanel->gameObject() : nullptr)) {
          OpenThrough(shop, "shown_figure_");
          tapped = true;
        }
      if (ModalWindow* w = OpenWindow(); !tapped && w && w->gameObject()->name() == "FirstTrainingModalWindow") {
        // The invitation to the first training is left open: its only button starts the match.
        Shoot("window_FirstTrainingModalWindow");
        return;
      }
      if (ModalWindow* w = OpenWindow(); !tapped && w) {
        if (engine::GameObject* button = ButtonOf(w, ""); button && Reachable(button)) {
          Shoot("window_" + w->gameObject()->name());
          input_->Tap(input_->CenterOf(button));
          tapped = true;
        }
      }
      if (!tapped) cur_->h->StepFrame();
      quiet = tapped || OpenWindow() || (cur_->backend && cur_->backend->inFlight() > 0) ? 0 : quiet + 1;
    }
    EXPECT_EQ(OpenWindow(), nullptr) << "a window of the menu stays open: " << OpenWindow()->gameObject()->name();
  }

  // The lobby's page settled at `page`.
  static bool OnPage(int page) {
    MainLobbyPanel* lobby = MainLobbyPanel::CurrentOrNull();
    if (!lobby || MainLobbyPanel::currentPage() != page || !lobby->content) return false;
    return std::abs(lobby->content->rectTransform().anchoredPosition.x + lobby->width * static_cast<float>(page)) < 1;
  }
  static BottomMenu* Bar() { return engine::Device::Current().world().FindObjectOfType<BottomMenu>(); }
  // A horizontal swipe across the lobby's middle: to the left turns to the next page.
  void Swipe(bool toTheLeft) {
    const float w = static_cast<float>(GetParam().width), y = static_cast<float>(GetParam().height) * 0.5f;
    const engine::Vector2 from{toTheLeft ? w * 0.85f : w * 0.15f, y}, to{toTheLeft ? w * 0.15f : w * 0.85f, y};
    input_->Drag({from, to}, 8);
  }

  int64_t ServerCount(const std::string& sql) {
    return backend_.embedded->database().Write([&](server::sql::Connection& c) {
      auto row = c.Query(sql, walker_.id);
      row.Next();
      return row.Int(0);
    });
  }

  // ---- the steps of the walk

  // A new player signs in and is given the starter gift (its screens kept or not).
  void SignUp(bool keepScreens) {
    shooting_ = keepScreens;
    Launch();
    engine::DeviceScope scope(walker_.h->device());
    ASSERT_TRUE(Until([] { return Scene() == "Connection"; }));
    Shoot("sign_in");
    ASSERT_TRUE(Until(AtMenu, 30)) << "scene " << Scene();
    walker_.id = PlayFabManager::Instance().PlayFabUserNameID;
    Settle();
    ModalWindow* invitation = OpenWindow();
    EXPECT_TRUE(invitation && invitation->gameObject()->name() == "FirstTrainingModalWindow")
        << "after the gift, a new player is invited to the first training";
    Shoot("menu_new_player");
    shooting_ = true;
  }

  // The walker's device starts again and signs in.
  void SignIn() {
    Keep(walker_);
    walker_.h.reset();
    Launch();
    engine::DeviceScope scope(walker_.h->device());
    ASSERT_TRUE(Until(AtMenu, 30)) << "scene " << Scene();
    Settle();
  }

  // Keeps what the client's device logged and missed so far, before it goes.
  void Keep(testing_support::EmbeddedPlayer& p) {
    if (!p.h) return;
    const auto& misses = p.h->device().resources().misses();
    misses_.insert(misses_.end(), misses.begin(), misses.end());
    for (std::string& line : Unexpected(p.h->capture().Entries())) unexpected_.push_back(std::move(line));
    p.h->capture().Clear();
  }

  // The walk's part: a new player signs up (the screens kept in the menu part only); `prepare`
  // then writes what the server holds for the walker's next start; the walker signs in again and
  // takes the steps. Fails on any unexpected line and on any file missed by any of the devices.
  void Walk(const std::string& part, const std::function<void(int64_t now)>& prepare,
            const std::vector<std::function<void()>>& steps) {
    part_ = part;
    // The part's screenshots of an earlier run go, so that those kept are all of this one.
    std::error_code ignored;
    const std::string suffix = "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
    for (const auto& file : std::filesystem::directory_iterator("screenshots", ignored)) {
      const std::string name = file.path().filename().string();
      if (name.rfind("walk_" + part + "_", 0) == 0 && name.size() > suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        std::filesystem::remove(file.path(), ignored);
    }
    SignUp(part == "menu");
    if (HasFatalFailure()) return;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    // The first training has been played, else each pack's closing invites to it.
    backend_.embedded->database().Write([&](server::sql::Connection& c) {
      server::SetServerData(c, walker_.id, "tutorialFlag",
                            std::to_string(static_cast<int>(Tutorials::required | Tutorials::dices | Tutorials::xDice)), now);
    });
    prepare(now);
    SignIn();
    if (!HasFatalFailure()) {
      engine::DeviceScope scope(walker_.h->device());
      Shoot("menu");
      for (const auto& step : steps) {
        step();
        if (HasFatalFailure()) break;
      }
    }
    Keep(walker_);
    Keep(friend_);
    for (const std::string& line : unexpected_) ADD_FAILURE() << "unexpected: " << line;
    for (const auto& miss : misses_) ADD_FAILURE() << "missing " << miss.kind << ": " << miss.path;
  }

  void WalkThePagesByTheBar() {
    BottomMenu* bar = Bar();
    ASSERT_NE(bar, nullptr);
    const struct {
      BottomMenu::PageButton* button;
      int page;
      const char* screen;
    } pages[] = {{&bar->_achievement, 0, "achievements"}, {&bar->_leaderboard, 1, "leaderboard"},
                 {&bar->_locker, 3, "locker"},           {&bar->_shop, 4, "shop"},
                 {&bar->_play, 2, "play"}};
    for (const auto& page : pages) {
      SCOPED_TRACE(page.screen);
      ASSERT_TRUE(Tap(page.button->button.Get(), std::string("the bar's button of ") + page.screen));
      EXPECT_TRUE(Until([&] { return OnPage(page.page); }, 5)) << "page " << MainLobbyPanel::currentPage();
      Frames(30);
      Shoot(page.screen);
    }
  }

  // Swipes over the pages whose middle is not a vertical list (a list keeps a horizontal drag).
  void WalkThePagesBySwipes() {
    ASSERT_TRUE(OnPage(2));
    const struct {
      bool toTheLeft;
      int page;
    } swipes[] = {{true, 3}, {false, 2}, {false, 1}, {true, 2}};
    for (const auto& s : swipes) {
      Swipe(s.toTheLeft);
      EXPECT_TRUE(Until([&] { return OnPage(s.page); }, 5)) << "swiped to " << s.page << ", at " << MainLobbyPanel::currentPage();
      Frames(10);
      Shoot("swiped_to_page_" + std::to_string(s.page));
    }
  }

  // Drags the page's vertical list until the object can be pressed.
  void ScrollTo(const engine::GameObject* target) {
    const float x = static_cast<float>(GetParam().width) * 0.5f, h = static_cast<float>(GetParam().height);
    for (int drag = 0; drag < 40 && target && !Reachable(target); ++drag) {
      const bool below = input_->CenterOf(target).y < h * 0.5f;
      input_->Drag({{x, h * (below ? 0.4f : 0.6f)}, {x, h * (below ? 0.6f : 0.4f)}}, 12);
      Frames(60);
    }
  }

  // A mini card of the grid whose figure passes the test, scrolled into view.
  engine::GameObject* CardIn(LockerEntryUIList* grid, const std::function<bool(const Figure&)>& test) {
    if (!grid) return nullptr;
    for (int i = 0; i < grid->Count(); ++i)
      if (auto* row = grid->ElementAt(i); row && row->Data() && test(*row->Data())) {
        ScrollTo(row->gameObject());
        return row->gameObject();
      }
    return nullptr;
  }
  // Taps the mini card; the figure card it opens.
  FigureStatsCardPanel* OpenCard(engine::GameObject* miniCard, const std::string& screen) {
    EXPECT_TRUE(Tap(miniCard, "the mini card of " + screen));
    FigureStatsCardPanel* card = FigureStatsCardPanel::CurrentOrNull();
    EXPECT_TRUE(card && Until([&] { return card->isOpen(); }, 5)) << "the figure card opens";
    Frames(30);
    Shoot(screen);
    return card;
  }
  void CloseCard(FigureStatsCardPanel* card) {
    if (!card || !card->isOpen()) return;
    EXPECT_TRUE(Tap(card->_closeButton.Get(), "the card's close button"));
    EXPECT_TRUE(Until([&] { return !card->isOpen(); }, 5)) << "the figure card closes";
  }

  void TheLocker() {
    ASSERT_TRUE(Tap(Bar()->_locker.button.Get(), "the locker's button"));
    ASSERT_TRUE(Until([] { return OnPage(3); }, 5));
    LockerPanel* locker = LockerPanel::CurrentOrNull();
    ASSERT_NE(locker, nullptr);
    ASSERT_TRUE(Until([&] { return locker->_forward->Count() > 0; }, 5)) << "the forwards are listed";
    Frames(30);
    Shoot("locker");
    FigureStatsCardPanel* card = OpenCard(CardIn(locker->_forward.Get(), [](const Figure&) { return true; }), "figure_card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_figure->id, locker->_forward->ElementAt(0)->Data()->id);
    CloseCard(card);
  }

  // The walker wishes a figure it lacks, of the quality of the figure it owns twice, and offers
  // its second copy; no one else is on the market, so both wait there.
  void AWishAndAnOffer() {
    LockerPanel* locker = LockerPanel::CurrentOrNull();
    ASSERT_NE(locker, nullptr);
    const UserPtr owner = Owner(walker_);
    const FigurePtr twice = [&]() -> FigurePtr {
      for (const FigurePtr& f : owner->ownedFigures)
        if (std::count_if(owner->ownedFigures.begin(), owner->ownedFigures.end(), [&](const FigurePtr& g) { return g->id == f->id; }) > 1)
          return f;
      return nullptr;
    }();
    ASSERT_NE(twice, nullptr) << "the walker owns a figure twice";

    engine::GameObject* lacking = CardIn(locker->_notOwned.Get(), [&](const Figure& f) { return f.quality == twice->quality; });
    ASSERT_NE(lacking, nullptr) << "a figure of quality " << twice->quality << " the walker lacks";
    FigureStatsCardPanel* card = OpenCard(lacking, "card_not_owned");
    ASSERT_NE(card, nullptr);
    const uint32_t wished = card->_figure->id;
    ASSERT_TRUE(Tap(card->_tradePanelButtonWish.Get(), "the card's wish button"));
    ASSERT_TRUE(Until([&] { return owner->TradingWishes == std::vector<uint32_t>{wished}; }, 10)) << "the wish is listed";
    Frames(30);
    Shoot("card_wished");
    CloseCard(card);

    engine::GameObject* second = nullptr;
    for (LockerEntryUIList* grid : {locker->_forward.Get(), locker->_defense.Get(), locker->_goaly.Get()})
      if (!second) second = CardIn(grid, [&](const Figure& f) { return f.id == twice->id; });
    ASSERT_NE(second, nullptr) << "the figure owned twice is in the locker";
    card = OpenCard(second, "card_owned_twice");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(Tap(card->_tradePanelButtonOffer.Get(), "the card's offer button"));
    ModalWindow* confirmation = nullptr;
    ASSERT_TRUE(Until([&] { return (confirmation = OpenWindow()) != nullptr; }, 5)) << "the offer's confirmation";
    Frames(20);
    Shoot("offer_confirmation");
    ASSERT_TRUE(Tap(ButtonOf(confirmation, LanguageManager::Text("global_upperCase_yes")), "the confirmation's yes"));
    ASSERT_TRUE(Until([&] { return owner->TradingOffers == std::vector<uint32_t>{twice->id}; }, 10)) << "the offer is listed";
    EXPECT_EQ(std::count_if(owner->ownedFigures.begin(), owner->ownedFigures.end(), [&](const FigurePtr& g) { return g->id == twice->id; }), 1);
    Frames(30);
    Shoot("offer_sent");
    CloseCard(card);
    Settle();
    ASSERT_TRUE(Until([&] { return locker->_onTrade->Count() == 1 && locker->_wishList->Count() == 1; }, 5))
        << "the market's grids hold the offer and the wish";
    ScrollTo(locker->_onTrade->ElementAt(0)->gameObject());
    Frames(30);
    Shoot("locker_market");
  }

  // The profile open over the lobby; none when closed.
  static StatsPlayerPanel* OpenProfile() {
    for (auto* panel : World().FindObjectsOfType<StatsPlayerPanel>(true))
      if (panel->isOpen()) return panel;
    return nullptr;
  }
  void CloseProfile(const std::string& whose) {
    StatsPlayerPanel* panel = OpenProfile();
    ASSERT_NE(panel, nullptr) << whose << " profile is open";
    ASSERT_TRUE(Tap(panel->_closeButton.Get(), "the close button of " + whose + " profile"));
    EXPECT_TRUE(Until([] { return OpenProfile() == nullptr; }, 5)) << whose << " profile closes";
    Settle();
  }

  // The three tabs, each once it has its rows: the world, the places around the walker, the friends.
  void TheLeaderboards() {
    ASSERT_TRUE(Tap(Bar()->_leaderboard.button.Get(), "the leaderboard's button"));
    ASSERT_TRUE(Until([] { return OnPage(1); }, 5));
    LeaderboardPanel* page = World().FindObjectOfType<LeaderboardPanel>();
    ASSERT_NE(page, nullptr);
    const struct {
      engine::Button* tab;
      const char* screen;
      std::function<size_t()> rows;
    } tabs[] = {{page->_worldButton.Get(), "leaderboard_world", [page] { return page->worldEntries().size(); }},
                {page->_yourPositionButton.Get(), "leaderboard_your_position", [page] { return page->yourPositionEntries().size(); }},
                {page->_friendButton.Get(), "leaderboard_friends", [page] { return page->friendEntries().size(); }}};
    for (const auto& tab : tabs) {
      SCOPED_TRACE(tab.screen);
      ASSERT_TRUE(Tap(tab.tab, std::string("the tab of ") + tab.screen));
      EXPECT_TRUE(Until([&] { return tab.rows() >= 2; }, 20)) << "the walker and the rival are listed, " << tab.rows() << " rows";
      Frames(30);
      Shoot(tab.screen);
    }
  }

  // The walker's own profile from the top bar, then the rival's from its row of the world tab.
  void TwoProfiles() {
    TopMenu* top = World().FindObjectOfType<TopMenu>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(Tap(top->_statsButton.Get(), "the top bar's profile button"));
    ASSERT_TRUE(Until([] { return OpenProfile() != nullptr; }, 5)) << "the own profile opens";
    Frames(30);
    Shoot("profile_own");
    EXPECT_TRUE(OpenProfile()->_editUsernameButton->gameObject()->activeInHierarchy()) << "the own name can be edited";
    CloseProfile("the own");

    LeaderboardPanel* page = World().FindObjectOfType<LeaderboardPanel>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Tap(page->_worldButton.Get(), "the world tab"));
    ASSERT_TRUE(Until([&] { return page->worldEntries().size() >= 2; }, 20));
    engine::GameObject* row = nullptr;
    ASSERT_TRUE(Until([&] {
      for (auto* r : World().FindObjectsOfType<LeaderboardEntryUIListElement>())
        if (r->gameObject()->activeInHierarchy() && r->Data().PlayFabId == friend_.id && r->gameObject()->IsChildOf(page->_leaderboard->gameObject())) row = r->gameObject();
      return row != nullptr;
    }, 5)) << "the rival's row";
    ScrollTo(row);
    ASSERT_TRUE(Tap(row, "the rival's row"));
    ASSERT_TRUE(Until([] { return OpenProfile() != nullptr; }, 10)) << "the rival's profile opens";
    Frames(30);
    Shoot("profile_rival");
    EXPECT_FALSE(OpenProfile()->_editUsernameButton->gameObject()->activeInHierarchy()) << "another's profile is read-only";
    CloseProfile("the rival's");
  }

  // The language list of the options: opened by a tap, the entry tapped.
  void ChooseLanguage(OptionsPanel* options, Languages language, const std::string& screen) {
    engine::Dropdown* list = options->_languageDropDownList.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Tap(list, "the language list"));
    ASSERT_TRUE(Until([&] { return list->isShown(); }, 5)) << "the list opens";
    Frames(10);
    Shoot(screen + "_list");
    const int index = static_cast<int>(language);
    ASSERT_LT(index, static_cast<int>(list->options.size()));
    const std::string name = "Item " + std::to_string(index) + ": " + list->options[static_cast<size_t>(index)].text;
    engine::GameObject* item = nullptr;
    for (auto* b : World().FindObjectsOfType<engine::Button>())
      if (b->gameObject()->name() == name) item = b->gameObject();
    ASSERT_TRUE(Tap(item, name));
    ASSERT_TRUE(Until([&] { return LanguageManager::instance()->currentLanguage() == language; }, 5)) << screen;
    Frames(30);
    Shoot(screen);
  }

  // The options from the top bar's gear: French chosen from the language list, the texts
  // in French, then English again.
  void TheOptionsWithALanguageChange() {
    TopMenu* top = World().FindObjectOfType<TopMenu>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(Tap(top->_optionButton.Get(), "the top bar's options button"));
    OptionsPanel* options = World().FindObjectOfType<OptionsPanel>(true);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(Until([&] { return options->isOpen(); }, 5)) << "the options open";
    Frames(30);
    Shoot("options");
    const std::string englishYes = LanguageManager::Text("global_upperCase_yes");
    ChooseLanguage(options, Languages::fr, "options_french");
    if (HasFatalFailure()) return;
    EXPECT_NE(LanguageManager::Text("global_upperCase_yes"), englishYes) << "the texts are French";
    ChooseLanguage(options, Languages::en, "options_english");
    if (HasFatalFailure()) return;
    EXPECT_EQ(LanguageManager::Text("global_upperCase_yes"), englishYes);
    ASSERT_TRUE(Tap(options->_close.Get(), "the options' close button"));
    EXPECT_TRUE(Until([&] { return !options->isOpen(); }, 5)) << "the options close";
  }

  // The open window of the acting client whose message holds the text; none without one.
  static ModalWindow* WindowSaying(const std::string& text) {
    ModalWindow* w = OpenWindow();
    return w && w->_messageText.Get() && w->_messageText->text.find(text) != std::string::npos ? w : nullptr;
  }
  static bool InMatch() {
    GameSceneManager* game = GameSceneManager::CurrentOrNull();
    return Scene() == "Game" && game && game->controller && !ApplicationController::Instance()->transitionRunning();
  }
  // The match scene's first frames are kept; then its quit button and its confirmation lead back
  // to the menu.
  void ShootTheMatchAndLeave(const std::string& screen) {
    ASSERT_TRUE(Until(InMatch, 30)) << "the match scene, at " << Scene();
    Frames(60);
    Shoot(screen);
    LeaveGameWindow* leave = LeaveGameWindow::CurrentOrNull();
    ASSERT_NE(leave, nullptr);
    ASSERT_TRUE(Tap(leave->_leaveGameGame.Get(), "the match's quit button"));
    Frames(20);
    Shoot(screen + "_quit");
    ASSERT_TRUE(Tap(leave->_buttonYes.Get(), "the quit's yes"));
    ASSERT_TRUE(Until(AtMenu, 30)) << "back at the menu, at " << Scene();
    Settle();
  }

  PlayPanel* ThePlayPage() {
    EXPECT_TRUE(Tap(Bar()->_play.button.Get(), "the play button"));
    EXPECT_TRUE(Until([] { return OnPage(2); }, 5));
    return PlayPanel::Find();
  }

  void ATrainingMatch() {
    PlayPanel* play = ThePlayPage();
    ASSERT_NE(play, nullptr);
    Frames(30);
    Shoot("play");
    ASSERT_TRUE(Tap(play->_trainingButton.Get(), "the training button"));
    ShootTheMatchAndLeave("training_match");
  }

  // The ranked button's introduction, once; its OK looks for an opponent.
  void TheRankedIntroduction() {
    PlayPanel* play = ThePlayPage();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(Tap(play->_playButton.Get(), "the ranked button"));
    ModalWindow* introduction = nullptr;
    ASSERT_TRUE(Until([&] { return (introduction = OpenWindow()) != nullptr; }, 5)) << "the ranked introduction";
    Frames(20);
    Shoot("ranked_introduction");
    ASSERT_TRUE(Tap(ButtonOf(introduction, LanguageManager::Text("global_upperCase_ok")), "the introduction's OK"));
    ShootTheMatchAndLeave("ranked_search");
  }

  // The friendly button's introduction, then the friendly panel and the invite button of the
  // friend's row; the friend's device accepts the invitation by its window, the walker joins by
  // the answer's window, and both meet in one friendly match.
  void AFriendlyMatchByInvitation() {
    PlayPanel* play = ThePlayPage();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(Tap(play->_friendlyButton.Get(), "the friendly button"));
    ModalWindow* introduction = nullptr;
    ASSERT_TRUE(Until([&] { return (introduction = OpenWindow()) != nullptr; }, 5)) << "the friendly introduction";
    Frames(20);
    Shoot("friendly_introduction");
    ASSERT_TRUE(Tap(ButtonOf(introduction, LanguageManager::Text("global_upperCase_ok")), "the introduction's OK"));
    auto* ui = MirellFramework::UI::UIManager::Current();
    FriendlyPanel* panel = ui ? ui->GetPanel<FriendlyPanel>() : nullptr;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Until([&] { return panel->isOpen() && panel->_friends->Count() == 1 && !panel->_loadingFriends->activeSelf(); }, 20))
        << "the friendly panel lists the friend";
    Frames(30);
    Shoot("friendly_panel");
    auto* row = static_cast<FriendEntryUIListElement*>(panel->_friends->ElementAt(0));
    ASSERT_TRUE(Tap(row->_actionFriend.Get(), "the friend's invite button"));
    Frames(10);
    Shoot("friendly_invited");
    {
      Acting asTheFriend(*this, friend_);
      ModalWindow* invitation = nullptr;
      ASSERT_TRUE(Until([&] { return (invitation = WindowSaying(kInvitesText)) != nullptr; }, 40)) << "the friend's invitation window";
      Frames(20);
      Shoot("invitation");
      ASSERT_TRUE(Tap(ButtonOf(invitation, LanguageManager::Text("friendly_btn_accept")), "the invitation's accept"));
    }
    ModalWindow* answer = nullptr;
    ASSERT_TRUE(Until([&] { return (answer = WindowSaying(kAcceptedText)) != nullptr; }, 40)) << "the answer's window";
    Frames(20);
    Shoot("invitation_accepted");
    ASSERT_TRUE(Tap(ButtonOf(answer, LanguageManager::Text("friendly_btn_join")), "the answer's join"));
    ASSERT_TRUE(Until([&] { return Opponent(walker_) && Opponent(friend_); }, 40)) << "both meet in the friendly room";
    EXPECT_EQ(Opponent(walker_)->username.value_or(""), friend_.id);
    EXPECT_EQ(In(walker_, [] { return MatchFacts::gameType(); }), GameType::friendly);
    Frames(60);
    Shoot("friendly_match");
    Acting asTheFriend(*this, friend_);
    Shoot("friendly_match");
  }

  // The shop's first figure pack on the page, scrolled into view by drags.
  engine::GameObject* PackRow(ShopPanel* shop) {
    for (int drag = 0; drag < 8; ++drag) {
      if (ShopEntryUIList* list = shop->_figurePacks.Get())
        for (engine::GameObject* row : list->gameObject()->children())
          if (row->activeSelf() && row->GetComponent<ShopEntryUIListElement>() && Reachable(row)) return row;
      const float x = static_cast<float>(GetParam().width) * 0.5f, h = static_cast<float>(GetParam().height);
      input_->Drag({{x, h * 0.35f}, {x, h * 0.65f}}, 10);
      Frames(30);
    }
    return nullptr;
  }

  void BuyAndOpenAPack() {
    TopMenu* top = World().FindObjectOfType<TopMenu>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(Tap(top->_moreTicketsButton.Get(), "the top bar's ticket button"));
    ASSERT_TRUE(Until([] { return OnPage(4); }, 5));
    ShopPanel* shop = ShopPanel::Find();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(Until([] { return PlayFabDataStore::Instance().ShopLoaded; }));
    Frames(30);
    engine::GameObject* row = PackRow(shop);
    ASSERT_NE(row, nullptr) << "no figure pack to tap";
    Shoot("shop_packs");
    const int64_t owned = ServerCount("SELECT COUNT(*) FROM inventory_items WHERE player_id = ?");
    ASSERT_TRUE(Tap(row, "a figure pack"));
    ShopModalWindow* window = nullptr;
    ASSERT_TRUE(Until([&] {
      window = World().FindObjectOfType<ShopModalWindow>();
      return window && window->isOpen();
    }, 5)) << "the purchase window opens";
    Frames(30);
    Shoot("shop_purchase_window");
    ASSERT_TRUE(Tap(window->_buttonConfirm.Get(), "the purchase's confirm button"));
    ASSERT_TRUE(Until([&] { return window->_tapToOpen->gameObject()->activeInHierarchy(); })) << "the grant opens";
    Frames(30);
    Shoot("pack_closed");
    ASSERT_TRUE(Tap(window->_tapToOpen.Get(), "the pack"));
    const int figures = OpenThrough(window, "pack_figure_");
    EXPECT_GE(figures, 1);
    EXPECT_GT(ServerCount("SELECT COUNT(*) FROM inventory_items WHERE player_id = ?"), owned);
    Settle();
    Shoot("shop_after_opening");
  }

  // The catalogue id of one of the walker's figures on the server.
  std::string AFigureOfTheWalker() {
    return backend_.embedded->database().Write([&](server::sql::Connection& c) {
      auto row = c.Query("SELECT item_id FROM inventory_items WHERE player_id = ? AND item_class = 'Figure' ORDER BY seq LIMIT 1", walker_.id);
      return row.Next() ? row.Text(0) : std::string();
    });
  }

  void ClaimAnAchievement() {
    ASSERT_TRUE(Tap(Bar()->_achievement.button.Get(), "the achievements' button"));
    ASSERT_TRUE(Until([] { return OnPage(0); }, 5));
    AchievementPanel* page = World().FindObjectOfType<AchievementPanel>();
    ASSERT_NE(page, nullptr);
    AchievementEntryUIListElement* claimable = nullptr;
    ASSERT_TRUE(Until([&] {
      for (auto* row : World().FindObjectsOfType<AchievementEntryUIListElement>())
        if (row->_buttonRewards.Get() && row->_buttonRewards->interactable() && row->_collectText.Get() &&
            row->_collectText->activeInHierarchy())
          claimable = row;
      return claimable != nullptr;
    }, 10)) << "the claimable achievement is listed";
    ScrollTo(claimable->_buttonRewards->gameObject());
    Frames(30);
    Shoot("achievements_claimable");
    const int tickets = In(walker_, [] { return ApplicationController::Registry().Resolve<User>("OWNER")->tickets(); });
    ASSERT_TRUE(Tap(claimable->_buttonRewards.Get(), "the achievement's claim"));
    EXPECT_TRUE(Until([&] { return ApplicationController::Registry().Resolve<User>("OWNER")->tickets() > tickets; }, 10))
        << "the claim pays";
    Frames(30);
    Shoot("achievements_claimed");
    Settle();
  }

  void RedeemACode() {
    ASSERT_TRUE(Tap(Bar()->_play.button.Get(), "the play button"));
    ASSERT_TRUE(Until([] { return OnPage(2); }, 5));
    PlayPanel* play = World().FindObjectOfType<PlayPanel>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(Tap(play->_redeemButton.Get(), "the redeem button"));
    RedeemPanel* panel = World().FindObjectOfType<RedeemPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Until([&] { return panel->isOpen(); }, 5));
    ASSERT_TRUE(Tap(panel->_inputField.Get(), "the code's field"));
    input_->Type(kWalkCode);
    Frames(10);
    Shoot("redeem_typed");
    ASSERT_TRUE(Tap(panel->_redeemButton.Get(), "the redeem panel's button"));
    ModalWindow* confirmation = nullptr;
    ASSERT_TRUE(Until([&] { return (confirmation = OpenWindow()) != nullptr; }, 10)) << "the confirmation";
    Frames(20);
    Shoot("redeem_confirmation");
    ASSERT_TRUE(Tap(ButtonOf(confirmation, LanguageManager::Text("redeem_btn_text")), "the confirmation's button"));
    EXPECT_TRUE(Until([&] { return !panel->isOpen(); }, 10)) << "granted";
    EXPECT_TRUE(Until([&] {
      return ServerCount("SELECT COUNT(*) FROM inventory_items WHERE player_id = ? AND item_id = '" +
                         std::to_string(kWalkCodeFigure) + "'") == 1;
    }, 10));
    EXPECT_TRUE(Until([&] {
      auto* w = World().FindObjectOfType<ShopModalWindow>();
      return w && w->isOpen();
    }, 10)) << "the figure shown";
    Frames(30);
    Shoot("redeem_figure");
    Settle();
  }
};

// Tickets wait on the server.
TEST_P(WholeAppWalk, PagesByTheBarAndBySwipesAndAPackBoughtAndOpened) {
  Walk("menu",
       [&](int64_t now) {
         backend_.embedded->database().Write(
             [&](server::sql::Connection& c) { return server::AddCurrency(c, walker_.id, "tc", kWalkTickets, "test", now); });
       },
       {[&] { WalkThePagesByTheBar(); }, [&] { WalkThePagesBySwipes(); }, [&] { BuyAndOpenAPack(); }});
}

// A claimable achievement and a promotional code wait on the server.
TEST_P(WholeAppWalk, AnAchievementClaimedACodeRedeemedAndTheOptionsWithALanguageChange) {
  Walk("progress",
       [&](int64_t now) {
         backend_.embedded->database().Write([&](server::sql::Connection& c) {
           server::SetServerData(c, walker_.id, "AchievementGamer", "[0,12,1]", now);
           server::AddRedeemCode(c, kWalkCode, kWalkCodeFigure, false, now);
         });
       },
       {[&] { ClaimAnAchievement(); }, [&] { RedeemACode(); }, [&] { TheOptionsWithALanguageChange(); }});
}

// The walker owns one of its figures twice.
TEST_P(WholeAppWalk, TheLockerAFigureCardAWishAndAnOffer) {
  Walk("collection",
       [&](int64_t now) {
         const std::string figure = AFigureOfTheWalker();
         ASSERT_FALSE(figure.empty());
         server::OperatorGrant(backend_.embedded->database(), walker_.id, {figure}, now);
       },
       {[&] { TheLocker(); }, [&] { AWishAndAnOffer(); }});
}

// A rival, the walker's friend, holds cups on the server.
TEST_P(WholeAppWalk, TheThreeLeaderboardTabsAndTwoProfiles) {
  Walk("social",
       [&](int64_t now) {
         Start(friend_, "rival");
         ASSERT_FALSE(friend_.id.empty());
         backend_.embedded->database().Write(
             [&](server::sql::Connection& c) { return server::AddToStatistic(c, friend_.id, "TotalCups", 50, now, "test"); });
         server::OperatorFriends(backend_.embedded->database(), walker_.id, friend_.id, now);
         Keep(friend_);
         friend_.h.reset();
       },
       {[&] { TheLeaderboards(); }, [&] { TwoProfiles(); }});
}

// The walker has played the first training but not seen the modes' introductions.
TEST_P(WholeAppWalk, ATrainingMatchAndTheRankedIntroduction) {
  Walk("play", [](int64_t) {}, {[&] { ATrainingMatch(); }, [&] { TheRankedIntroduction(); }});
}

// The friend, signed up first and the walker's friend on the server, has seen the introductions
// and waits in its menu.
TEST_P(WholeAppWalk, AFriendlyMatchByInvitationBetweenTwoClients) {
  Walk("friendly",
       [&](int64_t now) {
         Start(friend_, "friend");
         ASSERT_FALSE(friend_.id.empty());
         server::OperatorFriends(backend_.embedded->database(), walker_.id, friend_.id, now);
         TutorialsDone(friend_.id);
         // Its menu reads the friend at the next start.
         Start(friend_, "friend");
         friendInput_ = std::make_unique<engine::InputSimulator>(*friend_.h);
       },
       {[&] { AFriendlyMatchByInvitation(); }});
}

INSTANTIATE_TEST_SUITE_P(Shapes, WholeAppWalk, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
