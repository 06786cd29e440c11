/*
 * Checks with a table that a relay address of its own wins and that otherwise the server's host is
 * used with the next port.
 */
#include <gtest/gtest.h>

#include "platform/net/relay_endpoint.h"

namespace {

using engine::net::Endpoint;
using engine::net::RelayEndpoint;

TEST(RelayEndpoint, BesideTheServerUnlessGivenItsOwn) {
  // Port 65535 has no next port, so it gives nothing. A relay address that is given but invalid
  // gives nothing either, rather than falling back to the server's.
  const struct {
    const char* server;
    const char* relay;
    std::optional<Endpoint> expected;
  } cases[] = {
      {"127.0.0.1:8480", "", Endpoint{"127.0.0.1", 8481}},
      {"game.example:9000", "", Endpoint{"game.example", 9001}},
      {"game.example:9000", "relay.example:7777", Endpoint{"relay.example", 7777}},
      {"", "10.0.0.2:5000", Endpoint{"10.0.0.2", 5000}},
      {"127.0.0.1:65535", "", std::nullopt},
      {"127.0.0.1", "", std::nullopt},
      {"127.0.0.1:http", "", std::nullopt},
      {":8480", "", std::nullopt},
      {"127.0.0.1:8480", "relay:0", std::nullopt},
      {"127.0.0.1:8480", "relay:70000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RelayEndpoint(c.server, c.relay), c.expected) << c.server << " " << c.relay;
}

}  // namespace
