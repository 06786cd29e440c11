#pragma once
// The two windows that say play cannot go on: the connection-lost panel (a lost backend
// connection outside a match, or inactivity; it signs the player out and offers to sign in again)
// and the disconnected-game window (shown when the device is back in the menu after losing its
// connection during a match; its OK button leaves the match for the menu). Both live on a canvas
// kept across scenes, above every other.

#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/services/music_manager.h"
#include "framework/ui/panel.h"
#include "platform/ui/ui.h"

class ConnectionLostPanel : public MirellFramework::UI::Panel,
                            public MirellFramework::IEventHandler<MirellFramework::ConnectionLostEvent> {
 public:
  // The window's visual root, hidden until needed, and its reconnect button.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Button> reconnectButton;
  // The message line, set for a loss or for inactivity.
  engine::Ref<engine::Text> message;

  // Inactivity: the event "InactivitiesEvent", then (on its success or failure) the sign-out and
  // OnPlayerLeft of OWNER with cause Inactivities. A lost connection: ignored in a match (the
  // disconnected-game window is owed instead); elsewhere OnPlayerLeft of OWNER, then the sign-out.
  // Then the panel shows in front. In the sign-in scene, which shows its own error, nothing.
  void Handle(MirellFramework::ConnectionLostEvent& e) override;
  // Loads "Connection" alone, which signs in again from the start.
  void Reconnection();
  void CloseWindow();
  const char* TypeName() const override { return "ConnectionLostPanel"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};

class DisconnectedGameWindow : public MirellFramework::UI::Panel,
                               public MirellFramework::IEventHandler<MirellFramework::ConnectionLostEvent>,
                               public MirellFramework::IEventHandler<MirellFramework::OnSceneLoaded> {
 public:
  engine::Ref<engine::Text> _leaveGameGame;
  engine::Ref<engine::GameObject> _messageWindow;
  engine::Ref<engine::Button> _buttonOK;
  // A connection lost during a match: the window opens at the next arrival in the menu.
  bool owed = false;

  void OpenMessageWindow();
  void HideMessageWindow();
  // The OK button: the held saves flushed, LeaveGameCommand, then the menu.
  void OnLeavingGame();
  void Handle(MirellFramework::ConnectionLostEvent& e) override;
  void Handle(MirellFramework::OnSceneLoaded& e) override;
  const char* TypeName() const override { return "DisconnectedGameWindow"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};

// The canvas kept across scenes with both windows, hidden (app/boot makes it at start-up).
engine::GameObject* CreateConnectionWindows();
