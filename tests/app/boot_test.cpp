#include "app/boot.h"

#include <gtest/gtest.h>

#include "framework/core/object_extensions.h"
#include "platform/engine/headless.h"

namespace {

using MirellFramework::ApplicationController;

TEST(Boot, TheControllerLivesForTheRunAndTheFirstTransitionReachesTheSignInScene) {
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  engine::HeadlessDevice h(o);
  bool content = false;
  boot::InstallApplication(h.device(), [&] { content = true; });
  engine::DeviceScope scope(h.device());
  ASSERT_NE(ApplicationController::Instance(), nullptr);
  h.StepFrame();
  EXPECT_TRUE(ApplicationController::Instance()->transitionRunning());
  EXPECT_NE(h->world().Find("LoadingScreen(Clone)"), nullptr) << "the loading screen shows";
  ASSERT_TRUE(h.StepUntil([] { return !ApplicationController::Instance()->transitionRunning(); }, 100));
  EXPECT_TRUE(content);
  ASSERT_NE(ApplicationController::CurrentSceneManager(), nullptr);
  EXPECT_EQ(ApplicationController::CurrentSceneManager()->SceneName(), "Connection");
  EXPECT_EQ(h->world().Find("LoadingScreen(Clone)"), nullptr);
  EXPECT_EQ(h->world().Find("ApplicationController")->scene(), h->world().persistentScene());
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error), 0);
}

}  // namespace
