#include "menus/menu_scene_manager.h"

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/object_extensions.h"
#include "framework/events/application_events.h"
#include "framework/services/sound_manager.h"
#include "platform/engine/device.h"
#include "framework/core/registry.h"
#include "progression/leagues/bonus_manager.h"

engine::Task MenuSceneManager::Load() {
  LoadingProgress = 1;
  co_return;
}

void MenuSceneManager::OnLoadSceneCompleted() {
  engine::LogInfo("MenuSceneManager OnLoadSceneCompleted");
  PlayFabManager& backend = PlayFabManager::Instance();
  backend.SaveDataToPlayFab();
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
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnSceneLoaded>());
}

void RegisterMenuScene() {
  engine::Device::Current().scenes().RegisterBuilder("Menu", [](engine::Scene&) {
    auto* manager = engine::GameObject::Create("MenuSceneManager")->AddComponent<MenuSceneManager>();
    manager->_sceneName = "Menu";
  });
}
