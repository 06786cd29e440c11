// The play page before and after the required tutorial, each mode's introduction and the
// invitation to the first match, the hot-and-cold panel its button opens, the training-options
// window and the options screen, at both screen shapes.

#include "menu_screens_fixture.h"

#include "backend/jek_social.h"
#include "backend/play_fab_manager.h"
#include "framework/core/registry.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menus/collection/hot_and_cold_panel.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/lobby/options_panel.h"
#include "menus/play_panel.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/social_network.h"

namespace {

using MirellFramework::ApplicationController;

// Drives the play page inside a lobby that the test assembles itself, then presses buttons,
// publishes events or opens windows and saves a screenshot of each state. Build has to run first,
// since ui and page are null until then. State the lobby should start with, such as services or
// the hot-and-cold table, is put in place before Build is called.
class PlayScreens : public MenuScreens {
 protected:
  std::shared_ptr<User> owner = std::make_shared<User>(std::string("owner"));
  MirellFramework::UI::UIManager* ui = nullptr;
  PlayPanel* page = nullptr;

  // The lobby over the menu's canvas with its windows, the owner's tutorials set first.
  void Build(Tutorials seen) {
    // The owner is filled and registered before BuildLobby and before OnSceneLoaded, so whatever
    // reads the user at either moment finds the tutorials, name and tickets already set.
    owner->setSeenTutorials(seen);
    owner->setDisplayName("Vortex");
    owner->SetTickets(1250);
    ApplicationController::Registry().Register(owner, "OWNER");
    // The registry and PlayFabManager share one User object, so a change made through either is
    // seen by both.
    PlayFabManager::Instance()._user = owner;
    engine::GameObject* app = h->world().Find("App");
    app->AddComponent<MirellFramework::SoundManager>();
    app->AddComponent<MirellFramework::MusicManager>();
    auto* root = engine::GameObject::Create("UI");
    // The root stays inactive until the canvas, the window templates and the window manager are in
    // place, so that activation meets a complete tree and not a half-built one.
    root->SetActive(false);
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas", 0, true, root);
    canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    BuildLobby(canvas);
    ui = root->AddComponent<MirellFramework::UI::UIManager>();
    ui->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow"),
                                 MirellFramework::UI::MakeModalWindowTemplate("TutorialModalWindow"),
                                 MirellFramework::UI::MakeModalWindowTemplate("FirstTrainingModalWindow"),
                                 MakeTrainingOptionsModalWindowTemplate()};
    root->AddComponent<ModalWindowManager>();
    root->SetActive(true);
    // Scanning comes after the lobby is built, because GetPanel, here and in the tests, can only
    // return panels that exist by then.
    ui->ScanForPanels();
    h.StepFrames(2);
    ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnSceneLoaded>());
    page = ui->GetPanel<PlayPanel>();
    ASSERT_NE(page, nullptr);
    h.Advance(0.5);
  }
  bool WindowOpen() {
    // With no current window the pointer is null, which counts as not open.
    auto* w = ui->currentModalWindow();
    return w && w->isOpen();
  }
};

TEST_P(PlayScreens, BeforeTheTutorialWithTheInvitationToTheFirstMatch) {
  Build(Tutorials::none);
  EXPECT_FALSE(page->_playButton.Get()->IsInteractable());
  Save("play_before_tutorial");
  EXPECT_GT(Drawn(), 0.2);
  // The shop's close state is published by hand, with no shop opened before it; the invitation has
  // to be up half a second later.
  ApplicationController::Events().Publish(std::make_shared<OnShopEvent>(ShopBundleState::close));
  h.Advance(0.5);
  ASSERT_TRUE(WindowOpen());
  Save("play_first_match_invitation");
}

TEST_P(PlayScreens, AfterTheTutorialWithEachIntroduction) {
  Build(Tutorials::required);
  page->UpdateNewsNotification(2);
  h.StepFrames(2);
  EXPECT_TRUE(page->_friendlyButton.Get()->IsInteractable());
  Save("play_after_tutorial");
  const char* names[] = {"play_ranked_introduction", "play_friendly_introduction"};
  // The two arrays are read in parallel: entry i of names labels the window that button i opens,
  // so both must keep the same order.
  engine::Button* buttons[] = {page->_playButton.Get(), page->_friendlyButton.Get()};
  for (int i = 0; i < 2; ++i) {
    buttons[i]->Press();
    h.Advance(0.5);
    // A fatal check, because the close below goes through the current window's pointer.
    ASSERT_TRUE(WindowOpen()) << names[i];
    Save(names[i]);
    // Closing between the rounds keeps the first introduction from passing for the second one in
    // the next WindowOpen check.
    ui->currentModalWindow()->CloseModalWindow();
    h.Advance(0.5);
  }
}

TEST_P(PlayScreens, TheTrainingOptionsWindow) {
  Build(Tutorials::required);
  MirellFramework::UI::ModalWindowSettings settings;
  settings.title = MirellFramework::LanguageManager::Text("training_options_title");
  // Opened directly by its template's name, without a button of the page; the template is the last
  // one listed in Build.
  ASSERT_TRUE(ui->ShowModalWindow(&settings, "TrainingOptionsModalWindow"));
  h.Advance(0.5);
  Save("play_training_options");
}

TEST_P(PlayScreens, TheOptionsSignedInAndInFrench) {
  // Both services are on the device before Authenticate is called, and that happens before Build,
  // so sign-in has been asked for by the time the options panel exists.
  auto platform = std::make_shared<engine::services::ScriptablePlatformGameServices>();
  platform->playerName = "Goalie Numberone";
  h->Set<engine::services::PlatformGameServices>(platform);
  h->Set<engine::services::SocialNetwork>(std::make_shared<engine::services::ScriptableSocialNetwork>());
  h->world().Find("App")->AddComponent<JekSocial>()->Authenticate();
  Build(Tutorials::required);
  OptionsPanel* options = ui->GetPanel<OptionsPanel>();
  ASSERT_NE(options, nullptr);
  options->SetSocial(false);
  options->Open();
  h.Advance(0.5);
  Save("options");
  EXPECT_GT(Drawn(), 0.3);
  // The list is set by index, so the number of Languages::fr must equal the position of French in
  // the list.
  options->_languageDropDownList.Get()->SetValue(static_cast<int>(Languages::fr));
  options->_buttonMusic.Get()->Press();
  h.Advance(0.5);
  Save("options_fr_music_off");
}

TEST_P(PlayScreens, TheHotAndColdButtonOpensItsPanel) {
  // The figures are loaded and the table is filled before Build, so the lobby starts with ids 5
  // and 9 hot and id 2 with the default flag.
  GameConfiguration::GetFigures();
  auto& table = GameConfiguration::instance().HotAndColdDictionary;
  HotAndColdFigure hot, cold;
  hot.hot = true;
  for (uint32_t id : {5u, 9u}) table[id] = hot;
  table[2] = cold;
  Build(Tutorials::required);
  HotAndColdPanel* panel = ui->GetPanel<HotAndColdPanel>();
  ASSERT_NE(panel, nullptr);
  // Checked as closed first, so that the open panel further down can be credited to the button.
  EXPECT_FALSE(panel->isOpen());
  page->_HotAndColdButton.Get()->Press();
  h.Advance(0.5);
  EXPECT_TRUE(panel->isOpen());
  Save("play_hot_and_cold");
}

// The shapes are 9:16 and the taller 9:19.5. Each of the five tests runs once per shape, ten runs
// in all.
INSTANTIATE_TEST_SUITE_P(Shapes, PlayScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}));

}  // namespace
