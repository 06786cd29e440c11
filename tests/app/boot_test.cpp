/*
 * Boots the application on a headless device and checks what exists after the start. The fixture
 * installs a backend client with an empty address, then the test steps frames through the first
 * transition into the sign-in scene, where the failed connection has to bring up the error panel.
 * The order of the checks matters, since each one relies on the frames stepped before it.
 */
#include "app/boot.h"

#include <gtest/gtest.h>

#include "framework/core/loading_screen.h"
#include "platform/services/backend_client.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"

namespace {

using MirellFramework::ApplicationController;

// A device whose backend answers nothing: every request is a lost connection.
struct Started {
  // Initialised before the constructor body runs, so the device already has its resource folder
  // when the client and the application are installed.
  engine::HeadlessDevice h{Options()};
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  Started() {
    h->Set<engine::services::BackendClient>(std::make_shared<engine::services::HttpBackendClient>(""));
    boot::InstallApplication(h.device());
  }
};

TEST(Boot, TheControllerAndTheSharedServicesLiveForTheRunAndTheFirstSceneIsTheSignIn) {
  Started s;
  engine::HeadlessDevice& h = s.h;
  // Static lookups below, such as Instance(), depend on this device being the current one.
  engine::DeviceScope scope(h.device());
  ASSERT_NE(ApplicationController::Instance(), nullptr);
  h.StepFrame();
  EXPECT_TRUE(ApplicationController::Instance()->transitionRunning());
  EXPECT_EQ(h->world().Find("LoadingScreen(Clone)"), nullptr) << "the sign-in scene shows its own bar";
  ASSERT_TRUE(h.StepUntil([&] { return h->world().Find("ConnectionSceneManager") != nullptr; }, 100));
  EXPECT_EQ(h->world().Find("ApplicationController")->scene(), h->world().persistentScene());

  using namespace MirellFramework;
  ASSERT_NE(LanguageManager::instance(), nullptr);
  EXPECT_EQ(ApplicationController::Registry().Resolve<LanguageManager>("LanguageManager"), LanguageManager::instance());
  EXPECT_EQ(LanguageManager::instance()->GetText("loading_txt_connecting"), "Connecting...");
  ASSERT_NE(SoundManager::instance(), nullptr);
  ASSERT_NE(MusicManager::instance(), nullptr);
  // The element type is spelled out because the three pointers are of different classes, from
  // which no single type could be deduced.
  for (const engine::Behaviour* service : std::initializer_list<const engine::Behaviour*>{
           LanguageManager::instance(), SoundManager::instance(), MusicManager::instance()})
    EXPECT_EQ(service->gameObject()->scene(), h->world().persistentScene()) << service->TypeName() << " lives for the run";

  // No backend answers: the error panel with its retry.
  ASSERT_TRUE(h.StepUntil([&] {
    engine::GameObject* panel = h->world().Find("ConnectionCanvas/ErrorPanel");
    // Finding the panel is not enough, as it can exist while still inactive.
    return panel && panel->activeSelf();
  }, 600));
  EXPECT_TRUE(ApplicationController::Instance()->transitionRunning()) << "the sign-in waits for the retry";
}

}  // namespace
