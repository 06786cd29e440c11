// The start-up against the embedded backend: the sign-in scene signs a profile in and reaches
// "Menu"; the same profile comes back to its account, another profile gets another one; a dead
// backend, a refused request and the time limit show the error panel, whose retry works; the
// update panel and the local test mode stop the sign-in; a forced update waits for the menu.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "backend/backend_links.h"
#include "backend/connection_scene_manager.h"
#include "backend/play_fab_manager.h"
#include "framework/services/language_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/events/application_events.h"
#include "framework/ui/modal_window.h"
#include "match/model/game_configuration.h"
#include "platform/engine/headless.h"
#include "menus/lobby/main_lobby_panel.h"
#include "menus/lobby/welcome_modal_window.h"
#include "menus/shop/shop_modal_window.h"
#include "menus/shop_manager.h"
#include "platform/net/realtime_client.h"
#include "platform/render/renderer.h"
#include "platform/net/realtime_transport.h"
#include "platform/net/relay_endpoint.h"
#include "platform/services/application_info.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/temp_folder.h"
#include "platform/ui/input_sim.h"
#include "server/backend_server.h"

namespace {

using MirellFramework::ApplicationController;
namespace fs = std::filesystem;

// Runs the hockey application on a headless device against a backend started in the same process,
// and judges it by scenes, windows and manager state. SetUp starts the backend; a test then calls
// StartDevice, which may be repeated within a test to act as a later run or as another player.
// Nothing advances on the device by itself: StepUntil and StepFrames drive the frames, and the
// predicates passed to StepUntil read the current device through global accessors such as
// ApplicationController. Those accessors need the device's scope, so a device must be started
// before they are used. The temporary folder and the backend are shared by the devices of one
// test.
class StartUpTest : public ::testing::Test {
 protected:
  // Holds the backend's folder and one folder per profile. It is declared first and so destroyed
  // last, after the backend and the device that have files in it.
  testing_support::TempFolder dir_;
  boot::Backend backend_;
  std::unique_ptr<engine::HeadlessDevice> device_;
  std::unique_ptr<engine::DeviceScope> scope_;
  // Copied into the configuration by StartDevice, so a new value counts from the next device on
  // and not for the one running.
  double timeLimit_ = 30;

  void SetUp() override { StartBackend(); }
  void TearDown() override { StopDevice(); }

  void StartBackend() {
    std::string why;
    // The reason for a failure arrives in `why`. A fatal failure here, inside SetUp, keeps the
    // test body from running.
    backend_ = boot::StartEmbeddedBackend(dir_ / "backend", HOCKEY_DATA_DIR, &why, 0);
    ASSERT_FALSE(backend_.baseUrl.empty()) << why;
  }
  // A device of the profile, started as `hockey` starts it.
  void StartDevice(const std::string& profile = "default") {
    // The earlier device goes first, so two are not alive at once. Its folder stays on disk, which
    // is what lets a second start with the same profile find its account again.
    StopDevice();
    engine::DeviceOptions options;
    options.dataFolder = dir_ / profile;
    options.resourcesRoot = HOCKEY_DATA_DIR;
    device_ = std::make_unique<engine::HeadlessDevice>(options);
    // From here on the Current() and Instance() accessors mean this device. The configuration
    // below must therefore be filled in after the scope is entered, and before InstallApplication
    // starts the application that depends on it.
    scope_ = std::make_unique<engine::DeviceScope>(device_->device());
    auto& configuration = engine::services::LocalConfiguration::Current();
    configuration.backendUrl = backend_.baseUrl;
    configuration.signInTimeoutSeconds = timeLimit_;
    // Built from the URL set just above and put on the device before the application is installed,
    // so that the sign-in talks to this test's backend.
    device_->device().Set<engine::services::BackendClient>(
        std::make_shared<engine::services::HttpBackendClient>(configuration.backendUrl, 5));
    boot::InstallApplication(device_->device());
  }
  // The scope refers to the device, so it has to end before the device is destroyed. Calling this
  // with no device running does nothing, which StartDevice and TearDown rely on.
  void StopDevice() {
    scope_.reset();
    device_.reset();
  }
  engine::HeadlessDevice& h() { return *device_; }
  // Steps frames until the predicate holds, for at most `seconds` of real time.
  bool StepUntil(const std::function<bool()>& done, double seconds = 20) {
    // The limit is wall-clock time, because the answers come from a real server over the network,
    // whatever time the frames simulate.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The predicate is tested before the deadline and before a frame is stepped: a condition that
    // already holds costs no frame, and one met by the last frame still counts.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Gives the backend's work some real time between frames instead of spinning through them.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h().StepFrame();
    }
    return true;
  }
  std::string SceneName() {
    auto* manager = ApplicationController::CurrentSceneManager();
    return manager ? manager->SceneName() : std::string();
  }
  // The scene's name alone is not enough, as a transition can still be running when the name
  // already reads "Menu".
  bool AtMenu() { return SceneName() == "Menu" && !ApplicationController::Instance()->transitionRunning(); }
  bool Shown(const char* path) {
    engine::GameObject* panel = h()->world().Find(path);
    // A panel that is not in the world counts as not shown, so this can be polled before the
    // connection scene has loaded.
    return panel && panel->activeSelf();
  }
  bool ErrorShown() { return Shown("ConnectionCanvas/ErrorPanel"); }
  UserPtr Owner() { return ApplicationController::Registry().ResolveShared<User>("OWNER"); }
};

TEST_F(StartUpTest, TheMenuOpensTheLobbyOnItsPlayPage) {
  StartDevice();
  engine::SoftwareRenderer renderer(1080, 1920);
  engine::UiSystem::Current().SetRenderer(&renderer);
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); })) << "scene " << SceneName();
  // Lets the menu be drawn before the pixel is read.
  h().StepFrames(2);
  EXPECT_EQ(MainLobbyPanel::currentPage(), 2);
  ASSERT_NE(h()->world().Find("LobbyUIManager/MenuCanvas/MainLobbyPanel/Content/PlayPanel"), nullptr);
  // The point lies 20 pixels from the left edge at half of the 1920 pixel height.
  EXPECT_EQ(renderer.PixelAt(20, 960), engine::Color::FromRGBA8(14, 32, 58)) << "the play page beside its buttons";
  // The renderer is a local and dies before TearDown stops the device, so the UI system must let
  // go of it here.
  engine::UiSystem::Current().SetRenderer(nullptr);
}

TEST_F(StartUpTest, AForcedUpdateFoundBeforeTheMenuOpensOnceItHasLoadedAndItsButtonQuitsToTheStore) {
  StartDevice();
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); })) << "scene " << SceneName();
  EXPECT_EQ(GameConfiguration::GameVersion(), engine::services::ApplicationInfo::Current().version);
  EXPECT_FALSE(PlayFabManager::Instance().ShowGameVersionWindow) << "our own backend asks for no update";
  EXPECT_FALSE(ShopManager::Instance().ShopRotatorConfig.empty()) << "the dispatch hands the logo rotator to the shop";

  // Found while no menu was loaded: it waits for the next one.
  GameConfiguration::SetGameVersion("99.0");
  // Raised by hand in place of a version check. The menu lowers it again when it shows the window,
  // as checked below.
  PlayFabManager::Instance().ShowGameVersionWindow = true;
  MirellFramework::SceneTransition menu({"Menu"});
  ApplicationController::Commands().Execute(menu);
  auto window = [&]() -> MirellFramework::UI::ModalWindow* {
    for (auto* w : h()->world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true))
      if (w->isOpen()) return w;
    return nullptr;
  };
  // The predicate asks for the window as well as the scene, since the old menu can still satisfy
  // AtMenu() before the transition has begun.
  ASSERT_TRUE(StepUntil([&] { return AtMenu() && window(); })) << "scene " << SceneName();
  EXPECT_FALSE(PlayFabManager::Instance().ShowGameVersionWindow);
  EXPECT_EQ(window()->_titleText->text, "Update needed");
  const auto buttons = window()->gameObject()->GetComponentsInChildren<engine::Button>();
  // A single button leaves the player no choice but the store.
  ASSERT_EQ(buttons.size(), 1u);
  buttons[0]->Press();
  // The headless device records the quit and the opened addresses, so the test can read them after
  // the press.
  EXPECT_TRUE(h()->quitRequested());
  EXPECT_EQ(h()->openedUrls(), std::vector<std::string>{GameConfiguration::UrlGameAndroid()});
}

TEST_F(StartUpTest, ANewProfileSignsInReachesTheMenuAndComesBackToItsAccount) {
  StartDevice();
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); })) << "scene " << SceneName();
  UserPtr owner = Owner();
  ASSERT_NE(owner, nullptr);
  EXPECT_TRUE(owner->isOwner);
  EXPECT_GT(owner->ownedFigures.size(), 5u) << "the starter figures are owned";
  EXPECT_FALSE(h()->settings().GetString("NewFigures").empty()) << "a new account's figures show as new";
  // A copy, because the manager it is read from belongs to a device that the later StartDevice
  // calls destroy.
  const std::string id = PlayFabManager::Instance().PlayFabUserNameID;
  ASSERT_FALSE(id.empty());
  // The welcome window offers the starter figures, those the account owns, in their order.
  auto welcome = [&]() -> WelcomeModalWindow* {
    for (auto* w : h()->world().FindObjectsOfType<WelcomeModalWindow>(true))
      if (w->isOpen()) return w;
    return nullptr;
  };
  ASSERT_TRUE(StepUntil([&] { return welcome() != nullptr; }));
  std::vector<uint32_t> ids;
  for (const FigurePtr& f : owner->ownedFigures) ids.push_back(f->id);
  // Comparing whole vectors checks the order and the number of figures too, not just which ones
  // are present.
  EXPECT_EQ(welcome()->figuresId, ids);
  EXPECT_TRUE(welcome()->_bottomButton->gameObject()->activeSelf());
  EXPECT_TRUE(PlayFabManager::Instance().dataTobeSavedOK) << "the window released the player-data writes";
  // Its button hands the starter figures to the purchase window's opening.
  welcome()->_bottomButton->Press();
  EXPECT_FALSE(PlayFabManager::Instance().ShowWelcomeWindow);
  // It opens once the windows queued before it have closed, with the figures as its own list.
  ShopModalWindow* opening = nullptr;
  // The predicate also acts: it closes whatever other window is open, so that the queue moves on
  // to the next one while frames are stepped. It stops at the first ShopModalWindow and leaves it
  // open in `opening` for the checks below.
  ASSERT_TRUE(StepUntil([&] {
    for (auto* w : h()->world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true)) {
      if (!w->isOpen()) continue;
      if ((opening = dynamic_cast<ShopModalWindow*>(w))) return true;
      w->CloseModalWindow();
    }
    return false;
  }));
  EXPECT_EQ(opening->figures, ids);
  EXPECT_TRUE(ShopManager::Instance().itemToAdd.empty()) << "not through the shop's shared list";

  // The same profile again: the same account, not new.
  StartDevice();
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); }));
  EXPECT_EQ(PlayFabManager::Instance().PlayFabUserNameID, id);
  EXPECT_FALSE(PlayFabManager::Instance().newAccount);

  // Another profile: another account.
  StartDevice("second");
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); }));
  EXPECT_NE(PlayFabManager::Instance().PlayFabUserNameID, id);
}

// Each load of the menu shows the windows left pending, one after another through the queue, in
// the menu's order; a league change and a season's end are shown once, the welcome window at every
// load until its pack is opened.
TEST_F(StartUpTest, TheMenusOpeningSequenceShowsThePendingWindowsInOrder) {
  StartDevice();
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); }));
  using MirellFramework::LanguageManager;
  auto open = [&]() -> MirellFramework::UI::ModalWindow* {
    for (auto* w : h()->world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true))
      if (w->isOpen()) return w;
    return nullptr;
  };
  // Closes each window as it comes, until none comes for two seconds.
  auto shown = [&] {
    std::vector<std::string> titles;
    // Waits up to one second of real time for the next window; the first wait that runs out ends
    // the list. The title is read before closing, while the window is still the open one.
    while (StepUntil([&] { return open() != nullptr; }, 1)) {
      titles.push_back(open()->_titleText->text);
      open()->CloseModalWindow();
    }
    return titles;
  };
  auto& registry = ApplicationController::Registry();
  // The profile is only a carrier for the change, registered under the key the menu looks up. It
  // does not touch the OWNER's own user.
  auto league = [&](LeagueChange change) {
    auto profile = std::make_shared<User>(std::string("profile"));
    profile->leagueChange = change;
    registry.Register(profile, "OnLeagueChangeEvent", true);
  };
  auto load = [&] {
    MirellFramework::SceneTransition menu({"Menu"});
    ApplicationController::Commands().Execute(menu);
    // The old menu must be seen to go first. Otherwise AtMenu() would hold at once and shown()
    // would collect from the scene being left. These are EXPECTs because gtest's ASSERT macros
    // cannot be used in a lambda that returns a value.
    EXPECT_TRUE(StepUntil([&] { return !AtMenu(); }, 5));
    EXPECT_TRUE(StepUntil([&] { return AtMenu(); }));
    return shown();
  };
  const std::string welcome = LanguageManager::Text("welcome_title");
  // This also empties the first load's queue, so nothing from it mixes with the loads that follow.
  EXPECT_EQ(shown(), std::vector<std::string>{welcome}) << "a new account: its cups exist, no season ended";

  GameConfiguration::SetGameVersion("99.0");
  PlayFabManager::Instance().ShowGameVersionWindow = true;
  league(LeagueChange::UP);
  auto season = std::make_shared<EndSeasonData>();
  season->OldLeague = 3;
  season->NewLeague = 2;
  season->Tickets = 500;
  registry.Register(season, "EndSeasonData", true);
  h()->settings().SetInt("ShowDailyBonusTickets", 50);
  // Five windows are pending at once: the update from the raised flag, the welcome of the new
  // account, the league rise, the season's end from league 3 to 2, and the daily bonus of 50. The
  // list fixes their order.
  EXPECT_EQ(load(), (std::vector<std::string>{"Update needed", welcome, LanguageManager::Text("endGame_leagueChange_title"),
                                              LanguageManager::Text("endseason_title"),
                                              LanguageManager::Text("dailyBonus_message_tittle")}));
  // Puts the real version back, so the loads below no longer run with the made-up one.
  GameConfiguration::SetGameVersion(engine::services::ApplicationInfo::Current().version);

  league(LeagueChange::DOWN);
  // Only the league was registered anew, so the absence of the season and bonus windows shows that
  // the previous load used them up.
  EXPECT_EQ(load(), (std::vector<std::string>{welcome, LanguageManager::Text("endGame_leagueDrop_title")}));
  league(LeagueChange::NONE);
  EXPECT_EQ(load(), (std::vector<std::string>{welcome, LanguageManager::Text("endGame_leagueChange_title")}))
      << "no direction reads as a rise";
  // Nothing was registered before this load, so only the welcome window is left, its pack still
  // being unopened.
  EXPECT_EQ(load(), std::vector<std::string>{welcome}) << "each change once";
}

TEST_F(StartUpTest, ASecondRunUsesTheBackendAlreadyRunning) {
  // The same folder as the fixture's backend, which is how the second start finds the first.
  boot::Backend second = boot::StartEmbeddedBackend(dir_ / "backend", HOCKEY_DATA_DIR, nullptr, 0);
  EXPECT_EQ(second.baseUrl, backend_.baseUrl);
  EXPECT_EQ(second.embedded, nullptr) << "the port file answers: no second server";
  ASSERT_FALSE(backend_.relayAddress.empty());
  EXPECT_EQ(second.relayAddress, backend_.relayAddress) << "and the same relay";
}

TEST_F(StartUpTest, TheEmbeddedRelayAdmitsASignedInPlayerWithItsRealtimeToken) {
  StartDevice();
  // The configuration belongs to the device, so this must follow StartDevice; it is set before the
  // first frame is stepped.
  engine::services::LocalConfiguration::Current().photonAppId = "app";
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); }));
  std::string player, token;
  // Takes the place of the real connection: the id and the token are caught here, and the test
  // connects with clients of its own below.
  BackendLinks::Current().connectToMaster = [&](const std::string& id, const std::string& t) {
    player = id;
    token = t;
  };
  PlayFabManager::Instance().LoginPhoton();
  // The token is fetched from the backend, so frames must be stepped until the answer has come.
  ASSERT_TRUE(StepUntil([&] { return !token.empty(); }));

  const auto relay = engine::net::ParseEndpoint(backend_.relayAddress);
  ASSERT_TRUE(relay.has_value()) << backend_.relayAddress;
  const auto calls = engine::net::CallTable::FromFile(std::string(HOCKEY_DATA_DIR) + "/Realtime/Calls.json");
  // The clients below run outside the device's frames. Their callbacks wait in this queue until
  // the loop drains it.
  auto queue = std::make_shared<engine::MainThreadQueue>();
  engine::Log log;
  // The right token, then another player's id with it.
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "own id" : "another id");
    engine::net::RealtimeClient client([queue] { return engine::net::MakeEnetTransport(queue); }, calls, log);
    client.settings.crcEnabled = true;
    // Holds the outcome, either "master" or the name of the disconnect cause. Empty means no
    // answer yet.
    std::string heard;
    client.callbacks.connectedToMaster = [&] { heard = "master"; };
    client.callbacks.failedToConnect = [&](engine::net::DisconnectCause c, const std::string&) {
      heard = engine::net::DisconnectCauseName(c);
    };
    // The appended letter makes an id the token was not issued for, so the second pass differs
    // from the first only in the player it claims to be.
    const std::string id = own ? player : player + "x";
    engine::net::AuthenticationValues auth;
    auth.AddAuthParameter("username", id);
    auth.AddAuthParameter("token", token);
    auth.token = token;
    auth.userId = id;
    // Success here only means that the attempt has begun; the relay's verdict arrives later
    // through the callbacks.
    ASSERT_TRUE(client.Connect(relay->host, relay->port, "app", "1.0", auth));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // If ten seconds pass without an answer, `heard` stays empty and the comparison below fails in
    // either pass.
    while (heard.empty() && std::chrono::steady_clock::now() < deadline) {
      queue->Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(heard, own ? "master" : "InvalidAuthentication");
    client.Disconnect();
    // Runs what this client left in the queue while the client and `heard` still exist, since the
    // next pass uses the same queue.
    queue->Drain();
  }
}

TEST_F(StartUpTest, ADeadBackendShowsTheErrorPanelAndTheRetryWorksOnceItRunsAgain) {
  // Read before the server stops. The device is given the old URL, so the replacement must listen
  // on this very port for the retry to reach it.
  const int port = backend_.embedded->port();
  backend_.embedded->Stop();
  StartDevice();
  ASSERT_TRUE(StepUntil([&] { return ErrorShown(); }));
  EXPECT_EQ(SceneName(), "Connection");

  // The backend comes back on its port; the retry signs in.
  server::ServerOptions options;
  options.port = port;
  // The database in the first backend's folder, so the new server carries on with the same data.
  options.database = dir_ / "backend" / "hockey.db";
  options.dataDir = HOCKEY_DATA_DIR;
  auto again = std::make_unique<server::BackendServer>(options);
  ASSERT_TRUE(again->Start());
  engine::InputSimulator input(h());
  input.Tap(input.At("ConnectionCanvas/ErrorPanel/Button"));
  EXPECT_FALSE(ErrorShown());
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); }));
  // The device goes before the server it talks to, as `again` is local to the test and TearDown
  // would come too late.
  StopDevice();
  again->Stop();
}

TEST_F(StartUpTest, ARefusedLoadAndTheTimeLimitShowTheErrorPanel) {
  // Any status of a request the sign-in waits on.
  backend_.embedded->faults().SetStatus("GetUserCombinedInfo", 400);
  StartDevice();
  ASSERT_TRUE(StepUntil([&] { return ErrorShown(); }));
  // Cleared before the tap, or the retry would be refused in the same way.
  backend_.embedded->faults().Clear();
  engine::InputSimulator input(h());
  input.Tap(input.At("ConnectionCanvas/ErrorPanel/Button"));
  ASSERT_TRUE(StepUntil([&] { return AtMenu(); }));

  // An answer slower than the limit.
  timeLimit_ = 1;
  // The three numbers work together: the limit is 1 second, the wait below 2.5 and the delay 3. A
  // panel seen within 2.5 seconds cannot come from the late answer, so it must come from the
  // limit.
  backend_.embedded->faults().SetDelay("GetPlayerStatistics", 3);
  StartDevice();
  const double started = h()->time().realtimeSinceStartup();
  ASSERT_TRUE(StepUntil([&] { return ErrorShown(); }, 2.5));
  // The lower bound: the panel may not appear before the limit has passed, which would mean some
  // other failure raised it.
  EXPECT_GE(h()->time().realtimeSinceStartup() - started, 1.0);
  backend_.embedded->faults().Clear();
}

TEST_F(StartUpTest, TheUpdatePanelAndTheLocalTestModeStopTheSignIn) {
  StartDevice();
  // Waits until the login is under way, so that the event below interrupts a sign-in that has
  // already begun.
  ASSERT_TRUE(StepUntil([&] { return PlayFabManager::Instance().loginAsked; }));
  ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnUpdateNeeded>());
  EXPECT_TRUE(Shown("ConnectionCanvas/UpdatePanel"));
  EXPECT_TRUE(ConnectionSceneManager::CurrentOrNull()->_isUpdateNeeded);
  h().StepFrames(200);
  // The user's data does still arrive. Without waiting for it, the checks below would pass merely
  // because the sign-in had not finished.
  ASSERT_TRUE(StepUntil([&] { return PlayFabManager::Instance().callUserBackCount > 0; }));
  h().StepFrames(10);
  EXPECT_FALSE(ConnectionSceneManager::CurrentOrNull()->userFound) << "the sign-in's end changes nothing";
  EXPECT_EQ(SceneName(), "Connection");

  StartDevice("tester");
  // Set once the device exists but before its first stepped frame, ahead of the sign-in. A fresh
  // profile keeps the first half's account out of it.
  GameConfiguration::localTestMode(true);
  // The scene's manager may not exist in the first frames, hence the null check before its flag is
  // read.
  ASSERT_TRUE(StepUntil([&] { return ConnectionSceneManager::CurrentOrNull() && ConnectionSceneManager::CurrentOrNull()->userFound; }));
  // Gives a transition to the menu time to show itself; the scene must still be the same
  // afterwards, although a user was found.
  h().StepFrames(30);
  EXPECT_EQ(SceneName(), "Connection");
  EXPECT_FALSE(PlayFabManager::Instance().IsConnected()) << "no sign-in in the local test mode";
}

}  // namespace
