// The challenge lists hear of a change of language chosen by the player.

#include <gtest/gtest.h>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/services/language_manager.h"
#include "platform/engine/headless.h"
#include "progression/challenges/challenge_event.h"
#include "progression/progression_links.h"

namespace {

using namespace MirellFramework;

// A listener collects each ChallengeEvent while it lives, and the test checks that a language
// change by the player reaches it as one forced broadcast sent by the language manager.
struct ChallengeListener : IEventHandler<ChallengeEvent> {
  std::vector<ChallengeEvent> got;
  ChallengeListener() { ApplicationController::Events().Subscribe<ChallengeEvent>(this); }
  ~ChallengeListener() override { ApplicationController::Events().Unsubscribe<ChallengeEvent>(this); }
  void Handle(ChallengeEvent& e) override { got.push_back(e); }
};

TEST(ChallengeEventTest, AChangeOfLanguageRebuildsEveryChallengeList) {
  engine::DeviceOptions options;
  options.resourcesRoot = HOCKEY_DATA_DIR;
  engine::HeadlessDevice h(options);
  engine::DeviceScope scope(h.device());
  InstallProgressionLinks();
  // It subscribes before the frame in which the first language is loaded, so an announcement made
  // too early would be seen.
  ChallengeListener listener;
  auto* manager = engine::GameObject::Create("Languages")->AddComponent<LanguageManager>();
  h.StepFrame();
  EXPECT_TRUE(listener.got.empty()) << "loading the first language announces nothing";

  // The second call asks for the language already in use and must not announce again, hence one
  // event for two calls.
  manager->ChangeLanguage(Languages::fr);
  manager->ChangeLanguage(Languages::fr);
  ASSERT_EQ(listener.got.size(), 1u);
  EXPECT_TRUE(listener.got[0].IsBroadCast());
  EXPECT_TRUE(listener.got[0].ForceUpdate);
  EXPECT_TRUE(listener.got[0].SentBy(manager));
}

}  // namespace
