#pragma once
// The backend a `hockey` run talks to: a standalone server named on the command line, the
// embedded backend already started by another `hockey` on the same data folder (its port file
// answers "/health"), or the server library started here on a loopback port, with its database
// in the data folder and its content seeded from data/ at the first start.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/local_configuration.h"

namespace server {
class BackendServer;
namespace relay {
class RelayService;
}
}  // namespace server

namespace boot {


struct Backend {
  // "http://host:port".
  std::string baseUrl;
  // The title id of the embedded server's settings; empty for a standalone server.
  std::string titleId;
  // The relay beside it, "127.0.0.1:port"; empty when this run did not start or find one.
  std::string relayAddress;
  // The server and its relay started by this run; none when another one serves.
  std::unique_ptr<server::BackendServer> embedded;
  std::unique_ptr<server::relay::RelayService> relay;
  ~Backend();
  Backend();
  Backend(Backend&&) noexcept;
  Backend& operator=(Backend&&) noexcept;
};

// Whether "GET /health" at that address answers 200 within a second.
bool BackendAnswers(const std::string& baseUrl);

// `folder` holds the database ("hockey.db", its settings) and the port file ("port": the HTTP
// port, then the relay's UDP port); `data` is the game's data folder. The server listens on
// `port`, or on any free port when that one is taken (0: any free port); the relay on the port
// after it, or any free one. On failure the error says why and baseUrl is empty; a relay that
// cannot start leaves relayAddress empty (matches against the computer still run).
Backend StartEmbeddedBackend(const std::filesystem::path& folder, const std::filesystem::path& data, std::string* error,
                             int port = engine::services::kDefaultBackendPort);

}  // namespace boot
