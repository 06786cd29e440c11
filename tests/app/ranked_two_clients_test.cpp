// Two players meet in a ranked search over the embedded backend and its relay on loopback: two
// headless devices in one process, each with its own profile and the real HTTP and realtime
// clients, started as `hockey --ranked` starts, sign in, reach the menu and search; both reach
// the match with the other as opponent. Each client's match screen is kept under screenshots/ in
// the test's build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/boot.h"
#include "embedded_players.h"
#include "app/embedded_backend.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/game_configuration.h"
#include "match/scene/game_scene_manager.h"
#include "online/photon_manager.h"
#include "platform/engine/headless.h"
#include "platform/render/renderer.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/temp_folder.h"
#include "platform/ui/ui.h"
#include "server/backend_server.h"

namespace {

using MirellFramework::ApplicationController;

using Client = testing_support::EmbeddedPlayer;

class RankedTwoClientsTest : public testing_support::EmbeddedPlayersTest {
 protected:
  Client a_, b_;

  void SetUp() override {
    EmbeddedPlayersTest::SetUp();
    ASSERT_FALSE(backend_.relayAddress.empty()) << "the relay beside the backend";
  }
  void TearDown() override {
    a_.h.reset();
    b_.h.reset();
  }
  // The profile's device, which starts the ranked match at its first arrival in the menu.
  void Start(Client& c, const std::string& profile) {
    boot::Options boot;
    boot.rankedAfterSignIn = true;
    StartDevice(c, profile, boot);
  }
  // Steps both devices, one frame each in turn, until the predicate holds (real time bound).
  bool StepUntil(const std::vector<Client*>& clients, const std::function<bool()>& done, double seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      for (Client* c : clients) {
        engine::DeviceScope scope(c->h->device());
        c->h->StepFrame();
      }
    }
    return true;
  }
  template <class F>
  static auto In(Client& c, F f) {
    engine::DeviceScope scope(c.h->device());
    return f();
  }
  static bool Waiting(Client& c) {
    return In(c, [] { return PhotonManager::waitingForOpponent(); });
  }
  static std::shared_ptr<User> Opponent(Client& c) {
    return In(c, [] {
      GameSceneManager* game = GameSceneManager::CurrentOrNull();
      return game && game->_opponentFound ? game->opponent : nullptr;
    });
  }
};

TEST_F(RankedTwoClientsTest, TwoProfilesSignInSearchAndMeetOverTheRelay) {
  Start(a_, "alice");
  // Alice alone first, until she waits in a room of her own.
  const bool waited = StepUntil({&a_}, [&] { return Waiting(a_); });
  if (!waited)
    for (const auto& e : a_.h->capture().Entries()) std::cerr << "alice: " << e.message.substr(0, 200) << "\n";
  ASSERT_TRUE(waited) << "alice reaches the ranked search";
  EXPECT_EQ(In(a_, [] { return PhotonManager::status(); }), PhotonManager::Status::TimeToCreateMyRoom);
  Start(b_, "bob");
  ASSERT_TRUE(StepUntil({&a_, &b_}, [&] { return Opponent(a_) && Opponent(b_); })) << "both find the other";

  const std::string idA = In(a_, [] { return PlayFabManager::Instance().PlayFabUserNameID; });
  const std::string idB = In(b_, [] { return PlayFabManager::Instance().PlayFabUserNameID; });
  ASSERT_NE(idA, idB);
  EXPECT_EQ(Opponent(a_)->username.value_or(""), idB);
  EXPECT_EQ(Opponent(b_)->username.value_or(""), idA);
  for (Client* c : {&a_, &b_}) {
    EXPECT_TRUE(In(*c, [] { return PhotonManager::Ingame(); }));
    EXPECT_FALSE(In(*c, [] { return PhotonManager::useAI(); }));
  }
  // Each client's match screen, once.
  std::filesystem::create_directories("screenshots");
  for (Client* c : {&a_, &b_}) {
    engine::DeviceScope scope(c->h->device());
    engine::SoftwareRenderer renderer(1080, 1920);
    engine::UiSystem::Current().SetRenderer(&renderer);
    c->h->StepFrame();
    const std::string file = std::string("screenshots/ranked_match_") + (c == &a_ ? "alice" : "bob") + "_1080x1920.png";
    EXPECT_TRUE(renderer.SavePng(file)) << file;
    engine::UiSystem::Current().SetRenderer(nullptr);
  }
}

}  // namespace
