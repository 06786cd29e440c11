#pragma once
// The relay on a UDP port: ENet carries the messages, one thread drives the core.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/net/realtime_settings.h"
#include "server/relay/relay_core.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace server::relay {

struct RelayServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  // ENet allows at most 4095; every turn of its host walks all the slots, so fewer answer faster.
  size_t maxPeers = 256;
  // Peer time-out, resends and checksums, as the clients use them.
  engine::net::RealtimeSettings transport = [] {
    engine::net::RealtimeSettings s;
    s.crcEnabled = true;
    s.sentCountAllowance = 10;
    return s;
  }();
  RelayLimits limits;
};

class EnetRelayServer : public Output {
 public:
  EnetRelayServer(engine::net::CallTable calls, TokenChecker& tokens, engine::Log& log, RelayServerOptions options);
  ~EnetRelayServer() override;

  bool Start(std::string* error = nullptr);
  void Stop();
  int port() const { return port_; }
  // Runs `f` on the core between two turns of the service thread.
  void WithCore(const std::function<void(RelayCore&)>& f);

  void Send(ConnId conn, std::string bytes) override;
  void Close(ConnId conn, DisconnectCause cause) override;
  size_t Queued(ConnId conn) const override;

 private:
  void Run();
  void Dispatch(ENetEvent& event);

  RelayServerOptions options_;
  engine::Log& log_;
  RelayCore core_;
  std::mutex mutex_;
  ENetHost* host_ = nullptr;
  std::unordered_map<ConnId, ENetPeer*> peers_;
  ConnId nextConn_ = 1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  int port_ = 0;
  bool initialised_ = false;
};

}  // namespace server::relay
