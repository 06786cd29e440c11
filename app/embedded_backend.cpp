#include "app/embedded_backend.h"

#include <fstream>
#include <sstream>

#include "platform/net/http_client.h"
#include "platform/engine/log.h"
#include "server/backend_server.h"
#include "server/relay/relay_service.h"

namespace fs = std::filesystem;

namespace boot {

Backend::Backend() = default;
Backend::~Backend() {
  // The relay checks tokens against the server: it stops first.
  if (relay) relay->Stop();
  relay.reset();
  if (embedded) embedded->Stop();
}
Backend::Backend(Backend&&) noexcept = default;
Backend& Backend::operator=(Backend&&) noexcept = default;

bool BackendAnswers(const std::string& baseUrl) {
  engine::net::HttpRequest request;
  request.method = "GET";
  request.url = baseUrl + "/health";
  request.timeoutSeconds = 1;
  return engine::net::HttpClient::Perform(request).status == 200;
}

namespace {

std::string Url(int port) { return "http://127.0.0.1:" + std::to_string(port); }

bool ValidPort(int port) { return port > 0 && port <= 65535; }

// The HTTP port and the relay's; 0 for one that is missing or not a port.
std::pair<int, int> ReadPorts(const fs::path& file) {
  std::ifstream in(file);
  int http = 0, relay = 0;
  if (!(in >> http) || !ValidPort(http)) return {0, 0};
  if (!(in >> relay) || !ValidPort(relay)) relay = 0;
  return {http, relay};
}

void WritePorts(const fs::path& file, int http, int relay) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << http << "\n";
    if (relay > 0) out << relay << "\n";
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
}

// The relay on loopback beside the started server: the port after the server's, or any free one.
void StartRelay(Backend& backend, const fs::path& data) {
  std::string why;
  for (int port : {server::relay::RelayPortFor(backend.embedded->port()), 0}) {
    server::relay::RelayServerOptions options;
    options.host = "127.0.0.1";
    options.port = port;
    auto relay = std::make_unique<server::relay::RelayService>(*backend.embedded, std::vector<fs::path>{data}, options);
    if (relay->Start(&why)) {
      backend.relayAddress = "127.0.0.1:" + std::to_string(relay->port());
      backend.relay = std::move(relay);
      return;
    }
  }
  engine::LogWarning("the embedded relay could not start: " + why);
}

}  // namespace

Backend StartEmbeddedBackend(const fs::path& folder, const fs::path& data, std::string* error, int preferredPort) {
  Backend backend;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path portFile = folder / "port";
  if (const auto [http, relay] = ReadPorts(portFile); http > 0 && BackendAnswers(Url(http))) {
    backend.baseUrl = Url(http);
    if (relay > 0) backend.relayAddress = "127.0.0.1:" + std::to_string(relay);
    return backend;
  }
  server::ServerOptions options;
  options.database = folder / "hockey.db";
  options.dataDir = data;
  // The usual port, or any free one when it is taken; the port file tells the other runs.
  for (int port : {preferredPort, 0}) {
    options.port = port;
    auto candidate = std::make_unique<server::BackendServer>(options);
    std::string why;
    if (candidate->Start(&why)) {
      backend.baseUrl = Url(candidate->port());
      backend.titleId = candidate->settings().titleId;
      backend.embedded = std::move(candidate);
      StartRelay(backend, data);
      WritePorts(portFile, backend.embedded->port(), backend.relay ? backend.relay->port() : 0);
      return backend;
    }
    if (error) *error = why;
  }
  return backend;
}

}  // namespace boot
