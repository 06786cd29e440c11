#include "server_harness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>

#include "platform/net/http_client.h"

namespace servertest {

TempDir::TempDir() {
  std::random_device device;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() /
          ("hockey-server-test-" + std::to_string(stamp) + "-" + std::to_string(device()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// The tests' shared fixture folder is tests/fixtures; the server's own live in tests/server/fixtures.
std::filesystem::path FixtureData() {
  return std::filesystem::path(HOCKEY_TEST_DATA).parent_path() / "server" / "fixtures" / "data";
}

RawConnection::RawConnection(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
  size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return fd_ >= 0;
}

std::string RawConnection::ReadUntilClosed(double timeoutSeconds) {
  std::string received;
  ClosedWithin(timeoutSeconds, &received);
  return received;
}

bool RawConnection::ClosedWithin(double timeoutSeconds, std::string* received) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (fd_ >= 0 && !closed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) closed_ = true;
    else if (received) received->append(buffer, static_cast<size_t>(n));
  }
  return closed_;
}

Answer Post(const std::string& baseUrl, const std::string& operation, const Json& body, const std::string& ticket,
            double timeoutSeconds) {
  engine::net::HttpRequest request;
  request.method = "POST";
  request.url = baseUrl + "/Client/" + operation;
  request.body = body.is_null() ? std::string() : body.dump();
  request.timeoutSeconds = timeoutSeconds;
  if (!ticket.empty()) request.headers.emplace_back("X-Authorization", ticket);
  const auto response = engine::net::HttpClient::Perform(request);
  Answer answer;
  answer.status = response.status;
  answer.transportError = response.error;
  if (response.error.empty()) answer.json = Json::parse(response.body, nullptr, false);
  return answer;
}

void ServerTest::SetUp() {
  dir_ = std::make_unique<TempDir>();
  settings_.identityKey = kIdentityKey;
  settings_.customIdKey = "test-custom-id-key";
  settings_.storeReceiptKey = kStoreKey;
  settings_.sessionIdleSeconds = 600;
  settings_.threads = 8;
  Configure(settings_);
  Restart();
}

void ServerTest::TearDown() {
  if (server_) server_->Stop();
  server_.reset();
  dir_.reset();
}

void ServerTest::Restart() {
  if (server_) server_->Stop();
  server_.reset();
  server::ServerOptions options;
  options.database = dir_->path() / "backend.db";
  options.dataDir = DataDir();
  options.clock = &clock_;
  options.logSinks.push_back(capture_);
  options.settings = settings_;
  server_ = std::make_unique<server::BackendServer>(std::move(options));
  std::string error;
  ASSERT_TRUE(server_->Start(&error)) << error;
}

Answer ServerTest::Call(const std::string& operation, const Json& body, const std::string& ticket) const {
  return Post(server_->baseUrl(), operation, body, ticket);
}

std::string ServerTest::Login(const std::string& customId, std::string* playerId) {
  const Answer a = Call("LoginWithCustomID", {{"TitleId", settings_.titleId}, {"CustomId", customId}, {"CreateAccount", true}});
  EXPECT_EQ(a.status, 200) << a.json.dump();
  if (a.status != 200) return {};
  if (playerId) *playerId = a.data()["PlayFabId"];
  return a.data()["SessionTicket"];
}

Json ServerTest::Script(const std::string& ticket, const std::string& function, const Json& argument) {
  Json body{{"FunctionName", function}};
  if (!argument.is_null()) body["FunctionParameter"] = argument;
  const Answer a = Call("ExecuteCloudScript", body, ticket);
  EXPECT_EQ(a.status, 200) << a.json.dump();
  return a.status == 200 ? a.data() : Json::object();
}

std::string ServerTest::GoogleToken(const std::string& subject, const std::string& key) const {
  engine::services::IdentityClaims claims;
  claims.provider = engine::services::IdentityProvider::Google;
  claims.subject = subject;
  claims.name = "Player " + subject;
  claims.issuedAtMs = clock_.UtcMilliseconds();
  claims.expiresAtMs = claims.issuedAtMs + 60'000;
  return engine::services::SignIdentityToken(claims, key);
}

std::string ServerTest::FacebookToken(const std::string& subject) const {
  engine::services::IdentityClaims claims;
  claims.provider = engine::services::IdentityProvider::Facebook;
  claims.subject = subject;
  claims.name = "Friend " + subject;
  claims.issuedAtMs = clock_.UtcMilliseconds();
  claims.expiresAtMs = claims.issuedAtMs + 60'000;
  return engine::services::SignIdentityToken(claims, kIdentityKey);
}

Json ServerTest::GameCenterFields(const std::string& playerId, int64_t ageMs) const {
  const auto proof = engine::services::SignGameCenterProof(playerId, settings_.gameCenterBundleId, kIdentityKey,
                                                           clock_.UtcMilliseconds() - ageMs, "salt-1234");
  return Json{{"PublicKeyUrl", proof.publicKeyUrl},
              {"Salt", proof.salt},
              {"Signature", proof.signature},
              {"Timestamp", std::to_string(proof.timestampMs)}};
}

int64_t ServerTest::Count(const std::string& sql, const std::string& player) {
  auto lease = db().Acquire();
  auto row = lease->Query(sql, player);
  row.Next();
  return row.Int(0);
}

int64_t ServerTest::Count(const std::string& sql) {
  auto lease = db().Acquire();
  auto row = lease->Query(sql);
  row.Next();
  return row.Int(0);
}

}  // namespace servertest
