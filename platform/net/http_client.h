#pragma once
// HTTP client of a device: requests run on worker threads, results come back on the device's
// main thread through its main-thread queue.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/main_thread_queue.h"

namespace engine::net {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // http://host:port/path?query or https://...
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType = "application/json";
  double timeoutSeconds = 30;
};

struct HttpResponse {
  int status = 0;  // 0 when no answer came
  std::string body;
  std::multimap<std::string, std::string> headers;
  std::string error;  // empty when an answer came
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct ParsedUrl {
  std::string schemeHostPort;  // "https://host:port"
  std::string pathAndQuery;    // "/path?query"
};
// None for anything but an absolute http or https address.
std::optional<ParsedUrl> ParseUrl(const std::string& url);

class HttpRequestHandle {
 public:
  HttpRequestHandle() = default;
  explicit HttpRequestHandle(std::shared_ptr<std::atomic<int>> state) : state_(std::move(state)) {}
  // The callback will not be called; a transfer under way is abandoned.
  void Cancel() const;
  bool IsDone() const;
  bool IsCancelled() const;
  explicit operator bool() const { return static_cast<bool>(state_); }

  enum State { Pending = 0, Done = 1, Cancelled = 2 };

 private:
  std::shared_ptr<std::atomic<int>> state_;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // On the current device's main-thread queue.
  HttpClient();
  explicit HttpClient(std::shared_ptr<MainThreadQueue> mainThread, int workers = 4);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequestHandle Send(HttpRequest request, Callback onDone);
  HttpRequestHandle Get(const std::string& url, Callback onDone);
  HttpRequestHandle Post(const std::string& url, std::string body, Callback onDone);

  // Runs a request on the calling thread (tools and the server's own checks; never the game).
  static HttpResponse Perform(const HttpRequest& request, const std::function<bool()>& cancelled = nullptr);

 private:
  struct Job {
    HttpRequest request;
    Callback onDone;
    std::shared_ptr<std::atomic<int>> state;
  };
  void WorkerLoop();

  std::weak_ptr<MainThreadQueue> mainThread_;
  int workerCount_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace engine::net
