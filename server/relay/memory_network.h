#pragma once
// The relay core and any number of clients in one process, on a virtual clock, with delivery
// under the test's control: delays that keep each link's order, held deliveries, silent cuts
// followed by the peer time-out, an unreachable relay. Client events go through each client's
// main-thread queue, as over ENet.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "platform/net/realtime_client.h"
#include "server/relay/relay_core.h"

namespace server::relay {

class MemoryNetwork : public Output {
 public:
  MemoryNetwork(engine::net::CallTable calls, TokenChecker& tokens, engine::Log& log, RelayLimits limits = {});
  ~MemoryNetwork() override;

  RelayCore& core() { return core_; }
  // A client end; its events reach the sink through `queue`. Connections are numbered from 1 in
  // the order they open.
  std::unique_ptr<engine::net::RealtimeTransport> MakeTransport(std::shared_ptr<engine::MainThreadQueue> queue);
  engine::net::RealtimeClient::TransportFactory Factory(std::shared_ptr<engine::MainThreadQueue> queue);
  ConnId lastConnection() const { return nextConn_ - 1; }

  // Delivers everything due now, oldest first.
  void Pump();
  // Moves the clock, then pumps.
  void Advance(int64_t ms);
  int64_t now() const { return now_; }

  // Every later message on the link waits this long (each direction keeps its order).
  void SetDelay(ConnId conn, int64_t toRelayMs, int64_t toClientMs);
  // Every later message on every link gets its own delay in [0, maxMs), order kept per direction.
  void SetRandomDelays(uint64_t seed, int64_t maxMs);
  // Messages to the client wait until released; they count as queued for the relay.
  void HoldToClient(ConnId conn, bool hold);
  // Nothing passes either way any more; after the peer time-out both ends see the loss.
  void Cut(ConnId conn);
  // Connects time out unanswered.
  bool reachable = true;
  int64_t peerTimeoutMs = 10000;

  // Output
  void Send(ConnId conn, std::string bytes) override;
  void Close(ConnId conn, DisconnectCause cause) override;
  size_t Queued(ConnId conn) const override;

 private:
  class Transport;
  friend class Transport;
  enum class Kind { Connect, Data, Close, Connected, Lost };
  struct Packet {
    int64_t at = 0;
    uint64_t seq = 0;
    Kind kind = Kind::Data;
    std::string bytes;
    DisconnectCause cause = DisconnectCause::None;
  };
  struct Link {
    std::weak_ptr<engine::net::TransportSink> sink;
    std::shared_ptr<engine::MainThreadQueue> queue;
    std::deque<Packet> up, down;
    int64_t upDelay = 0, downDelay = 0;
    int64_t lastUp = 0, lastDown = 0;
    size_t downBytes = 0;
    bool relayKnows = false;  // the core has it as a connection
    bool relayDone = false;   // the core closed or lost it
    bool clientDone = false;  // the client end saw its loss
    bool held = false;
    bool cut = false;
    int64_t cutAt = 0;
  };

  void Queue(Link& link, bool up, Packet packet);
  int64_t Delay(int64_t fixed);
  void ToClient(Link& link, std::function<void(engine::net::TransportSink&)> event);
  void ClientOpen(ConnId conn, std::weak_ptr<engine::net::TransportSink> sink);
  void ClientSend(ConnId conn, std::string bytes);
  void ClientClose(ConnId conn);

  RelayCore core_;
  std::map<ConnId, Link> links_;
  ConnId nextConn_ = 1;
  int64_t now_ = 0;
  uint64_t seq_ = 0;
  uint64_t random_ = 0;
  int64_t randomMax_ = 0;
};

}  // namespace server::relay
