#pragma once
// The relay beside a running backend service, as hockey-server and the game's embedded server run
// it: on the UDP port after the HTTP one unless told otherwise, tokens checked against the
// service's database, the table of calls from its data folder.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "server/backend_server.h"
#include "server/relay/backend_tokens.h"
#include "server/relay/enet_relay.h"

namespace server::relay {

// The relay's port for a backend on httpPort: the given one, else httpPort + 1 (0 stays 0).
int RelayPortFor(int httpPort, int given = -1);

class RelayService {
 public:
  // options.port < 0: RelayPortFor(backend.port()). The table of calls is Realtime/Calls.json of
  // the first data folder that has one.
  RelayService(BackendServer& backend, std::vector<std::filesystem::path> dataDirs, RelayServerOptions options);
  ~RelayService();
  RelayService(const RelayService&) = delete;
  RelayService& operator=(const RelayService&) = delete;

  // False with the reason when the table or the port fails.
  bool Start(std::string* error = nullptr);
  void Stop();
  int port() const { return relay_ ? relay_->port() : 0; }
  EnetRelayServer* relay() { return relay_.get(); }

 private:
  BackendServer& backend_;
  std::vector<std::filesystem::path> dataDirs_;
  RelayServerOptions options_;
  engine::SystemClock clock_;
  BackendTokenChecker tokens_;
  std::unique_ptr<EnetRelayServer> relay_;
};

}  // namespace server::relay
