// The realtime relay: calls per second between two clients through the relay on loopback, the
// round trip of a 40-byte call through it against a bare ENet echo of the same size, and a random
// join among 10,000 open rooms.

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/paths.h"
#include "platform/net/enet_support.h"
#include "platform/net/realtime_client.h"
#include "server/relay/enet_relay.h"

namespace {

using namespace engine::net;
using server::relay::ConnId;

constexpr const char* kToken = "bench-token";

// Read from disk on the first call and then shared, so the relay and all clients work from one
// list of calls.
const CallTable& Calls() {
  static const CallTable table =
      CallTable::FromFile((engine::FindResourcesFolder({}, HOCKEY_SOURCE_DATA) / "Realtime" / "Calls.json").string());
  return table;
}

// Accepts every login, which keeps token checking out of the measurements.
class AnyToken : public server::relay::TokenChecker {
 public:
  bool Check(const std::string&, const std::string&, const std::string&) override { return true; }
};

// One player with its own queue, log and realtime client. Members are built in declaration order
// and the client's initialiser uses the queue and the log, so both must stay declared above it.
struct Client {
  // The transport factory holds its own share of the queue, so the queue lives as long as either
  // needs it.
  explicit Client(std::string id) : id(std::move(id)), client([q = queue] { return MakeEnetTransport(q); }, Calls(), log) {
    // The bare peers below turn on the same checksum; ENet discards packets when only one end uses
    // it.
    client.settings.crcEnabled = true;
  }
  void Connect(int port) {
    AuthenticationValues auth;
    auth.AddAuthParameter("username", id);
    const std::string token(kToken);
    auth.AddAuthParameter("token", token);
    auth.token = token;
    auth.userId = id;
    client.Connect("127.0.0.1", port, "bench", "1.0", auth);
  }
  std::string id;
  std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
  engine::Log log;
  RealtimeClient client;
};

// Runs the queued work of both clients on the calling thread until the condition holds, which is
// why the conditions may read plain counters. It yields only when neither queue had anything.
template <class Done>
void Spin(Client& a, Client& b, Done done) {
  while (!done()) {
    if (a.queue->Drain() + b.queue->Drain() == 0) std::this_thread::yield();
  }
}

// A relay on a free loopback port with two members in one room, each with its object.
struct Pair {
  // Each stage waits for the one before it, so the benchmarks start with both members in the room
  // and both objects known on both sides.
  Pair() : relay(Calls(), tokens, log, {}) {
    // The port is read only after the start, when the relay has bound a free one.
    relay.Start();
    a.Connect(relay.port());
    b.Connect(relay.port());
    Spin(a, b, [&] { return a.client.connected() && b.client.connected(); });
    // Registered on both clients before anything is instantiated, because each also builds a copy
    // of the other's object. The handler counts for the client on which it runs, not for the
    // object's owner.
    for (Client* c : {&a, &b})
      c->client.RegisterTemplate("PhotonGame", [this, c](NetworkView& view) {
        view.SetHandler("OnDicePanel", [this, c](const RemoteCall&) { (c == &a ? aHeard : bHeard)++; });
      });
    RoomOptions options;
    a.client.CreateRoom("bench", options, Lobby{"game", LobbyKind::Filtered});
    // Without this wait, B's join could reach the relay before the room exists.
    Spin(a, b, [&] { return a.client.inRoom(); });
    b.client.JoinRoom("bench");
    Spin(a, b, [&] { return b.client.inRoom() && a.client.playerCount() == 2; });
    viewA = a.client.Instantiate("PhotonGame");
    viewB = b.client.Instantiate("PhotonGame");
    // Two views each: the client's own and its copy of the other's. A call sent earlier could name
    // a view the receiver does not have yet.
    Spin(a, b, [&] { return a.client.Views().size() == 2 && b.client.Views().size() == 2; });
  }
  // The relay is built from the log and the tokens, so they come first. Destruction runs
  // backwards: the clients go before the relay they are connected to.
  engine::Log log;
  AnyToken tokens;
  server::relay::EnetRelayServer relay;
  Client a{"A"}, b{"B"};
  NetworkView* viewA = nullptr;
  NetworkView* viewB = nullptr;
  long aHeard = 0, bHeard = 0;
};

// A string argument that makes the whole client message 40 bytes.
std::string Payload40() {
  // The fixed part is 1 + 4 + 2 + 11 + 1 + 1 + 4 = 24 bytes: type, view id, the name with its
  // length, and what the argument list adds. That leaves 16 characters of payload.
  const size_t head = 1 + 4 + 2 + std::string("OnDicePanel").size() + 1 + 1 + 4;
  return std::string(40 - head, 'x');
}

// Measures throughput: a thousand calls are sent without waiting, then the queues are drained
// until B has heard them all.
void BM_RelayCallsPerSecond(benchmark::State& state) {
  Pair pair;
  const std::string payload = Payload40();
  const int batch = 1000;
  for (auto _ : state) {
    // Relative to what B has heard so far: after three batches the count is 3000 and the next
    // target 4000.
    const long target = pair.bHeard + batch;
    for (int i = 0; i < batch; ++i) pair.viewA->Rpc("OnDicePanel", {payload});
    Spin(pair.a, pair.b, [&] { return pair.bHeard >= target; });
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
// Wall time is used because much of the work happens on other threads, which this thread's CPU
// time would miss.
BENCHMARK(BM_RelayCallsPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RelayRoundTrip40Bytes(benchmark::State& state) {
  Pair pair;
  const std::string payload = Payload40();
  // B answers every call at once.
  pair.b.client.View(pair.viewA->id())->SetHandler("OnDicePanel", [&](const RemoteCall&) {
    // The answer leaves through B's own view, and A hears it on its copy of that view, where the
    // template's handler raises aHeard. B's replaced handler no longer counts.
    pair.viewB->Rpc("OnDicePanel", {payload});
  });
  for (auto _ : state) {
    // Only one call is under way at a time, so an iteration is one full round trip.
    const long target = pair.aHeard + 1;
    pair.viewA->Rpc("OnDicePanel", {payload});
    Spin(pair.a, pair.b, [&] { return pair.aHeard >= target; });
  }
}
BENCHMARK(BM_RelayRoundTrip40Bytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A bare ENet echo on loopback: the server thread sends back every packet; the client waits for
// it in a tight loop.
void BM_EnetEcho40Bytes(benchmark::State& state) {
  enet_initialize();
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  // Port 0 lets the system choose; the number is read back from the socket below.
  address.port = 0;
  ENetHost* server = enet_host_create(&address, 4, 1, 0, 0);
  ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
  // Both hosts get the checksum, so the echo pays the same CRC cost as the relay's peers.
  server->checksum = enet_crc32;
  client->checksum = enet_crc32;
  ENetAddress bound{};
  enet_socket_get_address(server->socket, &bound);
  std::atomic<bool> stop{false};
  // An ENet host is not thread-safe, so from here until the join only this thread touches the
  // server host, and the benchmark's thread only the client host.
  std::thread echo([&] {
    while (!stop) {
      ENetEvent e;
      // Waits at most one millisecond, so the loop soon notices the stop flag.
      if (enet_host_service(server, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        // Creating the packet copies the bytes, so the received one can be destroyed right after.
        // The flush sends the answer now instead of at the next service call.
        enet_peer_send(e.peer, 0, enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
        enet_packet_destroy(e.packet);
        enet_host_flush(server);
      }
    }
  });
  enet_address_set_host(&bound, "127.0.0.1");
  ENetPeer* peer = enet_host_connect(client, &bound, 1, 0);
  ENetEvent e;
  // The handshake needs the echo thread already serving the other end.
  while (!(enet_host_service(client, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_CONNECT)) {
  }
  const std::string payload(40, 'x');
  for (auto _ : state) {
    enet_peer_send(peer, 0, enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
    for (;;) {
      if (enet_host_service(client, &e, 0) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(e.packet);
        break;
      }
    }
  }
  stop = true;
  // The thread must have ended before its host is destroyed below.
  echo.join();
  enet_peer_reset(peer);
  enet_host_destroy(client);
  enet_host_destroy(server);
  enet_deinitialize();
}
BENCHMARK(BM_EnetEcho40Bytes)->Unit(benchmark::kMicrosecond)->UseRealTime();


// Bare ENet peers that speak the relay's messages, polled by the benchmark's thread: the relay's
// own cost, without the client layer's threads.
struct BarePeer {
  explicit BarePeer(int port) {
    host = enet_host_create(nullptr, 1, 1, 0, 0);
    // Must match the relay's checksum setting, or the packets are dropped.
    host->checksum = enet_crc32;
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    // Only starts the handshake; callers wait for -2 before they send. The tag travels with the
    // connection request.
    peer = enet_host_connect(host, &address, 1, kEnetProtocolTag);
  }
  ~BarePeer() {
    enet_peer_reset(peer);
    enet_host_destroy(host);
  }
  void Send(const std::string& bytes) {
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
  }
  // The type of the next message, or -1 when none has come (-2 for the connection).
  int Poll() {
    ENetEvent e;
    if (enet_host_service(host, &e, 0) <= 0) return -1;
    if (e.type == ENET_EVENT_TYPE_CONNECT) return -2;
    if (e.type != ENET_EVENT_TYPE_RECEIVE) return -1;
    const int type = e.packet->data[0];
    enet_packet_destroy(e.packet);
    return type;
  }
  // Messages of other types are read and thrown away, so waits must follow the order of arrival: a
  // message skipped here cannot be waited for later.
  int Wait(int type) {
    for (;;) {
      const int got = Poll();
      if (got == type) return got;
    }
  }
  ENetHost* host;
  ENetPeer* peer;
};

std::string ConnectMessage(const std::string& id);

// The same round trip as above with hand-written messages, both peers polled in turn by this
// thread.
void BM_RelayRoundTrip40BytesBarePeers(benchmark::State& state) {
  engine::Log log;
  AnyToken tokens;
  server::relay::EnetRelayServer relay(Calls(), tokens, log, {});
  relay.Start();
  BarePeer a(relay.port()), b(relay.port());
  a.Wait(-2);
  b.Wait(-2);
  a.Send(ConnectMessage("A"));
  b.Send(ConnectMessage("B"));
  a.Wait(static_cast<int>(RelayMessage::ConnectedToMaster));
  b.Wait(static_cast<int>(RelayMessage::ConnectedToMaster));
  RoomOptions options;
  // The fields follow the order of the random join benchmark's create message: room name, lobby
  // name, lobby kind, options.
  a.Send(Writer().U8(static_cast<uint8_t>(ClientMessage::CreateRoom)).Str("bench").Str("game").U8(1).Options(options).Take());
  a.Wait(static_cast<int>(RelayMessage::JoinedRoom));
  b.Send(Writer().U8(static_cast<uint8_t>(ClientMessage::JoinRoom)).Str("bench").Take());
  b.Wait(static_cast<int>(RelayMessage::JoinedRoom));
  // There is no client layer to assign view ids, so they are fixed here, and the calls below must
  // use the same two. ENet delivers one peer's reliable packets in order, so each view is
  // announced before its first call.
  a.Send(Writer().U8(static_cast<uint8_t>(ClientMessage::Instantiate)).I32(1001).Str("PhotonGame").Take());
  b.Send(Writer().U8(static_cast<uint8_t>(ClientMessage::Instantiate)).I32(2001).Str("PhotonGame").Take());
  a.Wait(static_cast<int>(RelayMessage::Instantiated));
  b.Wait(static_cast<int>(RelayMessage::Instantiated));
  // The same layout that Payload40 adds up, with 24 bytes around the 16 of the argument.
  auto call = [](int32_t view) {
    return Writer().U8(static_cast<uint8_t>(ClientMessage::Call)).I32(view).Str("OnDicePanel").Arguments({Payload40()}).Take();
  };
  // Built once before the loop, so writing the messages is not timed.
  const std::string fromA = call(1001), fromB = call(2001);
  const int kCall = static_cast<int>(RelayMessage::Call);
  for (auto _ : state) {
    a.Send(fromA);
    b.Wait(kCall);
    b.Send(fromB);
    a.Wait(kCall);
  }
  // Reports the real message size, which shows whether the sum in Payload40 still fits the format.
  state.counters["bytes"] = static_cast<double>(fromA.size());
}
BENCHMARK(BM_RelayRoundTrip40BytesBarePeers)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The core alone: 10,000 open rooms of one member each, and random joins whose filter matches
// one room in the middle; the joiner leaves again after each.
class Counting : public server::relay::Output {
 public:
  // Adds up the bytes and drops them, so no network cost enters the measurement. The queue length
  // below is always 0, so the core sees no backlog.
  void Send(ConnId, std::string bytes) override { sent += bytes.size(); }
  void Close(ConnId, engine::net::DisconnectCause) override {}
  size_t Queued(ConnId) const override { return 0; }
  size_t sent = 0;
};

// Two name and value pairs, then the token and the user id once more, matching what
// Client::Connect passes.
std::string ConnectMessage(const std::string& id) {
  Writer w;
  w.U8(static_cast<uint8_t>(ClientMessage::Connect)).U16(kRelayProtocolVersion).Str("bench").Str("1.0").U8(0).U8(2);
  w.Str("username").Str(id).Str("token").Str(kToken).Str(kToken).Str(id);
  return w.Take();
}

void BM_RandomJoinAmong10000Rooms(benchmark::State& state) {
  engine::Log log;
  AnyToken tokens;
  Counting out;
  server::relay::RelayCore core(Calls(), tokens, out, log);
  const int rooms = 10000;
  for (int i = 0; i < rooms; ++i) {
    const ConnId conn = static_cast<ConnId>(i + 1);
    core.OnConnected(conn);
    std::string id = "player";
    id += std::to_string(i);
    core.OnReceived(conn, ConnectMessage(id));
    RoomOptions o;
    // C0 differs for every room and C1 is 0 in all, so a filter on C0 can single out one room.
    o.properties = {{"C0", i}, {"C1", 0}};
    o.lobbyProperties = {"C0", "C1"};
    // The name is empty for all of them, yet the final check expects 10,000 separate rooms.
    core.OnReceived(conn, Writer()
                              .U8(static_cast<uint8_t>(ClientMessage::CreateRoom))
                              .Str("")
                              .Str("game")
                              .U8(static_cast<uint8_t>(LobbyKind::Filtered))
                              .Options(o)
                              .Take());
  }
  // The creators hold ids 1 to 10,000, so this is the first free one.
  const ConnId joiner = rooms + 1;
  core.OnConnected(joiner);
  core.OnReceived(joiner, ConnectMessage("joiner"));
  // C0 from 5000 up to but not including 5001 leaves just the room with i = 5000.
  const std::string join = Writer()
                               .U8(static_cast<uint8_t>(ClientMessage::JoinRandomRoom))
                               .Str("game")
                               .U8(static_cast<uint8_t>(LobbyKind::Filtered))
                               .U8(2)
                               .U8(0)
                               .Str("C0 >= 5000 AND C0 < 5001 AND C1 = 0")
                               .Take();
  const std::string leave = Writer().U8(static_cast<uint8_t>(ClientMessage::LeaveRoom)).Take();
  for (auto _ : state) {
    core.OnReceived(joiner, join);
    // Leaving puts the room back to one member and frees the joiner, so every iteration starts
    // alike.
    core.OnReceived(joiner, leave);
  }
  // Each creator stays in its room, so the joiner's leaving must not close any and the count must
  // still be 10,000.
  if (core.roomCount() != static_cast<size_t>(rooms)) state.SkipWithError("rooms were lost");
}
BENCHMARK(BM_RandomJoinAmong10000Rooms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
