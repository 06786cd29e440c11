#pragma once
// The device's realtime client: one per device, made on first use with the table of remote calls
// of the data folder (Realtime/Calls.json) and a transport per connection. The game connects over
// ENet; a test hands in its own transport (the in-memory relay) before the first use.

#include <memory>

#include "platform/net/realtime_client.h"
#include "platform/net/remote_calls.h"

class RealtimeSession {
 public:
  // The device's session.
  static RealtimeSession& Current();

  // The client, made on first use.
  engine::net::RealtimeClient& client();
  // Whether the client was made.
  bool started() const { return client_ != nullptr; }
  const engine::net::CallTable& calls();

  // The client's log level, kept for a client made later.
  void SetLogLevel(engine::net::RealtimeLogLevel level);
  engine::net::RealtimeLogLevel logLevel() const { return logLevel_; }

  // Replaces the transport of the next client (none made yet); ENet when never set.
  void UseTransport(engine::net::RealtimeClient::TransportFactory factory);

 private:
  std::unique_ptr<engine::net::CallTable> calls_;
  engine::net::RealtimeClient::TransportFactory factory_;
  std::unique_ptr<engine::net::RealtimeClient> client_;
  engine::net::RealtimeLogLevel logLevel_ = engine::net::RealtimeLogLevel::Full;
};
