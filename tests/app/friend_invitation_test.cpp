// Two friends meet by invitation over the embedded backend: two headless devices in one
// process, each signed in with its own profile and made friends by the operator command; the
// invitation and the answer travel through the backend's scripts and the 10-s poll in the menu,
// and both devices leave for the same friendly room.

#include <gtest/gtest.h>


#include "backend/play_fab_manager.h"
#include "embedded_players.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/ui/modal_window.h"
#include "match/scene/game_parameters.h"
#include "online/friends_manager.h"
#include "server/backend_server.h"
#include "server/operator.h"

namespace {

using MirellFramework::ApplicationController;

struct Player : testing_support::EmbeddedPlayer {
  // The friendly room of the last transition this device asked for.
  std::string room;
};

class FriendInvitationTest : public testing_support::EmbeddedPlayersTest {
 protected:
  Player a_, b_;

  void TearDown() override {
    a_.h.reset();
    b_.h.reset();
  }
  // The open window's message; "" without one.
  static std::string OpenMessage(Player& p) {
    engine::DeviceScope scope(p.h->device());
    for (auto* w : p.h->device().world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true))
      if (w->isOpen()) return w->_messageText->text;
    return "";
  }
  // Steps until a window saying `text` is open, closing any other window in its way (the
  // season's end, the daily bonus).
  bool WaitForWindow(Player& p, const std::string& text) {
    return StepUntil(p, [&] {
      const std::string message = OpenMessage(p);
      if (message.find(text) != std::string::npos) return true;
      if (!message.empty()) {
        for (auto* w : p.h->device().world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true))
          if (w->isOpen())
            for (engine::GameObject* c : w->_buttonsParentRect->children())
              if (c->activeSelf()) {
                c->GetComponent<engine::Button>()->Press();
                break;
              }
      }
      return false;
    });
  }
  // Presses the open window's button of that text and keeps the room of the transition it asks.
  static bool Press(Player& p, const std::string& text) {
    engine::DeviceScope scope(p.h->device());
    for (auto* w : p.h->device().world().FindObjectsOfType<MirellFramework::UI::ModalWindow>(true)) {
      if (!w->isOpen()) continue;
      for (engine::GameObject* c : w->_buttonsParentRect->children()) {
        auto* t = c->GetComponentInChildren<engine::Text>();
        if (!c->activeSelf() || !t || t->text != text) continue;
        c->GetComponent<engine::Button>()->Press();
        if (const auto* transition = ApplicationController::CurrentTransition())
          if (auto* parameters = std::any_cast<std::shared_ptr<GameParameters>>(&transition->parameter))
            p.room = (*parameters)->RoomName;
        return true;
      }
    }
    return false;
  }
};

TEST_F(FriendInvitationTest, TheInviteeAcceptsAndBothLeaveForTheSameFriendlyRoom) {
  Start(a_, "a");
  Start(b_, "b");
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  server::OperatorFriends(backend_.embedded->database(), a_.id, b_.id, now);
  // The menus read the friends at their next load.
  Start(a_, "a");
  Start(b_, "b");
  ASSERT_TRUE(StepUntil(a_, [] { return FriendsManager::Instance()->Friends().size() == 1; }));
  ASSERT_TRUE(StepUntil(b_, [] { return FriendsManager::Instance()->Friends().size() == 1; }));

  {
    engine::DeviceScope scope(a_.h->device());
    FriendsManager* friends = FriendsManager::Instance();
    MirellFramework::ObjectExtensions::Publish(friends, std::make_shared<OnInvitationFriend>(
                                                            b_.id, friends->Friends()[0]->DisplayName, FriendlyInvitationStatus::Invite));
    EXPECT_TRUE(friends->IsInvitationInProgress());
  }
  // B's poll opens the invitation; its accept leaves for the match.
  ASSERT_TRUE(WaitForWindow(b_, "invites you to a friendly match")) << "no invitation window";
  ASSERT_TRUE(Press(b_, "ACCEPT"));
  // A's poll shows the answer; its join leaves for the same room.
  ASSERT_TRUE(WaitForWindow(a_, "accepted your invitation")) << "no answer window";
  ASSERT_TRUE(Press(a_, "JOIN"));
  ASSERT_FALSE(a_.room.empty());
  EXPECT_EQ(a_.room, b_.room);
  EXPECT_EQ(a_.room, a_.id > b_.id ? a_.id + b_.id : b_.id + a_.id);
  engine::DeviceScope scope(a_.h->device());
  EXPECT_FALSE(FriendsManager::Instance()->IsInvitationInProgress());
}

}  // namespace
