// The lobby at both screen shapes, with its two bars, on each of its pages.

#include "menu_screens_fixture.h"

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/ui/go_to_panel.h"
#include "framework/ui/ui_manager.h"
#include "menus/bottom_menu.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/top_menu.h"

namespace {

// Draws the lobby at each screen shape and saves pictures of it. Both tests build the canvas and
// the lobby first, then add the UIManager that scans for panels, and step two frames before they
// read a page or a pixel. The second test also gives the bars a user and a notification count,
// then goes through pages 0 to 4 with GoToPanel and saves one picture for each.
class LobbyScreens : public MenuScreens {};

TEST_P(LobbyScreens, StartPage) {
  MainLobbyPanel* lobby = BuildLobby(engine::ui::CreateCanvas("MenuCanvas"));
  engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
  h.StepFrames(2);
  EXPECT_EQ(MainLobbyPanel::currentPage(), 2);
  EXPECT_EQ(renderer.PixelAt(20, GetParam().height / 2), engine::Color::FromRGBA8(14, 32, 58)) << "beside the buttons";
  Save("lobby");
  (void)lobby;
}

TEST_P(LobbyScreens, EachPageWithBothBars) {
  MainLobbyPanel* lobby = BuildLobby(engine::ui::CreateCanvas("MenuCanvas"));
  engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
  h.StepFrames(2);
  auto bars = h->world().FindObjectsOfType<BottomMenu>();
  ASSERT_EQ(bars.size(), 1u);
  ASSERT_EQ(h->world().FindObjectsOfType<TopMenu>().size(), 1u);
  auto user = std::make_shared<User>();
  user->setDisplayName("Vortex");
  user->setCups(120);
  user->SetTickets(250);
  // The user has to be in place before OnSceneLoaded goes out, because handlers run inside Publish
  // and may read it there.
  PlayFabManager::Instance()._user = user;
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnSceneLoaded>());
  BottomMenu* bar = bars[0];
  bar->_lockerNotif.Get()->SetNotifNumber(3);
  bar->_lockerNotif.Get()->RefreshNotif();
  const char* names[] = {"achievements", "leaderboard", "play", "locker", "shop"};
  for (int page = 0; page < 5; ++page) {
    MirellFramework::UI::GoToPanel command(lobby->mainPanels[static_cast<size_t>(page)].Get());
    MirellFramework::ApplicationController::Commands().Execute(command);
    // The command changes currentPage at once but the strip glides there over several frames, so a
    // picture taken without this wait would show two pages side by side.
    h.Advance(1.5);
    EXPECT_EQ(MainLobbyPanel::currentPage(), page);
    Save(std::string("lobby_bars_") + names[page]);
    EXPECT_GT(Drawn(), 0.03) << names[page];
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LobbyScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}));

}  // namespace
