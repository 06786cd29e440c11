// Two friends meet by invitation over the embedded backend: two headless devices in one
// process, each signed in with its own profile and made friends by the operator command; the
// inviter opens the friendly-match panel from the play page and taps the invite button of the
// friend's row; the invitation and the answer travel through the backend's scripts and the 10-s
// poll in the menu, and both devices leave for the same friendly room; there they play the match to its end, each
// OWNER driven by the computer's decisions, and a rematch to its end.

#include <gtest/gtest.h>


#include "backend/play_fab_manager.h"
#include "embedded_players.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/ui/modal_window.h"
#include "match/scene/game_parameters.h"
#include "online/friends_manager.h"
#include "server/backend_server.h"
#include "match/flow/match_facts.h"
#include "match/scene/end_game_presentation_panel.h"
#include "server/operator.h"
#include "framework/ui/ui_manager.h"
#include "menus/play_panel.h"
#include "menus/social/friendly_panel.h"
#include "platform/ui/input_sim.h"

namespace {

using MirellFramework::ApplicationController;

using Player = testing_support::EmbeddedPlayer;

class FriendInvitationTest : public testing_support::EmbeddedPlayersTest {
 protected:
  Player a_, b_;

  void TearDown() override {
    a_.h.reset();
    b_.h.reset();
  }
  // Both signed in, friends by the operator command, their menus loaded again with the friend.
  void MakeFriends() {
    Start(a_, "a");
    Start(b_, "b");
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    server::OperatorFriends(backend_.embedded->database(), a_.id, b_.id, now);
    TutorialsDone(a_.id);
    TutorialsDone(b_.id);
    // The menus read the friends at their next load.
    Start(a_, "a");
    Start(b_, "b");
    ASSERT_TRUE(StepUntil(a_, [] { return FriendsManager::Instance()->Friends().size() == 1; }));
    ASSERT_TRUE(StepUntil(b_, [] { return FriendsManager::Instance()->Friends().size() == 1; }));
  }
  // A taps the play page's FRIENDLY, which opens the friendly-match panel, and then the invite
  // button of B's row.
  void Invite() {
    engine::DeviceScope scope(a_.h->device());
    auto* ui = MirellFramework::UI::UIManager::Current();
    FriendlyPanel* panel = ui ? ui->GetPanel<FriendlyPanel>() : nullptr;
    ASSERT_NE(panel, nullptr);
    PlayPanel* play = PlayPanel::Find();
    ASSERT_NE(play, nullptr);
    engine::InputSimulator input(*a_.h);
    input.Tap(input.CenterOf(play->_friendlyButton->gameObject()));
    ASSERT_TRUE(panel->isOpen());
    ASSERT_TRUE(StepUntil(a_, [&] { return panel->_friends->Count() == 1 && !panel->_loadingFriends->activeSelf(); }));
    auto* row = static_cast<FriendEntryUIListElement*>(panel->_friends->ElementAt(0));
    EXPECT_EQ(row->_actionFriendLabel->text, "INVITE") << "B is online";
    input.Tap(input.CenterOf(row->_actionFriend->gameObject()));
    EXPECT_EQ(row->_actionFriendLabel->text, "CANCEL");
  }
};

TEST_F(FriendInvitationTest, TheInviteeAcceptsAndBothLeaveForTheSameFriendlyRoom) {
  MakeFriends();
  Invite();
  EXPECT_TRUE(In(a_, [] { return FriendsManager::Instance()->IsInvitationInProgress(); }));
  // B's poll opens the invitation; its accept leaves for the match.
  ASSERT_TRUE(WaitForWindow({&b_}, b_, "invites you to a friendly match")) << "no invitation window";
  ASSERT_TRUE(Press(b_, "ACCEPT"));
  // A's poll shows the answer; its join leaves for the same room.
  ASSERT_TRUE(WaitForWindow({&a_}, a_, "accepted your invitation")) << "no answer window";
  ASSERT_TRUE(Press(a_, "JOIN"));
  ASSERT_FALSE(a_.room.empty());
  EXPECT_EQ(a_.room, b_.room);
  EXPECT_EQ(a_.room, a_.id > b_.id ? a_.id + b_.id : b_.id + a_.id);
  engine::DeviceScope scope(a_.h->device());
  EXPECT_FALSE(FriendsManager::Instance()->IsInvitationInProgress());
}

}  // namespace

namespace {

// Both devices' views of one match agree: the same score, each from its own side.
void ExpectOneResult(const SideArray<int>& seenByA, const SideArray<int>& seenByB) {
  EXPECT_EQ(seenByA[PlayerType::OWNER], seenByB[PlayerType::PROXY]);
  EXPECT_EQ(seenByA[PlayerType::PROXY], seenByB[PlayerType::OWNER]);
}

TEST_F(FriendInvitationTest, AFriendlyMatchByInvitationAndItsRematchArePlayedToTheirEnds) {
  MakeFriends();
  Invite();
  ASSERT_TRUE(WaitForWindow({&a_, &b_}, b_, "invites you to a friendly match")) << "no invitation window";
  ASSERT_TRUE(Press(b_, "ACCEPT"));
  ASSERT_TRUE(WaitForWindow({&a_, &b_}, a_, "accepted your invitation")) << "no answer window";
  ASSERT_TRUE(Press(a_, "JOIN"));
  ASSERT_FALSE(a_.room.empty());
  EXPECT_EQ(a_.room, b_.room);

  // Both in the friendly room, each with the other as opponent.
  ASSERT_TRUE(StepAll({&a_, &b_}, [&] { return Opponent(a_) && Opponent(b_); })) << "both meet in the room";
  EXPECT_EQ(Opponent(a_)->username.value_or(""), b_.id);
  EXPECT_EQ(Opponent(b_)->username.value_or(""), a_.id);
  for (Player* p : {&a_, &b_}) EXPECT_EQ(In(*p, [] { return MatchFacts::gameType(); }), GameType::friendly);

  const bool ended = StepAll({&a_, &b_}, [&] { return MatchEnded(a_) && MatchEnded(b_); }, 120);
  if (!ended) {
    Dump(a_, "a");
    Dump(b_, "b");
  }
  ASSERT_TRUE(ended) << "both reach the end of the friendly match";
  ExpectOneResult(Scores(a_), Scores(b_));

  // The rematch: each presses the result panel's rematch button; a new match starts on both.
  const auto first = Controller(a_), firstB = Controller(b_);
  auto rematch = [](Player& p) {
    return In(p, [] {
      EndGamePresentationPanel* panel = EndGamePresentationPanel::CurrentOrNull();
      engine::Button* button = panel ? panel->_rematchButton.Get() : nullptr;
      if (!button || !button->gameObject()->activeInHierarchy() || !button->interactable()) return false;
      button->Press();
      return true;
    });
  };
  bool pressedA = false, pressedB = false;
  ASSERT_TRUE(StepAll({&a_, &b_}, [&] {
    pressedA = pressedA || rematch(a_);
    pressedB = pressedB || (pressedA && rematch(b_));
    return pressedB;
  })) << "both press the rematch button";
  ASSERT_TRUE(StepAll({&a_, &b_}, [&] { return Controller(a_) != first && Controller(b_) != firstB; })) << "the rematch starts";
  EXPECT_EQ(Scores(a_), (SideArray<int>{}));
  const bool again = StepAll({&a_, &b_}, [&] { return MatchEnded(a_) && MatchEnded(b_); }, 120);
  if (!again) {
    Dump(a_, "a");
    Dump(b_, "b");
  }
  ASSERT_TRUE(again) << "both reach the end of the rematch";
  ExpectOneResult(Scores(a_), Scores(b_));
}

}  // namespace
