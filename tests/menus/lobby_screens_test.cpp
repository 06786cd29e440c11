// The lobby at both screen shapes, on its start page.

#include "menu_screens_fixture.h"

#include "framework/ui/ui_manager.h"
#include "menus/lobby/lobby_builder.h"

namespace {

class LobbyScreens : public MenuScreens {};

TEST_P(LobbyScreens, StartPage) {
  MainLobbyPanel* lobby = BuildLobby(engine::ui::CreateCanvas("MenuCanvas"));
  engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
  h.StepFrames(2);
  EXPECT_EQ(MainLobbyPanel::currentPage(), 2);
  EXPECT_EQ(renderer.PixelAt(540, GetParam().height / 2), engine::Color::FromRGBA8(14, 32, 58));
  Save("lobby");
  (void)lobby;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LobbyScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}));

}  // namespace
