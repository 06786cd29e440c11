// The HTTP front: requests refused before a handler sees them, slow and silent connections,
// raw exchanges (pipelining, HTTP/1.0, malformed heads) and many clients at once.

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/http_client.h"
#include "server_harness.h"

namespace servertest {
namespace {

// The statuses of the answers in what a connection received, in order (heads read, bodies
// skipped by their Content-Length).
std::vector<int> Statuses(const std::string& received) {
  std::vector<int> statuses;
  size_t at = 0;
  // Ends at the first position where no status line begins, which includes the end of the text.
  // The text must hold whole bodies: a cut body moves the position past the end, where compare
  // throws std::out_of_range.
  while (received.compare(at, 9, "HTTP/1.1 ") == 0) {
    statuses.push_back(std::stoi(received.substr(at + 9, 3)));
    const size_t headEnd = received.find("\r\n\r\n", at);
    // A head that is not complete still counts with its status, but nothing after it can be
    // located.
    if (headEnd == std::string::npos) break;
    const std::string head = received.substr(at, headEnd - at);
    const size_t length = head.find("Content-Length: ");
    // Skips the head, the 4 bytes of the blank line and the body; 16 is the length of
    // "Content-Length: ". A head of 80 bytes at position 0 with a body of 20 puts the next answer
    // at 104. Without a length the body counts as empty, which suits an interim 100.
    at = headEnd + 4 + (length == std::string::npos ? 0 : std::stoul(head.substr(length + 16)));
  }
  return statuses;
}

// Offers two ways to reach the server. PostText sends a complete request through HttpClient with
// the body text exactly as given, so a test can send text that it did not build as Json. Head only
// builds the bytes of a request head, for tests that write to a RawConnection and decide
// themselves when each part goes out, or whether the body is sent at all.
class HttpFront : public ServerTest {
 protected:
  void Configure(server::Settings& s) override {
    s.requestTimeoutSeconds = requestTimeoutSeconds_;
    s.keepAliveSeconds = 30;
  }
  void SetUp() override {
    ServerTest::SetUp();
    ticket_ = Login("device");
  }
  Answer PostText(const std::string& operation, const std::string& body, double timeoutSeconds = 10) const {
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = server_->baseUrl() + "/Client/" + operation;
    request.body = body;
    request.timeoutSeconds = timeoutSeconds;
    request.headers.emplace_back("X-Authorization", ticket_);
    const auto response = engine::net::HttpClient::Perform(request);
    // With exceptions turned off, a body that is not JSON becomes a discarded value, so the caller
    // can still check the status and the transport error.
    return Answer{response.status, Json::parse(response.body, nullptr, false), response.error};
  }
  bool Healthy() const {
    engine::net::HttpRequest request;
    request.url = server_->baseUrl() + "/health";
    return engine::net::HttpClient::Perform(request).status == 200;
  }
  // The length is announced as given, whether or not a body of that size follows. The extra text
  // must consist of whole header lines, each ending in \r\n, since Content-Length is appended
  // directly after it.
  std::string Head(const std::string& operation, const std::string& extra, size_t length) const {
    return "POST /Client/" + operation + " HTTP/1.1\r\nHost: local\r\nX-Authorization: " + ticket_ +
           "\r\nContent-Type: application/json\r\n" + extra + "Content-Length: " + std::to_string(length) + "\r\n\r\n";
  }

  // Configure reads this while the server is being set up, so a derived class has to set it before
  // it calls the base version.
  int requestTimeoutSeconds_ = 30;
  std::string ticket_;
};

// Nested(3) gives "[[[]]]".
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST_F(HttpFront, ADeeplyNestedBodyIsRefusedBeforeAnyHandler) {
  const std::string deep = Nested(66000);
  // Each body places the nested lists in a part that the operation itself would interpret, and
  // each must get the same refusal.
  const std::pair<const char*, std::string> attacks[] = {
      {"WritePlayerEvent", R"({"EventName":"GameLogger","Body":{"Subject":)" + deep + "}}"},
      {"ExecuteCloudScript", R"({"FunctionName":"GrantItems","FunctionParameter":{"data":)" + deep + "}}"},
      {"RunCloudScript", R"({"ActionId":"GetStats","Params":)" + deep + "}"},
  };
  for (const auto& [operation, body] : attacks) {
    const Answer a = PostText(operation, body);
    EXPECT_EQ(a.status, 400) << operation;
    EXPECT_EQ(a.error(), "InvalidRequest") << operation;
  }
  ASSERT_TRUE(Healthy()) << "the process lives on";

  // 64 levels are served: the body, its Body, and 62 lists; one more is refused.
  const auto event = [&](int lists) {
    return PostText("WritePlayerEvent", R"({"EventName":"GameLogger","Body":{"Subject":"s","x":)" + Nested(lists) + "}}");
  };
  EXPECT_EQ(event(62).status, 200);
  EXPECT_EQ(event(63).status, 400);
  // Brackets inside texts are not nesting.
  EXPECT_EQ(PostText("WritePlayerEvent", R"({"EventName":"GameLogger","Body":{"Subject":")" + std::string(200, '[') +
                                             R"(\""}})")
                .status,
            200);
}

TEST_F(HttpFront, BodiesRefusedOnTheirHead) {
  struct Case {
    const char* name;
    std::string extraHeaders;
    size_t length;
    int status;
  };
  // Each case breaks one rule that the head alone reveals. The last announces a single byte more
  // than maxBodyBytes allows.
  const Case cases[] = {
      {"gzip", "Content-Encoding: gzip\r\n", 512 * 1024, 415},
      {"deflate", "Content-Encoding: deflate\r\n", 512 * 1024, 415},
      {"chunked", "Transfer-Encoding: chunked\r\n", 0, 411},
      {"too long", "", static_cast<size_t>(settings_.maxBodyBytes) + 1, 413},
  };
  for (const auto& c : cases) {
    RawConnection raw(server_->port());
    ASSERT_TRUE(raw.connected());
    // Only the head is sent: the answer must not wait for the body.
    ASSERT_TRUE(raw.Send(Head("GetTitleData", c.extraHeaders, c.length)));
    std::string received;
    // The server has to close as well as answer: with the announced body never sent, nothing marks
    // where a next request would begin.
    EXPECT_TRUE(raw.ClosedWithin(5, &received)) << c.name;
    EXPECT_EQ(Statuses(received), std::vector<int>{c.status}) << c.name << ": " << received;
    const Json envelope = Json::parse(received.substr(received.find("\r\n\r\n") + 4), nullptr, false);
    EXPECT_EQ(envelope["error"], "InvalidRequest") << c.name;
  }
  // Identity is no encoding.
  RawConnection raw(server_->port());
  const std::string body = R"({"Keys":["SwearWords"]})";
  // Asking for the close lets ReadUntilClosed finish at once; otherwise the connection could stay
  // open for the 30 seconds of keepAliveSeconds.
  ASSERT_TRUE(raw.Send(Head("GetTitleData", "Content-Encoding: identity\r\nConnection: close\r\n", body.size()) + body));
  EXPECT_EQ(Statuses(raw.ReadUntilClosed(5)), std::vector<int>{200});
}

TEST_F(HttpFront, RawExchanges) {
  const std::string health = "GET /health HTTP/1.1\r\nHost: local\r\n\r\n";
  const std::string body = R"({"Keys":["SwearWords"]})";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> statuses;
  };
  // Every case must end with a closed connection, well before the keep-alive time runs out. The
  // valid requests therefore ask for it or use HTTP/1.0, while after a malformed or oversized head
  // the server has to close by itself.
  const Case cases[] = {
      {"two requests in one write, the second closing", health + "GET /health HTTP/1.1\r\nConnection: close\r\n\r\n",
       {200, 200}},
      {"a request of HTTP/1.0 closes", "GET /health HTTP/1.0\r\n\r\n", {200}},
      {"an operation after a read, then close",
       health + Head("GetTitleData", "Connection: close\r\n", body.size()) + body, {200, 200}},
      {"an unknown path", "POST /Client/Get-Data HTTP/1.1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", {404}},
      {"a malformed request line", "POST/Client/GetUserData\r\n\r\n", {400}},
      {"a header line without a colon", "GET /health HTTP/1.1\r\nHost local\r\n\r\n", {400}},
      {"another protocol", "GET /health HTTP/2.0\r\n\r\n", {400}},
      {"a head over its bound", "GET /health HTTP/1.1\r\nX-Pad: " + std::string(20000, 'p') + "\r\n\r\n", {431}},
  };
  for (const auto& c : cases) {
    RawConnection raw(server_->port());
    ASSERT_TRUE(raw.Send(c.bytes)) << c.name;
    std::string received;
    EXPECT_TRUE(raw.ClosedWithin(5, &received)) << c.name;
    EXPECT_EQ(Statuses(received), c.statuses) << c.name << ": " << received.substr(0, 300);
  }

  // A client that asks before sending its body is told to go on.
  RawConnection raw(server_->port());
  ASSERT_TRUE(raw.Send(Head("GetTitleData", "Expect: 100-continue\r\nConnection: close\r\n", body.size())));
  std::string first;
  // Half a second without a close shows that the server is waiting for the body. Only the interim
  // 100 may have arrived by then; the final 200 must come after the body is sent.
  EXPECT_FALSE(raw.ClosedWithin(0.5, &first));
  EXPECT_EQ(Statuses(first), std::vector<int>{100});
  ASSERT_TRUE(raw.Send(body));
  EXPECT_EQ(Statuses(raw.ReadUntilClosed(5)), std::vector<int>{200});
}

TEST_F(HttpFront, SlowClientsHoldNoWorker) {
  // Three times as many connections as workers, each sending one byte of its head a second.
  const int slow = settings_.threads * 3 + 6;
  // The head is over 100 bytes long, so at one byte a second no connection completes it while the
  // test runs.
  const std::string head = Head("GetTitleData", "", 2);
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (int i = 0; i < slow; ++i) connections.push_back(std::make_unique<RawConnection>(server_->port()));
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    for (size_t at = 0; !done && at < head.size(); ++at) {
      for (auto& c : connections) c->Send(head.substr(at, 1));
      // The second is slept in ten parts, so that the join waits about a tenth of a second and not
      // a whole one.
      for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // Gives the connections time to begin their heads, so they are all half-way through a request
  // when the ordinary one arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const Answer a = PostText("GetTitleData", R"({"Keys":["SwearWords"]})", 5);
  // The thread is stopped and joined before the check; destroying a std::thread that is still
  // joinable would end the process.
  done = true;
  trickle.join();
  EXPECT_EQ(a.status, 200) << a.transportError;
}

class HttpDeadlines : public HttpFront {
 protected:
  void Configure(server::Settings& s) override {
    requestTimeoutSeconds_ = 1;
    HttpFront::Configure(s);
  }
};

TEST_F(HttpDeadlines, ARequestHasOneDeadlineFromItsFirstByte) {
  // A byte every 200 ms never lets a read wait long, yet the whole head is late.
  RawConnection trickler(server_->port());
  const std::string head = Head("GetTitleData", "", 2);
  std::string received;
  bool closed = false;
  // Each round sends a byte and waits up to 0.2 seconds for a close. With a limit of 1 second for
  // the request, the close is due after about five rounds, though no single pause comes near the
  // limit.
  for (size_t at = 0; at < head.size() && !closed; ++at) {
    trickler.Send(head.substr(at, 1));
    closed = trickler.ClosedWithin(0.2, &received);
  }
  // The second wait happens only if the loop ran out of bytes before the server closed.
  EXPECT_TRUE(closed || trickler.ClosedWithin(5, &received));
  EXPECT_EQ(Statuses(received), std::vector<int>{408});

  RawConnection silent(server_->port());
  EXPECT_TRUE(silent.ClosedWithin(5)) << "a connection that never sends is closed too";
  EXPECT_TRUE(Healthy());
}

TEST_F(HttpFront, ManyClientsAtOnceAllGetAnswers) {
  // Each request on a new connection: the connections arrive faster than one thread accepts.
  constexpr int kClients = 64, kRequests = 20;
  // The threads only count failures, and the one check after the joins covers all 64 times 20,
  // that is 1280, requests.
  std::atomic<int> failed{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&] {
      for (int r = 0; r < kRequests; ++r)
        if (PostText("GetTitleData", R"({"Keys":["SwearWords"]})").status != 200) ++failed;
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(failed.load(), 0);
}

}  // namespace
}  // namespace servertest
