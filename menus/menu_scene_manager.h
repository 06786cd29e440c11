#pragma once
// The manager of the menu scene "Menu". This holds what the end of the sign-in needs so far:
// when a load completes it releases the hold on player-data writes, runs the season step (the
// reward found by a statistics push, the window of a reward given) and announces the load; the
// menus themselves come later.

#include "framework/core/application_controller.h"

class MenuSceneManager : public MirellFramework::SceneManager {
 public:
  engine::Task Load() override;
  void OnLoadSceneCompleted() override;
  const char* TypeName() const override { return "MenuSceneManager"; }
};

// Registers the builder of the scene "Menu" on the device.
void RegisterMenuScene();
