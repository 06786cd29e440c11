// Friends, their status, and invitations to a friendly match with their mailboxes.

#include "server_harness.h"

namespace servertest {
namespace {

// Checks friend lists, friends' status and match invitations with four players in fixed relations.
// SetUp logs them in and lets a and d each add b; c starts with no friends, and b has none of its
// own, since an edge belongs to the player who added it. Run carries the script calls and turns a
// refusal into the value "error", while Mailbox reads a player's invitation records out of the
// user data. Calls within a test build on the state left by earlier ones, so their order matters.
class Friends : public ServerTest {
 protected:
  void Configure(server::Settings& s) override {
    s.invitationSeconds = 300;
    // High enough that the many calls of the Invitations test are never refused for their rate;
    // the rate test lowers it.
    s.invitationCallsPerMinute = 100;
  }
  void SetUp() override {
    ServerTest::SetUp();
    int n = 0;
    // The devices are device-0 to device-3 for a to d, and Login stores each new id through the
    // pointer.
    for (auto* p : {&a_, &b_, &c_, &d_}) p->ticket = Login("device-" + std::to_string(n++), &p->id);
    ASSERT_EQ(Call("AddFriend", {{"FriendPlayFabId", b_.id}}, a_.ticket).status, 200);
    ASSERT_EQ(Call("AddFriend", {{"FriendPlayFabId", b_.id}}, d_.ticket).status, 200);
  }
  struct Player {
    std::string id, ticket;
  };
  // The script's result, or "error" when it refused.
  Json Run(const Player& p, const std::string& function, const Json& data) {
    const Json result = Script(p.ticket, function, {{"data", data}});
    // A refused script still comes back as a result, with an Error field in it. A result with
    // neither field gives a null Json, which differs from "error" and so counts as accepted.
    if (result.contains("Error")) return "error";
    return result.value("FunctionResult", Json());
  }
  // A mailbox is user data whose value is JSON text, hence the parse. A key that is absent reads
  // as an empty list. Reading also has an effect on the server: a later removal of the key takes
  // away only records that were read before it.
  Json Mailbox(const Player& p, const std::string& key) {
    const Json data = Call("GetUserData", {{"Keys", {key}}}, p.ticket).data()["Data"];
    return data.contains(key) ? Json::parse(data[key]["Value"].get<std::string>()) : Json::array();
  }
  Player a_, b_, c_, d_;
};

TEST_F(Friends, AddFriendAndTheList) {
  struct Case {
    const char* name;
    Json body;
    const char* error;
  };
  const Case cases[] = {
      {"a friend already", {{"FriendPlayFabId", b_.id}}, "UsersAlreadyFriends"},
      {"oneself", {{"FriendPlayFabId", a_.id}}, "InvalidParams"},
      {"nobody", {{"FriendPlayFabId", "0000000000000000"}}, "AccountNotFound"},
      {"by name", {{"FriendUsername", "bob"}}, "InvalidParams"},
  };
  for (const auto& c : cases) EXPECT_EQ(Call("AddFriend", c.body, a_.ticket).error(), c.error) << c.name;

  ASSERT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "A1B2C3019Bob"}}, b_.ticket).status, 200);
  clock_.Advance(1);  // friends come in the order they were added
  ASSERT_EQ(Call("AddFriend", {{"FriendPlayFabId", c_.id}}, a_.ticket).status, 200);
  const Json list = Call("GetFriendsList", {{"IncludeFacebookFriends", false}}, a_.ticket).data()["Friends"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["FriendPlayFabId"], b_.id);
  EXPECT_EQ(list[0]["TitleDisplayName"], "A1B2C3019Bob");
  EXPECT_EQ(list[1]["FriendPlayFabId"], c_.id);
  // The player c never set a name, so the key is absent and not an empty text.
  EXPECT_FALSE(list[1].contains("TitleDisplayName"));
  EXPECT_TRUE(Call("GetFriendsList", Json::object(), c_.ticket).data()["Friends"].empty()) << "an edge is one-way";
}

TEST_F(Friends, StatusAndCupsOfFriendsOnly) {
  ASSERT_EQ(Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "TotalCups"}, {"Value", 120}}}}}, b_.ticket)
                .status,
            200);
  // Ids that are not friends of the caller are dropped without an error, so only b of these three
  // can appear.
  const Json ids = {b_.id, c_.id, "0000000000000000"};
  EXPECT_EQ(Run(a_, "GetFriendsInfo", ids), (Json{{b_.id, "Online 120"}})) << "c is no friend of a";

  // After 31 seconds without a request of its own b counts as offline; the calls of a do not keep
  // b online.
  clock_.Advance(31);
  EXPECT_EQ(Run(a_, "GetFriendsInfo", ids), (Json{{b_.id, "Offline 120"}}));
  Call("GetUserData", Json::object(), b_.ticket);
  EXPECT_EQ(Run(a_, "GetFriendsInfo", ids), (Json{{b_.id, "Online 120"}})) << "a request of b brings it back";
  EXPECT_EQ(Run(a_, "GetFriendsInfo", Json::array()), Json::object());
  EXPECT_EQ(Run(a_, "GetFriendsInfo", "not a list"), "error");
}

TEST_F(Friends, Invitations) {
  struct Step {
    const char* name;
    const Player* caller;
    const char* function;
    Json data;
    bool refused;
  };
  // The steps share one state. The first creates the invitation that "yes" answers later, so the
  // refused steps between them must leave it pending. The answer uses it up, which is why
  // answering once more is refused.
  const Step steps[] = {
      {"to a friend", &a_, "SetInvitation2", b_.id, false},
      {"to a player who is no friend", &a_, "SetInvitation2", c_.id, true},
      {"to nobody", &a_, "SetInvitation2", "0000000000000000", true},
      {"to oneself", &a_, "SetInvitation2", a_.id, true},
      {"an answer of 7", &b_, "SetAcceptation2", {{"playfabid", a_.id}, {"answer", "7"}}, true},
      {"an answer without an invitation", &c_, "SetAcceptation2", {{"playfabid", a_.id}, {"answer", "1"}}, true},
      {"an answer to someone else's invitation", &b_, "SetAcceptation2", {{"playfabid", d_.id}, {"answer", "1"}}, true},
      {"a cancel of nothing", &a_, "CancelInvitation", c_.id, true},
      {"yes", &b_, "SetAcceptation2", {{"playfabid", a_.id}, {"answer", "1"}}, false},
      {"an answer once more", &b_, "SetAcceptation2", {{"playfabid", a_.id}, {"answer", "0"}}, true},
  };
  for (const auto& s : steps)
    EXPECT_EQ(Run(*s.caller, s.function, s.data) == "error", s.refused) << s.name;
  // The mailbox still lists a once after the answer, and the refused steps have added nothing. The
  // reply in a's mailbox carries the number 1, although it was sent as the text "1".
  EXPECT_EQ(Mailbox(b_, "LookingForInvitation"), Json({a_.id}));
  EXPECT_EQ(Mailbox(a_, "LookingForAcceptation"), (Json{{{"ID", b_.id}, {"ANSWER", 1}}}));
  EXPECT_TRUE(Mailbox(c_, "LookingForInvitation").empty());

  // The invitee's client deletes the mailbox before it answers: the invitation stays pending.
  ASSERT_EQ(Call("UpdateUserData", {{"KeysToRemove", {"LookingForInvitation"}}}, b_.ticket).status, 200);
  ASSERT_NE(Run(a_, "SetInvitation2", b_.id), "error");
  // This read has to come before the removal, or the new record would stay in the mailbox.
  Mailbox(b_, "LookingForInvitation");
  ASSERT_EQ(Call("UpdateUserData", {{"KeysToRemove", {"LookingForInvitation"}}}, b_.ticket).status, 200);
  EXPECT_NE(Run(b_, "SetAcceptation2", {{"playfabid", a_.id}, {"answer", 0}}), "error");

  // A cancel removes the record and the invitation.
  ASSERT_NE(Run(a_, "SetInvitation2", b_.id), "error");
  ASSERT_NE(Run(d_, "SetInvitation2", b_.id), "error");
  ASSERT_NE(Run(a_, "CancelInvitation", b_.id), "error");
  EXPECT_EQ(Mailbox(b_, "LookingForInvitation"), Json({d_.id}));
  EXPECT_EQ(Run(b_, "SetAcceptation2", {{"playfabid", a_.id}, {"answer", "1"}}), "error");

  // A record added between a read and the deletion survives it.
  ASSERT_NE(Run(a_, "SetInvitation2", b_.id), "error");
  ASSERT_EQ(Call("UpdateUserData", {{"KeysToRemove", {"LookingForInvitation"}}}, b_.ticket).status, 200);
  EXPECT_EQ(Mailbox(b_, "LookingForInvitation"), Json({a_.id}));

  // An invitation expires.
  clock_.Advance(static_cast<double>(settings_.invitationSeconds) + 1);
  // After 301 seconds against a limit of 300 the answer is refused, although the record was still
  // in the mailbox at the last read.
  EXPECT_EQ(Run(b_, "SetAcceptation2", {{"playfabid", a_.id}, {"answer", "1"}}), "error");
}

TEST_F(Friends, InvitationCallsAreRateLimited) {
  // SetUp has already started the server with a limit of 100, so the new value needs the restart
  // to take effect. The players' tickets stay in use after it.
  settings_.invitationCallsPerMinute = 3;
  Restart();
  for (int i = 0; i < 3; ++i) EXPECT_NE(Run(a_, "SetInvitation2", b_.id), "error") << i;
  // An invitation is pending, so the cancel would succeed but for the rate: both functions draw on
  // one count.
  EXPECT_EQ(Run(a_, "CancelInvitation", b_.id), "error") << "the fourth call of the minute";
  EXPECT_NE(Run(d_, "SetInvitation2", b_.id), "error") << "another player has its own count";
  clock_.Advance(61);
  EXPECT_NE(Run(a_, "CancelInvitation", b_.id), "error");
}

}  // namespace
}  // namespace servertest
