#include "app/embedded_backend.h"

#include <fstream>
#include <sstream>

#include "platform/net/http_client.h"
#include "server/backend_server.h"

namespace fs = std::filesystem;

namespace boot {

Backend::Backend() = default;
Backend::~Backend() {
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

int ReadPort(const fs::path& file) {
  std::ifstream in(file);
  int port = 0;
  if (!(in >> port) || port <= 0 || port > 65535) return 0;
  return port;
}

void WritePort(const fs::path& file, int port) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << port << "\n";
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
}

}  // namespace

Backend StartEmbeddedBackend(const fs::path& folder, const fs::path& data, std::string* error, int preferredPort) {
  Backend backend;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path portFile = folder / "port";
  if (const int port = ReadPort(portFile); port > 0 && BackendAnswers(Url(port))) {
    backend.baseUrl = Url(port);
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
      WritePort(portFile, backend.embedded->port());
      return backend;
    }
    if (error) *error = why;
  }
  return backend;
}

}  // namespace boot
