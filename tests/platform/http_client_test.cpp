// The HTTP client against a loopback server started by the test.

#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "platform/engine/headless.h"

namespace {

using engine::HeadlessDevice;
using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

// Serves from its own thread on a free local port, so the tests need no network and no fixed port.
// Handlers run outside the test's thread, which is why release_ is atomic.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hi " + req.get_header_value("X-Name"), "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.body, req.get_header_value("Content-Type"));
    });
    // Holds its reply until release_ is set, so a test can decide when, or whether, the answer
    // comes.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("late", "text/plain");
    });
    // Bound before the thread starts, so port_ is already set when url() is used. The wait below
    // keeps a test from sending before the server listens.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // The order matters: a handler still held in /slow has to be let go before the server can
    // finish, stop ends the listening call, and the thread must be joined before its object is
    // destroyed.
    release_ = true;
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Release() { release_ = true; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> release_{false};
};

// Steps the device (on real time) until the predicate holds or a few seconds passed.
template <class P>
bool StepUntil(HeadlessDevice& h, P p) {
  // The limit uses real time because the replies come from another thread. Running out of time
  // shows as false from the last call of the predicate.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!p() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    h.StepFrame();
  }
  return p();
}

TEST(HttpClient, GetAndPostDeliverOnTheMainThreadDuringAFrame) {
  LoopbackServer server;
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto& http = h->Get<HttpClient>();
  const auto mainThread = std::this_thread::get_id();
  HttpResponse got, posted;
  bool gotDone = false, postedDone = false, onMain = true;
  HttpRequest get;
  get.url = server.url("/hello");
  get.headers = {{"X-Name", "Ana"}};
  // The callbacks write to plain locals by reference, which works because they run inside
  // StepFrame on this thread. onMain checks that, and also that the device is the current one
  // during the call.
  http.Send(get, [&](const HttpResponse& r) {
    got = r;
    gotDone = true;
    onMain = onMain && std::this_thread::get_id() == mainThread && engine::Device::CurrentOrNull() == &h.device();
  });
  http.Post(server.url("/echo"), R"({"a":1})", [&](const HttpResponse& r) {
    posted = r;
    postedDone = true;
  });
  ASSERT_TRUE(StepUntil(h, [&] { return gotDone && postedDone; }));
  EXPECT_TRUE(onMain);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "hi Ana");
  EXPECT_TRUE(got.ok());
  EXPECT_EQ(posted.status, 201);
  EXPECT_EQ(posted.body, R"({"a":1})");
}

TEST(HttpClient, ErrorsTimeOutsAndCancellation) {
  LoopbackServer server;
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto& http = h->Get<HttpClient>();
  HttpResponse bad, refused, timedOut;
  // Each kind of failure has to reach its callback exactly once, an address that cannot be parsed
  // included.
  int calls = 0;
  http.Get("ftp://example/x", [&](const HttpResponse& r) { bad = r, ++calls; });
  // Nothing is expected to listen on port 1, so the connection fails before any HTTP status
  // exists: status stays 0 and error is filled.
  http.Get("http://127.0.0.1:1/none", [&](const HttpResponse& r) { refused = r, ++calls; });
  HttpRequest slow;
  slow.url = server.url("/slow");
  // Runs out while /slow is still held, as Release is called only further down.
  slow.timeoutSeconds = 0.2;
  http.Send(slow, [&](const HttpResponse& r) { timedOut = r, ++calls; });
  ASSERT_TRUE(StepUntil(h, [&] { return calls == 3; }));
  EXPECT_EQ(bad.error, "invalid address");
  EXPECT_FALSE(refused.error.empty());
  EXPECT_EQ(refused.status, 0);
  EXPECT_FALSE(timedOut.ok());
  EXPECT_FALSE(timedOut.error.empty());

  bool cancelledCalled = false;
  auto handle = http.Get(server.url("/slow"), [&](const HttpResponse&) { cancelledCalled = true; });
  // Cancelled while the server still holds the reply, so the release that follows could otherwise
  // deliver it.
  handle.Cancel();
  server.Release();
  bool after = false;
  http.Get(server.url("/hello"), [&](const HttpResponse&) { after = true; });
  ASSERT_TRUE(StepUntil(h, [&] { return after; }));
  // The reply to /hello may overtake the cancelled one, so a few more frames give a stray callback
  // the chance to show.
  h.StepFrames(3);
  EXPECT_FALSE(cancelledCalled);
  EXPECT_TRUE(handle.IsCancelled());
}

// The scheme comes out in lower case, a missing path becomes "/", and a query straight after the
// host gets that "/" put before it. Other schemes, an empty host and a space in the host give no
// result.
TEST(HttpClient, AddressesParse) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    const char* path;
  } cases[] = {
      {"http://127.0.0.1:8080/Client/Login?x=1", true, "http://127.0.0.1:8080", "/Client/Login?x=1"},
      {"HTTPS://example.org", true, "https://example.org", "/"},
      {"https://example.org?code=1", true, "https://example.org", "/?code=1"},
      {"file:///etc/passwd", false, "", ""},
      {"http://", false, "", ""},
      {"http://a b/", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto parsed = engine::net::ParseUrl(c.url);
    // Also guards the dereferences below: a case that should parse but does not stops the test
    // here.
    ASSERT_EQ(parsed.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parsed->schemeHostPort, c.host);
    EXPECT_EQ(parsed->pathAndQuery, c.path);
  }
}

}  // namespace
