#include "app/boot.h"

#include <gtest/gtest.h>

#include "app/test_screen.h"
#include "framework/core/loading_screen.h"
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
  // The language loading writes its trace line at the error level; nothing else may.
  std::vector<std::string> errors;
  for (const auto& e : h.capture().Entries())
    if (e.level == engine::LogLevel::Error && e.message.rfind("LoadLanguageFile:", 0) != 0) errors.push_back(e.message);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(Boot, TheStartMakesTheSharedServicesTextsReadAndTheTestScreenButtonSounds) {
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  engine::HeadlessDevice h(o);
  boot::InstallApplication(h.device(), boot::BuildTestScreen);
  engine::DeviceScope scope(h.device());
  h.StepFrame();  // the first transition starts
  ASSERT_TRUE(h.StepUntil([] { return !ApplicationController::Instance()->transitionRunning(); }, 100));

  using namespace MirellFramework;
  ASSERT_NE(LanguageManager::instance(), nullptr);
  EXPECT_EQ(ApplicationController::Registry().Resolve<LanguageManager>("LanguageManager"), LanguageManager::instance());
  EXPECT_EQ(LanguageManager::instance()->GetText("loading_txt_connecting"), "Connecting...");
  ASSERT_NE(SoundManager::instance(), nullptr);
  ASSERT_NE(MusicManager::instance(), nullptr);
  for (const engine::Behaviour* service : std::initializer_list<const engine::Behaviour*>{
           LanguageManager::instance(), SoundManager::instance(), MusicManager::instance()})
    EXPECT_EQ(service->gameObject()->scene(), h->world().persistentScene()) << service->TypeName() << " lives for the run";

  engine::SilentAudioBackend& audio = *engine::AudioSystem::Current().silent();
  audio.Clear();
  engine::InputSimulator input(h);
  input.Tap(input.At("Canvas/Panel/Tap"));
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played()[0].clip, "FeedbackPressionSurLaFigurine") << "the button sound";
}

}  // namespace
