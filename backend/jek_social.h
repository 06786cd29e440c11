#pragma once
// The adapter between the game and the outside sign-in services: the platform game service
// (signs the player in and hands its token on, maps the platform friends to backend ids, links
// the platform account to the backend account) and the social network (sign-in, first name,
// link and unlink, invitations). One component for the run, on an object kept across scenes.
// Every change it sees is announced with OnSocialEvent.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/events/application_events.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"

class OnSocialEvent : public MirellFramework::Event {
 public:
  enum class eventType { None = 0, LogOutFacebook = 1 };
  explicit OnSocialEvent(eventType type = eventType::None) : EventType(type) {}
  eventType EventType;
};

enum class LoginType { None = 0, GooglePlay = 1, GameCenter = 2 };

// The device's platform: "android", "ios" or another (the desktop).
bool IsAndroidPlatform();
bool IsIosPlatform();

class JekSocial : public engine::Behaviour, public MirellFramework::IEventHandler<MirellFramework::OnSceneLoaded> {
 public:
  // The component of the run; none before it is created.
  static JekSocial* Instance();
  // The last platform token handed on; kept for the whole run.
  static std::string& accessToken();

  std::function<void(const std::string&)> OnAccessCode;
  LoginType LoginTypeUsed = LoginType::None;
  bool CheckPauseApplication = false;
  // Subscribers of the first name read on the social network.
  std::vector<std::function<void(const std::string&)>> OnFacebookName;
  std::string FacebookName;
  std::function<void(const std::vector<std::string>&)> CallbackOnFriendsReceived;
  // Shows the sign-in scene's error panel while that scene's controller exists (it sets this).
  std::function<void()> connectedWhileConnecting;

  bool IsConnected() const;
  std::string ConnectionSate() const;
  std::string Name() const;
  bool IsFaceBookConnected() const;
  bool IsFaceBookInit() const;

  void Authenticate();
  void SignOut();
  // The backend ids of the platform friends.
  void GetFriends(std::function<void(const std::vector<std::string>&)> callback);
  // button: a button asked for it (otherwise only after an earlier sign-in, "Facebook" stored).
  void FacebookConnect(bool button);
  void FaceBookDisconnect();
  void InviteFriendOnFacebook();
  void LinkGoogleAccountToPlayFab();
  void LinkGameCenterAccountToPlayFab();
  // Answers whether the address of the connection check answers.
  engine::Task checkInternetConnection(std::function<void(bool)> action);

  void Handle(MirellFramework::OnSceneLoaded&) override;
  const char* TypeName() const override { return "JekSocial"; }

  // The app-link and preview picture of an invitation.
  std::string appLinkUrl = "https://hockey.invalid/app";
  std::string invitePictureUrl = "https://hockey.invalid/invite.png";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Connect();
  void OnPlayerConnected();
  void OnPlayerDisconnected();
  void OnTokenLoaded(const std::string& token);
  void OnGameCenterAuthenticated(std::optional<bool> succeeded);
  void MapFriends(const std::vector<std::string>& platformIds, std::function<void(const std::vector<std::string>&)> callback);
  engine::Task WaitForFacebookInit();
  void FacebookSignIn();
  void RequestFirstName();
  void PublishSocialEvent(OnSocialEvent::eventType type = OnSocialEvent::eventType::None);
};
