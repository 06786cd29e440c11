#pragma once
// The manager of the menu scene "Menu". This holds what the end of the sign-in and the trades
// need so far: when a load completes it shows the trades other players accepted, releases the
// hold on player-data writes, runs the season step (the reward found by a statistics push, the
// window of a reward given) and announces the load; while the scene lives it applies the accepted
// trades the network manager's pull brings. The lobby is built with
// the scene.

#include "framework/core/application_controller.h"
#include "framework/core/subscriptions.h"
#include "online/jek_network_manager.h"

class MenuSceneManager : public MirellFramework::SceneManager, public MirellFramework::IEventHandler<OnPullEvent> {
 public:
  engine::Task Load() override;
  void OnLoadSceneCompleted() override;
  // A pulled "AcceptedTrades": applied to the collection, then shown.
  void Handle(OnPullEvent& event) override;
  const char* TypeName() const override { return "MenuSceneManager"; }

 protected:
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};

// Registers the builder of the scene "Menu" on the device: the manager and the interface of the
// modal windows.
void RegisterMenuScene();
