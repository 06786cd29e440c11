#pragma once
// A backend server on a loopback port over a temporary database, driven by a virtual clock, and
// the helpers the server tests share.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/services/identity_token.h"
#include "server/backend_server.h"

namespace servertest {

using Json = nlohmann::json;

// A folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Answer {
  int status = 0;
  Json json;
  std::string transportError;  // set when no answer came
  Json data() const { return json.is_object() && json.contains("data") ? json["data"] : Json(); }
  std::string error() const { return json.value("error", std::string()); }
};

// A plain TCP connection to a loopback port, for what the HTTP client does not send: slow,
// partial, compressed or malformed requests.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  bool connected() const { return fd_ >= 0; }
  bool Send(const std::string& bytes);
  // What arrives until the server closes the connection or the time runs out.
  std::string ReadUntilClosed(double timeoutSeconds);
  // Whether the server closed the connection (after what it sent) within the time.
  bool ClosedWithin(double timeoutSeconds, std::string* received = nullptr);

 private:
  int fd_ = -1;
  bool closed_ = false;
};

// POST /Client/<operation> to a server at that address.
Answer Post(const std::string& baseUrl, const std::string& operation, const Json& body,
            const std::string& ticket = {}, double timeoutSeconds = 10);

std::filesystem::path FixtureData();

class ServerTest : public ::testing::Test {
 protected:
  static constexpr const char* kIdentityKey = "test-identity-key";
  static constexpr const char* kStoreKey = "test-store-key";

  void SetUp() override;
  void TearDown() override;
  // Settings of the server under test; change them before Start in a subclass's SetUp.
  virtual void Configure(server::Settings&) {}
  // Where content is seeded from; empty for none.
  virtual std::filesystem::path DataDir() const { return FixtureData(); }

  Answer Call(const std::string& operation, const Json& body, const std::string& ticket = {}) const;
  // Signs in with a custom id (creating the account); returns the ticket.
  std::string Login(const std::string& customId, std::string* playerId = nullptr);
  // A script's answer; fails the test when the request itself failed.
  Json Script(const std::string& ticket, const std::string& function, const Json& argument = nullptr);

  std::string GoogleToken(const std::string& subject, const std::string& key = kIdentityKey) const;
  std::string FacebookToken(const std::string& subject) const;
  Json GameCenterFields(const std::string& playerId, int64_t ageMs = 0) const;

  void Restart();
  server::Database& db() { return server_->database(); }
  // The first column of the first row of a query, with an optional player id bound.
  int64_t Count(const std::string& sql, const std::string& player);
  int64_t Count(const std::string& sql);

  engine::VirtualClock clock_;
  std::shared_ptr<engine::CaptureSink> capture_ = std::make_shared<engine::CaptureSink>();
  std::unique_ptr<TempDir> dir_;
  server::Settings settings_;
  std::unique_ptr<server::BackendServer> server_;
};

}  // namespace servertest
