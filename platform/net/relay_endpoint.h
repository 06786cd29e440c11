#pragma once
// Where a client finds the relay: beside the backend service, on the UDP port after its HTTP one,
// unless an address of its own is given.

#include <optional>
#include <string>

namespace engine::net {

struct Endpoint {
  std::string host;
  int port = 0;
  bool operator==(const Endpoint&) const = default;
};

// "HOST:PORT" with a port of 1 to 65535; none otherwise.
std::optional<Endpoint> ParseEndpoint(const std::string& text);
// `relay` when given; else the host of `server` at its port + 1. None when the one used is
// malformed or the port would pass 65535.
std::optional<Endpoint> RelayEndpoint(const std::string& server, const std::string& relay = {});

// Whether the backend service answers its health check at that address (a blocking request, for
// start-up: a second client on the machine uses the server already running on the default ports
// instead of starting its own).
bool AnswersAsLocalServer(const Endpoint& http, double timeoutSeconds = 1.0);

}  // namespace engine::net
