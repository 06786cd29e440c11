// The lobby's strip of pages: swipes, the page-turn rule, the glide, GoToPanel and the drags
// handed up from the pages' scroll views.

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/ui/ui_manager.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/lobby/lobby_ui_manager.h"
#include "menus/lobby/main_lobby_panel.h"
#include "menus/shop/shop_panel.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/challenges/challenge_monitor.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/ui.h"

namespace {

using MirellFramework::ApplicationController;

// Drives the lobby with simulated touches and GoToPanel commands, then checks the strip's x, the
// current page and the MainPanelChangedEvents that were sent. The fixture creates the
// ApplicationController before the lobby and the UIManager, and starts its event log only after
// the first frame, so start-up events are not counted. Pages are 1080 units wide here and page n
// rests at x = -1080 * n, which puts the start page 2 at -2160. The tall screen test stands apart
// from the fixture and makes a fresh device for each height.
engine::DeviceOptions Screen() {
  engine::DeviceOptions o;
  o.facts.screenWidth = 1080;
  o.facts.screenHeight = 1920;
  return o;
}

// Subscribes with its own address, so it must unsubscribe before it dies or the dispatcher would
// keep a dangling handler. The destructor skips that step when no device is current.
struct PageLog : MirellFramework::IEventHandler<MainPanelChangedEvent> {
  std::vector<MirellFramework::UI::Panel*> seen;
  PageLog() { ApplicationController::Events().Subscribe<MainPanelChangedEvent>(this); }
  ~PageLog() override {
    if (engine::Device::CurrentOrNull()) ApplicationController::Events().Unsubscribe<MainPanelChangedEvent>(this);
  }
  // Keeps plain pointers, which the tests only compare with the lobby's own pages.
  void Handle(MainPanelChangedEvent& e) override { seen.push_back(e.panel.Get()); }
};

class LobbyTest : public ::testing::Test {
 protected:
  // Sixty frames per second, so StepFrames(60) is one second, long enough for a glide to end.
  engine::HeadlessDevice h{Screen(), 60.0};
  engine::DeviceScope scope{h.device()};
  engine::InputSimulator input{h};
  engine::Canvas* canvas = nullptr;
  MainLobbyPanel* lobby = nullptr;
  // Declared last and therefore destroyed first, while the device and its scope still exist for
  // the unsubscribe.
  std::unique_ptr<PageLog> pages;

  void SetUp() override {
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    canvas = engine::ui::CreateCanvas("MenuCanvas");
    lobby = BuildLobby(canvas);
    engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
    h.StepFrame();
    pages = std::make_unique<PageLog>();
  }
  // Zero on page 0 and falling by 1080 per page, so a finger moving left lowers it and brings in
  // the page with the next higher index.
  float StripX() { return lobby->content.Get()->rectTransform().anchoredPosition.x; }
  void Go(int page) {
    MirellFramework::UI::GoToPanel command(lobby->mainPanels[page].Get());
    ApplicationController::Commands().Execute(command);
    h.StepFrames(60);
    // Forgets the events of the jump itself, so that a test sees only those its own gesture causes
    // afterwards.
    pages->seen.clear();
  }
  engine::Vector2 At(float x, float y) { return input.OnCanvas(canvas, {x, y}); }
  // Presses, passes the drag threshold, then moves by (dx, dy) in one step; up only when asked.
  void Swipe(float dx, float dy, bool release = true, float x0 = 340, float y0 = 960) {
    input.Down(At(x0, y0));
    // The first 20 units only start the drag and do not move the strip: a swipe of -300 shifts it
    // by exactly 300. The nudge goes the same way as dx. From x0 = 340 that swipe touches 340, 320
    // and 20.
    float nudge = dx < 0 ? -20.0f : 20.0f;
    input.Move(At(x0 + nudge, y0));
    input.Move(At(x0 + nudge + dx, y0 + dy));
    if (release) input.Up(At(x0 + nudge + dx, y0 + dy));
  }
};

TEST_F(LobbyTest, StartsOnThePlayPageAndKnowsTheOtherPages) {
  EXPECT_EQ(MainLobbyPanel::currentPage(), 2);
  EXPECT_EQ(MainLobbyPanel::LockerPage(), 3);
  EXPECT_EQ(MainLobbyPanel::AchievementPage(), 0);
  EXPECT_FLOAT_EQ(lobby->width, 1080);
  EXPECT_FLOAT_EQ(StripX(), -2160);
  EXPECT_EQ(engine::UiSystem::Current().targetFrameRate, 60);
}

// The limit is strict: 400 units fall back and 401 turn the page. A positive dx leads to the lower
// index, so from page 2 a swipe of 401 ends on 1 and one of -401 on 3.
TEST_F(LobbyTest, ASwipeTurnsOnePageOnlyPastFourHundredUnits) {
  struct Case {
    int from;
    float dx;
    int to;
  };
  const Case cases[] = {
      {2, 400, 2}, {2, 401, 1}, {2, -400, 2}, {2, -401, 3},
      {0, 401, 0},  // nothing before the first page
      {4, -401, 4},  // nothing past the last
      {1, 900, 0}, {3, -900, 4},
  };
  for (const Case& c : cases) {
    Go(c.from);
    // The longest cases end outside the 1080 wide screen, 340 + 20 + 900 = 1260, and must still
    // count as an ordinary swipe.
    Swipe(c.dx, 0);
    h.StepFrames(60);
    EXPECT_EQ(MainLobbyPanel::currentPage(), c.to) << c.from << " " << c.dx;
    EXPECT_FLOAT_EQ(StripX(), -1080.0f * static_cast<float>(c.to)) << c.from << " " << c.dx;
    // A swipe that falls back must stay silent, while a turn sends a single event that names the
    // new page.
    if (c.to == c.from) {
      EXPECT_TRUE(pages->seen.empty()) << c.from << " " << c.dx;
    } else {
      ASSERT_EQ(pages->seen.size(), 1u) << c.from << " " << c.dx;
      EXPECT_EQ(pages->seen[0], lobby->mainPanels[c.to].Get());
    }
  }
}

TEST_F(LobbyTest, TheStripFollowsTheFingerWithinTheFirstAndLastPages) {
  Swipe(-300, 0, false);
  EXPECT_FLOAT_EQ(StripX(), -2160 - 300);
  // Lifts where the swipe ended, 340 - 20 - 300 = 20, so the release adds no movement of its own.
  input.Up(At(20, 960));
  Go(0);
  Swipe(300, 0, false);
  // The finger went 300 units to the right, but the strip cannot pass the first page's resting
  // place.
  EXPECT_FLOAT_EQ(StripX(), 0);
  input.Up(At(660, 960));
  Go(4);
  Swipe(-300, 0, false);
  // The last page rests at -1080 * 4 = -4320, and the strip stops there as well.
  EXPECT_FLOAT_EQ(StripX(), -4320);
  input.Up(At(20, 960));
}

TEST_F(LobbyTest, TheChallengeMonitorIsArmedWhileTheAchievementsPageShows) {
  // The recording client goes in before the challenge manager is configured, so that requests made
  // from then on reach the recorder.
  h->Set<engine::services::BackendClient>(std::make_shared<engine::services::RecordingBackendClient>());
  ChallengeManager::Instance().SetConfig(R"({"Enabled": true, "Daily": 0})");
  ChallengeMonitor* monitor = ChallengeManager::Instance().Monitor();
  ASSERT_NE(monitor, nullptr);
  Go(MainLobbyPanel::AchievementPage());
  EXPECT_TRUE(monitor->dayOverEnabled);
  // Leaving the page has to clear the flag again; arming alone would not show that it follows the
  // page.
  Go(MainLobbyPanel::LockerPage());
  EXPECT_FALSE(monitor->dayOverEnabled);
}

TEST_F(LobbyTest, GoToPanelIgnoresWhatIsNotAPage) {
  // The same type as the lobby's page 4 but not one of its panels, so a lookup by type instead of
  // by object would wrongly turn to the shop.
  auto* stranger = engine::GameObject::Create("Other")->AddComponent<ShopPanel>();
  MirellFramework::UI::GoToPanel other(stranger), none;
  ApplicationController::Commands().Execute(other);
  ApplicationController::Commands().Execute(none);
  h.StepFrames(30);
  EXPECT_EQ(MainLobbyPanel::currentPage(), 2);
  EXPECT_FLOAT_EQ(StripX(), -2160);
  EXPECT_TRUE(pages->seen.empty());

  MirellFramework::UI::GoToPanel shop(lobby->mainPanels[4].Get());
  ApplicationController::Commands().Execute(shop);
  // Read without stepping a frame: the page index and the event change inside Execute, and only
  // the strip takes time.
  EXPECT_EQ(MainLobbyPanel::currentPage(), 4);
  ASSERT_EQ(pages->seen.size(), 1u);
  EXPECT_EQ(pages->seen[0], lobby->mainPanels[4].Get());
}

// At ten frames per second each step is a tenth of a second, where a glide that scales its move by
// the frame time could shoot past its target. The strip must not go below -4320 in a single frame
// and must rest exactly there after five.
TEST_F(LobbyTest, TheGlideAtTenFramesPerSecondNeverOvershoots) {
  h.SetFramesPerSecond(10);
  MirellFramework::UI::GoToPanel shop(lobby->mainPanels[4].Get());
  ApplicationController::Commands().Execute(shop);
  for (int i = 0; i < 5; ++i) {
    h.StepFrame();
    EXPECT_GE(StripX(), -4320.0f) << i;
  }
  EXPECT_FLOAT_EQ(StripX(), -4320);
}

TEST_F(LobbyTest, TheGlideAtSixtyFramesPerSecondEasesIn) {
  MirellFramework::UI::GoToPanel locker(lobby->mainPanels[3].Get());
  ApplicationController::Commands().Execute(locker);
  h.StepFrame();
  // After one frame the strip lies strictly between pages 2 and 3, so it has neither stood still
  // nor jumped.
  EXPECT_LT(StripX(), -2160);
  EXPECT_GT(StripX(), -3240);
  h.StepFrames(60);
  EXPECT_FLOAT_EQ(StripX(), -3240);
}

// A vertical scroll view on the play page whose element hands horizontal drags up.
engine::ScrollRect* AddPageScrollView(MainLobbyPanel* lobby, int page) {
  engine::GameObject* view = engine::ui::CreateImage("List", lobby->mainPanels[page]->gameObject(), engine::Color::FromRGBA8(0, 0, 0))->gameObject();
  view->rectTransform().sizeDelta = {1000, 1600};
  engine::GameObject* list = engine::ui::CreateRect("Content", view, {}, {1000, 4000});
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = list;
  scroll->horizontal = false;
  // The element covers the entire content, so a press on the list lands on the element that
  // carries the script.
  engine::ui::CreateImage("Element", list, engine::Color::FromRGBA8(0, 0, 0), {}, {1000, 4000})
      ->gameObject()->AddComponent<MainMenuBubbleUpScript>();
  return scroll;
}

TEST_F(LobbyTest, OnlyClearlyHorizontalDragsOfAPageListReachTheStrip) {
  AddPageScrollView(lobby, 2);
  struct Case {
    float dx, dy;
    bool moves;
  };
  // A drag goes up to the strip only when it is both long and flat. 250 units across with 8 of
  // drift pass, 12 of drift are too many, and 150 units across are too few even with no drift.
  const Case cases[] = {{250, 8, true}, {-250, -8, true}, {250, 12, false}, {150, 0, false}, {-150, 0, false}};
  for (const Case& c : cases) {
    Swipe(c.dx, c.dy, false, 540);
    if (c.moves)
      EXPECT_FLOAT_EQ(StripX(), -2160 + c.dx) << c.dx << " " << c.dy;
    else
      EXPECT_FLOAT_EQ(StripX(), -2160) << c.dx << " " << c.dy;
    input.Up(At(540 + c.dx, 960 + c.dy));
    // There is no Go in this loop, so the strip has to settle here before the next case measures
    // from -2160.
    h.StepFrames(60);
    EXPECT_EQ(MainLobbyPanel::currentPage(), 2) << "a drag under 400 units only re-centres";
    EXPECT_FLOAT_EQ(StripX(), -2160);
  }
}

// The shop page's own list, filled with rows: a finger's swipe over a row, drifting a little
// downwards, turns the page; a drag down the rows scrolls the list and leaves the page.
TEST_F(LobbyTest, ASwipeOverTheShopsRowsTurnsThePageAndADragDownThemScrollsTheList) {
  auto* shop = dynamic_cast<ShopPanel*>(lobby->mainPanels[4].Get());
  ASSERT_NE(shop, nullptr);
  // Six rows make the list long enough to scroll by more than the 100 units checked below.
  std::vector<ShopItem> items(6);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].itemId = std::to_string(901 + i);
    items[i].title = "Pack " + items[i].itemId;
  }
  shop->SetList(items);
  Go(4);
  auto* list = shop->gameObject()->GetComponentInChildren<engine::ScrollRect>();
  ASSERT_NE(list, nullptr);
  const float top = list->content->rectTransform().anchoredPosition.y;

  // Canvas y grows upwards, so the finger rises by 400 units and the content follows it to a
  // greater y.
  input.Drag({At(290, 1200), At(290, 1600)}, 8);
  h.StepFrames(60);
  EXPECT_EQ(MainLobbyPanel::currentPage(), 4);
  EXPECT_GT(list->content->rectTransform().anchoredPosition.y, top + 100) << "the list scrolled";

  const float scrolled = list->content->rectTransform().anchoredPosition.y;
  // 700 units to the right with 60 of downward drift: well past the 400 needed for a turn, and to
  // the right means from page 4 to 3.
  input.Drag({At(290, 1400), At(990, 1340)}, 8);
  EXPECT_NEAR(list->content->rectTransform().anchoredPosition.y, scrolled, 1) << "the swipe leaves the list";
  h.StepFrames(60);
  EXPECT_EQ(MainLobbyPanel::currentPage(), 3);
  ASSERT_EQ(pages->seen.size(), 1u);
  EXPECT_EQ(pages->seen[0], lobby->mainPanels[3].Get());
}

TEST_F(LobbyTest, ATouchStopsAPageListOnlyWhileItsPageShows) {
  struct Case {
    StopScrollRectOnTouch::LobbyPanelType type;
    int shown;
    bool stops;
  };
  using T = StopScrollRectOnTouch::LobbyPanelType;
  // The list sits on page 2 in each case, so it is the type that decides and not the parent. PLAY
  // stops the list on page 2 but not on 3, LOCKER stops it on 3, and NONE stops it without regard
  // to the page.
  const Case cases[] = {{T::PLAY, 2, true}, {T::PLAY, 3, false}, {T::NONE, 3, true}, {T::LOCKER, 3, true}};
  for (const Case& c : cases) {
    engine::ScrollRect* scroll = AddPageScrollView(lobby, 2);
    auto* stop = scroll->gameObject()->AddComponent<StopScrollRectOnTouch>();
    stop->_lobbyPanelType = c.type;
    Go(c.shown);
    // Set after Go, whose sixty frames would otherwise let the list coast before the touch.
    scroll->SetVelocity({0, 3000});
    // The touch lands on the top bar's place, outside the list.
    input.Down(At(540, 1900));
    EXPECT_EQ(scroll->velocity().y == 0, c.stops) << static_cast<int>(c.type) << " " << c.shown;
    input.Up(At(540, 1900));
    engine::Destroy(scroll->gameObject());
    h.StepFrame();
  }
}

// A screen more than twice as tall as wide gives the canvases under the menu's manager the tall
// reference resolution; the options canvas matches width and height halfway instead.
TEST(LobbyUIManagerTest, TheTallScreenRule) {
  // The rule is strict: 2160 is exactly twice 1080 and not yet tall, 2161 is. The height is a
  // device option, so each case needs its own device.
  const struct {
    int height;
    bool tall;
  } cases[] = {{1920, false}, {2160, false}, {2161, true}, {2340, true}};
  for (const auto& c : cases) {
    engine::DeviceOptions o = Screen();
    o.facts.screenHeight = c.height;
    engine::HeadlessDevice h{o};
    engine::DeviceScope scope{h.device()};
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    engine::GameObject* ui = engine::GameObject::Create("LobbyUIManager");
    // Kept inactive while it is put together, so that the manager starts only when both canvases
    // and their scalers are there to be found.
    ui->SetActive(false);
    auto* menu = engine::ui::CreateCanvas("MenuCanvas", 0, true, ui)->gameObject()->AddComponent<engine::CanvasScaler>();
    auto* options =
        engine::ui::CreateCanvas(LobbyUIManager::kOptionsCanvas, 1, true, ui)->gameObject()->AddComponent<engine::CanvasScaler>();
    // Read before the manager runs, to show that a screen that is not tall leaves the value alone.
    const float match = options->matchWidthOrHeight;
    ui->AddComponent<LobbyUIManager>();
    ui->SetActive(true);
    const engine::Vector2 expected = c.tall ? engine::Vector2{1080, 2340} : engine::Vector2{1080, 1920};
    EXPECT_EQ(menu->referenceResolution.y, expected.y) << c.height;
    EXPECT_EQ(options->referenceResolution.y, 1920) << c.height;
    EXPECT_EQ(options->matchWidthOrHeight, c.tall ? 0.5f : match) << c.height;
  }
}

}  // namespace
