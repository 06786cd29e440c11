// The social sign-in over the platform and social-network stand-ins: the platform reports, the
// token handed on and linked, the friends mapped to backend ids, and the social network's
// sign-in again at a menu load.

#include <gtest/gtest.h>

#include "backend/jek_social.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "platform/engine/headless.h"
#include "platform/services/identity_token.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/recording_backend_client.h"
#include "platform/services/social_network.h"

namespace {

using engine::services::RecordingBackendClient;
using nlohmann::json;

struct SocialEvents : MirellFramework::IEventHandler<OnSocialEvent> {
  std::vector<OnSocialEvent::eventType> got;
  SocialEvents() { MirellFramework::ApplicationController::Events().Subscribe<OnSocialEvent>(this); }
  // The dispatcher was given a plain pointer to this object, so it has to be withdrawn before the
  // object goes away.
  ~SocialEvents() override { MirellFramework::ApplicationController::Events().Unsubscribe<OnSocialEvent>(this); }
  void Handle(OnSocialEvent& e) override { got.push_back(e.EventType); }
};

class SocialSignInTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<RecordingBackendClient> client = std::make_shared<RecordingBackendClient>(true);
  std::shared_ptr<engine::services::ScriptablePlatformGameServices> platform =
      std::make_shared<engine::services::ScriptablePlatformGameServices>();
  std::shared_ptr<engine::services::ScriptableSocialNetwork> social =
      std::make_shared<engine::services::ScriptableSocialNetwork>();
  // Declared after the device and its scope, so it subscribes once they exist and, as members are
  // destroyed in reverse, unsubscribes while they are still there.
  SocialEvents events;
  JekSocial* jek = nullptr;

  // Both keys are "k", the same key the token check passes to VerifyIdentityToken. The gameCenter
  // flag follows the name: "ios" sets it, "android" and "desktop" leave it false.
  void Start(const std::string& platformName) {
    h->facts().platform = platformName;
    h->Set<engine::services::BackendClient>(client);
    platform->key = "k";
    platform->gameCenter = platformName == "ios";
    social->key = "k";
    h->Set<engine::services::PlatformGameServices>(platform);
    h->Set<engine::services::SocialNetwork>(social);
    jek = engine::GameObject::Create("Social")->AddComponent<JekSocial>();
  }
};

TEST_F(SocialSignInTest, TwoConnectedReportsAskTheTokenOnceAndAnnounceTwice) {
  Start("android");
  std::vector<std::string> tokens;
  jek->OnAccessCode = [&](const std::string& t) { tokens.push_back(t); };
  jek->Authenticate();
  ASSERT_TRUE(jek->IsConnected());
  // Calls the component's handler for a connection directly. Each report publishes an event, which
  // makes 2, while the token is requested and handed on for the first one only.
  platform->onPlayerConnected();  // a second report without a disconnection
  EXPECT_EQ(platform->tokenRequests, 1);
  EXPECT_EQ(events.got.size(), 2u);
  ASSERT_EQ(tokens.size(), 1u);
  // Checks the token against a clock moved 24 * 3600 * 1000 = 86,400,000 ms ahead of the device's
  // time.
  auto claims = engine::services::VerifyIdentityToken(tokens[0], engine::services::IdentityProvider::Google, "k",
                                                      h->time().UtcNowMilliseconds() + 24LL * 3600 * 1000);
  ASSERT_TRUE(claims) << "the token still holds a day later";
  EXPECT_EQ(claims->subject, "platform-player-1");
  EXPECT_EQ(jek->LoginTypeUsed, LoginType::GooglePlay);
  EXPECT_FALSE(client->RequestsOf("LinkGoogleAccount").empty()) << "signed in to the backend: linked";

  jek->Authenticate();
  EXPECT_EQ(platform->tokenRequests, 1) << "connected: nothing";
  platform->Disconnect();
  EXPECT_EQ(jek->LoginTypeUsed, LoginType::None);
  EXPECT_FALSE(jek->CheckPauseApplication);
  // The count was 2 before the repeated Authenticate and the Disconnect, so the two together add a
  // single event.
  EXPECT_EQ(events.got.size(), 3u);
}

TEST_F(SocialSignInTest, GameCenterHandsItsPlayerIdOnAndAFailureIsAnnounced) {
  Start("ios");
  std::vector<std::string> tokens;
  jek->OnAccessCode = [&](const std::string& t) { tokens.push_back(t); };
  platform->connectSucceeds = false;
  platform->Connect();
  EXPECT_EQ(events.got.size(), 1u) << "a failed Game Center sign-in is announced";
  EXPECT_TRUE(tokens.empty());
  platform->connectSucceeds = true;
  platform->Connect();
  // With Game Center, OnAccessCode receives the bare player id, where the Google path hands on a
  // signed token.
  EXPECT_EQ(tokens, (std::vector<std::string>{"platform-player-1"}));
  EXPECT_EQ(jek->LoginTypeUsed, LoginType::GameCenter);
}

TEST_F(SocialSignInTest, FriendsAreMappedToBackendIdsAndEmptyIdsAskNothing) {
  Start("android");
  jek->Authenticate();
  std::vector<std::vector<std::string>> answers;
  // Blank ids are dropped before the request is built. With none left the callback still runs,
  // once and with an empty list, so a caller is not left waiting.
  platform->friendIds = {"", ""};
  jek->GetFriends([&](const std::vector<std::string>& ids) { answers.push_back(ids); });
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].empty());
  EXPECT_TRUE(client->RequestsOf("GetPlayFabIDsFromGoogleIDs").empty());

  platform->friendIds = {"g1", "", "g2"};
  jek->GetFriends([&](const std::vector<std::string>& ids) { answers.push_back(ids); });
  auto asked = client->RequestsOf("GetPlayFabIDsFromGoogleIDs");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].body["GoogleIDs"], json::array({"g1", "g2"}));
  // Answers the newest request by its index. The entry for g2 has no PlayFabId and is skipped, so
  // two ids asked give one id back.
  client->Succeed(client->requests().size() - 1,
                  {{"Data", json::array({{{"GoogleId", "g1"}, {"PlayFabId", "P1"}}, {{"GoogleId", "g2"}}})}});
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], (std::vector<std::string>{"P1"}));
}

TEST_F(SocialSignInTest, TheSocialNetworkSignsInAgainAtAMenuLoadOnceItWasUsed) {
  Start("desktop");
  auto menuLoad = [] {
    MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnSceneLoaded>());
  };
  menuLoad();
  EXPECT_EQ(social->logins, 0) << "never signed in: nothing";

  // A sign-in without a token reads the name only.
  social->givesToken = false;
  jek->FacebookConnect(true);
  h.StepFrame();  // the client starts first
  EXPECT_EQ(jek->FacebookName, "Robin");
  EXPECT_FALSE(h->settings().HasKey("Facebook"));
  EXPECT_TRUE(client->RequestsOf("LinkFacebookAccount").empty());
  social->LogOut();

  social->givesToken = true;
  std::vector<std::string> names;
  // Added after the first sign-in, so the single "Robin" expected below comes from the second one.
  jek->OnFacebookName.push_back([&](const std::string& n) { names.push_back(n); });
  jek->FacebookConnect(true);
  EXPECT_EQ(h->settings().GetString("Facebook"), "login");
  EXPECT_EQ(client->RequestsOf("LinkFacebookAccount").size(), 1u);
  EXPECT_EQ(names, (std::vector<std::string>{"Robin"}));

  // Signed out of the client but "Facebook" kept: the next menu load signs in without a button.
  social->LogOut();
  // Puts the network's client back to not started, which is why a frame has to pass before the
  // logins are counted.
  social->initialized = false;
  menuLoad();
  h.StepFrame();
  // One login without a token, one with it, and one from this menu load.
  EXPECT_EQ(social->logins, 3);

  // Counting from here keeps the check independent of how many events the sign-ins published.
  const size_t before = events.got.size();
  jek->FaceBookDisconnect();
  EXPECT_FALSE(h->settings().HasKey("Facebook"));
  EXPECT_EQ(client->RequestsOf("UnlinkFacebookAccount").size(), 1u);
  ASSERT_EQ(events.got.size(), before + 1);
  EXPECT_EQ(events.got.back(), OnSocialEvent::eventType::LogOutFacebook);
}

}  // namespace
