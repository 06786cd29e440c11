/*
 * Splits HOST:PORT text, derives the relay's address from the backend's, and asks over HTTP
 * whether a server is already running.
 */
#include "platform/net/relay_endpoint.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/net/http_client.h"

namespace engine::net {

std::optional<Endpoint> ParseEndpoint(const std::string& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  int port = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data() + colon + 1, end, port);
  // from_chars stops at the first character that is not a digit, so the test of at refuses
  // "host:80x".
  if (ec != std::errc() || at != end || port < 1 || port > 65535) return std::nullopt;
  return Endpoint{text.substr(0, colon), port};
}

std::optional<Endpoint> RelayEndpoint(const std::string& server, const std::string& relay) {
  if (!relay.empty()) return ParseEndpoint(relay);
  auto backend = ParseEndpoint(server);
  // A backend on port 7000 gives a relay on 7001; 65535 has no next port.
  if (!backend || backend->port == 65535) return std::nullopt;
  return Endpoint{backend->host, backend->port + 1};
}

bool AnswersAsLocalServer(const Endpoint& http, double timeoutSeconds) {
  HttpRequest request;
  request.url = "http://" + http.host + ":" + std::to_string(http.port) + "/health";
  request.timeoutSeconds = timeoutSeconds;
  const HttpResponse response = HttpClient::Perform(request);
  if (!response.ok()) return false;
  // With false as the last argument a parse failure gives a discarded value, which is no object,
  // instead of an exception.
  const auto body = nlohmann::json::parse(response.body, nullptr, false);
  return body.is_object() && body.value("status", "") == "ok" && body.contains("schemaVersion");
}

}  // namespace engine::net
