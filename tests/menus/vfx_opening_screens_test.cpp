// Screenshots of a premium pack opening over the lobby, in both screen shapes: the sealed pack,
// the card and figurine sliding in with their sparks, the slide half done, and the settled card;
// a team pack on its foil bag.

#include <gtest/gtest.h>

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/registry.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menu_screens_fixture.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/shop/shop_modal_window.h"
#include "menus/shop/vfx_manager_menu.h"
#include "menus/shop_manager.h"

namespace {

// Builds a small menu by hand, opens the shop window for a bought pack and saves pictures at
// chosen moments of the animation. The constructor sets up the owner, the lobby canvas, the window
// managers and the effects object, in that order. A test then puts its pack into the ShopManager
// singleton, pushes the window with a list of numbers as its parameter, and steps simulated time
// up to the frame it wants. Window and effects share no direct call here: the test presses the
// window and reads the result from the effects object.
class PackOpeningScreens : public MenuScreens {
 protected:
  PackOpeningScreens() {
    GameConfiguration::GetFigures();
    // The same object is registered as "OWNER" and set as the PlayFabManager user, so both ways of
    // reaching the local player see the same owned figures.
    owner->isOwner = true;
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
    auto* ui = engine::GameObject::Create("UI");
    // The root stays off until the window templates are set and both managers are added, then goes
    // on as a whole.
    ui->SetActive(false);
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas", 0, true, ui);
    canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    BuildLobby(canvas);
    manager = ui->AddComponent<MirellFramework::UI::UIManager>();
    manager->_modalWindowTemplates = {MakeShopModalWindowTemplate()};
    ui->AddComponent<ModalWindowManager>();
    ui->SetActive(true);
    vfx = VFXManagerMenu::Create(ui);
    h.StepFrame();
  }
  // The bought item lives in a singleton that outlasts the fixture, so it is cleared here to keep
  // one test's pack out of the next.
  ~PackOpeningScreens() override { ShopManager::Instance().lastBoughtItem.reset(); }
  void Shot(const std::string& name) {
    Save(name);
    // A picture that is saved but nearly empty fails here, with its name in the message.
    EXPECT_GT(Drawn(), 0.1) << name;
  }
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  MirellFramework::UI::UIManager* manager = nullptr;
  VFXManagerMenu* vfx = nullptr;
};

TEST_P(PackOpeningScreens, FourFramesOfAPremiumPack) {
  // One step is 0.05 s at this rate. The times noted below are one step behind the frames run: 4
  // frames give 3 x 0.05 = 0.15 s, 8 give 0.35 s.
  h.SetFramesPerSecond(20);
  owner->ownedFigures = {GameConfiguration::figuresInfos().Find(1), GameConfiguration::figuresInfos().Find(2)};
  UserDataManager::AddNewFigure({14, 2}, false);
  ShopItem pack;
  pack.itemId = "903";
  pack.itemType = ShopItem::ItemType::FIGUREPACKS;
  pack.figurePackType = ShopItem::FigurePackType::X3PREMIUM;
  // Has to come before the push: the window's settings carry only the numbers, while the kind of
  // pack is held in the ShopManager.
  ShopManager::Instance().lastBoughtItem = pack;
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->parameter = std::vector<uint32_t>{14, 2};
  ModalWindowManager::Instance()->PushModalWindow(settings, "ShopModalWindow");
  h.Advance(0.6);
  // The cast gives null when no window is current or another type is, and the assert then stops
  // the test before the press below.
  auto* window = dynamic_cast<ShopModalWindow*>(manager->currentModalWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(vfx->_imagePack->gameObject()->activeInHierarchy());
  Shot("pack_opening_1_pack");

  window->_tapToOpen->Press();
  h.StepFrames(4);  // 0.15 s: the slide begins
  ASSERT_TRUE(vfx->_card->activeInHierarchy());
  Shot("pack_opening_2_sparks");
  h.StepFrames(4);  // 0.35 s: the card nearly in, the figurine on its way
  Shot("pack_opening_3_sliding");
  h.Advance(1.5);
  // The end position is read from the effects object, so a changed layout does not break the
  // check.
  EXPECT_NEAR(vfx->CardX(), vfx->cardEnd, 1e-3);
  Shot("pack_opening_4_card");
}

TEST_P(PackOpeningScreens, ATeamPackWithItsClubsShield) {
  ShopItem pack;
  pack.itemId = "905";
  pack.itemType = ShopItem::ItemType::FIGUREPACKS;
  pack.figurePackType = ShopItem::FigurePackType::TEAM;
  // Takes whichever club comes first in the logo table, so no club name is fixed here. The table
  // must not be empty.
  pack.title = GameConfiguration::teamLogos().begin()->first;
  ShopManager::Instance().lastBoughtItem = pack;
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->parameter = std::vector<uint32_t>{12};
  ModalWindowManager::Instance()->PushModalWindow(settings, "ShopModalWindow");
  h.Advance(0.6);
  ASSERT_TRUE(vfx->_logoImagePack->gameObject()->activeInHierarchy());
  Shot("pack_opening_team");
}

// Test names may hold only letters, digits and underscores, hence "1080x1920" with a letter x.
INSTANTIATE_TEST_SUITE_P(Shapes, PackOpeningScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
