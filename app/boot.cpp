#include "app/boot.h"

#include "backend/backend_links.h"
#include "backend/connection_scene_manager.h"
#include "backend/dummy_scene_manager.h"
#include "backend/jek_social.h"
#include "backend/jek_figures_analytics.h"
#include "backend/news_manager.h"
#include "framework/core/loading_screen.h"
#include "framework/core/object_extensions.h"
#include "framework/services/language_manager.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/match_record.h"
#include "match/scene/game_parameters.h"
#include "match/scene/loading_screen_game.h"
#include "match/scene/match_scene.h"
#include "match/scene/scene_links.h"
#include "menus/menu_links.h"
#include "menus/menu_scene_manager.h"
#include "online/friends_manager.h"
#include "online/jek_network_manager.h"
#include "online/online_links.h"
#include "online/photon_manager.h"
#include "online/realtime/connection_windows.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/progression_links.h"
#include "platform/engine/device.h"
#include "platform/ui/ui.h"

namespace boot {

namespace {

engine::TemplateRef LoadingScreenTemplate(const char* name) {
  return engine::MakeTemplate(name, [](engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = 100;
    root.AddComponent<engine::CanvasScaler>();
    root.AddComponent<engine::GraphicRaycaster>();
    auto& rt = root.rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    auto* back = engine::ui::CreateImage("Background", &root, engine::Color::FromRGBA8(14, 32, 58));
    back->gameObject()->rectTransform().anchorMin = {0, 0};
    back->gameObject()->rectTransform().anchorMax = {1, 1};
    back->gameObject()->rectTransform().sizeDelta = {0, 0};
    auto* screen = root.AddComponent<MirellFramework::LoadingScreen>();
    auto* message = engine::ui::CreateText("Message", &root, "", 44, {0, -200}, {900, 80});
    message->alignment = engine::TextAnchor::MiddleCenter;
    screen->_messageText = engine::Ref<engine::Text>(message);
  });
}

}  // namespace

void InstallLayers(bool backendLinks) {
  InstallMatchSceneLinks();
  if (backendLinks) InstallBackendLinks();
  InstallOnlineLinks();
  InstallProgressionLinks();
  InstallMenuLinks();
}

void RankedAfterSignIn::Awake() { subscriptions_.Subscribe<MirellFramework::OnSceneLoaded>(this); }

void RankedAfterSignIn::Handle(MirellFramework::OnSceneLoaded&) {
  auto* manager = MirellFramework::ApplicationController::CurrentSceneManager();
  if (done_ || !manager || manager->SceneName() != "Menu") return;
  done_ = true;
  engine::LogInfo("ranked match asked on the command line");
  subscriptions_.Clear();
  // The play page's ranked entry: through the relay scene to the match, the computer easy.
  MirellFramework::SceneTransition transition({"DummyScene"});
  transition.loadingScreenName = "Game";
  transition.parameter = std::make_shared<GameParameters>(GameType::ranked, AIDifficulty::easy, "", "");
  MirellFramework::ApplicationController::Commands().Execute(transition);
}

void InstallApplication(engine::Device& device, const Options& options) {
  engine::DeviceScope scope(device);
  InstallLayers(true);
  RegisterConnectionScene();
  RegisterMenuScene();
  device.scenes().RegisterBuilder("DummyScene", [](engine::Scene&) {
    engine::GameObject* object = engine::GameObject::Create("DummySceneManager");
    object->SetActive(false);
    auto* manager = object->AddComponent<DummySceneManager>();
    manager->_sceneName = "DummyScene";
    object->SetActive(true);
  });
  device.scenes().RegisterBuilder("Game", [](engine::Scene&) {
    // The match record keeps every match of the run.
    if (!MatchManager::Instance()) {
      engine::GameObject* record = engine::GameObject::Create("MatchManager");
      engine::DontDestroyOnLoad(record);
      record->AddComponent<MatchManager>();
    }
    BuildMatchScene();
    // The realtime session's manager lives with the match scene: every match searches afresh.
    engine::GameObject::Create("PhotonManager")->AddComponent<PhotonManager>();
  });
  engine::GameObject* app = engine::GameObject::Create("ApplicationController");
  app->SetActive(false);
  auto* controller = app->AddComponent<MirellFramework::ApplicationController>();
  controller->loadingScreens = {LoadingScreenTemplate("LoadingScreen"), MakeLoadingScreenGameTemplate()};
  // The shared services live for the whole run on the same object: texts from the sign-in scene
  // on, sound effects and the music.
  app->AddComponent<MirellFramework::LanguageManager>();
  app->AddComponent<MirellFramework::SoundManager>();
  app->AddComponent<MirellFramework::MusicManager>();
  // The analytics and the news listen while the menus and the match run.
  app->AddComponent<JekFiguresAnalytics>();
  app->AddComponent<NewsManager>();
  // The social sign-in and the receiver of the remote configuration exist before the sign-in
  // scene; the network manager sets the backend manager up.
  app->AddComponent<JekSocial>();
  app->AddComponent<AchievementsManager>();
  JekNetworkManager::Instance();
  app->AddComponent<JekNetworkDataPull>();
  // The friends and the friendly invitations, for the whole run.
  app->AddComponent<FriendsManager>();
  CreateConnectionWindows();
  if (options.rankedAfterSignIn) app->AddComponent<RankedAfterSignIn>();
  // The figure catalogue serves the whole run.
  GameConfiguration::instance();
  GameConfiguration::GetFigures();
  auto* start = app->AddComponent<MirellFramework::SceneTransitionOnStart>();
  start->_nextScene = "Connection";
  // The sign-in scene shows its own bar and message.
  start->_useLoadingScreen = false;
  app->SetActive(true);
}

}  // namespace boot
