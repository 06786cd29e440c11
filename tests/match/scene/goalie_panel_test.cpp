// The goalie choice panel: every goalie decision announced on this device becomes one command.

#include "match/scene/goaler_player_panel.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"

#include <gtest/gtest.h>

#include "framework/core/object_extensions.h"
#include "../flow/match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;

// Registers itself as the handler of GoalerChoiceCommand and keeps the side and the choice of each
// command as a pair. As a fixture member it is constructed before SetUp, so it registers before
// the ApplicationController component is added.
struct Choices : MirellFramework::ICommandHandler<GoalerChoiceCommand> {
  std::vector<std::pair<PlayerType, GoalerChoice>> seen;
  Choices() { ApplicationController::Commands().RegisterHandler<GoalerChoiceCommand>(this); }
  ~Choices() override {
    // Fixture members are destroyed after TearDown, when the device may already be gone, so the
    // dispatcher is used only while a device is current.
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<GoalerChoiceCommand>(this);
  }
  void Execute(GoalerChoiceCommand& c) override { seen.emplace_back(c.player, c.Choice); }
};

class GoaliePanelTest : public MatchTest {
 protected:
  GoalerPlayerPanel* panel = nullptr;
  Choices commands;
  EventLog<OnGoalerChoice> announced;
  void SetUp() override {
    MatchTest::SetUp();
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    panel = GoalerPlayerPanel::Create(engine::ui::CreateCanvas("C")->gameObject());
  }
  // Asks for a goalie decision of the given side: OWNER opens the panel, PROXY leaves it hidden.
  void Ready(PlayerType side) { MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<ReadyToGoalerChoiceEvent>(side)); }
};

TEST_F(GoaliePanelTest, EachPressAnnouncesOnceAndThePanelExecutesTheCommand) {
  EXPECT_FALSE(panel->isOpen()) << "hidden from creation";
  struct Case {
    engine::Ref<engine::Button> button;
    GoalerChoice choice;
  };
  for (const Case& c : {Case{panel->passButton, GoalerChoice::pass}, Case{panel->faceOffButton, GoalerChoice::faceoff}}) {
    // Emptied so that the counts of one below belong to this press. Ready then reopens the panel
    // that the previous press closed.
    announced.seen.clear();
    commands.seen.clear();
    Ready(PlayerType::OWNER);
    ASSERT_TRUE(panel->isOpen());
    c.button->Press();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.seen[0]->playerType, PlayerType::OWNER);
    EXPECT_EQ(announced.seen[0]->choice, c.choice);
    // The announcement and the command must agree on side and choice, and one press must not lead
    // to a second command.
    ASSERT_EQ(commands.seen.size(), 1u);
    EXPECT_EQ(commands.seen[0], std::make_pair(PlayerType::OWNER, c.choice));
    EXPECT_FALSE(panel->isOpen());
  }
}

TEST_F(GoaliePanelTest, TheOpponentsDecisionIsExecutedWithoutThePanel) {
  Ready(PlayerType::PROXY);
  EXPECT_FALSE(panel->isOpen()) << "a request for the opponent leaves the panel hidden";
  // No button is pressed here. The published announcement alone leads to the command, so the panel
  // has to react to OnGoalerChoice while it is hidden too.
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<OnGoalerChoice>(GoalerChoice::faceoff, PlayerType::PROXY));
  ASSERT_EQ(commands.seen.size(), 1u);
  EXPECT_EQ(commands.seen[0], std::make_pair(PlayerType::PROXY, GoalerChoice::faceoff));
  // The end of the match closes an open panel.
  Ready(PlayerType::OWNER);
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<EndGameEvent>());
  EXPECT_FALSE(panel->isOpen());
}

}  // namespace
