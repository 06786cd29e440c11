#pragma once
// The service's HTTP/1.1 front. One thread owns every socket: it accepts, reads each request
// without blocking under one deadline from its first byte to its last, and hands only complete
// requests to the worker pool; the answers go back out through the same thread. A connection
// that is slow to send never holds a worker.
//
// Requests carry their body with Content-Length; a Transfer-Encoding (411) or a Content-Encoding
// other than identity (415) is refused as soon as the head is read, and so is a body over the
// limit (413). Keep-alive is the default of HTTP/1.1; "Expect: 100-continue" is answered.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::http {

struct Request {
  std::string method;
  std::string path;  // without the query, percent-escapes decoded
  std::string query;  // after the '?', as sent
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  // The first header of that (lower-case) name; empty when absent.
  std::string_view Header(std::string_view name) const;
  // The first query parameter of that name, percent-escapes decoded; none when absent or broken.
  std::optional<std::string> QueryValue(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  // The head goes out, then the connection closes without the body (fault injection).
  bool drop = false;
};

struct Limits {
  int threads = 24;
  int backlog = 1024;
  int maxConnections = 4096;
  int64_t maxBodyBytes = 1 << 20;
  int maxHeadBytes = 16 * 1024;
  // From the first byte of a request to its last; also bounds the writing of an answer.
  int64_t requestTimeoutMs = 10'000;
  // A connection with no request under way is closed after this long.
  int64_t keepAliveIdleMs = 30'000;
};

// Answers a complete request; runs on a worker thread.
using Handler = std::function<Response(const Request&)>;
// The body of an answer that the front gives itself (400, 408, 411, 413, 415, 431, 500); the
// path is the request's when its head was read that far, else empty.
using ErrorBody = std::function<std::string(int status, const std::string& message, const std::string& path)>;

class Server {
 public:
  Server(Limits limits, Handler handler, ErrorBody errorBody);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens (SO_REUSEADDR only: a restart binds over connections still closing, a port
  // another server listens on is refused); port 0 takes any free port. False with the reason.
  bool Listen(const std::string& host, int port, std::string* error);
  int port() const { return port_; }
  // Starts the socket thread and the workers.
  void Start();
  // Stops accepting, lets the requests under way finish and answer, closes every connection.
  void Stop();

 private:
  struct Loop;
  Limits limits_;
  Handler handler_;
  ErrorBody errorBody_;
  int listenFd_ = -1;
  int port_ = 0;
  std::unique_ptr<Loop> loop_;
};

}  // namespace server::http
