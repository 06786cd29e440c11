// The service keeps its port to itself, and every refused request leaves a log line.

#include <httplib.h>

#include "server_harness.h"

namespace servertest {
namespace {

// Checks how the server holds its port and what it logs. The body limit of 4096 bytes lets a body
// of 5000 go over it.
class Listening : public ServerTest {
 protected:
  void Configure(server::Settings& s) override { s.maxBodyBytes = 4096; }
};

TEST_F(Listening, ASecondServerOnTheSamePortFailsToStart) {
  server::ServerOptions options;
  // The second server gets a database of its own. If it answered a request, it would not know a
  // session opened at the first.
  options.database = dir_->path() / "second.db";
  options.port = server_->port();
  options.settings = settings_;
  options.logSinks.push_back(capture_);
  server::BackendServer second(std::move(options));
  std::string error;
  EXPECT_FALSE(second.Start(&error));
  EXPECT_NE(error.find("cannot listen on 127.0.0.1:" + std::to_string(server_->port()) + ": the port is in use"),
            std::string::npos)
      << error;
  EXPECT_FALSE(second.running());

  // Every request still reaches the first one's database: its session is known to each.
  const std::string ticket = Login("alice");
  // Eight requests, because a single one could reach the right server by chance if two shared the
  // port.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Call("GetTitleData", Json::object(), ticket).status, 200);

  // Once the port is free again, a new server takes it.
  const int port = server_->port();
  // The port is given up before the third server tries to bind it.
  server_->Stop();
  server::ServerOptions again;
  again.database = dir_->path() / "second.db";
  again.port = port;
  again.settings = settings_;
  server::BackendServer third(std::move(again));
  EXPECT_TRUE(third.Start(&error)) << error;
}

TEST_F(Listening, EveryRefusedRequestIsLogged) {
  struct Case {
    const char* path;
    std::string body;
    int status;
    const char* line;
  };
  // A refusal by an operation is logged with its name and error, while an oversized body or a path
  // elsewhere is logged by path. The encoded line break appears as "?", so a path cannot begin a
  // log line of its own.
  const Case cases[] = {
      {"/Client/GetUserData", "{\"Keys\": [", 400, "request GetUserData: 400 InvalidRequest"},
      {"/Client/GetUserData", "[1, 2]", 400, "request GetUserData: 400 InvalidRequest"},
      {"/Client/NoSuchOperation", "{}", 404, "request NoSuchOperation: 404 InvalidAPIEndpoint"},
      {"/Client/GetUserData", std::string(5000, ' '), 413, "request /Client/GetUserData: 413"},
      {"/Elsewhere/%0Aforged", "{}", 404, "request /Elsewhere/?forged: 404"},
  };
  httplib::Client client("127.0.0.1", server_->port());
  for (const auto& c : cases) {
    // The first two cases expect the same line; without clearing, the first one's entry would
    // satisfy the second.
    capture_->Clear();
    const auto res = client.Post(c.path, c.body, "application/json");
    // Without an answer from the server the result is null, and the next line reads through it.
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    EXPECT_TRUE(capture_->Contains(engine::LogLevel::Info, c.line)) << c.line;
  }
}

}  // namespace
}  // namespace servertest
