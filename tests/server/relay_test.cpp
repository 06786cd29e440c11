// The relay over the in-memory network: filters, sessions, rooms, random joins, friendly rooms,
// networked objects, the routing and order of remote calls, paired calls and departures.

#include <gtest/gtest.h>

#include "server/relay/filter.h"
#include "platform/net/relay_endpoint.h"
#include "relay_support.h"
#include "server/relay/backend_tokens.h"
#include "server_harness.h"

namespace {

using namespace relaytest;
using server::relay::MemoryNetwork;
using server::relay::ParseFilter;

// Checks the relay's rules from the filter grammar up to whole sessions, mostly with a network
// that lives in memory and a clock the tests move by hand. The Relay fixture adds players, Settle
// carries messages until nothing moves, and the tests compare what each player heard, with
// Recorder noting objects and calls. Some tests inject faults or feed raw messages to the relay
// core. The last tests use a real backend for tokens and the health check.
TEST(RelayFilter, AcceptsTheWhitelistAndRefusesTheRest) {
  const std::string nine = "C0 = 1 AND C0 = 1 AND C0 = 1 AND C0 = 1 AND C0 = 1 AND C0 = 1 AND C0 = 1 AND C0 = 1 AND C0 = 1";
  const std::string eight = nine.substr(0, nine.size() - std::string(" AND C0 = 1").size());
  const std::string long300 = "C0 = 1" + std::string(294, ' ');
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {
      {"C0 >= 1500 AND C1 = 0", true},
      {"C0 >= 800 AND C0 < 1500 AND C1 = 0", true},
      {"C0 >= 1200  AND C1 = 0", true},
      {"C0 >= -20 AND C0 < 40 AND C1 = 0", true},
      {"C1 = 2", true},
      {"C0 > 1 AND C0 <= 9", true},
      {"C0 = -2147483648", true},
      {eight, true},
      {"C0 >= 1 OR C1 = 0", false},
      {"(C0 >= 1) AND C1 = 0", false},
      {"C0 = '1'", false},
      {"C0 = 1; DROP TABLE rooms", false},
      {"C0 = 1 and C1 = 0", false},
      {"C2 = 1", false},
      {"C0 = 2147483648", false},
      {"C0 = 1.5", false},
      {"", false},
      {long300, false},
      {nine, false},
      {"C0 == 1", false},
      {"C0 >=1", false},
      {"C0 = 1 AND", false},
      {"C0 = --1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFilter(c.text).has_value(), c.accepted) << "'" << c.text << "'";
}

// The bounds are tried at their edges: for C0 >= 100 AND C0 < 200, the value 100 matches and 200
// does not. A property that is not listed fails its clause instead of counting as 0.
TEST(RelayFilter, MatchesOnlyListedProperties) {
  const struct {
    const char* filter;
    std::map<std::string, int32_t> listed;
    bool match;
  } cases[] = {
      {"C0 >= 100 AND C0 < 200 AND C1 = 0", {{"C0", 150}, {"C1", 0}}, true},
      {"C0 >= 100 AND C0 < 200 AND C1 = 0", {{"C0", 200}, {"C1", 0}}, false},
      {"C0 >= 100 AND C0 < 200 AND C1 = 0", {{"C0", 100}, {"C1", 0}}, true},
      {"C0 >= -20 AND C0 < 40 AND C1 = 0", {{"C0", -20}, {"C1", 0}}, true},
      {"C0 > 5", {{"C0", 5}}, false},
      {"C0 <= 5", {{"C0", 5}}, true},
      {"C1 = 0", {{"C0", 5}}, false},  // C1 not listed
      {"C0 >= 0 AND C1 = 0", {{"C0", 10}, {"C1", 3}}, false},
  };
  // The parse result is dereferenced unchecked, so each filter in this table has to be one that
  // ParseFilter accepts.
  for (const auto& c : cases) EXPECT_EQ(ParseFilter(c.filter)->Matches(c.listed), c.match) << c.filter;
}

// Member order matters here: the network refers to the tokens and the log, so they come first, and
// the players come last so that they are destroyed before the network they use.
class Relay : public ::testing::Test {
 protected:
  // Players are held by pointer, so a returned reference stays valid when the vector grows. With
  // connect false the test must connect the player itself, for instance with other credentials.
  Player& Add(const std::string& id, bool connect = true) {
    players_.push_back(std::make_unique<Player>(net_, id));
    Player& p = *players_.back();
    if (connect) {
      p.Connect(tokens_.Issue(id));
      Settle();
    }
    return p;
  }
  // Covers every player added so far, including those already disconnected, so that no queue keeps
  // unseen callbacks.
  void Settle() {
    std::vector<Player*> all;
    for (auto& p : players_) all.push_back(p.get());
    relaytest::Settle(net_, all);
  }
  // a creates a matchmaking room, b joins it by name.
  void Pair(Player& a, Player& b) {
    // The name is the same for each pair, and names are unique on the relay. A test that pairs in
    // a loop must therefore empty the room before the next round. The assertions below end only
    // this helper, not the calling test.
    a.client.CreateRoom("match", MatchRoom(100), kGame);
    Settle();
    b.client.JoinRoom("match");
    Settle();
    ASSERT_EQ(a.client.playerCount(), 2);
    ASSERT_EQ(b.client.playerCount(), 2);
  }

  engine::Log log_;
  // The sink is attached while the members are being built, so it already listens when the network
  // gets the log.
  std::shared_ptr<engine::CaptureSink> capture_ = [this] {
    auto sink = std::make_shared<engine::CaptureSink>();
    log_.AddSink(sink);
    return sink;
  }();
  FakeTokens tokens_;
  MemoryNetwork net_{Calls(), tokens_, log_};
  std::vector<std::unique_ptr<Player>> players_;
};

TEST_F(Relay, SessionChecksTheAuthenticationValues) {
  enum Kind { Good, Wrong, OtherPlayers, OtherApp, UsernameNotUserId, NotCustom };
  for (Kind kind : {Good, Wrong, OtherPlayers, OtherApp, UsernameNotUserId, NotCustom}) {
    Player& p = Add("P" + std::to_string(kind), false);
    // Every kind starts from a valid grant and then spoils one thing, so a refusal can be traced
    // to that one check.
    std::string token = tokens_.Issue(p.id);
    AuthenticationValues auth;
    auth.userId = p.id;
    auth.AddAuthParameter("username", kind == UsernameNotUserId ? "someone" : p.id);
    if (kind == Wrong) token += "x";
    if (kind == OtherPlayers) token = tokens_.Issue("Q" + std::to_string(kind));
    // This replaces the player's grant. The token shown is the one granted, and only the
    // application differs from the one connected to.
    if (kind == OtherApp) token = tokens_.Issue(p.id, "another-app");
    if (kind == NotCustom) auth.authType = 1;
    auth.AddAuthParameter("token", token);
    auth.token = token;
    p.client.Connect("memory", 0, "app", "1.0", auth);
    Settle();
    const std::vector<std::string> expected =
        kind == Good ? std::vector<std::string>{"master"}
                     : std::vector<std::string>{"could not connect InvalidAuthentication", "disconnected"};
    EXPECT_EQ(p.heard, expected) << kind;
    EXPECT_FALSE(p.capture->Contains(token)) << "the token stays out of the log";
  }
  // Six connections were tried and only the Good one may leave a session behind.
  EXPECT_EQ(net_.core().sessionCount(), 1u);
  // Each issued token starts with this prefix, so one search of the relay's log covers all of
  // them.
  for (const auto& e : capture_->Entries()) EXPECT_EQ(e.message.find("token-"), std::string::npos) << e.message;
}

TEST_F(Relay, ConnectFaultsAndAnUnreachableRelay) {
  net_.core().faults().refuseConnect = DisconnectCause::ProtocolVersion;
  Player& refused = Add("A");
  EXPECT_EQ(refused.heard, (std::vector<std::string>{"could not connect ProtocolVersion", "disconnected"}));
  // The fault applies to connections until it is cleared; left in place, it would refuse the next
  // player before the unreachable case is reached.
  net_.core().faults().refuseConnect.reset();

  net_.reachable = false;
  Player& lost = Add("B");
  EXPECT_TRUE(lost.heard.empty());
  // Nothing is heard until the full peer time-out has passed on the network's clock; only then
  // does the client give up.
  net_.Advance(net_.peerTimeoutMs);
  Settle();
  EXPECT_EQ(lost.heard, (std::vector<std::string>{"could not connect Unreachable", "disconnected"}));
  EXPECT_EQ(lost.client.state(), RealtimeClient::State::Disconnected);
}

TEST_F(Relay, ASecondSessionReplacesTheFirst) {
  Player& a = Add("A");
  Player& b = Add("B");
  Pair(a, b);
  // The new session starts outside any room and hears only the master. The old one ends with the
  // cause Replaced, and its place in the room is given up, so B counts one member.
  Player& again = Add("A");
  EXPECT_EQ(again.heard, std::vector<std::string>{"master"});
  EXPECT_EQ(a.heard.back(), "disconnected");
  EXPECT_EQ(a.Count("connection failed Replaced"), 1u);
  EXPECT_EQ(b.Count("other left A"), 1u);
  EXPECT_EQ(b.client.playerCount(), 1);
}

TEST_F(Relay, RoomsAreOneNamespaceAndJoinsRespectOpenAndSize) {
  Player& a = Add("A");
  Player& b = Add("B");
  Player& c = Add("C");
  RoomOptions hidden = MatchRoom(0);
  hidden.visible = false;
  a.client.CreateRoom("r", hidden, kGame);
  Settle();
  EXPECT_EQ(a.heard, (std::vector<std::string>{"master", "created", "joined 1"}));
  c.client.CreateRoom("r", MatchRoom(0), kFriendly);
  Settle();
  EXPECT_EQ(c.heard.back(), "create failed NameTaken") << "one namespace across lobbies";

  b.client.JoinRoom("r");  // invisible rooms join by name
  Settle();
  EXPECT_EQ(b.heard.back(), "joined 2");
  EXPECT_EQ(a.heard.back(), "other joined B");
  // A and B already fill the room, since MatchRoom leaves the limit at its default and two members
  // reach it.
  c.client.JoinRoom("r");
  Settle();
  EXPECT_EQ(c.heard.back(), "join failed Full");
  c.client.JoinRoom("nowhere");
  Settle();
  EXPECT_EQ(c.heard.back(), "join failed NotFound");

  // B goes first so that a place is free. The next refusal can then only come from the closed
  // flag, not from the size.
  b.client.LeaveRoom();
  Settle();
  a.client.SetRoomFlags(std::nullopt, false, std::nullopt);
  Settle();
  c.client.JoinRoom("r");
  Settle();
  EXPECT_EQ(c.heard.back(), "join failed Closed");
  EXPECT_FALSE(a.client.roomOpen());

  RoomOptions three = MatchRoom(0);
  // Two is the most the relay allows here. The refusal leaves C outside a room, so it can create
  // another one straight after.
  three.maxPlayers = 3;
  c.client.CreateRoom("big", three, kGame);
  Settle();
  EXPECT_EQ(c.heard.back(), "create failed BadRequest");
  c.client.CreateRoom("", MatchRoom(0), kGame);
  Settle();
  EXPECT_EQ(c.heard.back(), "joined 1");
  EXPECT_FALSE(c.client.roomName().empty()) << "the relay names it";
}

TEST_F(Relay, LeaveReportsLeftRoomThenMasterAndDeletesAnEmptyRoom) {
  Player& a = Add("A");
  a.client.CreateRoom("r", MatchRoom(0), kGame);
  Settle();
  a.heard.clear();
  a.client.LeaveRoom();
  Settle();
  EXPECT_EQ(a.heard, (std::vector<std::string>{"left room", "master"}));
  EXPECT_EQ(net_.core().roomCount(), 0u);
}

// Every room has C0 = 100, inside the range asked for, and each of the first nine is ruled out for
// some other reason. Only "older" and "newer" remain, so a wrong choice shows which rule was
// missed.
TEST_F(Relay, RandomJoinChoosesAmongTheCandidates) {
  // Rooms made by their own creators, in this order; the joiner asks for max 2 in "game".
  struct RoomCase {
    std::string name;
    RoomOptions options;
    Lobby lobby = kGame;
    std::string appId = "app";
    bool fill = false;  // a second member joins it
  };
  auto with = [](RoomOptions o, auto change) {
    change(o);
    return o;
  };
  std::vector<RoomCase> rooms = {
      {"closed", with(MatchRoom(100), [](RoomOptions& o) { o.open = false; })},
      {"invisible", with(MatchRoom(100), [](RoomOptions& o) { o.visible = false; })},
      {"unlisted", with(MatchRoom(100), [](RoomOptions& o) { o.listed = false; })},
      {"full", MatchRoom(100), kGame, "app", true},
      {"other-lobby", MatchRoom(100), Lobby{"game2", LobbyKind::Filtered}},
      {"other-partition", MatchRoom(100), kGame, "app2"},
      {"private", MatchRoom(100, 3)},
      {"not-listed-c1", with(MatchRoom(100), [](RoomOptions& o) { o.lobbyProperties = {"C0"}; })},
      {"solo", with(MatchRoom(100), [](RoomOptions& o) { o.maxPlayers = 1; })},
      {"older", MatchRoom(100)},
      {"newer", MatchRoom(100)},
  };
  int n = 0;
  // Each room gets a creator of its own, who stays inside, because an empty room is deleted.
  for (const RoomCase& r : rooms) {
    Player& creator = Add("creator" + std::to_string(n++), false);
    // The room's application id is used for both the token and the connection, which places
    // "other-partition" out of reach of the joiner.
    creator.Connect(tokens_.Issue(creator.id, r.appId), r.appId);
    Settle();
    creator.client.CreateRoom(r.name, r.options, r.lobby);
    Settle();
    ASSERT_EQ(creator.heard.back(), "joined 1") << r.name;
    if (r.fill) {
      Player& second = Add("second" + r.name);
      second.client.JoinRoom(r.name);
      Settle();
    }
  }
  Player& j = Add("J");
  j.client.JoinRandomRoom(kGame, 2, "C0 >= 50 AND C0 < 150 AND C1 = 0");
  Settle();
  EXPECT_EQ(j.client.roomName(), "older") << "the oldest of the equally full candidates";

  // "older" is full now.
  Player& k = Add("K");
  k.client.JoinRandomRoom(kGame, 2, "C0 >= 50 AND C0 < 150 AND C1 = 0");
  Settle();
  EXPECT_EQ(k.client.roomName(), "newer");
  Player& l = Add("L");
  // Both candidates now have two members, so a correct filter finds nothing.
  l.client.JoinRandomRoom(kGame, 2, "C0 >= 50 AND C0 < 150 AND C1 = 0");
  Settle();
  EXPECT_EQ(l.heard.back(), "random join failed NoMatch");

  // OR is outside the accepted grammar. The cause is BadFilter, distinct from the NoMatch of a
  // valid filter without a candidate.
  l.client.JoinRandomRoom(kGame, 2, "C0 >= 50 OR C1 = 0");
  Settle();
  EXPECT_EQ(l.heard.back(), "random join failed BadFilter");
  EXPECT_TRUE(l.Logged("random join failed")) << "the client logs the cause";
}

TEST_F(Relay, InjectedRandomJoinFailure) {
  Player& a = Add("A");
  Player& b = Add("B");
  a.client.CreateRoom("older", MatchRoom(100), kGame);
  Settle();
  b.client.CreateRoom("newer", MatchRoom(100), kGame);
  Settle();
  // One failure is injected. The first random join reports NoMatch although two rooms fit, and the
  // second one finds the older room.
  net_.core().faults().failRandomJoins = 1;
  Player& c = Add("C");
  c.client.JoinRandomRoom(kGame, 2, "C1 = 0");
  Settle();
  EXPECT_EQ(c.heard.back(), "random join failed NoMatch") << "an injected failure";
  c.client.JoinRandomRoom(kGame, 2, "C1 = 0");
  Settle();
  EXPECT_EQ(c.client.roomName(), "older");
}

TEST_F(Relay, FriendlyRoomsAdmitOnlyTheNamedPlayers) {
  // The name F1F2 is built from the two ids, and either of them may create the room. The second
  // round swaps who comes first.
  for (bool reversed : {false, true}) {
    const std::string a = reversed ? "F2" : "F1";
    const std::string b = reversed ? "F1" : "F2";
    const std::string name = "F1F2";
    Player& first = Add(a);
    Player& second = Add(b);
    Player& third = Add(reversed ? "X2" : "X1");
    RoomOptions friendly;
    friendly.visible = false;
    third.client.JoinOrCreateRoom(name, friendly, kFriendly);
    Settle();
    EXPECT_EQ(third.heard.back(), "join failed NotAdmitted") << "a third may not create it";
    first.client.JoinOrCreateRoom(name, friendly, kFriendly);
    Settle();
    EXPECT_EQ(first.heard.back(), "joined 1");
    third.client.JoinOrCreateRoom(name, friendly, kFriendly);
    Settle();
    EXPECT_EQ(third.heard.back(), "join failed NotAdmitted");
    second.client.JoinOrCreateRoom(name, friendly, kFriendly);
    Settle();
    EXPECT_EQ(second.heard.back(), "joined 2");
    // All three go so that the room is deleted and the next round can use the same name and the
    // same two ids again.
    first.client.Disconnect();
    second.client.Disconnect();
    third.client.Disconnect();
    Settle();
  }
}

TEST_F(Relay, FlagsAcknowledgementFollowsEveryAcceptedJoin) {
  // A join that reaches the relay before the close is counted before the acknowledgement; one
  // that comes after is refused.
  for (bool joinFirst : {true, false}) {
    Player& a = Add(joinFirst ? "A1" : "A2");
    Player& b = Add(joinFirst ? "B1" : "B2");
    a.client.CreateRoom(a.id, MatchRoom(0), kGame);
    Settle();
    a.heard.clear();
    // No Settle stands between the join and the flag change, so the relay handles both in the
    // order they were sent.
    if (joinFirst) b.client.JoinRoom(a.id);
    a.client.SetRoomFlags(false, false, false);
    if (!joinFirst) b.client.JoinRoom(a.id);
    Settle();
    if (joinFirst) {
      // With the join first, A hears of B before the acknowledgement and counts two members in it.
      // After "flags 2" the number is final, since the room is closed.
      EXPECT_EQ(a.heard, (std::vector<std::string>{"other joined " + b.id, "flags 2"}));
    } else {
      EXPECT_EQ(a.heard, (std::vector<std::string>{"flags 1"}));
      EXPECT_EQ(b.heard.back(), "join failed Closed");
    }
  }
}

// A networked object whose handlers record every call as "name:arg0".
struct Recorder {
  // Has to be set up before objects are made or received, as the template attaches the handlers to
  // each view. The callbacks refer to this recorder, so it must not move.
  explicit Recorder(RealtimeClient& client) {
    client.RegisterTemplate("PhotonGame", [this](NetworkView& view) {
      (view.mine() ? built : copies).push_back(view.id());
      // OnDicePanel is left out, so such a call arrives without a handler and shows up as dropped
      // in the player's record.
      for (const char* name : {"StartGameCommand", "SendMyData", "MovePuckCommand", "SyncGameTimer"})
        view.SetHandler(name, [this, name](const RemoteCall& call) {
          // Stays empty if the first argument is neither an integer nor a decoded custom value.
          // The entry also names the sender: MovePuckCommand with 1 from A becomes
          // "MovePuckCommand:1@A".
          std::string arg;
          if (!call.arguments.empty() && std::holds_alternative<int32_t>(call.arguments[0]))
            arg = std::to_string(std::get<int32_t>(call.arguments[0]));
          if (call.custom.count(0)) arg = std::any_cast<std::string>(call.custom.at(0));
          calls.push_back(std::string(name) + ":" + arg + "@" + call.senderId);
        });
      // The id is copied into the callback, so it does not depend on the view when the object is
      // destroyed.
      view.onDestroy = [this, id = view.id()] { destroyed.push_back(id); };
    });
    client.RegisterType(
        85, [](const std::any& v) { return std::any_cast<std::string>(v); },
        [](const std::string& bytes) -> std::any {
          // Gives tests a payload that fails to decode: the encoder passes text through unchanged,
          // and only "bad" makes the decoder throw.
          if (bytes == "bad") throw std::runtime_error("not a profile");
          return bytes;
        });
  }
  std::vector<int> built, copies, destroyed;
  std::vector<std::string> calls;
};

TEST_F(Relay, ObjectsReachTheOtherMemberAndLateJoinersAndLeaveWithTheirOwner) {
  Player& a = Add("A");
  Player& b = Add("B");
  Recorder ra(a.client), rb(b.client);
  a.client.CreateRoom("r", MatchRoom(0), kGame);
  Settle();
  NetworkView* mine = a.client.Instantiate("PhotonGame");
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->mine());
  EXPECT_EQ(mine->owner(), a.client.actor());
  // A name that is not acceptable yields no object, and B later receives just the one valid copy.
  EXPECT_EQ(a.client.Instantiate("No such thing!"), nullptr);
  Settle();
  b.client.JoinRoom("r");
  Settle();
  ASSERT_EQ(rb.copies, std::vector<int>{mine->id()}) << "replayed to the late joiner";
  EXPECT_EQ(b.client.View(mine->id())->ownerId(), "A");
  EXPECT_FALSE(b.client.View(mine->id())->mine());
  const int theirs = b.client.Instantiate("PhotonGame")->id();
  Settle();
  EXPECT_EQ(ra.copies, std::vector<int>{theirs});

  b.client.LeaveRoom();
  Settle();
  EXPECT_EQ(ra.destroyed, std::vector<int>{theirs}) << "clean-up removes the leaver's objects";
  // Two are removed at B: its own object and the copy of A's.
  EXPECT_EQ(rb.destroyed.size(), 2u) << "leaving removes every object of the room here";
  // C joins after B has left, so it must be sent A's object alone.
  const int mineId = mine->id();
  Player& c = Add("C");
  Recorder rc(c.client);
  c.client.JoinRoom("r");
  Settle();
  EXPECT_EQ(rc.copies, std::vector<int>{mineId}) << "the leaver's object is not replayed";
}

// Raw messages to the relay, for what the client layer would not send.
struct RawSender {
  static std::string Call(int32_t view, const std::string& name, const std::vector<Argument>& args) {
    // Writes the message byte by byte as the relay reads it: type, view id, call name, arguments.
    // This goes around the client's own check of the call table.
    return Writer().U8(static_cast<uint8_t>(ClientMessage::Call)).I32(view).Str(name).Arguments(args).Take();
  }
};

TEST_F(Relay, RoutingRefusesWhatBreaksTheRules) {
  Player& a = Add("A");
  Player& b = Add("B");
  Add("O");
  Recorder ra(a.client), rb(b.client);
  Pair(a, b);
  NetworkView* va = a.client.Instantiate("PhotonGame");
  NetworkView* vb = b.client.Instantiate("PhotonGame");
  Settle();
  // Connections are numbered from 1 in the order players are added: A is 1, B is 2 and O is 3.
  // Adding a player earlier would shift these numbers.
  const server::relay::ConnId connA = 1, connO = 3;
  const struct {
    server::relay::ConnId conn;
    std::string message;
    const char* why;
  } cases[] = {
      {connO, RawSender::Call(va->id(), "MovePuckCommand", {int32_t{1}}), "outside a room"},
      {connA, RawSender::Call(vb->id(), "MovePuckCommand", {int32_t{1}}), "does not own"},
      {connA, RawSender::Call(va->id(), "LoadScene", {int32_t{1}}), "unknown call"},
      {connA, RawSender::Call(va->id(), "MovePuckCommand", {std::string("1")}), "wrong argument type"},
      {connA, RawSender::Call(va->id(), "MovePuckCommand", {int32_t{1}, int32_t{2}}), "wrong number"},
      {connA, RawSender::Call(va->id(), "SendMyData", {CustomBytes{70, "{}"}}), "wrong custom type"},
      {connA, RawSender::Call(va->id(), "OnDicePanel", {std::string(65 * 1024, 'x')}), "64 KiB"},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that the expected warning cannot come from an earlier one.
    capture_->Clear();
    // Hands the message straight to the relay core as if it had arrived on that connection.
    net_.core().OnReceived(c.conn, c.message);
    Settle();
    EXPECT_TRUE(capture_->Contains(engine::LogLevel::Warning, c.why)) << c.why;
  }
  EXPECT_TRUE(rb.calls.empty()) << "nothing refused reaches the other member";
  EXPECT_TRUE(a.Logged("refused")) << "the sender hears of it";
  // The largest call that fits goes through.
  EXPECT_TRUE(va->Rpc("OnDicePanel", {std::string(60 * 1024, 'x')}));
  EXPECT_FALSE(va->Rpc("MovePuckCommand", {std::string("1")})) << "the client checks the table too";
  Settle();
  // Exactly one is counted, so the 65 KiB call refused above did not get through along with the 60
  // KiB one.
  EXPECT_EQ(b.Count("dropped OnDicePanel"), 1u) << "delivered, and no handler here";
  EXPECT_EQ(a.client.playerCount(), 2) << "refusals keep the session";
}

TEST_F(Relay, CallsCarryTheRelaysStampAndDecodeFailuresAreReported) {
  Player& a = Add("A");
  Player& b = Add("B");
  Recorder ra(a.client), rb(b.client);
  Pair(a, b);
  NetworkView* va = a.client.Instantiate("PhotonGame");
  b.client.Instantiate("PhotonGame");
  Settle();
  va->Rpc("SendMyData", {a.client.Custom(85, std::string("profile of A"))});
  // The raw bytes skip the encoder and make A's decoder throw. Both sides send SendMyData because
  // this call is held until its counterpart arrives.
  b.client.View(2001)->Rpc("SendMyData", {CustomBytes{85, "bad"}});
  Settle();
  EXPECT_EQ(rb.calls, std::vector<std::string>{"SendMyData:profile of A@A"});
  EXPECT_TRUE(ra.calls.empty());
  EXPECT_EQ(a.Count("dropped SendMyData"), 1u) << "an undecodable profile is reported, not thrown";
  // No codec is registered for type 99, so the value cannot be encoded.
  EXPECT_THROW(a.client.Custom(99, 1), std::invalid_argument);
}

TEST_F(Relay, EachSendersStreamKeepsItsOrderUnderRandomDelays) {
  // Fixed seeds make the delays repeatable, so a failing order can be run again.
  for (uint64_t seed : {1u, 7u, 42u}) {
    Player& a = Add("A" + std::to_string(seed));
    Player& b = Add("B" + std::to_string(seed));
    Recorder ra(a.client), rb(b.client);
    Pair(a, b);
    // Switched on only after pairing, so the room is complete before messages start to vary in
    // timing.
    net_.SetRandomDelays(seed, 50);
    NetworkView* va = a.client.Instantiate("PhotonGame");
    NetworkView* vb = b.client.Instantiate("PhotonGame");
    for (int i = 0; i < 30; ++i) {
      va->Rpc("MovePuckCommand", {int32_t{i}});
      vb->Rpc("SyncGameTimer", {int32_t{i}});
      // Each round moves the clock by 3 × 7 = 21 ms, less than the 50 given for the delays, so
      // calls can still be under way when the next ones are sent.
      for (int step = 0; step < 3; ++step) {
        net_.Advance(7);
        a.queue->Drain();
        b.queue->Drain();
      }
    }
    a.client.LeaveRoom();
    // Another 40 × 10 = 400 ms lets everything still delayed arrive, including A's departure.
    for (int step = 0; step < 40; ++step) {
      net_.Advance(10);
      Settle();
    }
    net_.SetRandomDelays(0, 0);
    // A's whole stream reaches B; of B's, what reached A before A left, in order.
    ASSERT_EQ(rb.calls.size(), 30u);
    // B's calls that reach the relay after A has left have no receiver, so fewer than 30 is
    // correct, but what did arrive must have no gaps.
    ASSERT_LE(ra.calls.size(), 30u);
    for (size_t i = 0; i < rb.calls.size(); ++i)
      EXPECT_EQ(rb.calls[i], "MovePuckCommand:" + std::to_string(i) + "@" + a.id);
    for (size_t i = 0; i < ra.calls.size(); ++i)
      EXPECT_EQ(ra.calls[i], "SyncGameTimer:" + std::to_string(i) + "@" + b.id);
    EXPECT_EQ(a.Count("dropped SyncGameTimer") + b.Count("dropped MovePuckCommand"), 0u)
        << "each creation before the first call on it";
    EXPECT_EQ(b.Count("other left " + a.id), 1u) << "the departure after the calls";
    // Empties the room so that the next seed can create it under the same name.
    b.client.Disconnect();
    Settle();
  }
}

TEST_F(Relay, ADelayedStreamArrivesLateAndInOrder) {
  Player& a = Add("A");
  Player& b = Add("B");
  Recorder ra(a.client), rb(b.client);
  Pair(a, b);
  // Connection 1 is A, the first player added. Its creation, calls and departure all wait 500 ms,
  // so at 499 ms B has seen none of them and the last millisecond releases them together.
  net_.SetDelay(1, 500, 0);
  NetworkView* va = a.client.Instantiate("PhotonGame");
  for (int i = 0; i < 3; ++i) va->Rpc("MovePuckCommand", {int32_t{i}});
  a.client.LeaveRoom();
  net_.Advance(499);
  Settle();
  EXPECT_TRUE(rb.copies.empty() && rb.calls.empty() && b.Count("other left A") == 0);
  net_.Advance(1);
  Settle();
  EXPECT_EQ(rb.copies.size(), 1u);
  EXPECT_EQ(rb.calls, (std::vector<std::string>{"MovePuckCommand:0@A", "MovePuckCommand:1@A", "MovePuckCommand:2@A"}));
  EXPECT_EQ(b.Count("other left A"), 1u);
}

TEST_F(Relay, PairedCallsAreReleasedTogether) {
  for (bool aFirst : {true, false}) {
    Player& a = Add(aFirst ? "A1" : "A2");
    Player& b = Add(aFirst ? "B1" : "B2");
    Recorder ra(a.client), rb(b.client);
    Pair(a, b);
    NetworkView* va = a.client.Instantiate("PhotonGame");
    NetworkView* vb = b.client.Instantiate("PhotonGame");
    Settle();
    Player& early = aFirst ? a : b;
    NetworkView* ve = aFirst ? va : vb;
    NetworkView* vl = aFirst ? vb : va;
    Recorder& late = aFirst ? ra : rb;  // hears the early one's calls
    // This recorder belongs to the player who calls second and receives 11 and 5 from the early
    // one. The other recorder belongs to the early player and receives 22.
    Recorder& lateSender = aFirst ? rb : ra;
    ve->Rpc("StartGameCommand", {int32_t{11}});
    // An ordinary call sent after a held one must wait too, or it would overtake it and break the
    // sender's order.
    ve->Rpc("MovePuckCommand", {int32_t{5}});
    Settle();
    EXPECT_TRUE(lateSender.calls.empty()) << "held, and what follows waits behind it";
    // The counterpart releases both sides at once: the early player's held calls go out in order,
    // and the late player's call is delivered without waiting.
    vl->Rpc("StartGameCommand", {int32_t{22}});
    Settle();
    EXPECT_EQ(lateSender.calls, (std::vector<std::string>{"StartGameCommand:11@" + early.id, "MovePuckCommand:5@" + early.id}));
    EXPECT_EQ(late.calls.size(), 1u);
    EXPECT_EQ(late.calls[0].rfind("StartGameCommand:22", 0), 0u);
    a.client.Disconnect();
    b.client.Disconnect();
    Settle();
  }
}

TEST_F(Relay, ALeaverDropsWhatItHeld) {
  Player& a = Add("A");
  Player& b = Add("B");
  Recorder ra(a.client), rb(b.client);
  Pair(a, b);
  NetworkView* va = a.client.Instantiate("PhotonGame");
  Settle();
  // B never sends its own SendMyData, so this call is held, with the next one behind it. Leaving
  // discards both, and B sees only the object's removal and the departure.
  va->Rpc("SendMyData", {a.client.Custom(85, std::string("A"))});
  va->Rpc("MovePuckCommand", {int32_t{1}});
  a.client.LeaveRoom();
  Settle();
  EXPECT_TRUE(rb.calls.empty());
  EXPECT_EQ(b.Count("other left A"), 1u);
  EXPECT_EQ(rb.destroyed.size(), 1u);
}

TEST_F(Relay, DeparturesGiveOneOtherPlayerLeft) {
  enum Way { Leave, Disconnect, Silent, Dropped };
  for (Way way : {Leave, Disconnect, Silent, Dropped}) {
    Player& a = Add("A" + std::to_string(way));
    Player& b = Add("B" + std::to_string(way));
    Recorder ra(a.client), rb(b.client);
    Pair(a, b);
    NetworkView* va = a.client.Instantiate("PhotonGame");
    Settle();
    if (way == Leave) a.client.LeaveRoom();
    if (way == Disconnect) a.client.Disconnect();
    // B was added last, so the connection before the latest one is A's.
    if (way == Silent) net_.Cut(net_.lastConnection() - 1);
    if (way == Dropped) {
      // The second MovePuckCommand triggers the drop and is not passed on itself, so of the values
      // 1, 2 and 3 only 1 reaches B.
      net_.core().faults().dropAfterCall.push_back({a.id, "MovePuckCommand", 2});
      va->Rpc("MovePuckCommand", {int32_t{1}});
      va->Rpc("MovePuckCommand", {int32_t{2}});
      va->Rpc("MovePuckCommand", {int32_t{3}});
    }
    Settle();
    if (way == Silent) {
      // One millisecond short of the limit nothing may be reported; the single millisecond that
      // follows ends the connection.
      net_.Advance(net_.peerTimeoutMs - 1);
      Settle();
      EXPECT_EQ(b.Count("other left " + a.id), 0u) << "not before the peer time-out";
      net_.Advance(1);
      Settle();
      EXPECT_EQ(a.Count("connection failed TimedOut"), 1u) << "established connection failed";
    }
    EXPECT_EQ(b.Count("other left " + a.id), 1u) << way;
    EXPECT_EQ(rb.destroyed.size(), 1u) << way;
    EXPECT_EQ(b.client.playerCount(), 1) << way;
    if (way == Dropped) {
      EXPECT_EQ(rb.calls, std::vector<std::string>{"MovePuckCommand:1@" + a.id});
    }
    // B is the last member, so its going deletes the room and frees the name for the next way.
    b.client.Disconnect();
    Settle();
  }
}

TEST_F(Relay, LeaveThenDisconnectDeliversNoMasterInBetween) {
  Player& a = Add("A");
  a.client.CreateRoom("r", MatchRoom(0), kGame);
  Settle();
  a.heard.clear();
  a.client.LeaveRoom();
  // Called before the leave is answered. A lone leave would report "left room" and then "master",
  // but here the disconnect takes the place of the second.
  a.client.Disconnect();
  Settle();
  EXPECT_EQ(a.heard, (std::vector<std::string>{"left room", "disconnected"}));
  EXPECT_EQ(net_.core().sessionCount(), 0u);
}

TEST_F(Relay, AMemberThatStopsReadingIsDisconnected) {
  Player& a = Add("A");
  Player& b = Add("B");
  Recorder ra(a.client), rb(b.client);
  Pair(a, b);
  NetworkView* va = a.client.Instantiate("PhotonGame");
  Settle();
  // Connection 2 is B, the second player added. Messages to it are held back, as if it had stopped
  // reading.
  net_.HoldToClient(2, true);
  // Each call is below the 64 KiB limit, so none is refused by itself. Together they make 6 × 50 =
  // 300 KiB waiting for B, which is more than the relay will queue.
  for (int i = 0; i < 6; ++i) va->Rpc("OnDicePanel", {std::string(50 * 1024, 'x')});
  Settle();
  // Delivery resumes so that B can learn the cause of its disconnection.
  net_.HoldToClient(2, false);
  Settle();
  EXPECT_EQ(b.Count("connection failed QueueOverflow"), 1u);
  EXPECT_EQ(a.Count("other left B"), 1u);
}

}  // namespace

namespace {

// Starts from the backend test harness instead of the in-memory network, so tokens come from real
// logins and are checked against the database.
class RelayWithBackend : public servertest::ServerTest {};

TEST_F(RelayWithBackend, TokensAreCheckedWithTheBackend) {
  std::string player, other;
  const std::string ticket = Login("device", &player);
  // This is an existing account, so the refusal below is due to the token belonging to another
  // player, not to an unknown id.
  Login("other", &other);
  const std::string token =
      Call("GetPhotonAuthenticationToken", {{"PhotonApplicationId", "app"}}, ticket).data()["PhotonCustomAuthenticationToken"];
  server::relay::BackendTokenChecker checker(db(), clock_);
  EXPECT_TRUE(checker.Check("app", player, token));
  EXPECT_FALSE(checker.Check("another-app", player, token));
  EXPECT_FALSE(checker.Check("app", other, token));
  EXPECT_FALSE(checker.Check("app", player, token + "0"));
  // The checker reads the same clock. A token is already refused once its full lifetime has
  // passed, not only after it.
  clock_.Advance(static_cast<double>(settings_.realtimeTokenSeconds));
  EXPECT_FALSE(checker.Check("app", player, token)) << "expired";
}

TEST_F(RelayWithBackend, AClientFindsARunningServerByItsHealthCheck) {
  EXPECT_TRUE(engine::net::AnswersAsLocalServer({"127.0.0.1", server_->port()}));
  // The port is noted before stopping, so the second check asks the same address and finds nobody
  // answering.
  const int port = server_->port();
  server_->Stop();
  EXPECT_FALSE(engine::net::AnswersAsLocalServer({"127.0.0.1", port}));
}

}  // namespace
