// The realtime connection over the in-memory relay and the custom types of the remote calls.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/registry.h"
#include "framework/events/application_events.h"
#include "online/online_support.h"

namespace {

using onlinetest::Device;
using onlinetest::Network;

// Exercises the realtime manager in two settings: profiles and figures turned into bytes and back
// on a single device, and real connections between devices over the in-memory relay. The profile
// tests share a fixture whose device stays current throughout, and they fill the figure catalogue
// first, because a profile carries only figure ids. The connection tests build a network and its
// devices, step them frame by frame, and then read each device's log and recorded departures.
// Per-device state is reached through the current device, so a scope for the right one has to be
// open before it is read.
FigurePtr Catalogued(uint32_t id) {
  auto f = std::make_shared<Figure>();
  f->id = id;
  f->figuretype = FigureType::FORWARD;
  f->name = "Figure " + std::to_string(id);
  // Reading a profile looks its owned figures up by id, so an id that was not registered here
  // makes the read fail.
  GameConfiguration::figuresInfos().Set(id, f);
  return f;
}

// Counts league changes for as long as it lives. The dispatcher is given a raw pointer to this
// object, so the destructor has to unsubscribe before the object goes away.
struct LeagueEvents : MirellFramework::IEventHandler<MirellFramework::OnLeagueChangeEvent> {
  int heard = 0;
  LeagueEvents() { MirellFramework::ApplicationController::Events().Subscribe<MirellFramework::OnLeagueChangeEvent>(this); }
  ~LeagueEvents() override {
    MirellFramework::ApplicationController::Events().Unsubscribe<MirellFramework::OnLeagueChangeEvent>(this);
  }
  void Handle(MirellFramework::OnLeagueChangeEvent&) override { ++heard; }
};

class ProfileTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h{onlinetest::Options("one")};
  // Declared after the device it refers to, so it is also destroyed first, while that device still
  // exists.
  engine::DeviceScope scope{h.device()};
};

TEST_F(ProfileTest, ProfilesRoundTripWithTheirMembersInOrder) {
  struct Row {
    const char* what;
    int figures;
  };
  // Covers an empty list and a long one; the second row uses ids 1000 to 1299.
  for (const Row row : {Row{"no owned figure", 0}, Row{"300 owned figures", 300}}) {
    SCOPED_TRACE(row.what);
    User user(std::string("0A1B2C3D4E5F6789"));
    user.isOwner = true;
    user.setDisplayName("Blue Lines");
    user.setIcon(static_cast<Logo>(12));
    user.setBanner(Banner::silver);
    user.setCups(420);
    // One below the largest 32-bit signed value, so a conversion that loses digits on the way
    // would show.
    user.randomNumber = 2147483646;
    for (int i = 0; i < row.figures; ++i) user.ownedFigures.push_back(Catalogued(1000 + i));

    const std::string bytes = PhotonManager::SerializeUser(user);
    // The ordered variant keeps members as they stand in the text. Plain nlohmann::json sorts its
    // keys, which would hide the order being checked.
    const auto json = nlohmann::ordered_json::parse(bytes);
    std::vector<std::string> members;
    for (auto it = json.begin(); it != json.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"username", "team", "icon", "banner", "league", "cups", "ownedFigures",
                                                 "randomNumber"}));
    EXPECT_EQ(json["league"], 0) << "never filled";
    EXPECT_EQ(json["ownedFigures"].size(), static_cast<size_t>(row.figures));

    // Subscribed only now, so the count covers the reading alone and setCups(420) on the source
    // user cannot add to it.
    LeagueEvents league;
    const auto read = PhotonManager::DeserializeUser(bytes);
    ASSERT_TRUE(read);
    // The source user had isOwner set, but the flag is not among the written members, so the copy
    // comes back without it.
    EXPECT_FALSE(read->isOwner);
    EXPECT_EQ(read->username, "0A1B2C3D4E5F6789");
    EXPECT_EQ(read->displayName(), "Blue Lines");
    EXPECT_EQ(static_cast<int>(read->icon()), 12);
    EXPECT_EQ(read->banner(), Banner::silver);
    EXPECT_EQ(read->cups(), 420);
    EXPECT_EQ(read->randomNumber, 2147483646);
    ASSERT_EQ(read->ownedFigures.size(), static_cast<size_t>(row.figures));
    // Compares position by position: the figures must come back in the order they were written, as
    // well as in the right number.
    for (int i = 0; i < row.figures; ++i) EXPECT_EQ(read->ownedFigures[i]->id, static_cast<uint32_t>(1000 + i));
    EXPECT_EQ(league.heard, 0) << "a read profile is never the local one";
    EXPECT_FALSE(MirellFramework::ApplicationController::Registry().Resolve<User>("OnLeagueChangeEvent"));
  }
}

// The writer puts 0 for the league, while this profile says 5 and is still read, with its 10 cups
// intact.
TEST_F(ProfileTest, TheLeagueOnTheWireIsIgnored) {
  const auto read = PhotonManager::DeserializeUser(
      R"({"username":"u","team":"t","icon":3,"banner":1,"league":5,"cups":10,"ownedFigures":[],"randomNumber":4})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->cups(), 10);
  EXPECT_TRUE(read->ownedFigures.empty());
}

TEST_F(ProfileTest, AProfileThatCannotBeReadIsRefusedWithAnErrorLine) {
  // Only figure 5 is known, so the list [5,999999] below has one id that resolves and one that
  // does not. A single unknown id is enough to refuse the whole profile.
  Catalogued(5);
  const std::string good = R"({"username":"u","team":"t","icon":3,"banner":1,"league":0,"cups":10,"ownedFigures":[5],"randomNumber":4})";
  // Shows that a well-formed profile is accepted on this device before the refusals are tried.
  ASSERT_TRUE(PhotonManager::DeserializeUser(good));
  struct Row {
    const char* what;
    std::string bytes;
  };
  const Row rows[] = {
      {"bad bytes", std::string("\xff\xfe{", 3)},
      {"not an object", "[1,2]"},
      {"a member of the wrong kind", R"({"username":"u","team":"t","icon":"3","banner":1,"cups":1,"ownedFigures":[],"randomNumber":4})"},
      {"a member missing", R"({"username":"u","team":"t","icon":3,"banner":1,"cups":1,"randomNumber":4})"},
      {"an unknown figure id", R"({"username":"u","team":"t","icon":3,"banner":1,"cups":1,"ownedFigures":[5,999999],"randomNumber":4})"},
      {"a figure id that is no id", R"({"username":"u","team":"t","icon":3,"banner":1,"cups":1,"ownedFigures":[-5],"randomNumber":4})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Cleared for each row, so the error line found afterwards was logged for this row and not an
    // earlier one.
    h.capture().Clear();
    EXPECT_FALSE(PhotonManager::DeserializeUser(row.bytes));
    EXPECT_TRUE(h.capture().Contains("profile refused"));
  }
  EXPECT_FALSE(PhotonManager::DeserializeFigure("{not json"));
  auto figure = Catalogued(77);
  // Gives the figure a value beyond those the helper fills in, so the round trip has more to
  // preserve than id, type and name.
  figure->shot = 9;
  const auto back = PhotonManager::DeserializeFigure(PhotonManager::SerializeFigure(*figure));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToJson(), figure->ToJson());
}

// Walks one unconnected device through the status values in order, each step starting from the
// state the last one left. Leaving calls the registered handlers only when a game was joined; in
// computer mode it changes neither the status nor the count.
TEST_F(ProfileTest, ComputerModeAndLeaving) {
  int leaving = 0;
  PhotonManager::OnLeavingGame().Add([&] { ++leaving; });
  EXPECT_FALSE(PhotonManager::JoinGame("", GameType::ranked)) << "not connected";
  EXPECT_EQ(PhotonManager::status(), PhotonManager::Status::None);
  PhotonManager::setUseAI();
  PhotonManager::setUseAI();
  EXPECT_TRUE(PhotonManager::useAI());
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Info, "LeaveGame:"), 1) << "set twice, left once";
  EXPECT_EQ(leaving, 0) << "in computer mode nothing is invoked";
  PhotonManager::LeaveGame();
  EXPECT_EQ(PhotonManager::status(), PhotonManager::Status::UseAI);
  EXPECT_EQ(leaving, 0);
  // Unlike the ranked join with an empty name, which left the status at None, this one replaces
  // computer mode with a friendly game. That is what makes the next LeaveGame reach the handler.
  PhotonManager::JoinGame("room", GameType::friendly);
  EXPECT_EQ(PhotonManager::status(), PhotonManager::Status::FriendlyGame);
  PhotonManager::LeaveGame();
  EXPECT_EQ(PhotonManager::status(), PhotonManager::Status::LeaveGameStatus);
  EXPECT_TRUE(PhotonManager::isLeaving());
  EXPECT_EQ(leaving, 1);
}

TEST(RealtimeConnectionTest, ConnectsWithTheBackendTokenAndJoinsAfterTheMaster) {
  Network n;
  Device a(n.net, "alice"), b(n.net, "bob");
  // Takes 90 frames in all: 30 for both to connect, then 30 after each device asks for the room.
  n.Room(a, b);
  for (Device* d : {&a, &b}) {
    engine::DeviceScope scope(d->h.device());
    EXPECT_TRUE(d->h.capture().Contains("<color=green>OnConnectedToMaster</color>"));
    EXPECT_FALSE(d->h.capture().Contains("<color=red>JoinGame:</color>")) << "no search was asked";
    EXPECT_TRUE(PhotonManager::Ingame());
    // The client reports the same id that was passed along with the token when connecting.
    EXPECT_EQ(d->client().userId(), d->id);
  }
}

TEST(RealtimeConnectionTest, TheOpponentLeavingIsOnePlayerLeftOfTheProxySide) {
  Network n;
  Device a(n.net, "alice"), b(n.net, "bob");
  n.Room(a, b);
  {
    // The scope makes bob the current device, so it is his client that leaves. It closes before
    // the stepping, which runs both devices.
    engine::DeviceScope scope(b.h.device());
    b.client().LeaveRoom();
  }
  // The departure has to pass through the relay to alice, so her recorder is read only after some
  // frames.
  n.Step({&a, &b}, 30);
  engine::DeviceScope scope(a.h.device());
  ASSERT_EQ(a.left->heard.size(), 1u);
  // Seen from alice, the one who left is the remote player, hence PROXY. Bob, who left by his own
  // call, records nothing.
  EXPECT_EQ(a.left->heard[0].side, PlayerType::PROXY);
  EXPECT_EQ(a.left->heard[0].cause, OnPlayerLeftCause::OnPhotonPlayerDisconnected);
  EXPECT_EQ(a.left->heard[0].networkCause, "NONE");
  EXPECT_TRUE(a.h.capture().Contains("Other Player left room:"));
  EXPECT_FALSE(a.client().connected()) << "the room is left and the service disconnected";
  EXPECT_TRUE(b.left->heard.empty());
}

TEST(RealtimeConnectionTest, AConnectionThatCannotBeMadeOrBreaksIsTheOwnersDeparture) {
  Network n;
  Device a(n.net, "alice");
  n.net.reachable = false;
  n.Connect(a);
  // 1200 frames advance the network by 1200 × 16 ms = 19.2 s, long enough for the attempt to be
  // given up and reported. The exact size of one shows that the failure is reported once and not
  // again on later frames.
  n.Step({&a}, 60 * 20);
  {
    engine::DeviceScope scope(a.h.device());
    ASSERT_EQ(a.left->heard.size(), 1u);
    EXPECT_EQ(a.left->heard[0].side, PlayerType::OWNER);
    EXPECT_EQ(a.left->heard[0].cause, OnPlayerLeftCause::OnFailedToConnectToPhoton);
    EXPECT_TRUE(a.h.capture().Contains("OnFailedToConnectToPhoton: "));
  }
  // Must be restored before the next devices connect. Alice is not stepped any further.
  n.net.reachable = true;
  Device b(n.net, "bob"), c(n.net, "carol");
  n.Room(b, c);
  // Room connects bob first and carol second, so the last connection is carol's, and it is her
  // recorder that is read below.
  n.net.Cut(n.net.lastConnection());
  n.Step({&b, &c}, 60 * 20);
  engine::DeviceScope scope(c.h.device());
  ASSERT_EQ(c.left->heard.size(), 1u);
  // A broken link counts as the device's own departure, so the side is OWNER here, where an
  // opponent leaving gives PROXY.
  EXPECT_EQ(c.left->heard[0].side, PlayerType::OWNER);
  EXPECT_EQ(c.left->heard[0].cause, OnPlayerLeftCause::OnConnectionFail);
  EXPECT_TRUE(c.h.capture().Contains("<color=red>OnConnectionFail:</color> "));
}

}  // namespace
