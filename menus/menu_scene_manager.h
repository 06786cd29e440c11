#pragma once
// The manager of the menu scene "Menu". Each load runs the menu's opening sequence: the windows
// earlier steps left pending (forced update, welcome, league change, end of season, daily bonus)
// go through the modal-window queue in that order, the menu's background duties restart and
// `OnSceneLoaded` tells the bars and pages to fill themselves. While the scene lives it applies
// the accepted trades the network manager's pull brings.

#include "framework/core/application_controller.h"
#include "framework/core/subscriptions.h"
#include "online/jek_network_manager.h"

class MenuSceneManager : public MirellFramework::SceneManager, public MirellFramework::IEventHandler<OnPullEvent> {
 public:
  void OnLoadSceneStart() override;
  engine::Task Load() override;
  void OnLoadSceneCompleted() override;
  // A pulled "AcceptedTrades": applied to the collection, then shown.
  void Handle(OnPullEvent& event) override;
  const char* TypeName() const override { return "MenuSceneManager"; }

 protected:
  void OnDestroy() override;

 private:
  // The window of a league change registered by the profile, once.
  void ShowLeagueChange();
  MirellFramework::Subscriptions subscriptions_;
};

// Registers the builder of the scene "Menu" on the device: the manager, the lobby and the
// windows, under the scene's user-interface manager.
void RegisterMenuScene();
