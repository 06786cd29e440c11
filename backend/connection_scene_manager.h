#pragma once
// The manager of the start-up scene "Connection": a progress bar and a loading message, the
// sign-in (the platform game service on phones, the device's custom id elsewhere), the wait for
// the backend session, the league data and the player's profile, the profile finalised, and the
// move to "Menu" with the owner. An error panel with a retry shows when the connection is lost,
// a request the sign-in waits on fails, or the wait passes its time limit; an update panel sends
// the player to the store page.

#include <string>

#include "backend/jek_social.h"
#include "backend/play_fab_error_handler.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/events/application_events.h"
#include "framework/services/music_manager.h"
#include "match/model/user.h"
#include "platform/ui/ui.h"

class ConnectionSceneManager : public MirellFramework::SceneManager,
                               public MirellFramework::IEventHandler<MirellFramework::ConnectionLostEvent>,
                               public MirellFramework::IEventHandler<OnSocialEvent>,
                               public MirellFramework::IEventHandler<MirellFramework::OnUpdateNeeded>,
                               public MirellFramework::IEventHandler<SignInFailedEvent> {
 public:
  engine::Ref<engine::Slider> _progressBar;
  engine::Ref<engine::GameObject> _errorPanel;
  engine::Ref<engine::Button> _retryButton;
  engine::Ref<engine::Text> _retryMessage;
  engine::Ref<engine::GameObject> _updatePanel;
  engine::Ref<engine::Button> _updateButton;
  engine::Ref<engine::Text> _updateMessage;

  bool _isUpdateNeeded = false;
  bool userFound = false;
  // Seconds the sign-in may wait for the backend, the league data and the profile.
  double timeLimitSeconds = 30;

  // The scene's manager while it exists.
  static ConnectionSceneManager* CurrentOrNull();

  void OnLoadSceneStart() override;
  engine::Task Load() override;
  void OnLoadSceneCompleted() override;
  void UnloadScene() override;

  void Handle(MirellFramework::ConnectionLostEvent& event) override;
  void Handle(OnSocialEvent& event) override;
  void Handle(MirellFramework::OnUpdateNeeded& event) override;
  void Handle(SignInFailedEvent& event) override;

  void connectNetwork();
  void OnAccessCode(const std::string& token);
  void OnUserFound(const UserPtr& user);
  void LauchGame();
  void UserHandling();
  void ShowErrorPanel(bool show);
  void ShowUpdatePanel(bool show);
  void ShowUpdate();
  void OnClickRetry();
  void OnClickUpdate();

  const char* TypeName() const override { return "ConnectionSceneManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The run stops (an error or an update shown) and waits for a retry.
  bool stopped_ = false;
  bool retryAsked_ = false;
  // Steps 5 and 6 are under way (a failure of the sign-in shows the error panel then).
  bool signingIn_ = false;
};

// The builder of the scene "Connection": the background, the bar, the message and both panels.
void RegisterConnectionScene();
