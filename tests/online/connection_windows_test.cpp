// The connection-lost panel and the disconnected-game window, as a player sees them at both
// screen shapes, on a recording backend. The pictures go under screenshots/ in the test's build
// folder.

#include <gtest/gtest.h>

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "framework/core/object_extensions.h"
#include "match/flow/match_events.h"
#include "menus/menu_screens_fixture.h"
#include "online/online_links.h"
#include "online/realtime/connection_windows.h"
#include "platform/services/recording_backend_client.h"

namespace {

using MirellFramework::ConnectionLostEvent;

// Publishes lost-connection events in different scenes and checks three results: which window
// shows, whether the client is still signed in, and which OnPlayerLeft causes were raised. The
// fixture installs the backend and online links over a recording client, registers empty scenes,
// then creates both windows and looks them up. Tests load a scene, publish, step frames and, where
// a request was sent, answer it by hand. This listener is subscribed for exactly its own lifetime
// and keeps the causes in order of arrival, so a test can also prove that none came.
struct LeftHeard : MirellFramework::IEventHandler<OnPlayerLeft> {
  std::vector<OnPlayerLeftCause> causes;
  LeftHeard() { MirellFramework::ApplicationController::Events().Subscribe<OnPlayerLeft>(this); }
  ~LeftHeard() override { MirellFramework::ApplicationController::Events().Unsubscribe<OnPlayerLeft>(this); }
  void Handle(OnPlayerLeft& e) override {
    EXPECT_EQ(e.playerType, PlayerType::OWNER);
    causes.push_back(e.onPlayerLeftCause);
  }
};

class ConnectionWindows : public MenuScreens {
 protected:
  ConnectionWindows() {
    // Requests stop at this recording client and wait there until a test answers them, which is
    // what lets a test look at the state between request and answer.
    h->Set<engine::services::BackendClient>(client);
    InstallBackendLinks();
    InstallOnlineLinks();
    // The builders create nothing, as the tests need only the scenes' names and the act of loading
    // them.
    for (const char* name : {"Menu", "Game", "Connection"}) h->scenes().RegisterBuilder(name, [](engine::Scene&) {});
    CreateConnectionWindows();
    h.StepFrame();
    lost = h->world().FindObjectOfType<ConnectionLostPanel>(true);
    game = h->world().FindObjectOfType<DisconnectedGameWindow>(true);
  }
  void Load(const char* scene) {
    h->scenes().LoadScene(scene);
    Steps(2);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) h.StepFrame();
  }
  void Publish(bool inactivity) {
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<ConnectionLostEvent>(inactivity));
  }
  bool Shown() const { return lost->panel->activeSelf(); }
  bool SignedIn() const { return client->IsClientLoggedIn(); }
  // With no active scene this gives an empty name, so a comparison fails plainly and no null
  // pointer is followed.
  std::string ActiveScene() { return h->scenes().activeScene() ? h->scenes().activeScene()->name() : ""; }

  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>();
  ConnectionLostPanel* lost = nullptr;
  DisconnectedGameWindow* game = nullptr;
  // Declared last, so it is subscribed before the constructor body creates the windows, and
  // unsubscribes before the other members go.
  LeftHeard left;
};

TEST_P(ConnectionWindows, ALostConnectionShowsThePanelOutsideAMatchAndTheDisconnectedWindowBackInTheMenu) {
  ASSERT_TRUE(lost && game);
  // In a match: nothing shows, the player stays signed in.
  Load("Game");
  // The loss happens during the match but must leave no trace yet. It has to be remembered,
  // because the window asked for below opens only after the return to the menu.
  Publish(false);
  Steps(2);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(left.causes.empty());
  EXPECT_TRUE(SignedIn());
  EXPECT_FALSE(game->_messageWindow->activeSelf());

  // Back in the menu the disconnected-game window opens; OK goes to the menu.
  Load("Menu");
  // The test announces the loaded scene itself, then gives the window two frames to react.
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<MirellFramework::OnSceneLoaded>());
  Steps(2);
  ASSERT_TRUE(game->_messageWindow->activeSelf());
  EXPECT_EQ(game->_leaveGameGame->text, "The connection was lost during the match. You are back in the menu.");
  Save("disconnected_game");
  game->_buttonOK->Press();
  Steps(3);
  EXPECT_FALSE(game->_messageWindow->activeSelf());
  EXPECT_EQ(ActiveScene(), "Menu");
  EXPECT_TRUE(h.capture().Contains("LEAVE GAME CONFIRMED"));

  // In the menu: at once OnPlayerLeft (no cause), the sign-out and the panel.
  Publish(false);
  // No frame is stepped between the event and these checks, so all of it must happen inside the
  // publish call. The single entry also proves that neither the match nor the OK button raised a
  // cause earlier.
  EXPECT_EQ(left.causes, std::vector<OnPlayerLeftCause>{OnPlayerLeftCause::NONE});
  EXPECT_FALSE(SignedIn());
  EXPECT_TRUE(Shown());
  EXPECT_EQ(lost->message->text, "The connection to the game server was lost. Sign in again to go on playing.");
  Steps(2);
  Save("connection_lost");

  // The reconnect button loads "Connection" alone.
  lost->reconnectButton->Press();
  Steps(3);
  EXPECT_EQ(ActiveScene(), "Connection");
  EXPECT_TRUE(lost->panel->activeSelf()) << "kept until closed";
}

TEST_P(ConnectionWindows, InactivitySignsOutOnlyOnceTheEventWriteHasAnswered) {
  // Four rounds run on one fixture: two scenes, each with an answered and a failed write. Unlike a
  // plain loss, inactivity shows the panel during a match too.
  for (const char* scene : {"Menu", "Game"})
    for (bool success : {true, false}) {
      SCOPED_TRACE(std::string(scene) + (success ? " answered" : " failed"));
      // Each round ends signed out with the panel open and a cause recorded, so ticket, list and
      // panel are put back before the next.
      client->SetSessionTicket("ticket");
      left.causes.clear();
      lost->CloseWindow();
      Load(scene);
      // Counted after the scene load, so that requests sent by loading are left out. The count is
      // also the index the next request will get, and it is used below to answer that one.
      const size_t before = client->requests().size();
      Publish(true);
      EXPECT_TRUE(Shown()) << "shown at once";
      EXPECT_TRUE(SignedIn()) << "not before the write answered";
      EXPECT_TRUE(left.causes.empty());
      // Must hold before back() is read, or the checks below would look at some other request.
      ASSERT_EQ(client->requests().size(), before + 1);
      const auto& write = client->requests().back();
      EXPECT_EQ(write.body["EventName"], "InactivitiesEvent");
      EXPECT_EQ(write.body["Body"]["Subject"], "Disconnected because of not using app");
      if (success)
        client->Succeed(before);
      else
        client->Fail(before, 500, "InternalServerError", 1110, "down");
      // A failed write signs the player out just as an answered one does. Otherwise a backend
      // error would keep an inactive player signed in.
      EXPECT_FALSE(SignedIn());
      EXPECT_EQ(left.causes, std::vector<OnPlayerLeftCause>{OnPlayerLeftCause::Inactivities});
    }
  Steps(2);
  EXPECT_EQ(lost->message->text, "You were away for too long, so you were signed out.");
  Save("connection_lost_inactivity");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConnectionWindows, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
