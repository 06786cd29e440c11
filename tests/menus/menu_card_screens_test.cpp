// Screenshots of the menu's windows and of the figure card in the menu, in both screen shapes: the
// welcome window waiting for the starter figures and ready (its list then taken from the
// collection, the held writes released when it closes), and the card of a season figure, an
// edition figure and a hot-and-cold figure.

#include <gtest/gtest.h>

#include "backend/play_fab_manager.h"
#include "framework/core/registry.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "menu_screens_fixture.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/lobby/welcome_modal_window.h"

namespace {

// Builds the lobby, the figure card and the window managers under one UI object and pictures them
// in each screen shape. The welcome window is pushed by name through ModalWindowManager and read
// back from UIManager, and an event published on the application's bus moves it from waiting to
// ready. The figure card is opened and filled directly. Shot advances the clock before it saves,
// so the picture shows the state after the latest change.
class MenuWindowScreens : public MenuScreens {
 protected:
  MenuWindowScreens() {
    GameConfiguration::GetFigures();
    auto* ui = engine::GameObject::Create("UI");
    // The object stays inactive until the canvas, the templates and both managers are attached, so
    // nothing under it goes live while the template list is still empty.
    ui->SetActive(false);
    canvas = engine::ui::CreateCanvas("MenuCanvas", 0, true, ui);
    canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    BuildLobby(canvas);
    card = FigureStatsCardPanel::Create(canvas->gameObject());
    manager = ui->AddComponent<MirellFramework::UI::UIManager>();
    manager->_modalWindowTemplates = {MakeWelcomeModalWindowTemplate()};
    ui->AddComponent<ModalWindowManager>();
    ui->SetActive(true);
    h.StepFrame();
  }
  void Shot(const std::string& name) {
    h.Advance(0.5);
    Save(name);
    EXPECT_GT(Drawn(), 0.1) << name;
  }
  engine::Canvas* canvas = nullptr;
  FigureStatsCardPanel* card = nullptr;
  MirellFramework::UI::UIManager* manager = nullptr;
};

TEST_P(MenuWindowScreens, TheWelcomeWindowWaitingThenReady) {
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  ModalWindowManager::Instance()->PushModalWindow(settings, "WelcomeModalWindow");
  h.Advance(0.5);
  // The cast gives null both when no window is open and when another kind is, and the assertion
  // then ends the test before the pointer is used.
  auto* welcome = dynamic_cast<WelcomeModalWindow*>(manager->currentModalWindow());
  ASSERT_NE(welcome, nullptr);
  EXPECT_TRUE(welcome->_loading->activeSelf());
  Shot("menu_welcome_waiting");
  // The starter figures arrive: the list comes from the collection, in its order.
  auto owner = std::make_shared<User>(std::string("owner"));
  // 12 comes before 3 on purpose: the check for {12, 3} below would fail if the window sorted the
  // ids.
  owner->ownedFigures = {GameConfiguration::figuresInfos().Find(12), GameConfiguration::figuresInfos().Find(3)};
  // The event carries no figures, so the window has to look the collection up; the owner must be
  // registered before it is published.
  MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
  // Cleared by hand so that the true expected after closing cannot be a value left from before.
  PlayFabManager::Instance().dataTobeSavedOK = false;
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnFigureEvent>());
  EXPECT_TRUE(welcome->_bottomButton->gameObject()->activeSelf());
  EXPECT_EQ(welcome->figuresId, (std::vector<uint32_t>{12, 3}));
  Shot("menu_welcome_ready");
  welcome->CloseModalWindow();
  EXPECT_TRUE(PlayFabManager::Instance().dataTobeSavedOK) << "closing releases the held writes";
}

TEST_P(MenuWindowScreens, TheFigureCardOfASeasonAnEditionAndAHotAndColdFigure) {
  auto user = std::make_shared<User>(std::string("owner"));
  const struct {
    const char* name;
    int season;
    const char* edition;
    bool hotOrCold;
  } cases[] = {{"menu_card_season", 3, "", false}, {"menu_card_edition", 6, "dGold", false}, {"menu_card_hot_cold", 2, "", true}};
  for (const auto& c : cases) {
    // Each case edits its own copy of figure 12. Writing through the catalogue's shared pointer
    // would carry one case's season and edition into the next.
    auto f = std::make_shared<Figure>(*GameConfiguration::figuresInfos().Find(12));
    f->season = c.season;
    f->edition = c.edition;
    f->hotOrCold = c.hotOrCold;
    if (c.hotOrCold) {
      f->shot = 6;
      f->pass = 2;
      HotAndColdFigure delta;
      delta.shot = 2;
      delta.pass = -1;
      // The card gets no delta of its own, so the entry is stored under the figure's id before
      // InitPanel. It raises shot by 2 and lowers pass by 1, which puts a change in each direction
      // on one card.
      GameConfiguration::instance().HotAndColdDictionary[f->id] = delta;
    }
    card->Open();
    card->InitPanel(user, f);
    Shot(c.name);
    card->Close();
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuWindowScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
