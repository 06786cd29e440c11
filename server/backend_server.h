#pragma once
// The local backend service: HTTP and JSON on a loopback port over one database file.
//
//   POST /Client/<Operation>  JSON body, session ticket in X-Authorization
//   GET  /Redeem?code=...  promotional codes (server/redeem.h), session ticket in X-Authorization
//   GET  /health
//
// Replies are {"code","status","data"} or {"code","status","error","errorCode","errorMessage",
// "errorDetails"}. Every request runs in one transaction, committed before the reply.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "server/database.h"
#include "server/faults.h"
#include "server/live_state.h"
#include "server/settings.h"

namespace server::http {
class Server;
struct Request;
struct Response;
}  // namespace server::http

namespace server {

struct Operation;

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::filesystem::path database;
  // Content seeded at the first start; empty: none.
  std::filesystem::path dataDir;
  // The server's time; the system clock when absent. Must outlive the server.
  const engine::ClockSource* clock = nullptr;
  std::vector<std::shared_ptr<engine::LogSink>> logSinks;
  // Used instead of the settings file next to the database (tests). Without a customIdKey, the
  // key still kept in an older database is used, else a new one for this run.
  std::optional<Settings> settings;
};

struct Reply {
  int status = 200;
  std::string body;
  bool drop = false;  // the answer is to be lost (fault injection)
};

class BackendServer {
 public:
  explicit BackendServer(ServerOptions options);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Opens and migrates the database, seeds it at its first start, binds and starts serving.
  bool Start(std::string* error = nullptr);
  // Stops serving and waits for the requests under way.
  void Stop();
  bool running() const { return running_; }

  int port() const { return port_; }
  std::string baseUrl() const;
  const Settings& settings() const { return settings_; }
  engine::Log& log() { return log_; }
  Database& database() { return *db_; }
  LiveState& live() { return live_; }

  // Test interface: faults, never reachable from a request.
  Faults& faults() { return faults_; }

  // One request as the HTTP layer hands it over.
  Reply Handle(std::string_view operation, const std::string& body, const std::string& ticket);

 private:
  http::Response Serve(const http::Request& request);
  // GET /Redeem: the check's reward number as text, the validation's grant as JSON.
  http::Response ServeRedeem(const http::Request& request);
  Reply Run(const std::string& name, const Operation& operation, const std::string& body,
            const std::string& ticket);

  ServerOptions options_;
  engine::SystemClock systemClock_;
  const engine::ClockSource* clock_;
  engine::Log log_;
  Settings settings_;
  std::unique_ptr<Database> db_;
  Faults faults_;
  LiveState live_;
  std::unique_ptr<http::Server> http_;
  bool running_ = false;
  int port_ = 0;
};

}  // namespace server
