// The bars of the menu: the bottom bar's highlight and its two badges (the locker badge of
// unseen figures, reached by the profile through the registry; the achievements badge of claims
// and challenges), the badge widget, and the top bar's slider and texts.

#include <gtest/gtest.h>

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "match/model/user.h"
#include "menus/bottom_menu.h"
#include "menus/collection/locker_panel.h"
#include "menus/menu_links.h"
#include "menus/play_panel.h"
#include "menus/progress/achievement_panel.h"
#include "menus/progress/leaderboard_panel.h"
#include "menus/shop/shop_panel.h"
#include "menus/top_menu.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/leagues/league_data.h"
#include "progression/progression_links.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::ObjectExtensions;

// Drives the bottom bar through its own methods and through published events, then reads badge
// numbers, warnings and widget states back. The fixture makes one menu on a headless device, and
// its Publish steps a frame after each event so that the checks see the result. The badge tests
// follow two separate counts: the locker's, backed by a list of figure ids, and the achievements',
// a sum of claims and challenges. The top bar's tests do without the fixture: one checks the
// slider's arithmetic alone, the other builds a bar and follows a profile until the bar is
// destroyed.
class BottomMenuTest : public ::testing::Test {
 protected:
  // The frame lets the menu start, so that a test finds it registered and with a page already
  // selected.
  BottomMenuTest() {
    canvas = engine::ui::CreateCanvas("MenuCanvas");
    menu = CreateBottomMenu(canvas->gameObject());
    h.StepFrame();
  }
  Notif& locker() { return *menu->_lockerNotif.Get(); }
  Notif& achievements() { return *menu->_achievementNotif.Get(); }
  // Builds the event from the arguments, publishes it with the menu as sender and steps one frame,
  // so that badges are redrawn before a test looks at them.
  template <class E, class... A>
  void Publish(A&&... args) {
    ObjectExtensions::Publish(menu, std::make_shared<E>(std::forward<A>(args)...));
    h.StepFrame();
  }
  // The device is declared before the scope that refers to it, so it is built first and destroyed
  // last.
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  engine::Canvas* canvas = nullptr;
  BottomMenu* menu = nullptr;
};

// The list holds each id once: 12, 7, 12 leaves two ids, a badge of 2 and one warning for the
// repeat.
TEST_F(BottomMenuTest, TheLockerBadgeCountsUnseenFiguresOnce) {
  EXPECT_EQ(ApplicationController::Registry().Resolve<BottomMenu>("BottomMenu"), menu);
  menu->EnqueueNewPlayerNotif(12);
  menu->EnqueueNewPlayerNotif(7);
  menu->EnqueueNewPlayerNotif(12);
  EXPECT_EQ(locker()._notifNumber, 2);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning, "Trying to mark player with id 12 as unseen, but he is already marked as unseen"), 1);

  // Id 5 was not marked, so the call logs an error; removing 12 afterwards must leave just 7.
  menu->DequeuePlayerNotif(5);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Trying to mark player with id 5 as seen, but he is not already marked as unseen"));
  menu->DequeuePlayerNotif(12);
  EXPECT_EQ(menu->_unseenFiguresIds, (std::vector<uint32_t>{7}));
  // The id -1 lowers the badge without naming a figure. The number stops at 0 with a warning,
  // while 7 stays in the list.
  menu->DequeuePlayerNotif(-1);
  menu->DequeuePlayerNotif(-1);
  EXPECT_EQ(locker()._notifNumber, 0);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "Tried to remove notif but there wasn't any !"));
  EXPECT_EQ(menu->_unseenFiguresIds.size(), 1u) << "-1 leaves the list alone";

  h->world().Destroy(menu->gameObject());
  // The registry entry is checked after a frame has passed since Destroy; a later Resolve must not
  // return the dead menu.
  h.StepFrame();
  EXPECT_EQ(ApplicationController::Registry().Resolve("BottomMenu"), nullptr);
}

// The setting is a list of ids joined by underscores. In "12_0__abc_12_7" the 0, the empty piece
// and "abc" are dropped silently, and the second 12 is refused with the one expected warning,
// which leaves 12 and 7. Leading and trailing underscores add nothing, and "x3" is not read as 3.
TEST_F(BottomMenuTest, TheStoredNewFiguresFillTheLockerBadge) {
  struct Case {
    const char* stored;
    std::vector<uint32_t> ids;
    int warnings;
  } cases[] = {
      {"12_0__abc_12_7", {12, 7}, 1},
      {"", {}, 0},
      {"_5_", {5}, 0},
      {"3_x3_4", {3, 4}, 0},
  };
  for (const auto& c : cases) {
    // List, badge and log are all reset, because the menu is shared by the cases and ids left over
    // would count as repeats.
    menu->_unseenFiguresIds.clear();
    locker().SetNotifNumber(0);
    locker().RefreshNotif();
    h.capture().Clear();
    // Must be stored before the event, which is the moment the menu reads it.
    h->settings().SetString("NewFigures", c.stored);
    Publish<MirellFramework::OnLockerPanelInitialized>();
    EXPECT_EQ(menu->_unseenFiguresIds, c.ids) << c.stored;
    EXPECT_EQ(locker()._notifNumber, static_cast<int>(c.ids.size())) << c.stored;
    EXPECT_EQ(locker().shown(), !c.ids.empty()) << c.stored;
    EXPECT_EQ(h.capture().Count(engine::LogLevel::Warning, "as unseen, but he is already marked as unseen"), c.warnings) << c.stored;
  }
  // The last case leaves ids 3 and 4, hence the text "2".
  EXPECT_EQ(locker()._notifText.Get()->text, "2");
}

// The badge is the number of open claims plus the latest challenge count. A new report replaces
// the one before it and does not add to it, so the menu has to remember the last report apart from
// the claims.
TEST_F(BottomMenuTest, TheAchievementsBadgeAddsClaimsAndTheLatestChallengeCount) {
  Publish<OnAchievementClaimableEvent>();
  Publish<OnAchievementClaimableEvent>();
  EXPECT_EQ(achievements()._notifNumber, 2);
  EXPECT_TRUE(achievements().shown());
  // Challenges are off: their count is not added.
  menu->ChallengeNotif(3);
  EXPECT_EQ(achievements()._notifNumber, 2);

  ChallengeManager::Instance().Enabled(true);
  // With two claims open, a report of 3 gives 2 + 3 = 5, then 1 gives 3, the same report again
  // changes nothing, and 0 leaves the claims alone at 2.
  struct Step {
    int reported, badge;
  } steps[] = {{3, 5}, {1, 3}, {1, 3}, {0, 2}};
  for (const auto& s : steps) {
    menu->ChallengeNotif(s.reported);
    EXPECT_EQ(achievements()._notifNumber, s.badge) << s.reported;
  }
  // Two claims close the two opened at the start; the challenge count is already 0, so the badge
  // hides.
  Publish<OnAchievementClaimedEvent>();
  Publish<OnAchievementClaimedEvent>();
  EXPECT_EQ(achievements()._notifNumber, 0);
  EXPECT_FALSE(achievements().shown());
  h.capture().Clear();
  Publish<OnAchievementClaimedEvent>();
  EXPECT_EQ(achievements()._notifNumber, 0) << "never below 0";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "Tried to remove notif but there wasn't any !"));
}

TEST_F(BottomMenuTest, ThePageShownIsHighlighted) {
  // The first argument is a null pointer that only carries the panel type to create; it is not
  // dereferenced.
  auto page = [&](auto* type, const char* name) {
    using P = std::remove_pointer_t<decltype(type)>;
    return engine::GameObject::Create(name, canvas->gameObject())->AddComponent<P>();
  };
  // The order matters for the last two cases: the plain Panel matches no button, so it must leave
  // the highlight where the Play case put it.
  struct Case {
    MirellFramework::UI::Panel* panel;
    BottomMenu::PageButton* expected;
  } cases[] = {
      {page(static_cast<LeaderboardPanel*>(nullptr), "Leaderboard"), &menu->_leaderboard},
      {page(static_cast<LockerPanel*>(nullptr), "Locker"), &menu->_locker},
      {page(static_cast<AchievementPanel*>(nullptr), "Achievements"), &menu->_achievement},
      {page(static_cast<ShopPanel*>(nullptr), "Shop"), &menu->_shop},
      {page(static_cast<PlayPanel*>(nullptr), "Play"), &menu->_play},
      // Not a page: the highlight stays.
      {page(static_cast<MirellFramework::UI::Panel*>(nullptr), "Other"), &menu->_play},
  };
  // Play is selected before any page event arrives.
  EXPECT_EQ(menu->selectedButton.Get(), menu->_play.button.Get());
  for (const auto& c : cases) {
    Publish<MainPanelChangedEvent>(c.panel);
    EXPECT_EQ(menu->selectedButton.Get(), c.expected->button.Get()) << c.panel->gameObject()->name();
    // All five buttons are checked after every event, so a highlight left on the previous button
    // fails too. The selected one takes twice the flexible width and 205 of minimum height instead
    // of 190, while the preferred width is 1080 / 6 = 180 for each.
    for (BottomMenu::PageButton* b : {&menu->_leaderboard, &menu->_play, &menu->_locker, &menu->_shop, &menu->_achievement}) {
      const bool selected = b == c.expected;
      EXPECT_EQ(b->arrows.Get()->gameObject()->activeSelf(), selected);
      EXPECT_EQ(b->glow.Get()->gameObject()->activeSelf(), selected);
      EXPECT_EQ(b->image.Get()->gameObject()->activeSelf(), !selected);
      EXPECT_EQ(b->layout.Get()->flexibleWidthValue, selected ? 2 : 1);
      EXPECT_EQ(b->layout.Get()->minHeightValue, selected ? 205 : 190);
      EXPECT_FLOAT_EQ(b->layout.Get()->preferredWidthValue, 1080.f / 6);
    }
  }
  // A change without a panel is ignored.
  menu->selectedButton = menu->_shop.button;
  Publish<MainPanelChangedEvent>(nullptr);
  EXPECT_TRUE(menu->_play.glow.Get()->gameObject()->activeSelf());
}

// A badge's kind is fixed when it is created, and the setter of the other kind logs a warning and
// changes nothing. When it starts, a boolean badge keeps the visibility it was given on the shop
// page and hides on the other page tried here.
TEST_F(BottomMenuTest, ABadgeOfTheWrongKindRefusesTheSettingAndABooleanBadgeKeepsTheSceneOnTheShopPage) {
  locker().SetNotifBoolean(true);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "Could not set a boolean on notif since its type is not Boolean"));
  // This badge is boolean, so SetNotifNumber(3) must leave its number at 0; SetNotifBoolean then
  // shows the text "NEW".
  Notif* news = CreateNotif(canvas->gameObject(), Notif::NotifType::BOOLEAN, Notif::NotifShape::SQUARE);
  news->SetNotifNumber(3);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "Could not set a number on notif since its type is not Numeric"));
  EXPECT_EQ(news->_notifNumber, 0);
  news->SetNotifBoolean(true);
  EXPECT_EQ(news->_notifText.Get()->text, "NEW");
  EXPECT_TRUE(news->shown());

  MainLobbyPanel::currentPage() = 4;
  Notif* shop = CreateNotif(canvas->gameObject(), Notif::NotifType::BOOLEAN, Notif::NotifShape::SQUARE);
  // Enabled before the frame in which the badge starts, because that start decides whether the
  // image stays on.
  shop->GetComponent<engine::Image>()->SetEnabled(true);
  h.StepFrame();
  EXPECT_TRUE(shop->shown()) << "the scene's state stays";
  EXPECT_EQ(shop->GetComponent<engine::Image>()->sprite, shop->_squareShapeSprite);
  // Same steps on page 2: the enabled image must be off after the frame.
  MainLobbyPanel::currentPage() = 2;
  Notif* elsewhere = CreateNotif(canvas->gameObject(), Notif::NotifType::BOOLEAN, Notif::NotifShape::ROUND);
  elsewhere->GetComponent<engine::Image>()->SetEnabled(true);
  h.StepFrame();
  EXPECT_FALSE(elsewhere->shown());
}

// User reaches the backend, progression and menu code through links that the three Install calls
// fill, so they must run before the profile is used.
TEST_F(BottomMenuTest, TheProfileCallsEveryLayerThroughItsSlots) {
  auto recording = std::make_shared<engine::services::RecordingBackendClient>();
  h->Set<engine::services::BackendClient>(recording);
  InstallBackendLinks();
  InstallProgressionLinks();
  InstallMenuLinks();
  // Starts the badge at 1, so that marking figure 3 as seen has something to take away.
  locker().SetNotifNumber(1);

  User u;
  u.SetIsNewFigure(3);
  u.SetFigureAsSeen(3);
  EXPECT_EQ(locker()._notifNumber, 0);

  u.SetTutorials(Tutorials::none);
  u.setSeenTutorials(Tutorials::required);
  // All the profile calls above together must make one cloud script request. The seen tutorials
  // are also written to the local settings.
  auto scripts = recording->RequestsOf("ExecuteCloudScript");
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0].body["FunctionParameter"]["data"].size(), 6u);
  EXPECT_EQ(h->settings().GetInt("tutorialFlag"), 1);
}

// The steps fall from the highest league to the lowest. League n runs from steps[n] to steps[n -
// 1], counted from 0: league 7 spans steps[7] = 150 to steps[6] = 400. League 8 has no step below
// it and starts at 0. Cups outside the span are pulled to the nearer end, as 1000 in league 4
// becomes 1100; only league 8 stretches its maximum instead.
TEST(TopMenuSlider, TheCupsSliderRunsThroughTheLeagueOfThePlayer) {
  const std::vector<int> steps = {3000, 2400, 1900, 1500, 1100, 700, 400, 150};
  struct Case {
    int league, cups;
    float min, max, value;
  } cases[] = {
      {8, 90, 0, 150, 90},
      {8, 320, 0, 320, 320},  // the lowest league above its threshold: cups / cups
      {7, 250, 150, 400, 250},
      {1, 2600, 2400, 3000, 2600},
      {1, 3400, 2400, 3000, 3000},  // kept within the bounds
      {4, 1000, 1100, 1500, 1100},
  };
  for (const auto& c : cases) {
    const auto r = TopMenu::CupsSlider(steps, c.league, c.cups);
    EXPECT_EQ(r.minValue, c.min) << c.league << " " << c.cups;
    EXPECT_EQ(r.maxValue, c.max) << c.league << " " << c.cups;
    EXPECT_EQ(r.value, c.value) << c.league << " " << c.cups;
  }
}

}  // namespace

namespace {

// The bar reads the profile when the scene event arrives and subscribes to its changes. It must
// unsubscribe when destroyed, because the profile lives longer than the bar.
TEST(TopMenuTest, TheBarFollowsTheProfileUntilItGoes) {
  engine::DeviceOptions options;
  // The league label comes from the language texts, so this device needs the data directory as its
  // resource root.
  options.resourcesRoot = HOCKEY_DATA_DIR;
  engine::HeadlessDevice h(options);
  engine::DeviceScope scope(h.device());
  engine::GameObject::Create("App")->AddComponent<MirellFramework::LanguageManager>();
  auto* canvas = engine::ui::CreateCanvas("MenuCanvas");
  TopMenu* top = CreateTopMenu(canvas->gameObject());
  h.StepFrame();
  auto user = std::make_shared<User>();
  user->setDisplayName("Vortex");
  user->setCups(320);
  user->SetTickets(75);
  // The profile has to be in place before OnSceneLoaded, which is when the bar looks for it.
  PlayFabManager::Instance()._user = user;
  ObjectExtensions::Publish(top, std::make_shared<MirellFramework::OnSceneLoaded>());
  h.StepFrame();
  EXPECT_EQ(top->_username.Get()->text, "Vortex");
  EXPECT_EQ(top->_league.Get()->text, "LEAGUE 8") << "without league links, the lowest league";
  EXPECT_EQ(top->_tickets.Get()->text, "<color=#FED200FF>75</color>");
  // 320 cups exceed the top of the lowest league, so the maximum becomes the cups themselves. At
  // 150 cups, further down, the league's own top of 200 shows again.
  EXPECT_EQ(top->_ratioCups.Get()->text, "320 / 320");
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Loaded Scene  Top Menu : connected: False Subcribe user Vortex with 320 cups"));

  // The ticket text is checked with no frame in between: the change callback redraws it at once.
  // For cups the test calls RefreshCups after the setter.
  user->SetTickets(90);
  EXPECT_EQ(top->_tickets.Get()->text, "<color=#FED200FF>90</color>");
  user->setCups(150);
  user->RefreshCups();
  EXPECT_EQ(top->_ratioCups.Get()->text, "150 / 200");
  ObjectExtensions::Publish(top, std::make_shared<MirellFramework::OnLeagueChangeEvent>(5));
  h.StepFrame();
  EXPECT_EQ(top->_league.Get()->text, "LEAGUE 5");

  h->world().Destroy(top->gameObject());
  h.StepFrame();
  // Both callbacks must be empty after the bar is gone; one left behind would call into a
  // destroyed component.
  EXPECT_FALSE(user->OnTicketsChange);
  EXPECT_FALSE(user->OnCupsChange);
  user->SetTickets(5);  // nothing left to call
}

}  // namespace
