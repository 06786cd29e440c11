/*
 * Signs the player in to the platform game service and to the social network, and passes the
 * resulting tokens and ids to PlayFabManager. Awake installs callbacks on the platform service,
 * and these carry a sign-in forward: on Android a connection leads to a token request, and the
 * token to the backend link. The social network has its own path, from FacebookConnect through
 * initialization and login to the first name and the backend link. Callbacks that need the
 * component hold an engine::Ref to it and do nothing once it no longer resolves.
 */
#include "backend/jek_social.h"

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/services/music_manager.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"
#include "platform/net/http_client.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/social_network.h"

namespace svc = engine::services;

namespace {

// Kept per device instead of in globals; Instance() resolves the Ref at each call, so its callers
// have to expect null.
struct SocialState {
  engine::Ref<JekSocial> instance;
  std::string accessToken;
};
SocialState& State() { return engine::Device::Current().Get<SocialState>(); }

svc::PlatformGameServices& Platform() { return svc::PlatformGameServices::Current(); }
svc::SocialNetwork& Social() { return svc::SocialNetwork::Current(); }

}  // namespace

bool IsAndroidPlatform() { return engine::Device::Current().facts().platform == "android"; }
bool IsIosPlatform() { return engine::Device::Current().facts().platform == "ios"; }

JekSocial* JekSocial::Instance() { return State().instance.Get(); }
std::string& JekSocial::accessToken() { return State().accessToken; }

void JekSocial::Awake() {
  State().instance = this;
  svc::PlatformGameServices& platform = Platform();
  engine::Ref<JekSocial> self(this);
  platform.onPlayerConnected = [self] {
    if (JekSocial* s = self.Get()) s->OnPlayerConnected();
  };
  platform.onPlayerDisconnected = [self] {
    if (JekSocial* s = self.Get()) s->OnPlayerDisconnected();
  };
  // Token answers are wired on Android and Game Center answers on iOS; on another platform this
  // component leaves both slots alone and neither path runs.
  if (IsAndroidPlatform())
    platform.onTokenLoaded = [self](const std::string& token) {
      if (JekSocial* s = self.Get()) s->OnTokenLoaded(token);
    };
  if (IsIosPlatform())
    platform.onGameCenterAuthenticated = [self](std::optional<bool> succeeded) {
      if (JekSocial* s = self.Get()) s->OnGameCenterAuthenticated(succeeded);
    };
  // Captures nothing, so the backend manager can ask this whatever the state of this component.
  PlayFabManager::Instance().facebookConnected = [] { return Social().IsLoggedIn(); };
  MirellFramework::ApplicationController::Events().Subscribe<MirellFramework::OnSceneLoaded>(this);
}

void JekSocial::OnDestroy() {
  MirellFramework::ApplicationController::Events().Unsubscribe<MirellFramework::OnSceneLoaded>(this);
  svc::PlatformGameServices& platform = Platform();
  // The slots belong to the platform service, so they are emptied by hand; onFriendsLoaded is
  // among them because a GetFriends request may still be pending.
  platform.onPlayerConnected = nullptr;
  platform.onPlayerDisconnected = nullptr;
  platform.onTokenLoaded = nullptr;
  platform.onGameCenterAuthenticated = nullptr;
  platform.onFriendsLoaded = nullptr;
}

bool JekSocial::IsConnected() const { return Platform().IsConnected(); }
std::string JekSocial::ConnectionSate() const { return Platform().ConnectionState(); }
std::string JekSocial::Name() const { return Platform().PlayerName(); }
bool JekSocial::IsFaceBookConnected() const { return Social().IsLoggedIn(); }
bool JekSocial::IsFaceBookInit() const { return Social().IsInitialized(); }

void JekSocial::PublishSocialEvent(OnSocialEvent::eventType type) {
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnSocialEvent>(type));
}

// ---------------------------------------------------------------- platform sign-in

void JekSocial::Authenticate() {
  if (IsConnected()) return;
  // On iOS the connection is tested first, so Authenticate returns before the outcome is known; a
  // negative answer publishes ConnectionLostEvent instead of connecting.
  if (IsIosPlatform()) {
    engine::Ref<JekSocial> self(this);
    StartTask(checkInternetConnection([self](bool online) {
      JekSocial* s = self.Get();
      if (!s) return;
      if (online) s->Connect();
      else MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::ConnectionLostEvent>(false));
    }));
    return;
  }
  Connect();
}

void JekSocial::Connect() {
  // The state text is read separately from IsConnected(), which Authenticate has already found
  // false. If it reads "CONNECTED" here, the hook is called when set and the session is dropped,
  // so that Connect() below starts afresh.
  if (Platform().ConnectionState() == "CONNECTED") {
    if (connectedWhileConnecting) connectedWhileConnecting();
    Platform().Disconnect();
  }
  Platform().Connect();
}

void JekSocial::SignOut() {
  if (IsConnected()) Platform().Disconnect();
}

void JekSocial::OnPlayerConnected() {
  // CheckPauseApplication works as a latch: the first connected callback requests the token or
  // records the login type, and repeats only publish the event until OnPlayerDisconnected clears
  // it.
  if (!CheckPauseApplication) {
    CheckPauseApplication = true;
    if (IsAndroidPlatform()) {
      if (IsConnected()) Platform().RequestToken();
    } else if (IsIosPlatform()) {
      LoginTypeUsed = LoginType::GameCenter;
    }
  }
  PublishSocialEvent();
}

void JekSocial::OnPlayerDisconnected() {
  CheckPauseApplication = false;
  LoginTypeUsed = LoginType::None;
  PublishSocialEvent();
}

// On Android the login type is recorded here, not at connection. The backend link is made only if
// its session is already up; otherwise the token goes no further than OnAccessCode.
void JekSocial::OnTokenLoaded(const std::string& token) {
  if (OnAccessCode) OnAccessCode(token);
  LoginTypeUsed = LoginType::GooglePlay;
  PlayFabManager& backend = PlayFabManager::Instance();
  if (backend.IsConnected()) backend.LinkGooglePlayfab(token);
}

void JekSocial::OnGameCenterAuthenticated(std::optional<bool> succeeded) {
  // Three outcomes: no value is ignored, false only publishes the social event, and true hands the
  // player id to OnAccessCode, where Android hands over its token.
  if (!succeeded) return;
  if (!*succeeded) {
    PublishSocialEvent();
    return;
  }
  if (OnAccessCode) OnAccessCode(Platform().PlayerId());
}

void JekSocial::LinkGoogleAccountToPlayFab() {
  // Only asks for the token; OnTokenLoaded makes the link when it arrives, provided the backend
  // session is up by then.
  if (!PlayFabManager::Instance().IsLinkedToGoogle()) Platform().RequestToken();
}

void JekSocial::LinkGameCenterAccountToPlayFab() {
  PlayFabManager& backend = PlayFabManager::Instance();
  if (!backend.IsLinkedToGameCenter()) backend.LinkGameCenterPlayfab(Platform().PlayerId());
}

engine::Task JekSocial::checkInternetConnection(std::function<void(bool)> action) {
  // Shared by the coroutine and the response callback; an empty optional means no answer yet,
  // which is what WaitUntil tests below. The client is a local of the coroutine, so it stays alive
  // across the wait.
  auto done = std::make_shared<std::optional<bool>>();
  auto http = std::make_shared<engine::net::HttpClient>(engine::Device::Current().mainThreadShared(), 1);
  engine::net::HttpRequest request;
  request.method = "GET";
  request.url = GameConfiguration::UrlToCheckConnection();
  request.timeoutSeconds = 10;
  // Online means no error text and a status from 1 to 399: 204 or 302 gives true, while 404, 503
  // or a status of 0 gives false.
  http->Send(std::move(request), [done](const engine::net::HttpResponse& response) {
    *done = response.error.empty() && response.status > 0 && response.status < 400;
  });
  co_await engine::WaitUntil{[done] { return done->has_value(); }};
  if (action) action(**done);
}

// ---------------------------------------------------------------- friends

void JekSocial::GetFriends(std::function<void(const std::vector<std::string>&)> callback) {
  // There is one slot, so a second call before the answer replaces the first caller's callback.
  CallbackOnFriendsReceived = std::move(callback);
  engine::Ref<JekSocial> self(this);
  Platform().onFriendsLoaded = [self](bool succeeded, const std::vector<std::string>& ids) {
    Platform().onFriendsLoaded = nullptr;
    JekSocial* s = self.Get();
    if (!s) return;
    // Taken out of the slot before use, so a callback that calls GetFriends again does not have
    // its new entry cleared afterwards. A failed load drops the callback without calling it.
    auto callback = std::move(s->CallbackOnFriendsReceived);
    s->CallbackOnFriendsReceived = nullptr;
    if (succeeded) s->MapFriends(ids, std::move(callback));
  };
  Platform().LoadFriends();
}

void JekSocial::MapFriends(const std::vector<std::string>& platformIds,
                           std::function<void(const std::vector<std::string>&)> callback) {
  std::vector<std::string> ids;
  for (const std::string& id : platformIds)
    if (!id.empty()) ids.push_back(id);
  if (ids.empty()) {
    if (callback) callback({});
    return;
  }
  // Pairs with an empty backend id are left out, so three friends of whom one has no backend id
  // give a list of two.
  auto collect = [callback](const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> backendIds;
    for (const auto& [platformId, backendId] : pairs)
      if (!backendId.empty()) backendIds.push_back(backendId);
    if (callback) callback(backendIds);
  };
  PlayFabManager& backend = PlayFabManager::Instance();
  if (IsIosPlatform()) backend.GetPlayFabIDsFromGameCenterIDs(ids, collect);
  else backend.GetPlayFabIDsFromGoogleIDs(ids, collect);
}

// ---------------------------------------------------------------- social network

void JekSocial::Handle(MirellFramework::OnSceneLoaded&) { FacebookConnect(false); }

void JekSocial::FacebookConnect(bool button) {
  if (Social().IsLoggedIn()) return;
  // The stored key stands for an earlier login: FacebookSignIn writes it and FaceBookDisconnect
  // deletes it, so scene loads start a login only between the two.
  if (!button && !engine::Device::Current().settings().HasKey("Facebook")) return;
  if (Social().IsInitialized()) {
    FacebookSignIn();
    return;
  }
  Social().Init();
  StartTask(WaitForFacebookInit());
}

engine::Task JekSocial::WaitForFacebookInit() {
  co_await engine::WaitUntil{[] { return Social().IsInitialized(); }};
  FacebookSignIn();
}

void JekSocial::FacebookSignIn() {
  // A login may already be present once initialization ends; then only the name is read, and
  // neither the key nor the backend link is touched.
  if (Social().IsLoggedIn()) {
    RequestFirstName();
    return;
  }
  engine::Ref<JekSocial> self(this);
  Social().LogIn({"public_profile", "email", "user_friends"}, [self](const svc::SocialLoginResult& result) {
    JekSocial* s = self.Get();
    if (!s) return;
    // Each of the four unsuccessful results ends with a log line: no event is published, and a key
    // stored earlier stays.
    if (!result.answered) {
      engine::LogInfo("Facebook login: no answer");
      return;
    }
    if (!result.error.empty()) {
      engine::LogInfo("Facebook login error: " + result.error);
      return;
    }
    if (result.cancelled) {
      engine::LogInfo("Facebook login cancelled");
      return;
    }
    if (result.empty) {
      engine::LogInfo("Facebook login: empty answer");
      return;
    }
    s->RequestFirstName();
    // The key is written only when a token is at hand, together with the backend link.
    if (auto token = Social().CurrentAccessToken()) {
      auto& settings = engine::Device::Current().settings();
      settings.SetString("Facebook", "login");
      settings.Save();
      PlayFabManager::Instance().LinkFacebook(*token);
    }
  });
}

void JekSocial::RequestFirstName() {
  engine::Ref<JekSocial> self(this);
  Social().GraphGet("/me?fields=first_name", [self](const std::string& error, const nlohmann::json& answer) {
    JekSocial* s = self.Get();
    if (!s) return;
    if (!error.empty()) {
      engine::LogInfo("Facebook first name error: " + error);
    } else if (answer.is_object() && answer.contains("first_name") && answer["first_name"].is_string() &&
               !answer["first_name"].get<std::string>().empty()) {
      s->FacebookName = answer["first_name"].get<std::string>();
      // The loop walks a copy, so a subscriber may add or remove entries in OnFacebookName while
      // it is being called.
      auto subscribers = s->OnFacebookName;
      for (auto& subscriber : subscribers)
        if (subscriber) subscriber(s->FacebookName);
    }
    // Published after an error or a missing name too, so listeners hear of the login even when
    // FacebookName is unchanged.
    s->PublishSocialEvent();
  });
}

void JekSocial::FaceBookDisconnect() {
  auto& settings = engine::Device::Current().settings();
  // The key is removed and saved first, so the next scene load does not start a new login.
  settings.DeleteKey("Facebook");
  settings.Save();
  Social().LogOut();
  PlayFabManager::Instance().UnLinkFacebook();
  PublishSocialEvent(OnSocialEvent::eventType::LogOutFacebook);
}

void JekSocial::InviteFriendOnFacebook() {
  Social().AppInvite(appLinkUrl, invitePictureUrl, [](const std::string& answer) { engine::LogInfo("Facebook invite: " + answer); });
}
