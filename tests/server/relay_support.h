/*
 * Supplies the clients, tokens and waiting helpers that the relay tests share. Player runs over
 * the in-memory network and EnetPlayer over real sockets; both turn client callbacks into short
 * strings in heard, which tests compare. Callbacks run only when a player's queue is drained, so a
 * test acts, then calls Settle or Until, then looks at the record. FakeTokens stands in for the
 * backend and decides which in-memory connections are accepted.
 */
#pragma once
// Clients of the relay in one process: the in-memory network, players with their realtime client
// and main-thread queue, and a record of what each heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/net/realtime_client.h"
#include "server/relay/memory_network.h"

namespace relaytest {

using namespace engine::net;

inline const CallTable& Calls() {
  // Loaded on first use and kept until the process ends, so network and clients can share one
  // table by reference.
  static const CallTable table = CallTable::FromFile(std::string(HOCKEY_DATA_DIR) + "/Realtime/Calls.json");
  return table;
}

// Tokens the test hands out: player -> (application id, token).
class FakeTokens : public server::relay::TokenChecker {
 public:
  // Keeps one grant per player, and a later call replaces it. After issuing for A under app and
  // then under another-app, only the second pair passes Check.
  std::string Issue(const std::string& player, const std::string& appId = "app") {
    const std::string token = "token-" + player + "-" + appId;
    grants[player] = {appId, token};
    return token;
  }
  // Player, application and token must all match. The grant is not used up, so the same token can
  // connect again.
  bool Check(const std::string& appId, const std::string& player, const std::string& token) override {
    auto it = grants.find(player);
    return it != grants.end() && it->second.first == appId && it->second.second == token;
  }
  std::map<std::string, std::pair<std::string, std::string>> grants;
};

// The callbacks capture this, so a Player must stay at one address for its whole life.
struct Player {
  Player(server::relay::MemoryNetwork& net, std::string id)
      : id(std::move(id)), client(net.Factory(queue), Calls(), log) {
    log.AddSink(capture);
    RealtimeCallbacks& c = client.callbacks;
    c.connectedToMaster = [this] { heard.push_back("master"); };
    c.failedToConnect = [this](DisconnectCause cause, const std::string&) {
      heard.push_back(std::string("could not connect ") + DisconnectCauseName(cause));
    };
    c.connectionFail = [this](DisconnectCause cause) {
      heard.push_back(std::string("connection failed ") + DisconnectCauseName(cause));
    };
    c.disconnected = [this](DisconnectCause) { heard.push_back("disconnected"); };
    c.createdRoom = [this] { heard.push_back("created"); };
    // The member count is part of the text, so the second to enter records "joined 2".
    c.joinedRoom = [this] { heard.push_back("joined " + std::to_string(client.playerCount())); };
    c.createRoomFailed = [this](OperationError e, const std::string&) {
      heard.push_back(std::string("create failed ") + OperationErrorName(e));
    };
    c.joinRoomFailed = [this](OperationError e, const std::string&) {
      heard.push_back(std::string("join failed ") + OperationErrorName(e));
    };
    c.randomJoinFailed = [this](OperationError e, const std::string&) {
      heard.push_back(std::string("random join failed ") + OperationErrorName(e));
    };
    c.leftRoom = [this] { heard.push_back("left room"); };
    c.otherPlayerJoined = [this](const Member& m) { heard.push_back("other joined " + m.playerId); };
    c.otherPlayerLeft = [this](const Member& m) { heard.push_back("other left " + m.playerId); };
    // Records how many members the client knew of when the acknowledgement arrived, which shows
    // whether a join was counted before it.
    c.roomFlagsChanged = [this](uint8_t) { heard.push_back("flags " + std::to_string(client.playerCount())); };
    c.callDropped = [this](const std::string& call, const std::string&) { heard.push_back("dropped " + call); };
  }

  // The token is passed twice, as an authentication parameter and as the token field. The outcome
  // appears in heard once the network is pumped and the queue drained.
  bool Connect(const std::string& token, const std::string& appId = "app", const std::string& version = "1.0") {
    AuthenticationValues auth;
    auth.authType = 0;
    auth.AddAuthParameter("username", id);
    auth.AddAuthParameter("token", token);
    auth.token = token;
    auth.userId = id;
    return client.Connect("memory", 0, appId, version, auth);
  }

  size_t Count(const std::string& event) const { return std::count(heard.begin(), heard.end(), event); }
  bool Logged(const std::string& part) const { return capture->Contains(part); }

  std::string id;
  std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
  engine::Log log;
  std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
  // Declared after queue and log because its construction uses both, and members are initialised
  // in order of declaration.
  RealtimeClient client;
  std::vector<std::string> heard;
};

// Pumps the network and drains every player's queue until nothing moves.
inline void Settle(server::relay::MemoryNetwork& net, const std::vector<Player*>& players) {
  for (int round = 0; round < 1000; ++round) {
    net.Pump();
    size_t ran = 0;
    for (Player* p : players) ran += p->queue->Drain();
    // A round that ran nothing is not proof of rest, since the network may still hold messages.
    // One more pump must leave all queues empty before this returns. The network's clock is not
    // moved, so delayed messages stay under way.
    if (ran == 0) {
      net.Pump();
      bool idle = true;
      for (Player* p : players) idle = idle && p->queue->pending() == 0;
      if (idle) return;
    }
  }
  ADD_FAILURE() << "the network did not settle";
}

// Both properties are also listed for the lobby, because random-join filters see only listed ones.
inline RoomOptions MatchRoom(int c0, int c1 = 0) {
  RoomOptions o;
  o.properties = {{"C0", c0}, {"C1", c1}};
  o.lobbyProperties = {"C0", "C1"};
  return o;
}

inline const Lobby kGame{"game", LobbyKind::Filtered};
inline const Lobby kFriendly{"friendly", LobbyKind::Default};

// A client over ENet whose object records the "MovePuckCommand" calls it receives.
struct EnetPlayer {
  // The factory captures its own copy of the queue pointer. The queue is declared before the
  // client, so it exists by then.
  explicit EnetPlayer(std::string id) : id(std::move(id)), client([q = queue] { return MakeEnetTransport(q); }, Calls(), log) {
    client.settings.crcEnabled = true;
    client.callbacks.connectedToMaster = [this] { heard.push_back("master"); };
    client.callbacks.failedToConnect = [this](DisconnectCause c, const std::string&) {
      heard.push_back(std::string("could not connect ") + DisconnectCauseName(c));
    };
    client.callbacks.joinedRoom = [this] { heard.push_back("joined"); };
    client.callbacks.otherPlayerJoined = [this](const Member&) { heard.push_back("other joined"); };
    client.callbacks.otherPlayerLeft = [this](const Member& m) { heard.push_back("other left " + m.playerId); };
    client.RegisterTemplate("PhotonGame", [this](NetworkView& view) {
      // Reads the first argument as int32_t, and std::get would throw on another type. The sender
      // is overwritten on each call, so it names the latest one.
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
inline bool Until(std::initializer_list<EnetPlayer*> players, const std::function<bool()>& done) {
  // A steady clock keeps the limit unaffected by changes to the system time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    // Only the listed players are drained; callbacks of others wait in their queues until a later
    // call names them.
    for (EnetPlayer* p : players) p->queue->Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace relaytest
