/*
 * Builds the menu scene and takes it from loading to running. The registered builder makes the
 * canvases, the window templates and the manager; the manager then checks the connection while
 * loading and, on completion, shows what is waiting for the player and starts the shop, friends,
 * network monitor and challenges. Other parts of the game leave news for the menu as flags on
 * PlayFabManager or as registry entries, which are cleared after use so that the next menu load
 * does not show them again.
 */
#include "menus/menu_scene_manager.h"

#include "backend/help_shift_helper.h"
#include "backend/news_manager.h"
#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/user_data_manager.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/events/application_events.h"
#include "framework/services/game_logger.h"
#include "framework/services/language_manager.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "menus/accept_trading_modal_window.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/lobby/lobby_ui_manager.h"
#include "menus/lobby/welcome_modal_window.h"
#include "menus/play_panel.h"
#include "menus/shop/shop_modal_window.h"
#include "menus/shop/shop_panel.h"
#include "menus/shop/vfx_manager_menu.h"
#include "menus/shop_manager.h"
#include "online/friends_manager.h"
#include "platform/engine/device.h"
#include "platform/ui/ui.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/leagues/bonus_manager.h"

void MenuSceneManager::OnLoadSceneStart() {
  // Set at each menu load, so a true value left by another scene does not last into the menu.
  engine::Device::Current().facts().screenNeverSleeps = false;
  LoadingMessage = MirellFramework::LanguageManager::Text("loading_txt_retrievingAccountData");
}

engine::Task MenuSceneManager::Load() {
  PlayFabManager& backend = PlayFabManager::Instance();
  engine::LogInfo(std::string("Loading menu scene manager:") + (backend.newAccount ? "True" : "False"));
  engine::LogInfo(std::string("Loading menu scene manager playfabManager isconnected:") +
                  (backend.IsConnected() ? "True" : "False"));
  if (MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current()) ui->ScanForPanels();
  // A lost connection is only announced; loading goes on and still reaches full progress, so the
  // menu opens either way.
  if (!backend.IsConnected())
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::ConnectionLostEvent>(false));
  co_await engine::NextFrame();
  LoadingProgress = 1;
}

void MenuSceneManager::OnLoadSceneCompleted() {
  SceneManager::OnLoadSceneCompleted();
  engine::LogInfo("MenuSceneManager OnLoadSceneCompleted");
  // Trades other players accepted while the player was away.
  PlayFabManagerTrading::Instance().TradeShow(true);
  // Trades accepted from here on come in through Handle.
  subscriptions_.Subscribe<OnPullEvent>(this);
  PlayFabManager& backend = PlayFabManager::Instance();
  engine::LogInfo(std::string("Loading menu scene ShowModalWindow:") + (backend.ShowWelcomeWindow ? "True" : "False"));
  auto& registry = MirellFramework::ApplicationController::Registry();
  // May be null. The welcome ids then stay empty, the season rank falls back to 1 and the league
  // event at the end is not published.
  UserPtr owner = registry.ResolveShared<User>("OWNER");
  // A forced update found before the menu's windows existed.
  if (backend.ShowGameVersionWindow) {
    backend.ShowGameVersionWindow = false;
    if (AchievementsManager* achievements = AchievementsManager::Instance())
      achievements->DoUpdateApplicationNeeded(GameConfiguration::GameVersion());
  }
  if (backend.ShowWelcomeWindow) {
    // The starter pack: the window keeps the player-data writes held until it closes.
    auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
    std::vector<uint32_t> ids;
    if (owner)
      for (const FigurePtr& f : owner->ownedFigures)
        if (f) ids.push_back(f->id);
    // An empty list is passed on as well: it keeps the welcome window in its loading state until a
    // figure event comes. The element type must stay uint32_t, or the window's any_cast finds
    // nothing.
    settings->parameter = ids;
    if (ModalWindowManager* windows = ModalWindowManager::Instance()) windows->PushModalWindow(settings, "WelcomeModalWindow");
  } else {
    // With no welcome window to do it, the save has to be made here.
    backend.SaveDataToPlayFab();
  }
  if (!GameConfiguration::localTestMode())
    if (FriendsManager* friends = FriendsManager::Instance()) friends->Init();
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnSceneLoaded>());
  MirellFramework::MusicManager::PlayMusicLoop(MirellFramework::TypeOfMusic::AmbientMenu, 0, 1);
  ShowLeagueChange();
  if (UserDataManager::TopCupsChangedDetected()) {
    engine::LogError("UserDataManager.changing : " + std::to_string(*UserDataManager::TopCupsChangedDetected()));
    if (UserDataManager::LeaderBoardChecking(owner))
      backend.PushStats({}, [owner] {
        if (owner) UserDataManager::SaveLeaderBoardVersion(owner);
      });
  }
  if (auto data = registry.ResolveShared<EndSeasonData>("EndSeasonData")) {
    engine::LogInfo("Rank:");
    // LastRank counts from 0 and the window from 1: a LastRank of 4 is shown as 5.
    UserDataManager::ShowEndOfSeasonLeaderBoard(data->OldLeague, data->NewLeague, owner ? owner->LastRank + 1 : 1,
                                                data->Tickets);
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnEndSeasonReward>(data->OldLeague));
    // Removed only once shown; data keeps its own reference, so the object outlives the registry
    // entry until the end of this block.
    registry.Remove("EndSeasonData");
    MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_LVL_UP_Sfx, 1, 1);
  }
  BonusManager::ShowBonusToUser();
  // The store is asked for only if no request has been made yet, so coming back to the menu does
  // not load it a second time.
  if (!ShopManager::Instance().isStoreRequested)
    if (ShopPanel* shop = ShopPanel::Find()) shop->StartLoadShop();
  JekNetworkManager::Instance().MenuStarted();
  ChallengeManager::Instance().SetActiveChallenge();
  if (AchievementsManager* achievements = AchievementsManager::Instance()) achievements->PatchCountTrades();
  JekNetworkManager::Instance().StartMonitor();
  MirellFramework::GameLogger::Update("From menu");
  // Sends the current league at each menu load, changed or not, unlike ShowLeagueChange, which
  // needs an entry in the registry.
  if (owner)
    MirellFramework::ApplicationController::Events().Publish(
        std::make_shared<MirellFramework::OnLeagueChangeEvent>(owner->league(), true));
  // A training match asked for at launch starts from the first menu.
  PlayPanel::RunLaunchRequest();
}

// Tells the player once about a league change. The registry entry is named after an event but
// holds a User, whose league and leagueChange choose the texts; with no entry nothing is shown.
void MenuSceneManager::ShowLeagueChange() {
  auto& registry = MirellFramework::ApplicationController::Registry();
  UserPtr profile = registry.ResolveShared<User>("OnLeagueChangeEvent");
  if (!profile) return;
  using MirellFramework::LanguageManager;
  const std::string league = std::to_string(profile->league());
  // For league 3, #LEAGUE becomes "3" and #LGNAME the text stored under "league_name_level_3".
  const MirellFramework::TextParameters placeholders{{"#LEAGUE", league},
                                                     {"#LGNAME", LanguageManager::Text("league_name_level_" + league)}};
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  // Any value other than DOWN gets the texts of a rise, so the entry should be left only when the
  // league really changed.
  if (profile->leagueChange == LeagueChange::DOWN) {
    settings->title = LanguageManager::Text("endGame_leagueDrop_title");
    settings->message = LanguageManager::Text("endGame_leagueDrop_message", placeholders);
  } else {
    // The review is asked for only after a rise, and only while the player is not marked as having
    // reviewed.
    if (!PlayFabManager::Instance().reviewed) HelpShiftHelper::Instance().RequestReview();
    settings->title = LanguageManager::Text("endGame_leagueChange_title");
    settings->message = LanguageManager::Text("endGame_leagueChange_message", placeholders);
  }
  settings->buttons = std::vector<MirellFramework::UI::ModalWindowButton>{
      MirellFramework::UI::ModalWindowButton{LanguageManager::Text("global_upperCase_ok"), nullptr}};
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "ModalWindow", &settings->buttons->front());
  registry.Remove("OnLeagueChangeEvent");
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_LVL_UP_Sfx, 1, 1);
}

void MenuSceneManager::Handle(OnPullEvent& event) {
  // Matches a part of the key, so a key with something before or after the word passes too; other
  // pulls are ignored.
  if (event.Key.find("AcceptedTrades") == std::string::npos) return;
  // The new value is handed over before TradeShow is called, so that the show can include it.
  PlayFabManager::Instance().SetAcceptedTrade(event.Value, true);
  PlayFabManagerTrading::Instance().TradeShow(true);
}

void MenuSceneManager::OnDestroy() {
  SceneManager::OnDestroy();
  subscriptions_.Clear();
  engine::LogInfo("Destroy menuSceneManager");
}

// Only registers the builder under "Menu"; the objects are made when that scene is built.
void RegisterMenuScene() {
  engine::Device::Current().scenes().RegisterBuilder("Menu", [](engine::Scene&) {
    // Built inactive so that the manager finds its canvases when it wakes.
    auto* ui = engine::GameObject::Create("LobbyUIManager");
    ui->SetActive(false);
    auto canvasUnder = [ui](const char* name, int order) {
      engine::Canvas* canvas = engine::ui::CreateCanvas(name, order, true, ui);
      canvas->gameObject()->AddComponent<engine::CanvasScaler>();
      return canvas;
    };
    engine::Canvas* canvas = canvasUnder("MenuCanvas", 0);
    BuildLobby(canvas);
    FigureStatsCardPanel::Create(canvas->gameObject());
    // The yes/no panel of the scene's confirmations sits with the windows.
    CreateModalWindowPanel(canvasUnder(LobbyUIManager::kModalWindowCanvas, 97)->gameObject());
    auto* manager = ui->AddComponent<LobbyUIManager>();
    // Windows are pushed by template name, as with "WelcomeModalWindow" and "ShopModalWindow", so
    // a new window needs its template in this list. It is filled before the object is activated,
    // so the manager wakes with the list complete.
    manager->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow"),
                                      MirellFramework::UI::MakeModalWindowTemplate("TutorialModalWindow"),
                                      MakeAcceptTradingModalWindowTemplate(),
                                      MakeTradingModalWindowTemplate(),
                                      MakeShopModalWindowTemplate(),
                                      MirellFramework::UI::MakeModalWindowTemplate("BuyLogoModalWindow"),
                                      MakeWelcomeModalWindowTemplate(),
                                      MirellFramework::UI::MakeModalWindowTemplate("FirstTrainingModalWindow"),
                                      MirellFramework::UI::MakeModalWindowTemplate("CreditsModalWindow"),
                                      MakeTrainingOptionsModalWindowTemplate(),
                                      MakeNewsModalWindowTemplate()};
    ui->AddComponent<ModalWindowManager>();
    // Must come after the canvases, the templates and the ModalWindowManager are in place, since
    // activating is what wakes the components added above.
    ui->SetActive(true);
    VFXManagerMenu::Create(ui);
    // Sits on an object of its own, outside the inactive-then-woken tree, and is made last, when
    // the interface it works with already exists.
    auto* scene = engine::GameObject::Create("MenuSceneManager")->AddComponent<MenuSceneManager>();
    scene->_sceneName = "Menu";
  });
}
