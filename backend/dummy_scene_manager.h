#pragma once
// The relay scene "DummyScene" between the menu and a match: it releases the assets nothing holds
// any more, waits a moment and goes on to the scene it was asked to reach.

#include "framework/core/application_controller.h"

class DummySceneManager : public MirellFramework::SceneManager {
 public:
  // The wait after the release, in seconds.
  static constexpr double kRelayWait = 0.4;

  void OnLoadSceneStart() override;
  engine::Task Load() override;
  void OnLoadSceneCompleted() override;
  void UnloadScene() override;
  const char* TypeName() const override { return "DummySceneManager"; }

 protected:
  void Awake() override;

 private:
  engine::Task Relay();
};
