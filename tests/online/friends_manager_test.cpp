// The friends manager against a recording backend: the friends read and merged, the pending
// notification, and the invitation protocol as the poll and the windows drive it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/scene/game_parameters.h"
#include "online/friends_manager.h"
#include "online/jek_network_manager.h"
#include "online/online_links.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"

namespace {

using json = nlohmann::json;
using MirellFramework::ApplicationController;
using Status = FriendlyInvitationStatus;
using Code = FriendInvitationCode;

// Runs the friends manager against a recording client that plays the backend, and checks the
// requests it sends, the windows it opens and the scene changes it asks for. SetUp installs the
// client and a command handler that stores transitions, then builds the window managers and the
// friends manager. Polled values go straight into the manager's Handle, while the player's
// invitations are published as events. Requests are answered at once through autoAnswer, or held
// back by clearing it. Most tests call Init first, because invitations are handled only when the
// friends list has been read.
class FriendsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    h->Set<engine::services::BackendClient>(client);
    // With this set, each request gets its reply without the test's help. Tests that need a
    // request to stay open set it to null.
    client->autoAnswer = [this](const engine::services::RecordingBackendClient::Request& r) { return Answer(r); };
    // The local id sorts between the two friends' ids, so the room names come out in both orders:
    // "ZZZMMM" with one friend, "MMMAAA" with the other.
    PlayFabManager::Instance().PlayFabUserNameID = "MMM";
    auto* app = engine::GameObject::Create("Application");
    app->AddComponent<MirellFramework::LanguageManager>();
    // Transitions are caught here, so pressing JOIN or ACCEPT loads no scene and the request can
    // be examined.
    ApplicationController::Commands().RegisterHandler<MirellFramework::SceneTransition>(&transitions);
    auto* root = engine::GameObject::Create("UI");
    root->SetActive(false);
    ui = root->AddComponent<MirellFramework::UI::UIManager>();
    ui->_modalWindowTemplates = {MirellFramework::UI::MakeModalWindowTemplate("ModalWindow")};
    root->AddComponent<ModalWindowManager>();
    root->SetActive(true);
    manager = engine::GameObject::Create("Friends")->AddComponent<FriendsManager>();
    h.StepFrame();
  }

  engine::services::BackendClient::Reply Answer(const engine::services::RecordingBackendClient::Request& r) {
    return {200, {{"code", 200}, {"status", "OK"}, {"data", Data(r)}}, ""};
  }
  // Shared by the automatic answers and by AnswerPending, so both give the same content. An
  // operation not named here gets an empty object.
  json Data(const engine::services::RecordingBackendClient::Request& r) const {
    json data = json::object();
    if (r.operation == "GetFriendsList") {
      data["Friends"] = json::array();
      // The backend's display name joins name and club with a bar: "Ann|club02" must show up in
      // the list as "Ann".
      for (const auto& [id, name] : backendFriends) data["Friends"].push_back({{"FriendPlayFabId", id}, {"TitleDisplayName", name}});
    }
    if (r.operation == "ExecuteCloudScript" && r.body["FunctionName"] == "GetFriendsInfo") {
      json states = json::object();
      // Every id asked for gets the same state. "Online 150" has to be split into a status of true
      // and 150 cups.
      for (const auto& id : r.body["FunctionParameter"]["data"]) states[id.get<std::string>()] = "Online 150";
      data["FunctionResult"] = states;
    }
    return data;
  }
  // Answers, in order, every request still waiting (and those their answers send).
  void AnswerPending() {
    // The size is read again on each turn, so requests that an answer sends are added at the end
    // and answered in the same pass.
    for (size_t i = 0; i < client->requests().size(); ++i)
      if (!client->requests()[i].answered) client->Succeed(i, Data(client->requests()[i]));
  }

  // The cloud scripts called, as "name argument".
  std::vector<std::string> Scripts(const std::string& name) const {
    std::vector<std::string> out;
    // The argument is kept as JSON text, so a plain string keeps its quotes: the id AAA is listed
    // as "AAA" with the quote marks included.
    for (const auto& r : client->RequestsOf("ExecuteCloudScript"))
      if (r.body["FunctionName"] == name) out.push_back(r.body["FunctionParameter"]["data"].dump());
    return out;
  }
  size_t Deletions(const std::string& key) const {
    size_t n = 0;
    // Counts how often the key is named, over all updates. An update without KeysToRemove counts
    // as an empty list.
    for (const auto& r : client->RequestsOf("UpdateUserData"))
      for (const auto& k : r.body.value("KeysToRemove", json::array()))
        if (k == key) ++n;
    return n;
  }
  void Poll(const std::string& key, const std::string& value) {
    // Goes round the real polling and hands the manager one key and value. The 0.3 s afterwards
    // give answers and windows time to appear.
    OnPullEvent e(key, value);
    manager->Handle(e);
    h.Advance(0.3);
  }
  void Publish(std::shared_ptr<OnInvitationFriend> e) {
    MirellFramework::ObjectExtensions::Publish(manager, std::move(e));
    h.Advance(0.3);
  }
  MirellFramework::UI::ModalWindow* Window() {
    MirellFramework::UI::ModalWindow* w = ui->currentModalWindow();
    // A window that is still current but already closed counts as none, so tests can compare with
    // null after a button press.
    return w && w->isOpen() ? w : nullptr;
  }
  // Presses the open window's button by its text.
  void Press(const std::string& text) {
    auto* w = Window();
    // A failed assert leaves only this helper. The calling test goes on, with the failure
    // recorded.
    ASSERT_NE(w, nullptr);
    for (engine::GameObject* c : w->_buttonsParentRect->children()) {
      auto* t = c->GetComponentInChildren<engine::Text>();
      // Inactive buttons are passed over even when their text matches.
      if (c->activeSelf() && t && t->text == text) {
        c->GetComponent<engine::Button>()->Press();
        h.Advance(0.3);
        // Leaves the loop at once, since the press may close the window or change the very buttons
        // being walked through.
        return;
      }
    }
    FAIL() << "no button " << text;
  }
  // The scene transitions asked for, kept instead of run.
  struct Transitions : MirellFramework::ICommandHandler<MirellFramework::SceneTransition> {
    std::vector<MirellFramework::SceneTransition> asked;
    void Execute(MirellFramework::SceneTransition& t) override { asked.push_back(t); }
  };
  // Points into the stored list, so the result is good only until the next transition is asked
  // for. Null means that none was.
  const MirellFramework::SceneTransition* Transition() { return transitions.asked.empty() ? nullptr : &transitions.asked.back(); }

  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  Transitions transitions;
  std::shared_ptr<engine::services::RecordingBackendClient> client = std::make_shared<engine::services::RecordingBackendClient>();
  // Read when a request is answered, not when it is sent, so a test can change the backend's
  // friends at any time before the answer.
  std::vector<std::pair<std::string, std::string>> backendFriends = {{"AAA", "Ann|club02"}, {"ZZZ", "Zed|club03"}};
  FriendsManager* manager = nullptr;
  MirellFramework::UI::UIManager* ui = nullptr;
};

TEST_F(FriendsTest, InitReadsMergesOnceAndCallsOnlyTheLastPendingNotification) {
  int first = 0, second = 0;
  // Holding the replies back keeps the first update unfinished while the second arrives, which is
  // the only way to see one notification replace the other.
  client->autoAnswer = nullptr;
  manager->UpdateFriends([&] { ++first; });
  manager->UpdateFriends([&] { ++second; });
  AnswerPending();
  h.StepFrames(3);
  EXPECT_EQ(first, 0) << "a replaced notification is never called";
  EXPECT_EQ(second, 1);
  // Two updates leave two entries, not four: a friend already in the list is merged and not added
  // again.
  ASSERT_EQ(manager->Friends().size(), 2u);
  EXPECT_EQ(manager->Friends()[0]->DisplayName, "Ann");
  EXPECT_TRUE(manager->Friends()[0]->status);
  EXPECT_EQ(manager->Friends()[1]->cups, 150u);
  // The social sign-out empties the list; the next read rebuilds it without doubles.
  manager->Friends().clear();
  manager->Init();
  manager->Init();
  AnswerPending();
  h.StepFrames(3);
  EXPECT_EQ(manager->Friends().size(), 2u);
  client->autoAnswer = [this](const engine::services::RecordingBackendClient::Request& r) { return Answer(r); };

  // An empty list: the notification at once, no status request.
  backendFriends.clear();
  // Both sides are emptied, the backend's list and the local one, so the read really finds nobody.
  manager->Friends().clear();
  const size_t statuses = Scripts("GetFriendsInfo").size();
  int empty = 0;
  manager->UpdateFriends([&] { ++empty; });
  h.StepFrames(3);
  EXPECT_EQ(empty, 1);
  // With nobody to ask about, the count of status calls stays where it was, yet the notification
  // above still came.
  EXPECT_EQ(Scripts("GetFriendsInfo").size(), statuses);

  // A registered list is adopted: no request, no notification.
  auto registered = std::make_shared<std::vector<FriendEntryPtr>>(1, std::make_shared<FriendEntry>());
  ApplicationController::Registry().Register(registered, "Friends");
  const size_t reads = client->RequestsOf("GetFriendsList").size();
  int adopted = 0;
  manager->UpdateFriends([&] { ++adopted; });
  h.StepFrames(3);
  EXPECT_EQ(manager->Friends().size(), 1u);
  EXPECT_EQ(client->RequestsOf("GetFriendsList").size(), reads);
  EXPECT_EQ(adopted, 0);
}

TEST_F(FriendsTest, NothingIsReadWhileSignedOut) {
  auto signedOut = std::make_shared<engine::services::RecordingBackendClient>(false);
  // Replaces the client after the manager was created. The check on the callback matters too: an
  // update that still went to the earlier client would be answered by it and would call back.
  h->Set<engine::services::BackendClient>(signedOut);
  int called = 0;
  manager->UpdateFriends([&] { ++called; });
  h.StepFrames(3);
  EXPECT_TRUE(signedOut->requests().empty());
  EXPECT_EQ(called, 0);
}

TEST(FriendRoomName, TheGreaterIdFirstByBytesAndNothingWithoutBothIds) {
  struct Case {
    const char* other;
    const char* local;
    const char* room;
  };
  // Ids are compared byte by byte, so "a" (97) comes before "B" (66) in the room name, and "ABC"
  // is greater than its own prefix "AB". Both players must build the same name, whichever of them
  // is local: AAA with BBB gives "BBBAAA" both ways.
  const Case cases[] = {{"AAA", "BBB", "BBBAAA"}, {"BBB", "AAA", "BBBAAA"}, {"a", "B", "aB"}, {"", "BBB", ""}, {"AAA", "", ""},
                        {"AB", "ABC", "ABCAB"}};
  for (const Case& c : cases) {
    FriendInvitation i;
    i.PlayFabID = c.other;
    EXPECT_EQ(i.RoomName(c.local), c.room) << c.other << " / " << c.local;
  }
  EXPECT_EQ(FriendInvitation{}.friendInvitationCode, FriendInvitationCode::Unknown);
}

TEST_F(FriendsTest, AnInviteIsSentOnceAndAnswersChangeOnlyTheirInvitation) {
  manager->Init();
  h.StepFrames(3);
  Publish(std::make_shared<OnInvitationFriend>("AAA", "Ann", Status::Invite));
  // The second invitation to the same friend, while the first is pending, must send nothing. The
  // single script call below proves it.
  Publish(std::make_shared<OnInvitationFriend>("AAA", "Ann", Status::Invite));
  EXPECT_EQ(Scripts("SetInvitation2"), std::vector<std::string>{"\"AAA\""});
  EXPECT_TRUE(manager->IsInvitationInProgress());

  // An answer for nobody pending changes nothing but is still deleted.
  Poll("LookingForAcceptation", R"([{"ID":"QQQ","ANSWER":1}])");
  EXPECT_EQ(Window(), nullptr);
  // The entry is deleted even though it matched nobody. Left on the backend, it would be there to
  // be read again.
  EXPECT_EQ(Deletions("LookingForAcceptation"), 1u);

  // A decline removes it and says so; the ok shows nothing more.
  Poll("LookingForAcceptation", R"([{"ID":"AAA","ANSWER":0}])");
  // An ANSWER of 0 is a decline and 1 an accept. The window must exist before its text is read in
  // the next line.
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->_messageText->text, "Ann declined your invitation.");
  EXPECT_FALSE(manager->IsInvitationInProgress());
  Press("OK");
  EXPECT_EQ(Window(), nullptr);

  // An accept keeps it listed; join enters the relay scene with the room of the pair.
  Publish(std::make_shared<OnInvitationFriend>("ZZZ", "Zed", Status::Invite));
  Poll("LookingForAcceptation", R"([{"ID":"ZZZ","ANSWER":1}])");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->_messageText->text, "Zed accepted your invitation.");
  EXPECT_TRUE(manager->IsInvitationInProgress());
  int cleared = 0;
  // Both callbacks add to one counter, so the value 2 after JOIN shows that each was called once,
  // or one of them twice.
  OnlineLinks::Current().verifyVersion = [&] { ++cleared; };
  OnlineLinks::Current().clearShop = [&] { ++cleared; };
  Press("JOIN");
  EXPECT_EQ(cleared, 2) << "the version check and the shop emptied";
  EXPECT_FALSE(manager->IsInvitationInProgress());
  ASSERT_NE(Transition(), nullptr);
  // The inviting side goes through "DummyScene", while the side that accepts, in the next test,
  // goes directly to "Game".
  EXPECT_EQ(Transition()->scenes, std::vector<std::string>{"DummyScene"});
  EXPECT_EQ(Transition()->loadingScreenName, "Game");
  // The cast needs exactly this shared pointer type in the transition and throws for any other,
  // which fails the test.
  auto parameters = std::any_cast<std::shared_ptr<GameParameters>>(Transition()->parameter);
  // ZZZ is greater than the local MMM and so comes first.
  EXPECT_EQ(parameters->RoomName, "ZZZMMM");
  EXPECT_EQ(parameters->gameType, GameType::friendly);
  EXPECT_EQ(parameters->Message, "Waiting for Zed...");
}

TEST_F(FriendsTest, InvitationsWaitForTheFriendsListAndOnlyTheFirstOfAPollOpensAWindow) {
  // Not read yet: neither handled nor deleted.
  Poll("LookingForInvitation", R"(["AAA","ZZZ","STRANGER"])");
  EXPECT_EQ(Window(), nullptr);
  // The entry must stay on the backend while the friends are unknown, because no sender could be
  // matched and a deleted invitation would be lost.
  EXPECT_EQ(Deletions("LookingForInvitation"), 0u);
  manager->Init();
  h.StepFrames(3);
  // A later read on its way (left unanswered, then refused): still waiting.
  auto answer = client->autoAnswer;
  // Leaves the next friends read open, so the poll arrives while a list exists but a newer one is
  // on its way.
  client->autoAnswer = nullptr;
  manager->Init();
  h.Advance(0.3);
  Poll("LookingForInvitation", R"(["AAA","ZZZ","STRANGER"])");
  EXPECT_EQ(Deletions("LookingForInvitation"), 0u);
  EXPECT_EQ(Window(), nullptr);
  // Fails the latest request, the read left open above. The list from the earlier read must still
  // serve the next poll.
  client->Fail(client->requests().size() - 1, 400, "InvalidParams", 1000, "refused");
  client->autoAnswer = answer;
  h.Advance(0.3);

  Poll("LookingForInvitation", R"(["AAA","ZZZ","STRANGER"])");
  EXPECT_EQ(Deletions("LookingForInvitation"), 1u);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->_messageText->text, "Ann invites you to a friendly match.");
  // Of three senders, AAA moved into the window, STRANGER is no friend, and ZZZ alone remains.
  ASSERT_EQ(manager->Invitations.size(), 1u) << "the second stays pending, the stranger is dropped";
  EXPECT_EQ(manager->Invitations[0]->PlayFabID, "ZZZ");

  // A later poll changes the current invitation; the window still answers the one it shows.
  manager->CurrentInvitation = manager->Invitations[0];
  Press("ACCEPT");
  // The answer is sent as the text "1", not as a number. The keys appear in alphabetical order
  // because the JSON library sorts them.
  EXPECT_EQ(Scripts("SetAcceptation2"), std::vector<std::string>{R"({"answer":"1","playfabid":"AAA"})"});
  EXPECT_FALSE(manager->IsInvitationInProgress()) << "entering the match drops the others";
  ASSERT_NE(Transition(), nullptr);
  EXPECT_EQ(Transition()->scenes, std::vector<std::string>{"Game"});
  EXPECT_EQ(Transition()->loadingScreenName, "LoadingScreenGame");
  auto parameters = std::any_cast<std::shared_ptr<GameParameters>>(Transition()->parameter);
  EXPECT_EQ(parameters->RoomName, "MMMAAA");
}

// A friend's name is plain text in each window and message it enters: neither its markup nor a
// placeholder in it acts.
TEST_F(FriendsTest, AFriendsNameShowsAsItIsInEveryInvitationText) {
  // Holds both dangers at once: a colour tag that the text display could act on, and #NAME, which
  // a second replacement could fill in again.
  const std::string name = "<color=red>Ann</color>#NAME";
  // The expected text is made by the same escaping function the framework offers, so the test
  // fixes where escaping happens and not its exact form.
  const std::string shown = MirellFramework::EscapeOuterText(name);
  backendFriends = {{"AAA", name + "|club02"}};
  manager->Init();
  h.StepFrames(3);
  Poll("LookingForInvitation", R"(["AAA"])");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->_messageText->plainText(), shown + " invites you to a friendly match.");
  Press("DECLINE");

  // The same friend can be invited again here because the invitation was closed by the DECLINE
  // before it. The decline and accept texts then get the same check.
  Publish(std::make_shared<OnInvitationFriend>("AAA", name, Status::Invite));
  Poll("LookingForAcceptation", R"([{"ID":"AAA","ANSWER":0}])");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->_messageText->plainText(), shown + " declined your invitation.");
  Press("OK");

  Publish(std::make_shared<OnInvitationFriend>("AAA", name, Status::Invite));
  Poll("LookingForAcceptation", R"([{"ID":"AAA","ANSWER":1}])");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->_messageText->plainText(), shown + " accepted your invitation.");
  Press("JOIN");
  ASSERT_NE(Transition(), nullptr);
  // The message passed on to the match is a fourth place where the name enters, outside any
  // window.
  EXPECT_EQ(std::any_cast<std::shared_ptr<GameParameters>>(Transition()->parameter)->Message, "Waiting for " + shown + "...");
}

TEST_F(FriendsTest, AMutualInvitationOpensTheJoinWindowWithoutAnAnswer) {
  manager->Init();
  h.StepFrames(3);
  Publish(std::make_shared<OnInvitationFriend>("ZZZ", "Zed", Status::Invite));
  // ZZZ is already invited when its own invitation arrives, so both sides have agreed. The window
  // is the one an accepted invitation gets, and no acceptance is sent.
  Poll("LookingForInvitation", R"(["ZZZ"])");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->_messageText->text, "Zed accepted your invitation.");
  EXPECT_TRUE(Scripts("SetAcceptation2").empty());
}

TEST_F(FriendsTest, TheWarningKeepsEverythingOnNoAndDropsTheInvitationsOnYes) {
  manager->Init();
  h.StepFrames(3);
  Publish(std::make_shared<OnInvitationFriend>("AAA", "Ann", Status::Invite));
  MirellFramework::SceneTransition ranked({"DummyScene"});
  // The transition is handed over together with the warning and must be kept until the player
  // decides: NO drops it, YES asks for it.
  manager->ShowWarning(ranked);
  h.Advance(0.3);
  Press("NO");
  EXPECT_TRUE(manager->IsInvitationInProgress());
  EXPECT_EQ(Transition(), nullptr);
  // Shown a second time to prove that NO left the manager able to warn again about the same
  // pending invitation.
  manager->ShowWarning(ranked);
  h.Advance(0.3);
  Press("YES");
  EXPECT_FALSE(manager->IsInvitationInProgress());
  EXPECT_TRUE(Scripts("CancelInvitation").empty()) << "nothing is sent";
  ASSERT_NE(Transition(), nullptr);
  EXPECT_EQ(Transition()->scenes, std::vector<std::string>{"DummyScene"});
}

}  // namespace
