/*
 * Runs HTTP requests on a small pool of threads and hands each answer to its callback through the
 * main-thread queue. Send queues a job under mutex_, a worker takes it in WorkerLoop, Perform does
 * the blocking transfer, and a posted closure calls back. Handle, job and closure share one atomic
 * state that leaves Pending once, for Done or Cancelled, so a cancel and a completion cannot both
 * win. Get and Post only fill in a request for Send.
 */
#include "platform/net/http_client.h"

#include <httplib.h>

#include <cmath>

#include "platform/engine/device.h"

namespace engine::net {

std::optional<ParsedUrl> ParseUrl(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t schemeLength = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
  if (schemeLength == 0) return std::nullopt;
  // The unsigned cast keeps bytes from 0x80 up from comparing as negative and being refused with
  // spaces and control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '#') return std::nullopt;
  size_t hostEnd = url.find_first_of("/?", schemeLength);
  std::string host = url.substr(schemeLength, hostEnd == std::string::npos ? std::string::npos : hostEnd - schemeLength);
  if (host.empty()) return std::nullopt;
  ParsedUrl out;
  out.schemeHostPort = lower.substr(0, schemeLength) + host;
  out.pathAndQuery = hostEnd == std::string::npos ? "/" : url.substr(hostEnd);
  if (out.pathAndQuery[0] != '/') out.pathAndQuery = "/" + out.pathAndQuery;
  return out;
}

void HttpRequestHandle::Cancel() const {
  if (!state_) return;
  int expected = Pending;
  // Succeeds only from Pending, so cancelling after completion leaves the state Done.
  state_->compare_exchange_strong(expected, Cancelled);
}

bool HttpRequestHandle::IsDone() const { return state_ && state_->load() == Done; }

bool HttpRequestHandle::IsCancelled() const { return state_ && state_->load() == Cancelled; }

HttpClient::HttpClient() : HttpClient(Device::Current().mainThreadShared()) {}

// The queue is held weakly, so the client does not keep it alive. A worker count below 1 becomes
// 1.
HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread, int workers)
    : mainThread_(mainThread), workerCount_(workers < 1 ? 1 : workers) {}

HttpClient::~HttpClient() {
  {
    // This lock must be released before the joins, because workers need mutex_ to wake and see
    // stopping_.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& job : jobs_) HttpRequestHandle(job.state).Cancel();
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback onDone) {
  auto state = std::make_shared<std::atomic<int>>(HttpRequestHandle::Pending);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(request), std::move(onDone), state});
    // Workers start on first use, up to the pool size.
    if (workers_.size() < static_cast<size_t>(workerCount_) && jobs_.size() > 0)
      workers_.emplace_back([this] { WorkerLoop(); });
  }
  wake_.notify_one();
  return HttpRequestHandle(state);
}

HttpRequestHandle HttpClient::Get(const std::string& url, Callback onDone) {
  HttpRequest r;
  r.url = url;
  return Send(std::move(r), std::move(onDone));
}

HttpRequestHandle HttpClient::Post(const std::string& url, std::string body, Callback onDone) {
  HttpRequest r;
  r.method = "POST";
  r.url = url;
  r.body = std::move(body);
  return Send(std::move(r), std::move(onDone));
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::function<bool()>& cancelled) {
  HttpResponse response;
  std::optional<ParsedUrl> url = ParseUrl(request.url);
  if (!url) {
    response.error = "invalid address";
    return response;
  }
  httplib::Client client(url->schemeHostPort);
  if (!client.is_valid()) {
    response.error = "invalid address";
    return response;
  }
  // Zero or a negative timeout means 30 seconds. A value of 2.5 splits into 2 s and 500000 us,
  // applied separately to connecting, reading and writing, so a whole request may take longer.
  const double t = request.timeoutSeconds > 0 ? request.timeoutSeconds : 30;
  const time_t sec = static_cast<time_t>(t);
  const time_t usec = static_cast<time_t>((t - std::floor(t)) * 1e6);
  client.set_connection_timeout(sec, usec);
  client.set_read_timeout(sec, usec);
  client.set_write_timeout(sec, usec);
  client.enable_server_certificate_verification(true);
  httplib::Headers headers;
  for (const auto& [k, v] : request.headers) headers.emplace(k, v);
  // Returning false makes httplib abort the transfer, which then ends in the error branch below.
  httplib::Progress progress = [&](uint64_t, uint64_t) { return !(cancelled && cancelled()); };
  if (request.method != "POST" && request.method != "GET") {
    response.error = "unsupported method " + request.method;
    return response;
  }
  httplib::Request req;
  req.method = request.method;
  req.path = url->pathAndQuery;
  req.headers = headers;
  if (request.method == "POST") {
    req.body = request.body;
    req.set_header("Content-Type", request.contentType);
  }
  req.progress = progress;
  httplib::Result result = client.send(req);
  // No result means no HTTP answer. A 404 is an answer: error stays empty and ok() is false
  // through the status.
  if (!result) {
    response.error = httplib::to_string(result.error());
    return response;
  }
  response.status = result->status;
  response.body = result->body;
  for (const auto& [k, v] : result->headers) response.headers.emplace(k, v);
  return response;
}

void HttpClient::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (job.state->load() == HttpRequestHandle::Cancelled) continue;
    std::atomic<int>* state = job.state.get();
    bool* stopping = &stopping_;
    std::mutex* m = &mutex_;
    // Polled during the transfer. It takes mutex_, so Perform must run with the lock released or
    // this would deadlock.
    HttpResponse response = Perform(job.request, [state, stopping, m] {
      if (state->load() == HttpRequestHandle::Cancelled) return true;
      std::lock_guard lock(*m);
      return *stopping;
    });
    if (auto queue = mainThread_.lock()) {
      // Done is set on the queue's thread just before the callback, so a Cancel that comes first
      // still suppresses it. The closure owns what it needs and does not touch the client.
      queue->Post([state = job.state, onDone = std::move(job.onDone), response = std::move(response)] {
        int expected = HttpRequestHandle::Pending;
        if (!state->compare_exchange_strong(expected, HttpRequestHandle::Done)) return;
        if (onDone) onDone(response);
      });
    }
  }
}

}  // namespace engine::net
