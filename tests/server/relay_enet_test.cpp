// The relay and two clients over ENet on loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "relay_support.h"
#include "server/relay/enet_relay.h"

namespace {

using namespace relaytest;

struct EnetPlayer {
  explicit EnetPlayer(std::string id) : id(std::move(id)), client([q = queue] { return MakeEnetTransport(q); }, Calls(), log) {
    client.settings.crcEnabled = true;
    client.callbacks.connectedToMaster = [this] { heard.push_back("master"); };
    client.callbacks.failedToConnect = [this](DisconnectCause c, const std::string&) {
      heard.push_back(std::string("could not connect ") + DisconnectCauseName(c));
    };
    client.callbacks.joinedRoom = [this] { heard.push_back("joined"); };
    client.callbacks.otherPlayerJoined = [this](const Member&) { heard.push_back("other joined"); };
    client.RegisterTemplate("PhotonGame", [this](NetworkView& view) {
      view.SetHandler("MovePuckCommand", [this](const RemoteCall& call) {
        calls.push_back(std::get<int32_t>(call.arguments[0]));
        sender = call.senderId;
      });
    });
  }
  void Connect(int port, const std::string& token) {
    AuthenticationValues auth;
    auth.AddAuthParameter("username", id);
    auth.AddAuthParameter("token", token);
    auth.token = token;
    auth.userId = id;
    client.Connect("127.0.0.1", port, "app", "1.0", auth);
  }
  std::string id;
  std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
  engine::Log log;
  RealtimeClient client;
  std::vector<std::string> heard;
  std::vector<int> calls;
  std::string sender;
};

// Drains both queues until the condition holds or five seconds pass.
bool Until(std::initializer_list<EnetPlayer*> players, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    for (EnetPlayer* p : players) p->queue->Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(RelayOverEnet, ConnectRefuseAndARoomOfTwoWithOrderedCalls) {
  engine::Log log;
  FakeTokens tokens;
  server::relay::EnetRelayServer relay(Calls(), tokens, log, {});
  ASSERT_TRUE(relay.Start());
  EnetPlayer a("A"), b("B"), c("C");
  a.Connect(relay.port(), tokens.Issue("A"));
  b.Connect(relay.port(), tokens.Issue("B"));
  c.Connect(relay.port(), "forged");
  ASSERT_TRUE(Until({&a, &b, &c}, [&] { return a.heard.size() == 1 && b.heard.size() == 1 && !c.heard.empty(); }));
  EXPECT_EQ(a.heard[0], "master");
  EXPECT_EQ(c.heard[0], "could not connect InvalidAuthentication");

  a.client.CreateRoom("r", MatchRoom(0), kGame);
  ASSERT_TRUE(Until({&a}, [&] { return a.client.inRoom(); }));
  b.client.JoinRoom("r");
  ASSERT_TRUE(Until({&a, &b}, [&] { return a.client.playerCount() == 2 && b.client.playerCount() == 2; }));
  NetworkView* view = a.client.Instantiate("PhotonGame");
  for (int i = 0; i < 200; ++i) view->Rpc("MovePuckCommand", {int32_t{i}});
  ASSERT_TRUE(Until({&a, &b}, [&] { return b.calls.size() == 200; }));
  for (int i = 0; i < 200; ++i) ASSERT_EQ(b.calls[i], i);
  EXPECT_EQ(b.sender, "A");
}

}  // namespace
