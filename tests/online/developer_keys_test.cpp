// The developer hot keys: absent until installed (a build without the developer option), then
// each function key with its effect on the local player, the harness and the dice file.

#include <gtest/gtest.h>

#include <fstream>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/user.h"
#include "online/developer_keys.h"
#include "online/jek_network_manager.h"
#include "online/online_links.h"
#include "platform/engine/headless.h"
#include "platform/services/local_configuration.h"
#include "platform/temp_folder.h"
#include "platform/ui/ui.h"

namespace {

// Sends function keys through the UI input queue and checks what each changes: the owner's cups,
// the key numbers passed to the harness callback, the captured log or the dice file. The fixture
// registers the owner and the callback but does not install the keys. Each test that wants them
// calls InstallDeveloperKeys itself, and one leaves them out to show that nothing reacts.
class DeveloperKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    owner->isOwner = true;
    owner->setCups(40);
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    OnlineLinks::Current().developerHarness = [this](int key) { harness.push_back(key); };
    engine::GameObject::Create("Network")->AddComponent<JekNetworkDataPull>();
    h.StepFrame();
  }
  void Press(engine::Key key) {
    // Down and up go into separate frames, so each call is one full press and the key is released
    // before the next.
    engine::UiSystem::Current().input().QueueKey(key, true);
    h.StepFrame();
    engine::UiSystem::Current().input().QueueKey(key, false);
    h.StepFrame();
  }

  engine::HeadlessDevice h;
  // Needs the device above and so is declared after it. Members are destroyed in reverse order,
  // which ends the scope before the device goes.
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<User> owner = std::make_shared<User>();
  std::vector<int> harness;
};

TEST_F(DeveloperKeysTest, WithoutTheDeveloperBuildNoKeyDoesAnything) {
  for (engine::Key key : {engine::Key::F6, engine::Key::F10, engine::Key::F11, engine::Key::F12}) Press(key);
  EXPECT_EQ(owner->cups(), 40);
  EXPECT_TRUE(harness.empty());
}

TEST_F(DeveloperKeysTest, TheKeysChangeTheLocalPlayerAndDriveTheHarness) {
  InstallDeveloperKeys();
  Press(engine::Key::F3);
  EXPECT_EQ(owner->cups(), 40) << "F3 changes nothing";
  EXPECT_TRUE(harness.empty());
  Press(engine::Key::F10);
  Press(engine::Key::F11);
  // Checked only after both keys: together F10 and F11 take the owner from 40 cups to 100.
  EXPECT_EQ(owner->cups(), 100);
  Press(engine::Key::F6);
  Press(engine::Key::F7);
  EXPECT_EQ(harness, (std::vector<int>{6, 7}));
  Press(engine::Key::F1);
  EXPECT_TRUE(h.capture().Contains("Emoticon Stats test:"));
}

TEST_F(DeveloperKeysTest, TheDiceMeasureGoesToTheFileTheSettingsName) {
  testing_support::TempFolder dir;
  // The file is named before the key is pressed, and lies in a temporary folder that belongs to
  // this test.
  engine::services::LocalConfiguration::Current().diceStatisticsFile = (dir / "measure.txt").string();
  InstallDeveloperKeys();
  Press(engine::Key::F12);
  std::ifstream in(dir / "measure.txt");
  std::string first;
  ASSERT_TRUE(std::getline(in, first));
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(first.rfind("Losing:", 0), 0u) << first;
  EXPECT_NE(first.find(" dices"), std::string::npos) << first;
  // The heading line has already been read, so the loop counts only the lines after it, one for
  // each roll.
  size_t rolls = 0;
  for (std::string line; std::getline(in, line);) ++rolls;
  EXPECT_EQ(rolls, 100000u);
  EXPECT_EQ(harness, std::vector<int>{12}) << "then the double-double test";
}

}  // namespace
