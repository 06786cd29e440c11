#pragma once
// The match's quit button and its confirmation window. A confirmed quit of a ranked match takes
// the leaving penalty from the local player at once and clears the backend's in-progress marker;
// every confirmed quit then executes LeaveGameCommand.

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/panel.h"
#include "match/flow/match_events.h"

class LeaveGameWindow : public MirellFramework::UI::Panel,
                        public MirellFramework::IEventHandler<EndGameEvent>,
                        public MirellFramework::IEventHandler<OnGameResetEvent> {
 public:
  engine::Ref<engine::Button> _leaveGameGame;
  engine::Ref<engine::GameObject> _messageWindow;
  engine::Ref<engine::Button> _buttonYes, _buttonNo;
  engine::Ref<engine::Text> _message;

  void OpenMessageWindow();
  void HideMessageWindow();
  void OnLeavingGame();
  void ShowLeaveGameButton(bool showButton);
  void Handle(EndGameEvent& e) override;
  void Handle(OnGameResetEvent& e) override;

  // The panel of the match scene's interface manager, else the one made last on this device.
  static LeaveGameWindow* CurrentOrNull();
  // Builds the quit button (shown) and the closed window under `parent`.
  static LeaveGameWindow* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "LeaveGameWindow"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};
