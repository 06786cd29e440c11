#pragma once
// Start-up of the game on a device: the application controller with its loading screen, the
// language, sound and music managers, the start-up component that requests the first scene, and
// the builders of the game's scenes.

#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "platform/engine/object.h"

namespace engine {
class Device;
}

namespace boot {

// The layers above the match model plug their calls in, in this order: the match scene, the
// backend (only with backendLinks: a device without a session leaves its slots empty), online,
// progression, menus.
void InstallLayers(bool backendLinks);

struct Options {
  // Once the menu is first reached, the ranked match starts as the play page's ranked button
  // starts it.
  bool rankedAfterSignIn = false;
};

// Called once, before the first frame; the first scene is the sign-in scene "Connection".
void InstallApplication(engine::Device& device, const Options& options = {});

// Starts the ranked match at the first arrival in the menu.
class RankedAfterSignIn : public engine::Behaviour, public MirellFramework::IEventHandler<MirellFramework::OnSceneLoaded> {
 public:
  void Handle(MirellFramework::OnSceneLoaded& e) override;
  const char* TypeName() const override { return "RankedAfterSignIn"; }

 protected:
  void Awake() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
  bool done_ = false;
};

}  // namespace boot
