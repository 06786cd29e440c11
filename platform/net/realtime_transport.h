#pragma once
// The client end of a connection to the relay: reliable, ordered messages. Events reach the sink
// on the device's main thread through its main-thread queue, in the order they happened, and none
// after the sink is gone. ENet carries it in the game; tests use the in-memory network.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/main_thread_queue.h"
#include "platform/net/realtime_settings.h"
#include "platform/net/relay_protocol.h"

namespace engine::net {

class TransportSink {
 public:
  virtual ~TransportSink() = default;
  virtual void OnTransportConnected() = 0;
  virtual void OnTransportReceived(std::string bytes) = 0;
  // The connection ended: never made (Unreachable), went silent (TimedOut), closed by the relay
  // (ServerClosed) or by this end (ClientDisconnect).
  virtual void OnTransportLost(DisconnectCause cause) = 0;
};

// Counters of the transport; zero while traffic statistics are off.
struct TransportStats {
  uint64_t bytesSent = 0;
  uint64_t bytesReceived = 0;
  uint64_t packetsSent = 0;
  uint64_t packetsLost = 0;  // reliable packets resent
  uint64_t packetLossByCrcCheck = 0;
  uint64_t packetLossByChallenge = 0;
  uint32_t roundTripMs = 0;
};

class RealtimeTransport {
 public:
  virtual ~RealtimeTransport() = default;
  virtual void Open(const std::string& host, int port, const RealtimeSettings& settings,
                    std::weak_ptr<TransportSink> sink) = 0;
  virtual void Send(std::string bytes) = 0;
  // Ends the connection after what was sent before; OnTransportLost(ClientDisconnect) follows.
  virtual void Close() = 0;
  virtual TransportStats Stats() const = 0;
};

// Over ENet, on a worker thread of its own; events through the queue.
std::unique_ptr<RealtimeTransport> MakeEnetTransport(std::shared_ptr<MainThreadQueue> mainThread);

}  // namespace engine::net
