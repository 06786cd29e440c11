#include "menus/menu_scene_manager.h"

#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/user_data_manager.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/events/application_events.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "menus/accept_trading_modal_window.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/play_panel.h"
#include "menus/shop/shop_modal_window.h"
#include "menus/shop/vfx_manager_menu.h"
#include "platform/engine/device.h"
#include "menus/lobby/lobby_builder.h"
#include "online/friends_manager.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/leagues/bonus_manager.h"
#include "platform/ui/ui.h"

engine::Task MenuSceneManager::Load() {
  LoadingProgress = 1;
  co_return;
}

void MenuSceneManager::OnLoadSceneCompleted() {
  engine::LogInfo("MenuSceneManager OnLoadSceneCompleted");
  // Trades other players accepted while the player was away.
  PlayFabManagerTrading::Instance().TradeShow(true);
  subscriptions_.Subscribe<OnPullEvent>(this);
  PlayFabManager& backend = PlayFabManager::Instance();
  engine::LogInfo(std::string("Loading menu scene ShowModalWindow:") + (backend.ShowWelcomeWindow ? "True" : "False"));
  // A forced update found before the menu's windows existed.
  if (backend.ShowGameVersionWindow) {
    backend.ShowGameVersionWindow = false;
    if (AchievementsManager* achievements = AchievementsManager::Instance())
      achievements->DoUpdateApplicationNeeded(GameConfiguration::GameVersion());
  }
  backend.SaveDataToPlayFab();
  if (!GameConfiguration::localTestMode())
    if (FriendsManager* friends = FriendsManager::Instance()) friends->Init();
  auto& registry = MirellFramework::ApplicationController::Registry();
  UserPtr owner = registry.ResolveShared<User>("OWNER");
  if (UserDataManager::TopCupsChangedDetected() && UserDataManager::LeaderBoardChecking(owner))
    backend.PushStats({}, [owner] {
      if (owner) UserDataManager::SaveLeaderBoardVersion(owner);
    });
  if (auto data = registry.ResolveShared<EndSeasonData>("EndSeasonData")) {
    UserDataManager::ShowEndOfSeasonLeaderBoard(data->OldLeague, data->NewLeague, owner ? owner->LastRank + 1 : 1,
                                                data->Tickets);
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnEndSeasonReward>(data->OldLeague));
    registry.Remove("EndSeasonData");
    MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_LVL_UP_Sfx);
  }
  BonusManager::ShowBonusToUser();
  JekNetworkManager::Instance().MenuStarted();
  if (AchievementsManager* achievements = AchievementsManager::Instance()) achievements->PatchCountTrades();
  JekNetworkManager::Instance().StartMonitor();
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnSceneLoaded>());
  // A training match asked for at launch starts from the first menu.
  PlayPanel::RunLaunchRequest();
}

void MenuSceneManager::Handle(OnPullEvent& event) {
  if (event.Key.find("AcceptedTrades") == std::string::npos) return;
  PlayFabManager::Instance().SetAcceptedTrade(event.Value, true);
  PlayFabManagerTrading::Instance().TradeShow(true);
}

void MenuSceneManager::OnDestroy() {
  SceneManager::OnDestroy();
  subscriptions_.Clear();
  engine::LogInfo("Destroy menuSceneManager");
}

void RegisterMenuScene() {
  engine::Device::Current().scenes().RegisterBuilder("Menu", [](engine::Scene&) {
    // The modal windows of the menu: the queue and the windows the menu's steps push.
    auto* ui = engine::GameObject::Create("LobbyUIManager");
    ui->SetActive(false);
    ui->AddComponent<MirellFramework::UI::UIManager>()->_modalWindowTemplates = {
        MirellFramework::UI::MakeModalWindowTemplate("ModalWindow"),
        MirellFramework::UI::MakeModalWindowTemplate("TutorialModalWindow"), MakeAcceptTradingModalWindowTemplate(),
        MakeShopModalWindowTemplate(), MirellFramework::UI::MakeModalWindowTemplate("BuyLogoModalWindow")};
    ui->AddComponent<ModalWindowManager>();
    ui->SetActive(true);
    VFXManagerMenu::Create(ui);
    auto* manager = engine::GameObject::Create("MenuSceneManager")->AddComponent<MenuSceneManager>();
    manager->_sceneName = "Menu";
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    BuildLobby(canvas);
    FigureStatsCardPanel::Create(canvas->gameObject());
  });
}
