// Screenshots of the windows of a friendly invitation and of the forced update, in both screen
// shapes: the invitation with its two buttons, the warning before another match, and the update.

#include <gtest/gtest.h>

#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "menu_screens_fixture.h"
#include "online/friends_manager.h"
#include "progression/achievements/achievements_manager.h"

namespace {

// Raises each window through the manager that owns it in the game, lets it open, saves its picture
// and checks its text. The window manager is built in the constructor, over the device that the
// base fixture provides. A window has to be closed before the next is raised, since the checks
// read whichever window is current.
class FriendlyWindows : public MenuScreens {
 protected:
  FriendlyWindows() {
    auto* ui = engine::GameObject::Create("UI");
    ui->SetActive(false);
    manager = ui->AddComponent<MirellFramework::UI::UIManager>();
    manager->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow")};
    ui->AddComponent<ModalWindowManager>();
    ui->SetActive(true);
    friends = engine::GameObject::Create("Friends")->AddComponent<FriendsManager>();
    h.StepFrame();
  }
  // Lets the window open, saves its screenshot; `Close` then takes it away.
  bool ShownAndSaved(const std::string& name) {
    // Half a second lets the window finish opening. A missing window returns false instead of
    // failing here, so the caller's ASSERT stops the test before it reads a null window.
    h.Advance(0.5);
    MirellFramework::UI::ModalWindow* w = manager->currentModalWindow();
    if (!w || !w->isOpen()) return false;
    h.StepFrame();
    Save(name);
    // Guards against saving an empty picture; a failure is recorded, yet the function still
    // returns true.
    EXPECT_GT(Drawn(), 0.1) << name;
    return true;
  }
  void Close() {
    // Needs a current window, so it is called only after ShownAndSaved has succeeded.
    manager->currentModalWindow()->CloseModalWindow();
    h.Advance(0.5);
  }
  MirellFramework::UI::UIManager* manager = nullptr;
  FriendsManager* friends = nullptr;
};

TEST_P(FriendlyWindows, TheInvitationTheWarningAndTheUpdate) {
  auto invitation = std::make_shared<FriendInvitation>();
  invitation->PlayFabID = "AAA";
  invitation->DisplayName = "Annabelle Vortex";
  friends->Friendly_message_invitation(invitation);
  ASSERT_TRUE(ShownAndSaved("friendly_invitation"));
  EXPECT_EQ(manager->currentModalWindow()->_messageText->text, "Annabelle Vortex invites you to a friendly match.");
  Close();

  friends->ShowWarning(MirellFramework::SceneTransition({"DummyScene"}));
  ASSERT_TRUE(ShownAndSaved("friendly_warning"));
  EXPECT_EQ(manager->currentModalWindow()->_titleText->text, "Invitation pending");
  Close();

  auto* achievements = engine::GameObject::Create("Application")->AddComponent<AchievementsManager>();
  achievements->DoUpdateApplicationNeeded("9.0");
  ASSERT_TRUE(ShownAndSaved("update_needed"));
  EXPECT_EQ(manager->currentModalWindow()->_titleText->text, "Update needed");
}

// Runs the test once per shape, with suffixes such as 1080x1920.
INSTANTIATE_TEST_SUITE_P(Shapes, FriendlyWindows, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
